// The forward renderer: per camera a shadow map, then opaque meshes, ground projectors, transparent meshes and
// particles, with the GL objects and shaders they draw with.
#include "engine/render/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBatch.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/detail/GlProgram.h"

namespace engine {

namespace {

// Plain state for whoever draws next (the canvases after the frame, the frame after an out-of-frame draw): full
// viewport state off, depth writes on, nothing bound.
void LeavePlainState() {
    // Called at the end of OnRender and RenderNow. GL state is global to the context, so whatever
    // is left on here would leak into code that has no idea a camera was drawn.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    // With no vertex array bound, a later element buffer binding cannot rewire a mesh's or a
    // group's own vertex array, which remembers its index buffer.
    glBindVertexArray(0);
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE0);
}

// Has to agree with the array sizes written as 4 in GEARSAW_VERTEX_LIGHT_GLSL. SetFrameUniforms
// sends at most this many lights, taken from the front of m_Lights, and RenderCamera looks for the
// shadowed light among the same ones.
constexpr int kMaxLights = 4;
// Side of the square shadow map in texels. FitShadowToView derives the world size of a texel from
// it and SetFrameUniforms the step between shadow samples, so both follow when it changes.
constexpr int kShadowMapSize = 2048;

// Build pairs this with the particle fragment shader. Placement comes from uniforms here, not from
// instance attributes; DrawParticles sets them to identity because its corners are already in
// world space.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec4 uMainTexST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uMainTexST.xy + uMainTexST.zw;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// What the instanced and the merged vertex shaders share: the mesh's four attributes and the values handed to the
// lit fragment shader, per vertex and per piece.
#define GEARSAW_PIECE_GLSL                                                                                             \
    "layout(location = 0) in vec3 aPosition;\n"                                                                        \
    "layout(location = 1) in vec3 aNormal;\n"                                                                          \
    "layout(location = 2) in vec2 aUv;\n"                                                                              \
    "layout(location = 3) in vec4 aColor;\n"                                                                           \
    "uniform mat4 uViewProjection;\n"                                                                                  \
    "out vec3 vWorld;\n"                                                                                               \
    "out vec3 vNormal;\n"                                                                                              \
    "out vec2 vUv;\n"                                                                                                  \
    "out vec4 vColor;\n"                                                                                               \
    "flat out vec4 vTint;\n"                                                                                           \
    "flat out vec3 vEmission;\n"                                                                                       \
    "flat out vec3 vParams;\n"

// The lit programs light per vertex: the lights are directional and the meshes flat shaded (a face's corners share
// its normal), so a face's ambient and sun light is the same at every pixel of it and costs a vertex, not a pixel;
// the pixel only scales the shadowed light's share by the shadow map. Where the shadow map is read and how far
// along the view the vertex is are linear in its place, so working them out per vertex loses nothing either.
#define GEARSAW_VERTEX_LIGHT_GLSL                                                                                      \
    "uniform int uLightCount;\n"                                                                                       \
    "uniform vec3 uLightDirection[4];\n"                                                                               \
    "uniform vec3 uLightColor[4];\n"                                                                                   \
    "uniform vec3 uAmbientSky;\n"                                                                                      \
    "uniform vec3 uAmbientEquator;\n"                                                                                  \
    "uniform vec3 uAmbientGround;\n"                                                                                   \
    "uniform int uShadowLight;\n"                                                                                      \
    "uniform mat4 uShadowMatrix;\n"                                                                                    \
    "uniform float uShadowNormalOffset;\n"                                                                             \
    "uniform vec3 uCameraPosition;\n"                                                                                  \
    "uniform vec3 uCameraForward;\n"                                                                                   \
    "out vec3 vLight;\n"                                                                                               \
    "out vec3 vShadowed;\n"                                                                                            \
    "out vec3 vShadowCoord;\n"                                                                                         \
    "out float vViewDepth;\n"                                                                                          \
    "void LightVertex(vec3 world, vec3 normal, vec3 params) {\n"                                                       \
    "    vViewDepth = dot(world - uCameraPosition, uCameraForward);\n"                                                 \
    "    vShadowed = vec3(0.0);\n"                                                                                     \
    "    vec3 n = normalize(normal);\n"                                                                                \
    "    vShadowCoord = (uShadowMatrix * vec4(world + n * uShadowNormalOffset, 1.0)).xyz;\n"                           \
    "    if (params.y < 0.5) {\n"                                                                                      \
    "        vLight = vec3(1.0);\n"                                                                                    \
    "        return;\n"                                                                                                \
    "    }\n"                                                                                                          \
    "    vLight = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);\n" \
    "    for (int i = 0; i < uLightCount; ++i) {\n"                                                                    \
    "        vec3 l = uLightColor[i] * max(dot(n, -uLightDirection[i]), 0.0);\n"                                       \
    "        if (i == uShadowLight && params.z > 0.5)\n"                                                               \
    "            vShadowed = l;\n"                                                                                     \
    "        else\n"                                                                                                   \
    "            vLight += l;\n"                                                                                       \
    "    }\n"                                                                                                          \
    "}\n"

// Lit meshes and ground projectors are drawn instanced: every object drawn with the same mesh, sub-mesh and texture
// goes in one draw, its own values (placement, colour, emission, texture tiling, lit and shadow flags) read per
// instance from the attributes after the mesh's four (see InstanceData). Built lit (GEARSAW_LIT) and plain, for the
// projectors.
const char* const kInstancedVertex = GEARSAW_PIECE_GLSL R"(
#ifdef GEARSAW_LIT
)" GEARSAW_VERTEX_LIGHT_GLSL R"(
#endif
layout(location = 4) in mat4 iModel;
layout(location = 8) in mat3 iNormalMatrix;
layout(location = 11) in vec4 iColor;
layout(location = 12) in vec4 iEmission;
layout(location = 13) in vec4 iMainTexST;
layout(location = 14) in vec3 iParams;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = iNormalMatrix * aNormal;
    vUv = aUv * iMainTexST.xy + iMainTexST.zw;
    vColor = aColor;
    vTint = iColor;
    vEmission = iEmission.rgb;
    vParams = iParams;
    gl_Position = uViewProjection * world;
#ifdef GEARSAW_LIT
    LightVertex(vWorld, vNormal, vParams);
#endif
}
)";

// Objects drawn together (MeshBatch): one vertex buffer of all their pieces, each vertex naming its piece's slot;
// a slot's values (an instance's, in 9 texels: the placement's three rows, the normal matrix's columns with the
// desaturation, lit and shadow flags in their fourth places, tint, emission, texture tiling) are read from a buffer
// texture refreshed every frame.
#define GEARSAW_SLOT_GLSL                                                                                              \
    "layout(location = 4) in float aSlot;\n"                                                                           \
    "uniform samplerBuffer uSlots;\n"                                                                                  \
    "uniform int uSlotBase;\n"                                                                                         \
    "int SlotTexel() { return (uSlotBase + int(aSlot + 0.5)) * 9; }\n"                                                 \
    "vec4 SlotWorld(int b, vec3 p) {\n"                                                                                \
    "    vec4 q = vec4(p, 1.0);\n"                                                                                     \
    "    return vec4(dot(texelFetch(uSlots, b), q), dot(texelFetch(uSlots, b + 1), q),\n"                              \
    "                dot(texelFetch(uSlots, b + 2), q), 1.0);\n"                                                       \
    "}\n"

// Starts without a #version line because GlslSource puts one in front. `b` is the piece's first
// texel: with uSlotBase 3 and aSlot 1 it is (3 + 1) * 9 = 36, so the tint is texel 42 and the
// tiling texel 44. The order has to match SlotData.
const char* const kMergedVertex = GEARSAW_PIECE_GLSL GEARSAW_SLOT_GLSL GEARSAW_VERTEX_LIGHT_GLSL R"(
void main() {
    int b = SlotTexel();
    vec4 world = SlotWorld(b, aPosition);
    vWorld = world.xyz;
    vec4 n0 = texelFetch(uSlots, b + 3), n1 = texelFetch(uSlots, b + 4), n2 = texelFetch(uSlots, b + 5);
    vNormal = mat3(n0.xyz, n1.xyz, n2.xyz) * aNormal;
    vec4 st = texelFetch(uSlots, b + 8);
    vUv = aUv * st.xy + st.zw;
    vColor = aColor;
    vTint = texelFetch(uSlots, b + 6);
    vEmission = texelFetch(uSlots, b + 7).rgb;
    vParams = vec3(n0.w, n1.w, n2.w);
    gl_Position = uViewProjection * world;
    LightVertex(vWorld, vNormal, vParams);
}
)";

// Carries its own #version line, so it goes to the program as it stands and not through
// GlslSource. It places vertices with the same SlotWorld as the lit merged shader, so a piece's
// shadow follows the same slot values as the piece.
const char* const kMergedShadowVertex = "#version 330 core\n" GEARSAW_SLOT_GLSL R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * SlotWorld(SlotTexel(), aPosition); }
)";

// Shared by every colour shader: linear fog on the distance along the camera's view direction.
#define GEARSAW_FOG_GLSL                                                                                               \
    "uniform int uFog;\n"                                                                                              \
    "uniform vec3 uFogColor;\n"                                                                                        \
    "uniform vec2 uFogRange;\n"                                                                                        \
    "uniform vec3 uCameraPosition;\n"                                                                                  \
    "uniform vec3 uCameraForward;\n"                                                                                   \
    "vec3 FogAtDepth(vec3 c, float d) {\n"                                                                             \
    "    if (uFog == 0) return c;\n"                                                                                   \
    "    float f = clamp((uFogRange.y - d) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);\n"                       \
    "    return mix(uFogColor, c, f);\n"                                                                               \
    "}\n"                                                                                                              \
    "vec3 ApplyFog(vec3 c, vec3 world) { return FogAtDepth(c, dot(world - uCameraPosition, uCameraForward)); }\n"

// Built with GEARSAW_SHADOWS when the frame has a shadow map (without, a frame reads none).
const char* const kLitFragment = GEARSAW_FOG_GLSL R"(
in vec2 vUv;
in vec4 vColor;
flat in vec4 vTint;
flat in vec3 vEmission;
flat in vec3 vParams; // desaturation, lit (1) or unlit (0), receives shadows (1) or not (0)
in vec3 vLight;       // ambient and the unshadowed lights (1 unlit)
in vec3 vShadowed;    // the shadowed light's share
in vec3 vShadowCoord;
in float vViewDepth;
uniform sampler2D uMainTex;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel;
out vec4 oColor;

#ifdef GEARSAW_SHADOWS
float ShadowFactor(vec3 s) {
    if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
    float sum = 0.0;
    for (int x = -1; x <= 1; x += 2)
        for (int y = -1; y <= 1; y += 2)
            sum += texture(uShadowMap, vec3(s.xy + vec2(x, y) * 0.5 * uShadowTexel, s.z));
    return sum * 0.25;
}
#endif

void main() {
    vec4 albedo = texture(uMainTex, vUv) * vTint * vColor;
#ifdef GEARSAW_SHADOWS
    vec3 c = albedo.rgb * (vLight + vShadowed * mix(1.0, ShadowFactor(vShadowCoord), uShadowStrength));
#else
    vec3 c = albedo.rgb * (vLight + vShadowed);
#endif
    c += vEmission;
    float grey = dot(c, vec3(0.299, 0.587, 0.114));
    c = mix(c, vec3(grey), clamp(vParams.x, 0.0, 1.0));
    oColor = vec4(FogAtDepth(c, vViewDepth), albedo.a);
}
)";

// The projector's box is the cube from -1 to 1 after uProjector; a pixel outside it is dropped,
// and x and y inside it become texture coordinates (0 lands on 0.5). The limit of 0.2 on the
// normal's height drops surfaces whose normal leans more than about 78 degrees from straight up.
const char* const kProjectorFragment = "#version 330 core\n" GEARSAW_FOG_GLSL R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform mat4 uProjector;
out vec4 oColor;
void main() {
    vec3 p = (uProjector * vec4(vWorld, 1.0)).xyz;
    if (any(greaterThan(abs(p), vec3(1.0)))) discard;
    // Straight down: only surfaces that face up receive the marker.
    if (normalize(vNormal).y < 0.2) discard;
    vec4 t = texture(uMainTex, p.xy * 0.5 + 0.5) * uColor;
    oColor = vec4(ApplyFog(t.rgb, vWorld), t.a);
}
)";

// Pixels with an alpha under 0.004, about one step of an 8-bit channel, are dropped, since
// blending them would change next to nothing.
const char* const kParticleFragment = "#version 330 core\n" GEARSAW_FOG_GLSL R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uColor;
out vec4 oColor;
void main() {
    vec4 t = texture(uMainTex, vUv) * uColor * vColor;
    if (t.a < 0.004) discard;
    oColor = vec4(ApplyFog(t.rgb, vWorld), t.a);
}
)";

// The placement sits at locations 4 to 7, as in the lit instanced shader, so the same mesh vertex
// array serves both passes once PointShadowInstances has redirected those attributes.
const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 iModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * iModel * vec4(aPosition, 1.0); }
)";

/// One object's values in an instanced draw, in the order of the instanced vertex shader's attributes 4 to 14.
struct InstanceData {
    // Column after column: a mat4 attribute takes four locations in a row, one per column, so
    // floats 12 to 14 are the translation.
    float Model[16];
    // Three columns of three floats with no fourth to pad them; PointInstances therefore steps by
    // 3 floats here (16, 19, 22).
    float NormalMatrix[9];
    float Color[4];
    float Emission[4];
    float MainTexST[4];
    float Params[3]; // desaturation, lit, receives shadows
};
// 16 + 9 + 4 + 4 + 4 + 3 = 40 floats. PointInstances uses this size as its stride and counts its
// offsets in floats, so a new or moved field means changing kParts and the shader's locations too.
static_assert(sizeof(InstanceData) == 40 * sizeof(float));
/// A piece's values in the slot buffer: an instance's, packed in nine texels (few reads per vertex).
struct SlotData {
    // Kept as rows, unlike InstanceData's columns, so that the shader gets x, y and z with one dot
    // product each and the constant fourth row need not be stored. PrepareMerged does the turning
    // round.
    float ModelRows[12];      // the placement's first three rows (the last is 0 0 0 1)
    float NormalAndFlags[12]; // the normal matrix's columns, each with one of the instance's Params fourth
    float Color[4];
    float Emission[4];
    float MainTexST[4];
};
// Nine RGBA32F texels of four floats. The 9 in SlotTexel() is this same number, so adding a field
// in one place without the other would make each slot after the first read its neighbour's values.
static_assert(sizeof(SlotData) == 9 * 4 * sizeof(float));
// Units 0 and 1 are taken by the main texture and the shadow map. The slot texture needs its own,
// because samplers of different types must not share a unit in one draw.
constexpr int kSlotTextureUnit = 2;
/// Floats per vertex of a drawn-together buffer: the mesh's twelve, then the slot.
constexpr int kMergedFloatsPerVertex = 13;
/// Frames a drawn-together buffer no camera used is kept before it goes.
constexpr int kMergedKeepFrames = 120;
/// A shadow caster's placement: attributes 4 to 7 of the shadow shader.
struct ShadowInstance {
    // Same column order as InstanceData::Model, but a buffer of its own with a stride of 64 bytes,
    // so the shadow pass does not read colours and flags it has no use for.
    float Model[16];
};

// Locations 0 to 3 belong to the mesh's own vertex data; the instance values take 4 to 14, that is
// 11 locations.
constexpr unsigned kFirstInstanceAttribute = 4;
constexpr unsigned kInstanceAttributes = 11;

/// Points the bound vertex array's instance attributes at `i_First` onwards in the instance buffer.
void PointInstances(unsigned i_Buffer, size_t i_First) {
    // One entry per attribute location, both numbers in floats. The mat4 takes the first four
    // entries, the mat3 the next three, then come colour, emission, tiling and the three flags,
    // whose offset 37 + 3 ends exactly at the struct's 40 floats.
    struct Part {
        int Size, Offset;
    };
    static constexpr Part kParts[kInstanceAttributes] = {{4, 0},  {4, 4},  {4, 8},  {4, 12}, {3, 16}, {3, 19},
                                                         {3, 22}, {4, 25}, {4, 29}, {4, 33}, {3, 37}};
    glBindBuffer(GL_ARRAY_BUFFER, i_Buffer);
    // The batch's start is put into the attribute pointers because the draw call used has no base
    // instance argument. A batch with First 10 starts 10 * 160 = 1600 bytes into the buffer, and
    // instance 0 of the draw reads from there.
    const size_t base = i_First * sizeof(InstanceData);
    for (unsigned a = 0; a < kInstanceAttributes; ++a) {
        const GLuint location = kFirstInstanceAttribute + a;
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, kParts[a].Size, GL_FLOAT, GL_FALSE, GLsizei(sizeof(InstanceData)),
                              reinterpret_cast<void*>(base + size_t(kParts[a].Offset) * sizeof(float)));
        // A divisor of 1 steps the attribute once per instance. With 0 it would step per vertex
        // and each corner would get another object's placement.
        glVertexAttribDivisor(location, 1);
    }
}

/// The shadow pass reads only the placement: attributes 4 to 7 from the caster buffer, the rest switched off.
void PointShadowInstances(unsigned i_Buffer, size_t i_First) {
    // The mesh's vertex array must already be bound, since the pointers are stored in it.
    // DrawShadowCasters calls this after Mesh::Bind() for each run, and DrawBatches points the
    // same locations back at the instance buffer later.
    glBindBuffer(GL_ARRAY_BUFFER, i_Buffer);
    const size_t base = i_First * sizeof(ShadowInstance);
    for (unsigned a = 0; a < 4; ++a) {
        const GLuint location = kFirstInstanceAttribute + a;
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, GLsizei(sizeof(ShadowInstance)),
                              reinterpret_cast<void*>(base + size_t(a) * 4 * sizeof(float)));
        glVertexAttribDivisor(location, 1);
    }
    // An earlier colour pass may have left these locations enabled in this mesh's vertex array,
    // pointing into the other instance buffer. The shadow shader does not read them, so they are
    // switched off rather than fetched from offsets that belong to another draw.
    for (unsigned a = 4; a < kInstanceAttributes; ++a) glDisableVertexAttribArray(kFirstInstanceAttribute + a);
}

/// Replaces a stream buffer's contents, growing it when needed (a fresh store each time, so the driver need not
/// wait for the draws still reading the last one).
void UploadStream(unsigned i_Buffer, const void* i_Data, size_t i_Bytes, size_t& io_Capacity) {
    // `io_Capacity` is the caller's record of the buffer's size in bytes and must belong to this
    // buffer. It never shrinks here: with a capacity of 1000, a request for 1200 gives max(1200,
    // 2000) = 2000, and a later one for 300 still allocates 2000. With nothing to upload the store
    // is renewed and left unfilled.
    glBindBuffer(GL_ARRAY_BUFFER, i_Buffer);
    if (i_Bytes > io_Capacity) io_Capacity = std::max(i_Bytes, io_Capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(io_Capacity), nullptr, GL_STREAM_DRAW);
    if (i_Bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(i_Bytes), i_Data);
}

// Empty because the pass has no colour buffer; the depth is written without the shader's help.
const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// Stretches the world drawn at a lower render scale over the window's frame: its colour (filtered) and its depth,
// so that what the canvases draw in the world is still hidden behind it.
const char* const kCompositeVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Writes depth itself, which is why CompositeScaled has to leave the depth test and the depth mask
// on while drawing with it.
const char* const kCompositeFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uColor;
uniform sampler2D uDepth;
out vec4 oColor;
void main() {
    oColor = texture(uColor, vUv);
    gl_FragDepth = texture(uDepth, vUv).r;
}
)";

/// A shader's whole source: the GLSL version, the variant's defines, then its text.
std::string GlslSource(const char* i_Defines, const char* i_Body) {
    // GLSL wants #version before anything else, so the defines can only go between it and the
    // body. Bodies passed here must not bring a #version of their own.
    return std::string("#version 330 core\n") + i_Defines + i_Body;
}

// A property from the renderer's block when it has it, else from the material.
const MaterialProperties::Entry* Lookup(const MaterialProperties* i_Block, const Material& i_Material,
                                        std::string_view i_Name) {
    // The first entry with the name wins, and the block is searched to its end before the material
    // is looked at. The result points into the block or the material, so it holds until either of
    // them is changed; null means that neither has the name.
    if (i_Block)
        for (const auto& e : i_Block->Entries())
            if (e.Name == i_Name) return &e;
    for (const auto& e : i_Material.Entries())
        if (e.Name == i_Name) return &e;
    return nullptr;
}
Vector4 LookupVector(const MaterialProperties* i_Block, const Material& i_Material, std::string_view i_Name,
                     Vector4 i_Default) {
    const auto* e = Lookup(i_Block, i_Material, i_Name);
    // An entry is used whatever its kind; the default covers just the case where the name is found
    // in neither place.
    return e ? e->Value : i_Default;
}
const Texture* LookupTexture(const MaterialProperties* i_Block, const Material& i_Material, std::string_view i_Name) {
    const auto* e = Lookup(i_Block, i_Material, i_Name);
    // The kind is checked after the lookup, so an entry in the block that has this name but is no
    // texture still hides the material's texture, and the caller gets null.
    return e && e->Kind == MaterialProperties::Entry::eKind::Texture ? e->Tex.get() : nullptr;
}

// A plane a*x + b*y + c*z + d = 0; points where the sum is positive are on the inner side.
// FrustumPlanes does not bring it to unit length, so the sum is not a distance.
struct Plane4 {
    float a, b, c, d;
};

// The six planes of a view-projection's frustum, pointing inwards.
void FrustumPlanes(const Matrix4x4& i_M, Plane4 o_Planes[6]) {
    // The matrix is indexed m[column][row], so a row is gathered across the four columns. A point
    // is inside when -w <= x, y, z <= w in clip space; -w <= x reads (r3 + r0) dot p >= 0, which
    // gives the first plane, and the others follow with the remaining signs and axes.
    auto row = [&](int r) { return Vector4{i_M.m[0][r], i_M.m[1][r], i_M.m[2][r], i_M.m[3][r]}; };
    const Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    const Vector4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) o_Planes[i] = {p[i].x, p[i].y, p[i].z, p[i].w};
}

// Tests the box against each plane by its corner farthest inwards. `reach` is the box's half size
// along the plane's normal. For the plane x + 5 >= 0 and a half size of 2, a centre at x = -6
// gives -6 + 5 + 2 = 1 and stays, while -8 gives -1 and is culled. A box near a frustum edge can
// pass although it is outside, which costs a draw but loses nothing. Plane length does not matter,
// as both sides scale with it.
bool Visible(const Plane4 i_Planes[6], const Bounds& i_Box) {
    const Vector3 c = i_Box.center, e = i_Box.extents;
    for (int i = 0; i < 6; ++i) {
        const Plane4& p = i_Planes[i];
        const float reach = std::fabs(p.a) * e.x + std::fabs(p.b) * e.y + std::fabs(p.c) * e.z;
        if (p.a * c.x + p.b * c.y + p.c * c.z + p.d + reach < 0.0f) return false;
    }
    return true;
}

// Bit n of the mask stands for layer n: mask 0x20 holds layer 5, as 0x20 >> 5 is 1. The & 31 keeps
// the shift below 32, beyond which C++ leaves it undefined.
bool InMask(uint32_t i_Mask, const GameObject* i_Object) { return (i_Mask >> (i_Object->Layer() & 31)) & 1u; }

// The determinant of the upper 3x3 part. CollectDraws reads its sign: a scale of (-1, 1, 1) gives
// -1 and turns the faces round, (-1, -1, 1) gives 1 and is just a rotation, so the number of
// flipped axes is what counts, not whether there is one.
float Determinant3(const Matrix4x4& m) {
    return m.m[0][0] * (m.m[1][1] * m.m[2][2] - m.m[2][1] * m.m[1][2]) -
           m.m[1][0] * (m.m[0][1] * m.m[2][2] - m.m[2][1] * m.m[0][2]) +
           m.m[2][0] * (m.m[0][1] * m.m[1][2] - m.m[1][1] * m.m[0][2]);
}

// The texture for particles whose material names none. Colour is white right out to the corners
// and just the alpha falls off, so filtering at the rim mixes in no dark edge.
std::shared_ptr<Texture> MakeSoftDisc() {
    constexpr int n = 64;
    std::vector<uint8_t> pixels(size_t(n * n * 4));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Pixel centres mapped to -1..1, so r is 1 where the disc touches the picture's sides.
            const float dx = (float(x) + 0.5f) / n * 2.0f - 1.0f, dy = (float(y) + 0.5f) / n * 2.0f - 1.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Full up to r = 0.6, then falling to 0 at r = 1. The curve a * a * (3 - 2a) below
            // smooths both ends; at r = 0.8 a is 0.5 and stays 0.5, an alpha of about 127.
            const float a = Mathf::Clamp01((1.0f - r) * 2.5f);
            uint8_t* p = &pixels[size_t((y * n + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(a * a * (3.0f - 2.0f * a) * 255.0f);
        }
    return Texture::FromPixels(n, n, pixels.data(), true);
}

/// The slice of a camera's view that gets shadows, in the light's space: a sphere, so the map's size does not swim
/// as the camera turns, with its centre snapped to whole texels of the map, so edges do not crawl as it moves.
struct ShadowFit {
    // In the light's space, not the world's, with x and y already snapped to the texel grid.
    Vector3 Centre;
    float Radius;
    /// World units per texel of the map.
    float Texel;
};

// Used twice per camera with the same arguments: RenderCamera needs the texel size before it
// collects draws, RenderShadowMap needs the whole fit. The result depends on the camera, the
// light's rotation and the shadow distance alone, so the two agree.
ShadowFit FitShadowToView(const Camera& i_Camera, Quaternion i_ToLight, float i_ShadowDistance) {
    // Shadows stop at the shadow distance or the far plane, whichever is nearer; a shadow distance
    // below 1 counts as 1. A shorter range gives a smaller sphere and so finer texels.
    const float farDistance = std::min(i_Camera.FarClipPlane, std::max(i_ShadowDistance, 1.0f));
    const float nearDistance = i_Camera.NearClipPlane;
    Vector3 corners[8];
    // Bits 0 and 1 of i pick the corner of the view, bit 2 the near or far end: i = 5 is (1, 0) at
    // the far distance.
    for (int i = 0; i < 8; ++i)
        corners[i] =
            i_Camera.ViewportToWorldPoint({float(i & 1), float((i >> 1) & 1), i & 4 ? farDistance : nearDistance});
    Vector3 centre = Vector3::Zero();
    for (const Vector3& c : corners) centre += c * 0.125f;
    float radius = 0;
    for (const Vector3& c : corners) radius = std::max(radius, Vector3::Distance(c, centre));
    // Rounded up to a sixteenth, for example 10.03 to 10.0625. The radius worked out from the
    // corners varies in its last digits as the camera moves, and since the texel size depends on
    // it, the snapping below would otherwise use a slightly different grid from frame to frame.
    radius = std::ceil(radius * 16.0f) / 16.0f;
    Vector3 lc = i_ToLight * centre;
    // The sphere's diameter spread over the map: a radius of 32 gives 64 / 2048 = 0.03125 units.
    // With that texel a centre at x = 1.05 snaps to 33 * 0.03125 = 1.03125. Only x and y are
    // snapped, since z runs along the light and does not move edges on the map.
    const float texel = 2.0f * radius / float(kShadowMapSize);
    lc.x = std::floor(lc.x / texel) * texel, lc.y = std::floor(lc.y / texel) * texel;
    return {lc, radius, texel};
}

/// The light's orthographic view of the fitted sphere, from `i_ZNear` to the sphere's far side.
Matrix4x4 ShadowViewProjection(const ShadowFit& i_Fit, Quaternion i_ToLight, float i_ZNear) {
    // `i_ZNear` is a position on the light space's z axis, not a distance from the light, and may
    // be negative. The same goes for zFar.
    const Vector3 lc = i_Fit.Centre;
    const float radius = i_Fit.Radius;
    const float zFar = lc.z + radius;
    // Depth grows along the light's own +z, while the projection looks down -z, hence the flip in
    // z after turning the world into the light's space.
    const Matrix4x4 view = Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::Rotate(i_ToLight);
    const Matrix4x4 projection =
        Matrix4x4::Ortho(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius, i_ZNear, zFar);
    return projection * view;
}

/// Whether a particle is among the given fraction drawn: a hash of the values it was born with, so the choice holds
/// for its whole life and spreads evenly over a system's particles.
bool ParticleKept(const ParticleSystem::Particle& i_Particle, float i_Fraction) {
    // memcpy takes the floats' bits without breaking the aliasing rules. Nothing that changes
    // during the particle's life may go into the hash, or it would flicker in and out.
    uint32_t bits[3];
    std::memcpy(&bits[0], &i_Particle.StartVelocity.x, 4);
    std::memcpy(&bits[1], &i_Particle.StartVelocity.z, 4);
    std::memcpy(&bits[2], &i_Particle.StartPosition.y, 4);
    uint32_t h = 2166136261u;
    for (uint32_t b : bits) h = (h ^ b) * 16777619u;
    // Folds the high bits into the low ones, as just the low 16 are compared.
    h ^= h >> 15;
    // A fraction of 0.25 keeps hashes below 16384 out of 65536. A particle kept at one fraction is
    // also kept at any larger one, so raising the quality adds particles without swapping those
    // already shown.
    return float(h & 0xFFFFu) < i_Fraction * 65536.0f;
}

/// A vertex's floats as bits, to find exact repeats.
struct WeldKey {
    // Room for the larger of two vertex kinds: 13 floats in the lit buffer, 4 in the shadow
    // buffer. `Count` tells how many are in use, and the rest stay zero. Comparing bits and not
    // values keeps 0.0 and -0.0 apart, which agrees with the hash below; equal keys must hash
    // alike.
    uint32_t Bits[kMergedFloatsPerVertex] = {};
    int Count = 0;
    bool operator==(const WeldKey& o) const {
        return Count == o.Count && std::memcmp(Bits, o.Bits, sizeof(uint32_t) * size_t(Count)) == 0;
    }
};
struct WeldHash {
    size_t operator()(const WeldKey& k) const {
        uint64_t h = 1469598103934665603ull;
        for (int i = 0; i < k.Count; ++i) h = (h ^ k.Bits[i]) * 1099511628211ull;
        return size_t(h);
    }
};
using WeldMap = std::unordered_map<WeldKey, uint32_t, WeldHash>;

/// The index of the vertex with exactly these `i_Count` floats in `io_Vertices`, appended when new.
uint32_t Weld(WeldMap& io_Welds, std::vector<float>& io_Vertices, const float* i_Values, int i_Count) {
    // `io_Welds` and `io_Vertices` have to be cleared together and used with one `i_Count`,
    // because a stored index is a position in that vector. With 26 floats of 13 each already
    // there, a new vertex gets index 2; a repeat returns the old index and leaves the vector
    // alone.
    WeldKey key;
    key.Count = i_Count;
    std::memcpy(key.Bits, i_Values, sizeof(float) * size_t(i_Count));
    const uint32_t next = uint32_t(io_Vertices.size() / size_t(i_Count));
    const auto [it, added] = io_Welds.try_emplace(key, next);
    if (added) io_Vertices.insert(io_Vertices.end(), i_Values, i_Values + i_Count);
    return it->second;
}

// Taking away something that is not listed does nothing. The others keep their order, which
// matters for cameras of equal depth and for the lights, where the first four light the scene.
template <class T> void RemoveFrom(std::vector<T*>& io_List, T* i_Item) {
    auto it = std::find(io_List.begin(), io_List.end(), i_Item);
    if (it != io_List.end()) io_List.erase(it);
}
// Adding the same pointer twice keeps one entry, so a thing is not drawn or counted twice. The
// search is linear, once per addition and not per frame.
template <class T> void AddTo(std::vector<T*>& io_List, T* i_Item) {
    if (std::find(io_List.begin(), io_List.end(), i_Item) == io_List.end()) io_List.push_back(i_Item);
}

} // namespace

// One visible sub-mesh of one renderer, as seen by the camera being drawn. The pointers are
// borrowed, and the lists are refilled for the next camera.
struct SceneRenderer::Draw {
    Renderer* Owner;
    const Mesh* DrawnMesh;
    const Material* DrawnMaterial;
    int SubMesh;
    // Squared distance from the eye to the centre of the bounds. It is used for ordering, where
    // the square root would change nothing.
    float Distance;
    Bounds Box;
    Matrix4x4 Model;
    // Not null: CollectDraws puts the white texture here when the material and block name none, so
    // draws can bind it without a check.
    const Texture* Tex;
    /// A mirrored object turns its faces round.
    bool Mirrored;
    /// Drawn with its object's batch (MeshBatch); listed for the ground projectors only.
    bool Merged;
};

/// A piece of a drawn-together batch this frame: one opaque sub-mesh of one renderer.
struct SceneRenderer::Piece {
    // Together with `Tex` this is the key by which PrepareMerged gathers pieces into a group: one
    // object with two textures makes two groups.
    const MeshBatch* Root;
    const Texture* Tex;
    const Renderer* Owner;
    const Mesh* DrawnMesh;
    const Material* DrawnMaterial;
    int SubMesh;
    // The mesh's revision when collected. A group compares it with the one it was built from, so a
    // changed mesh behind the same pointer still leads to a rebuild.
    uint32_t Revision;
    bool Casts;
    /// What it casts with: its own mesh, a stand-in, or none.
    const Mesh* ShadowMesh;
    // The renderer's place in m_Renderers, for sorting pieces the same way from one frame to the
    // next.
    int Order;
    Matrix4x4 Model;
};

/// The vertex buffer of the pieces of one MeshBatch object that share a texture, casters first.
struct SceneRenderer::MergedGroup {
    // Kept for comparing. Another object could later be made at the same address, so PrepareMerged
    // also asks `Alive` before it takes a group as a match.
    const MeshBatch* Root = nullptr;
    Ref<MeshBatch> Alive; // reads empty once the object is gone
    const Texture* Tex = nullptr;
    // What one slot of the buffers was built from. Anything that would change vertices or indices
    // belongs here; placement, colours and flags do not, because they are read from the slot
    // buffer and may change each frame without a rebuild.
    struct Member {
        const Renderer* Owner;
        const Mesh* DrawnMesh;
        int SubMesh;
        uint32_t Revision;
        bool Casts;
        const Mesh* ShadowMesh;
        bool operator==(const Member&) const = default;
    };
    // In slot order: member 2 is the piece whose vertices carry slot 2. The frame's pieces are
    // compared with this list one by one.
    std::vector<Member> Members;
    unsigned Vao = 0, Vbo = 0, Ibo = 0;
    /// The casters' corners by place only, for the shadow map.
    unsigned ShadowVao = 0, ShadowVbo = 0, ShadowIbo = 0;
    /// Indices of the lit buffer and of the shadow buffer (the casters' own meshes or their stand-ins).
    int Indices = 0, ShadowIndices = 0;
    /// Distinct vertices in the lit and the shadow buffer.
    int Vertices = 0, ShadowVertices = 0;
    // Where this group's slots start in the frame's shared slot buffer. PrepareMerged sets it anew
    // each time, as it depends on the groups that come before.
    size_t SlotBase = 0;
    int UnusedFrames = 0;
    // True when the camera now being drawn has pieces in this group. DrawMerged skips the others,
    // whose `SlotBase` is out of date.
    bool Used = false;

    // GL names mean something only in the context that made them. With `i_ContextCurrent` false
    // they are just forgotten, since deleting them could hit objects of the same number in another
    // context. There is no destructor doing this, so a group must be released before it is erased.
    void Release(bool i_ContextCurrent) {
        if (i_ContextCurrent && Vao) {
            glDeleteVertexArrays(1, &Vao);
            glDeleteBuffers(1, &Vbo);
            glDeleteBuffers(1, &Ibo);
        }
        if (i_ContextCurrent && ShadowVao) {
            glDeleteVertexArrays(1, &ShadowVao);
            glDeleteBuffers(1, &ShadowVbo);
            glDeleteBuffers(1, &ShadowIbo);
        }
        Vao = Vbo = Ibo = ShadowVao = ShadowVbo = ShadowIbo = 0;
    }
};

/// A run of instances drawn with one call: the mesh's sub-mesh and texture, from `First` in the instance buffer.
struct SceneRenderer::Batch {
    const Mesh* DrawnMesh;
    int SubMesh;
    const Texture* Tex;
    bool Mirrored;
    // Counted in instances, not bytes. The batches follow each other without gaps in the instance
    // buffer, which AddBatches relies on to extend the last one.
    size_t First, Count;
};

struct SceneRenderer::Gpu {
    // Serial of the context the names below belong to, 0 when nothing is built. OnRender and
    // RenderNow compare it with the current one and rebuild when they differ.
    uint64_t Context = 0;
    /// The lit programs without and with the shadow map.
    GlProgram Lit, LitShadows, LitMerged, LitMergedShadows;
    GlProgram Projector, Particle, Shadow, ShadowMerged, Composite;
    // The world's own buffer at a render scale below 1.
    unsigned ScaledFbo = 0, ScaledColor = 0, ScaledDepth = 0, EmptyVao = 0;
    int ScaledWidth = 0, ScaledHeight = 0;
    unsigned ShadowFbo = 0, ShadowTexture = 0;
    unsigned ParticleVao = 0, ParticleVbo = 0, ParticleIbo = 0;
    size_t ParticleQuads = 0; // capacity of the particle buffers
    std::shared_ptr<Texture> SoftDisc;
    // Stands in where a renderer's material is missing; see CollectDraws for which sub-meshes get
    // it.
    std::shared_ptr<Material> DefaultMaterial = std::make_shared<Material>("Lit");
    std::shared_ptr<Material> DefaultParticleMaterial = std::make_shared<Material>("Particle");

    unsigned InstanceVbo = 0, ShadowInstanceVbo = 0, SlotVbo = 0, SlotTexture = 0;
    size_t SlotBytes = 0;
    std::vector<MergedGroup> Groups;
    std::vector<Piece> Pieces;
    std::vector<SlotData> Slots;
    /// Per renderer (as listed), whether this frame draws it with its batch.
    std::vector<uint8_t> RendererMerged;
    // Working space for BuildMerged. It lives here and not in the function so that its memory is
    // used again by the next group.
    std::vector<float> MergeVertices, ShadowVertices;
    std::vector<uint32_t> MergeIndices, ShadowIndices, MergeRemap, ShadowRemap;
    WeldMap MergeWelds, ShadowWelds;
    size_t InstanceBytes = 0, ShadowInstanceBytes = 0; // capacities of the instance buffers

    // Per frame, reused.
    std::vector<Draw> Opaque, Transparent;
    std::vector<InstanceData> Instances;
    std::vector<ShadowInstance> ShadowInstances;
    /// The camera's batches: the opaque ones, then each projector's, then the transparent ones.
    std::vector<Batch> Batches;
    size_t OpaqueBatches = 0, TransparentFirst = 0;
    /// Batches before this one are closed: a new run (a projector's, the transparent ones) never joins them.
    size_t BatchRunStart = 0;
    /// Per visible projector, its batches [first, end).
    std::vector<std::pair<size_t, size_t>> ProjectorBatches;
    struct Caster {
        const Mesh* DrawnMesh;
        int SubMesh;
        Matrix4x4 Model;
    };
    std::vector<Caster> Casters;
    std::vector<float> ParticleVertices;
    // Depth along the view and particle index, for the one system being sorted.
    std::vector<std::pair<float, int>> ParticleOrder;
    /// Consecutive particle systems drawn with one call: their quads in the frame's buffer and their look.
    struct ParticleRun {
        size_t FirstQuad, Quads;
        Vector4 Tint;
        const Texture* Tex;
    };
    std::vector<ParticleRun> ParticleRuns;
    std::vector<std::pair<float, ParticleSystem*>> Systems;
    Matrix4x4 ViewProjection;
    Plane4 Frustum[6];
    // False from the start of each camera until its shadow map is complete. It picks the programs
    // with or without the map and tells SetFrameUniforms whether the shadow values are there to
    // send.
    bool ShadowReady = false;
    int ShadowLight = -1;
    /// World units per texel of this camera's shadow map (0 without one): a mesh's shadow stand-in casts in its
    /// place when it strays less than that.
    float StandInTexel = 0;
    Matrix4x4 ShadowMatrix;
    // Both in world units: the size of a texel and how far along its normal a point is moved
    // before the map is read.
    float ShadowTexel = 0, ShadowNormalOffset = 0;

    // Makes everything that lives in the current GL context. A failure does not stop it: the
    // result turns false, the rest is still made, and the caller logs a warning. The caller
    // releases the old context's objects first.
    bool Build() {
        Context = Window::CurrentContextSerial();
        const std::string instanced = GlslSource("", kInstancedVertex);
        const std::string instancedLit = GlslSource("#define GEARSAW_LIT\n", kInstancedVertex);
        const std::string merged = GlslSource("", kMergedVertex);
        std::string lit = GlslSource("", kLitFragment),
                    litShadows = GlslSource("#define GEARSAW_SHADOWS\n", kLitFragment);
        bool ok = Lit.Build("Lit", instancedLit.c_str(), lit.c_str());
        // Build stands left of `&& ok` on purpose: the other way round, one failed program would
        // keep the later ones from being built at all.
        ok = LitShadows.Build("LitShadows", instancedLit.c_str(), litShadows.c_str()) && ok;
        ok = LitMerged.Build("LitMerged", merged.c_str(), lit.c_str()) && ok;
        ok = LitMergedShadows.Build("LitMergedShadows", merged.c_str(), litShadows.c_str()) && ok;
        ok = Projector.Build("Projector", instanced.c_str(), kProjectorFragment) && ok;
        ok = Particle.Build("Particle", kMeshVertex, kParticleFragment) && ok;
        ok = Shadow.Build("Shadow", kShadowVertex, kShadowFragment) && ok;
        ok = ShadowMerged.Build("ShadowMerged", kMergedShadowVertex, kShadowFragment) && ok;
        ok = Composite.Build("Composite", kCompositeVertex, kCompositeFragment) && ok;
        // The composite triangle has no vertex data, yet the core profile refuses to draw without
        // a vertex array bound.
        glGenVertexArrays(1, &EmptyVao);
        glGenBuffers(1, &SlotVbo);
        glBindBuffer(GL_TEXTURE_BUFFER, SlotVbo);
        // Gives the buffer a store of one slot before the texture is attached to it. The texture
        // is tied to the buffer's name, so when PrepareMerged gives that name a new, larger store
        // the texture sees it without being attached again.
        glBufferData(GL_TEXTURE_BUFFER, sizeof(SlotData), nullptr, GL_STREAM_DRAW);
        SlotBytes = sizeof(SlotData);
        glGenTextures(1, &SlotTexture);
        glBindTexture(GL_TEXTURE_BUFFER, SlotTexture);
        glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, SlotVbo);
        glBindTexture(GL_TEXTURE_BUFFER, 0);
        glBindBuffer(GL_TEXTURE_BUFFER, 0);

        glGenTextures(1, &ShadowTexture);
        glBindTexture(GL_TEXTURE_2D, ShadowTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        // With the comparison mode set below, linear filtering blends the results of four depth
        // comparisons and not the depths, so each sample is already a soft value from 0 to 1.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The shader's sampler2DShadow needs this mode. LEQUAL gives 1, lit, when the point's
        // depth is not beyond the stored one.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &ShadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, ShadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, ShadowTexture, 0);
        // This framebuffer has depth and no colour. Without naming no draw and read buffer, GL 3.3
        // would call it incomplete.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE && ok;

        glGenBuffers(1, &InstanceVbo);
        glGenBuffers(1, &ShadowInstanceVbo);
        // The two buffers are just names so far. Zero makes the first UploadStream allocate
        // whatever it is asked for.
        InstanceBytes = ShadowInstanceBytes = 0;
        glGenVertexArrays(1, &ParticleVao);
        glGenBuffers(1, &ParticleVbo);
        glGenBuffers(1, &ParticleIbo);
        glBindVertexArray(ParticleVao);
        glBindBuffer(GL_ARRAY_BUFFER, ParticleVbo);
        // The index buffer is bound while the particle vertex array is, so the array remembers it
        // and DrawParticles need not bind it again.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ParticleIbo);
        // Position 3, normal 3, texture coordinates 2 and colour 4 floats. DrawParticles writes
        // its vertices in this order, and the offsets below are 0, 3, 6 and 8 floats.
        const GLsizei stride = 12 * sizeof(float);
        for (int a = 0; a < 4; ++a) glEnableVertexAttribArray(GLuint(a));
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
        glBindVertexArray(0);
        // Release does not drop it, so a rebuild for another context keeps the one already made.
        if (!SoftDisc) SoftDisc = MakeSoftDisc();
        Opaque.reserve(256);
        Transparent.reserve(64);
        Instances.reserve(512);
        ShadowInstances.reserve(512);
        Batches.reserve(256);
        ProjectorBatches.reserve(8);
        Casters.reserve(512);
        Pieces.reserve(512);
        Slots.reserve(512);
        Groups.reserve(32);
        Systems.reserve(32);
        ParticleRuns.reserve(32);
        return ok;
    }

    // Deletes the names when their own context is current, and in each case sets them to 0, so a
    // second call does no harm and the next Build starts clean of old names.
    void Release() {
        if (Context != 0 && Context == Window::CurrentContextSerial()) {
            glDeleteFramebuffers(1, &ShadowFbo);
            glDeleteTextures(1, &ShadowTexture);
            glDeleteVertexArrays(1, &ParticleVao);
            glDeleteBuffers(1, &ParticleVbo);
            glDeleteBuffers(1, &ParticleIbo);
            glDeleteBuffers(1, &InstanceVbo);
            glDeleteBuffers(1, &ShadowInstanceVbo);
            glDeleteBuffers(1, &SlotVbo);
            glDeleteTextures(1, &SlotTexture);
            glDeleteVertexArrays(1, &EmptyVao);
            ReleaseScaled();
        }
        EmptyVao = ScaledFbo = ScaledColor = ScaledDepth = 0;
        ScaledWidth = ScaledHeight = 0;
        // The groups go as well, because their buffers belong to the same context. They are made
        // again when PrepareMerged next finds their pieces.
        for (MergedGroup& group : Groups) group.Release(Context != 0 && Context == Window::CurrentContextSerial());
        Groups.clear();
        SlotVbo = SlotTexture = 0;
        SlotBytes = 0;
        InstanceVbo = ShadowInstanceVbo = 0;
        InstanceBytes = ShadowInstanceBytes = 0;
        Lit.Release(), LitShadows.Release(), LitMerged.Release(), LitMergedShadows.Release();
        Projector.Release(), Particle.Release(), Shadow.Release();
        ShadowMerged.Release(), Composite.Release();
        ShadowFbo = ShadowTexture = ParticleVao = ParticleVbo = ParticleIbo = 0;
        ParticleQuads = 0;
        // Cleared last, as the checks above compare it with the current context.
        Context = 0;
    }

    // Deletes without asking which context is current, so the caller must know it is the right
    // one: Release calls it inside its check, EnsureScaled while drawing.
    void ReleaseScaled() {
        if (ScaledFbo) glDeleteFramebuffers(1, &ScaledFbo);
        if (ScaledColor) glDeleteTextures(1, &ScaledColor);
        if (ScaledDepth) glDeleteTextures(1, &ScaledDepth);
        ScaledFbo = ScaledColor = ScaledDepth = 0;
        ScaledWidth = ScaledHeight = 0;
    }

    /// The world's own buffer of `i_Width`×`i_Height` pixels (made again when the size changes); false when the
    /// driver cannot make it.
    bool EnsureScaled(int i_Width, int i_Height) {
        // The usual case in a running game: same size as last frame, nothing to do. A size is
        // recorded at the end alone, once the framebuffer is known to be complete.
        if (ScaledFbo && ScaledWidth == i_Width && ScaledHeight == i_Height) return true;
        ReleaseScaled();
        auto texture = [&](unsigned& o_Name, GLint i_Format, GLenum i_Data, GLenum i_Type, GLint i_Filter) {
            glGenTextures(1, &o_Name);
            glBindTexture(GL_TEXTURE_2D, o_Name);
            glTexImage2D(GL_TEXTURE_2D, 0, i_Format, i_Width, i_Height, 0, i_Data, i_Type, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, i_Filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, i_Filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        };
        // Colour is filtered because it gets stretched. Depth is read unfiltered, since a blend of
        // a near edge and the far background would be a depth where nothing stands.
        texture(ScaledColor, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, GL_LINEAR);
        texture(ScaledDepth, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &ScaledFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, ScaledFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, ScaledColor, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, ScaledDepth, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // Leaves ScaledFbo at 0, so the next frame tries again. OnRender takes false as the
            // sign to draw straight into the window at full size.
            ReleaseScaled();
            return false;
        }
        ScaledWidth = i_Width, ScaledHeight = i_Height;
        return true;
    }

    /// Grows the particle buffers to hold `i_Quads` billboards (indices are fixed: two triangles per quad).
    void EnsureParticleCapacity(size_t i_Quads) {
        // Capacity doubles from 256: a need for 300 quads gives 512, with 3072 indices and 2048
        // vertices. It does not shrink, and growing throws away the vertex store's contents, so
        // this has to come before the frame's vertices are uploaded.
        if (i_Quads <= ParticleQuads) return;
        size_t quads = std::max<size_t>(256, ParticleQuads);
        while (quads < i_Quads) quads *= 2;
        std::vector<uint32_t> indices(quads * 6);
        for (size_t q = 0; q < quads; ++q) {
            const uint32_t v = uint32_t(q * 4);
            // Two triangles over corners 0, 1, 2 and 0, 2, 3; quad 1 gets 4, 5, 6, 4, 6, 7.
            // DrawParticles must write the corners in going-round order for these to cover the
            // quad.
            const uint32_t idx[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
            std::copy(idx, idx + 6, indices.begin() + long(q * 6));
        }
        // The vertex array comes first because the element buffer binding is stored in it. It is
        // still bound on return.
        glBindVertexArray(ParticleVao);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ParticleIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, ParticleVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quads * 4 * 12 * sizeof(float)), nullptr, GL_STREAM_DRAW);
        ParticleQuads = quads;
        ParticleVertices.reserve(quads * 4 * 12);
        ParticleOrder.reserve(quads);
    }
};

// No GL call is made here, so a scene can be made before there is a context. The GL objects come
// with the first OnRender or RenderNow.
SceneRenderer::SceneRenderer(Scene& i_Scene) : m_Scene(i_Scene), m_Gpu(std::make_unique<Gpu>()) {
    m_Cameras.reserve(8);
    m_DummyCameras.reserve(8);
    m_Lights.reserve(8);
    m_Renderers.reserve(256);
    m_ParticleSystems.reserve(64);
    m_Projectors.reserve(8);
}

SceneRenderer::~SceneRenderer() { m_Gpu->Release(); }

SceneRenderer& SceneRenderer::Current() { return Scene::Current()->Module<SceneRenderer>(); }

RenderSettings& RenderSettings::Current() { return SceneRenderer::Current().Settings; }

void SceneRenderer::Add(Camera* i_Camera) { AddTo(m_Cameras, i_Camera); }
void SceneRenderer::Remove(Camera* i_Camera) { RemoveFrom(m_Cameras, i_Camera); }
void SceneRenderer::Add(Light* i_Light) { AddTo(m_Lights, i_Light); }
void SceneRenderer::Remove(Light* i_Light) { RemoveFrom(m_Lights, i_Light); }
// m_RendererBatches runs alongside m_Renderers: entry i there is the batch above renderer i here,
// empty for none. CollectDraws depends on it, which is why this does not go through AddTo. The
// parent is looked up here, at the moment of adding, not while drawing.
void SceneRenderer::Add(Renderer* i_Renderer) {
    if (std::find(m_Renderers.begin(), m_Renderers.end(), i_Renderer) != m_Renderers.end()) return;
    m_Renderers.push_back(i_Renderer);
    m_RendererBatches.emplace_back(i_Renderer->GetComponentInParent<MeshBatch>(true));
}
void SceneRenderer::Remove(Renderer* i_Renderer) {
    auto it = std::find(m_Renderers.begin(), m_Renderers.end(), i_Renderer);
    if (it == m_Renderers.end()) return;
    // The place is worked out from `it` before m_Renderers is changed, as the erase below makes
    // `it` invalid. Both lists lose the same index and so stay in step.
    m_RendererBatches.erase(m_RendererBatches.begin() + (it - m_Renderers.begin()));
    m_Renderers.erase(it);
}
void SceneRenderer::Add(ParticleSystem* i_System) { AddTo(m_ParticleSystems, i_System); }
void SceneRenderer::Remove(ParticleSystem* i_System) { RemoveFrom(m_ParticleSystems, i_System); }
void SceneRenderer::Add(Projector* i_Projector) { AddTo(m_Projectors, i_Projector); }
void SceneRenderer::Remove(Projector* i_Projector) { RemoveFrom(m_Projectors, i_Projector); }

// Draws the whole frame. Sorted cameras draw one after another over the same target, either the
// window's frame or the scaled buffer that is then stretched over it. Without an open window and a
// current context nothing happens and the counters keep their old values.
void SceneRenderer::OnRender() {
    Window* window = m_Scene.FindModule<Window>();
    const uint64_t context = Window::CurrentContextSerial();
    if (!window || !window->IsOpen() || context == 0) return;
    Gpu& g = *m_Gpu;
    // A new context knows none of the old names, so all of them are made again. Release sees the
    // serials differ and forgets the names without deleting them.
    if (g.Context != context) {
        g.Release();
        if (!g.Build()) Log::Warning("renderer: some shaders failed to build; see the errors above");
    }
    // Reset once per frame, here and not in RenderCamera, so the counts add up over the cameras.
    // RenderNow does not reset them and adds to what is there.
    m_DrawCalls = 0;
    m_StateChanges = 0;
    m_Counts = {};
    // A setting of 0 leaves the window's sample count as it is.
    if (Quality.Samples > 0 && window->Samples() != Quality.Samples) window->SetSamples(Quality.Samples);

    // Cameras in ascending depth, ties in the order they were enabled (insertion sort: no allocation).
    m_DummyCameras.assign(m_Cameras.begin(), m_Cameras.end());
    for (size_t i = 1; i < m_DummyCameras.size(); ++i)
        for (size_t j = i; j > 0 && m_DummyCameras[j]->Depth < m_DummyCameras[j - 1]->Depth; --j)
            std::swap(m_DummyCameras[j], m_DummyCameras[j - 1]);
    m_DrawingScaled = false;
    if (Scaled()) {
        // A window of 1920 by 1080 at a scale of 0.75 gives 1440 by 810. At least one pixel is
        // kept, as a framebuffer texture of size 0 would be incomplete.
        const int w = std::max(1, Mathf::RoundToInt(float(window->Width()) * Quality.RenderScale));
        const int h = std::max(1, Mathf::RoundToInt(float(window->Height()) * Quality.RenderScale));
        m_DrawingScaled = g.EnsureScaled(w, h);
        if (m_DrawingScaled) {
            // Cleared as the window's frame is, for the cameras that clear nothing themselves.
            glBindFramebuffer(GL_FRAMEBUFFER, g.ScaledFbo);
            glDisable(GL_SCISSOR_TEST);
            glDepthMask(GL_TRUE);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
    }
    for (Camera* c : m_DummyCameras) RenderCamera(*c);
    if (m_DrawingScaled) CompositeScaled(*window);
    m_DrawingScaled = false;

    // Leave plain state for the canvases that draw next: the frame's framebuffer, full viewport, nothing enabled.
    window->BindFrameBuffer();
    LeavePlainState();
}

// Draws one camera at once, outside the frame. True says that a context and somewhere to draw were
// found. m_DrawingScaled is false between frames, so a camera without a target goes to the window
// at full size here, whatever the render scale.
bool SceneRenderer::RenderNow(Camera& i_Camera) {
    Window* window = m_Scene.FindModule<Window>();
    const uint64_t context = Window::CurrentContextSerial();
    // A camera with a target needs only a GL context (a studio scene may have no window of its own).
    if (context == 0 || (!i_Camera.TargetTexture && (!window || !window->IsOpen()))) return false;
    Gpu& g = *m_Gpu;
    if (g.Context != context) {
        g.Release();
        if (!g.Build()) Log::Warning("renderer: some shaders failed to build; see the errors above");
    }
    RenderCamera(i_Camera);
    if (window)
        window->BindFrameBuffer();
    else
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    LeavePlainState();
    return true;
}

// A little under 1 counts as 1, so a scale that carries a rounding error does not send the world
// through a second buffer for nothing.
bool SceneRenderer::Scaled() const { return Quality.RenderScale < 0.999f; }

void SceneRenderer::CompositeScaled(Window& i_Window) {
    Gpu& g = *m_Gpu;
    i_Window.BindFrameBuffer();
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // GL writes no depth while the depth test is off, so the test is on and set to let each pixel
    // through. The function goes back to LEQUAL at the end.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    g.Composite.Use();
    g.Composite.Set("uColor", 0);
    g.Composite.Set("uDepth", 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, g.ScaledDepth);
    // Unit 0 is chosen second so that it is also the active one afterwards.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, g.ScaledColor);
    glBindVertexArray(g.EmptyVao);
    // Three corners made from the vertex number: (-1, -1), (3, -1) and (-1, 3). This one triangle
    // covers the whole screen, and unlike two it has no diagonal seam; what sticks out is clipped.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++m_DrawCalls;
    glBindVertexArray(0);
    glDepthFunc(GL_LEQUAL);
}

// Order matters throughout. Draws are collected and uploaded first, then the shadow map is drawn,
// which switches framebuffer, viewport and culling; the camera's target and states are therefore
// set after it. The uniforms come next, since they depend on whether there is a shadow map, and
// then the passes.
void SceneRenderer::RenderCamera(Camera& i_Camera) {
    Gpu& g = *m_Gpu;
    const Rect r = i_Camera.PixelRect();
    const int x = Mathf::RoundToInt(r.x), y = Mathf::RoundToInt(r.y);
    const int w = Mathf::RoundToInt(r.width), h = Mathf::RoundToInt(r.height);
    if (w <= 0 || h <= 0) return;

    // What the camera sees, batched and uploaded before the shadow map, which draws the same batches.
    g.ViewProjection = i_Camera.ProjectionMatrix() * i_Camera.WorldToCameraMatrix();
    FrustumPlanes(g.ViewProjection, g.Frustum);
    m_CameraMask = i_Camera.CullingMask;
    int shadowLight = -1;
    // The first light among the first four that casts shadows; there is one shadow map, so later
    // ones light without shadow. Lights after the fourth are not sent to the shader at all. With
    // shadows off in the quality settings the loop does not run and -1 stays.
    for (size_t i = 0; Quality.Shadows && i < m_Lights.size() && int(i) < kMaxLights; ++i)
        if (m_Lights[i]->Shadows != eLightShadows::None) {
            shadowLight = int(i);
            break;
        }
    g.StandInTexel = 0;
    if (shadowLight >= 0) {
        const Quaternion toLight = Quaternion::Inverse(m_Lights[size_t(shadowLight)]->GetTransform()->Rotation());
        g.StandInTexel = FitShadowToView(i_Camera, toLight, Settings.ShadowDistance).Texel;
    }
    // The opaque call goes first and also clears and fills the pieces and the per-renderer merged
    // flags. The transparent call leaves those alone.
    CollectDraws(i_Camera, false);
    CollectDraws(i_Camera, true);
    PrepareMerged();
    PrepareBatches();

    // The shadow map is fitted to this camera's view.
    g.ShadowReady = false;
    g.ShadowLight = shadowLight;
    if (shadowLight >= 0) RenderShadowMap(i_Camera, *m_Lights[size_t(shadowLight)]);

    int vx = x, vy = y, vw = w, vh = h;
    if (RenderTexture* target = i_Camera.TargetTexture) {
        // A target that cannot be bound ends this camera here, before anything is cleared or drawn
        // in whatever framebuffer is bound.
        if (!target->Bind()) return;
    } else if (m_DrawingScaled) {
        glBindFramebuffer(GL_FRAMEBUFFER, g.ScaledFbo);
        // The camera's rectangle shrinks with the buffer: x 960 and width 960 at a scale of 0.5
        // become 480 and 480. Render textures are not scaled.
        const float s = Quality.RenderScale;
        vx = Mathf::RoundToInt(float(x) * s), vy = Mathf::RoundToInt(float(y) * s);
        vw = std::max(1, Mathf::RoundToInt(float(w) * s)), vh = std::max(1, Mathf::RoundToInt(float(h) * s));
    } else {
        m_Scene.FindModule<Window>()->BindFrameBuffer();
    }
    glViewport(vx, vy, vw, vh);
    // glClear pays no heed to the viewport but does obey the scissor, so this is what keeps a
    // camera's clear inside its own part of the screen.
    glScissor(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    if (i_Camera.ClearFlags == eCameraClearFlags::SolidColor) {
        const Color c = i_Camera.BackgroundColor;
        // The window is opaque; an off-screen picture keeps the clear's alpha so its background can be transparent.
        glClearColor(c.r, c.g, c.b, i_Camera.TargetTexture ? c.a : 1.0f);
        // A clear leaves the depth buffer untouched while the depth mask is off, so it is switched
        // on first.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (i_Camera.ClearFlags == eCameraClearFlags::Depth) {
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The shadow pass switched culling off, so it has to be set again for each camera.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW); // meshes wind clockwise seen from outside
    SetFrameUniforms(i_Camera);
    // Opaque surfaces go first and fill the depth buffer. Projectors then blend over them, and
    // transparent meshes and particles come last, as they blend with what is already there and are
    // hidden by nearer opaque surfaces.
    DrawMerged(false);
    DrawRenderers(false);
    DrawProjectors();
    DrawRenderers(true);
    DrawParticles(i_Camera);
    glDisable(GL_SCISSOR_TEST);
}

void SceneRenderer::SetFrameUniforms(Camera& i_Camera) {
    Gpu& g = *m_Gpu;
    const RenderSettings& s = Settings;
    const Vector3 camPos = i_Camera.GetTransform()->Position(), camFwd = i_Camera.GetTransform()->Forward();
    const Color fog = s.FogColor;
    // Uniforms belong to a program, not to the context, so each program gets its own copy. It is
    // done per camera because the view, and with it the fog's depth, differs.
    for (GlProgram* p : {&g.Lit, &g.LitShadows, &g.LitMerged, &g.LitMergedShadows, &g.Projector, &g.Particle}) {
        p->Use();
        p->Set("uViewProjection", g.ViewProjection);
        p->Set("uCameraPosition", camPos);
        p->Set("uCameraForward", camFwd);
        p->Set("uFog", s.Fog ? 1 : 0);
        p->Set("uFogColor", Vector3{fog.r, fog.g, fog.b});
        p->Set("uFogRange", Vector2{s.FogStartDistance, s.FogEndDistance});
        p->Set("uMainTex", 0);
    }
    Color sky = s.AmbientSkyColor, equator = s.AmbientEquatorColor, ground = s.AmbientGroundColor;
    // Skybox mode scales the three colours by the ambient intensity and Trilight takes them as
    // they are. Flat and Custom give all three the same colour, so the shader's blend by the
    // normal's height comes out equal in each direction.
    switch (s.AmbientMode) {
    case eAmbientMode::Skybox:
        sky = sky * s.AmbientIntensity, equator = equator * s.AmbientIntensity, ground = ground * s.AmbientIntensity;
        break;
    case eAmbientMode::Trilight:
        break;
    case eAmbientMode::Flat:
    case eAmbientMode::Custom:
        sky = equator = ground = s.AmbientLight;
        break;
    }
    Vector3 directions[kMaxLights], colors[kMaxLights];
    // Must stay within the arrays above and the shader's. Lights beyond it are left out in the
    // order they were added, not by strength.
    const int count = int(std::min<size_t>(m_Lights.size(), kMaxLights));
    for (int i = 0; i < count; ++i) {
        const Light* l = m_Lights[size_t(i)];
        directions[i] = l->Direction();
        colors[i] = Vector3{l->Color.r, l->Color.g, l->Color.b} * l->Intensity;
    }
    // The instanced and the drawn-together programs light alike.
    for (GlProgram* lit : {&g.Lit, &g.LitShadows, &g.LitMerged, &g.LitMergedShadows}) {
        lit->Use();
        lit->Set("uAmbientSky", Vector3{sky.r, sky.g, sky.b});
        lit->Set("uAmbientEquator", Vector3{equator.r, equator.g, equator.b});
        lit->Set("uAmbientGround", Vector3{ground.r, ground.g, ground.b});
        lit->Set("uLightCount", count);
        if (count > 0) {
            lit->Set("uLightDirection", directions, count);
            lit->Set("uLightColor", colors, count);
        }
        // The loop in the shader compares its index with this, and -1 matches none, so all light
        // then goes into vLight and none into the share that shadows dim.
        lit->Set("uShadowLight", g.ShadowReady ? g.ShadowLight : -1);
        // Set whether or not there is a map. Samplers start at unit 0, where uMainTex is, and GL
        // refuses a draw in which two samplers of different types use one unit.
        lit->Set("uShadowMap", 1);
        if (g.ShadowReady) {
            lit->Set("uShadowMatrix", g.ShadowMatrix);
            lit->Set("uShadowStrength", Mathf::Clamp01(m_Lights[size_t(g.ShadowLight)]->ShadowStrength));
            // In texture coordinates, where the map is 1 wide, unlike the normal offset below,
            // which is in world units.
            lit->Set("uShadowTexel", 1.0f / float(kShadowMapSize));
            lit->Set("uShadowNormalOffset", g.ShadowNormalOffset);
        }
    }
    // Bound anew for each camera, since CompositeScaled puts another texture on unit 1. Unit 0 is
    // made active again for the texture binds that follow.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, g.ShadowTexture);
    glActiveTexture(GL_TEXTURE0);
}

// The steps build on each other: the fit gives the width and the centre, the near plane needs
// both, and the matrix needs all three. PrepareMerged must have run, because the merged casters
// are drawn from the slots it uploaded.
void SceneRenderer::RenderShadowMap(Camera& i_Camera, const Light& i_Light) {
    const Quaternion toLight = Quaternion::Inverse(i_Light.GetTransform()->Rotation());
    const ShadowFit fit = FitShadowToView(i_Camera, toLight, Settings.ShadowDistance);
    const float zNear = ShadowNearPlane(toLight, fit.Centre, fit.Radius);
    const Matrix4x4 lightViewProjection = ShadowViewProjection(fit, toLight, zNear);
    KeepShadowLookup(lightViewProjection, fit.Texel);
    BeginShadowPass(lightViewProjection);
    DrawShadowCasters(i_Camera, lightViewProjection);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Set last, after the map is filled: from here on the lit passes pick the programs that read
    // it.
    m_Gpu->ShadowReady = true;
}

float SceneRenderer::ShadowNearPlane(Quaternion i_ToLight, Vector3 i_Centre, float i_Radius) const {
    // The depth range runs from the nearest caster towards the light (with a metre to spare) to the far side of
    // the slice.
    const Vector3 lc = i_Centre;
    const float radius = i_Radius;
    float zNear = lc.z - radius;
    for (const Renderer* r : m_Renderers) {
        // The camera's culling mask is not asked here. A caster the camera does not draw can
        // therefore push the near plane out, which costs some depth precision but cuts nothing
        // off.
        if (!r->CastShadows || !r->RenderMesh()) continue;
        const Bounds b = r->Bounds();
        const Vector3 lb = i_ToLight * b.center;
        // Half the box's diagonal, the radius of a sphere around it, which stays the same however
        // the box is turned into the light's space.
        const float reach = b.extents.Magnitude();
        // Too far to the side to put a shadow on the map. For the rest: with a centre at z 0 and a
        // radius of 20, a caster at z -50 with a reach of 2 moves the near plane from -20 to -52,
        // and -53 is returned.
        if (std::fabs(lb.x - lc.x) > radius + reach || std::fabs(lb.y - lc.y) > radius + reach) continue;
        zNear = std::min(zNear, lb.z - reach);
    }
    return zNear - 1.0f;
}

void SceneRenderer::KeepShadowLookup(const Matrix4x4& i_LightViewProjection, float i_Texel) {
    // The lit shader reads the map through this: clip space of the light to texture coordinates and depth.
    Gpu& g = *m_Gpu;
    // Clip coordinates run from -1 to 1 and texture coordinates and stored depth from 0 to 1, so
    // each axis is halved and moved by 0.5: -1 becomes 0 and 1 stays 1. m[3] is the translation
    // column.
    Matrix4x4 bias = Matrix4x4::Scale({0.5f, 0.5f, 0.5f});
    bias.m[3][0] = bias.m[3][1] = bias.m[3][2] = 0.5f;
    g.ShadowMatrix = bias * i_LightViewProjection;
    g.ShadowTexel = i_Texel;
    // Reading the map one and a half texels off the surface keeps a face from shading itself where
    // one texel covers a slope. It follows the texel size, for example 0.047 units at 0.03125 per
    // texel, so a coarser map gets a larger offset.
    g.ShadowNormalOffset = i_Texel * 1.5f;
}

void SceneRenderer::BeginShadowPass(const Matrix4x4& i_LightViewProjection) {
    Gpu& g = *m_Gpu;
    glBindFramebuffer(GL_FRAMEBUFFER, g.ShadowFbo);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    // A scissor left on would limit the clear and the casters to a rectangle meant for a camera,
    // not for the map.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Both sides cast, so open meshes do not let light through, and mirrored objects need no
    // switch of the winding here.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths away from the light, more on steep slopes, as a second help against
    // surfaces shading themselves. RenderShadowMap turns it off after the casters are drawn.
    glPolygonOffset(1.5f, 3.0f);
    g.Shadow.Use();
    g.Shadow.Set("uViewProjection", i_LightViewProjection);
}

// Draws the casters in two parts: the renderers that stand alone, sorted and instanced from a
// buffer of placements, and then the batches prepared by PrepareMerged. The light's frustum is
// used for culling, not the camera's, as objects out of view can still throw shadows into it.
void SceneRenderer::DrawShadowCasters(const Camera& i_Camera, const Matrix4x4& i_LightViewProjection) {
    Gpu& g = *m_Gpu;
    Plane4 planes[6];
    FrustumPlanes(i_LightViewProjection, planes);
    g.Casters.clear();
    for (size_t ri = 0; ri < m_Renderers.size(); ++ri) {
        const Renderer* r = m_Renderers[ri];
        if (ri < g.RendererMerged.size() && g.RendererMerged[ri]) continue; // drawn with its batch below
        const Mesh* mesh = r->RenderMesh();
        if (!r->CastShadows || !mesh || !InMask(i_Camera.CullingMask, r->GetGameObject())) continue;
        if (!Visible(planes, r->Bounds())) continue;
        // Transparent materials cast no shadow.
        const auto& materials = r->SharedMaterials();
        const Matrix4x4 model = r->GetTransform()->LocalToWorldMatrix();
        for (int s = 0; s < mesh->SubMeshCount(); ++s) {
            const Material* m = size_t(s) < materials.size() ? materials[size_t(s)].get() : nullptr;
            if (m && m->Transparent) continue;
            const Mesh* caster = ShadowMeshOf(*mesh, s);
            g.Casters.push_back({caster, caster == mesh ? s : 0, model});
        }
    }
    // One draw per sub-mesh shape, however many objects cast with it (depth only, so the order does not matter).
    std::sort(g.Casters.begin(), g.Casters.end(), [](const Gpu::Caster& a, const Gpu::Caster& b) {
        return a.DrawnMesh != b.DrawnMesh ? std::less<const Mesh*>()(a.DrawnMesh, b.DrawnMesh) : a.SubMesh < b.SubMesh;
    });
    // Filled in the order of the sorted casters, so a caster's index is also its instance's index,
    // and a run [first, end) can be drawn as it is.
    g.ShadowInstances.clear();
    for (const Gpu::Caster& c : g.Casters) {
        ShadowInstance& i = g.ShadowInstances.emplace_back();
        std::memcpy(i.Model, c.Model.Data(), sizeof i.Model);
    }
    UploadStream(g.ShadowInstanceVbo, g.ShadowInstances.data(), g.ShadowInstances.size() * sizeof(ShadowInstance),
                 g.ShadowInstanceBytes);
    for (size_t first = 0; first < g.Casters.size();) {
        const Gpu::Caster& c = g.Casters[first];
        size_t end = first + 1;
        while (end < g.Casters.size() && g.Casters[end].DrawnMesh == c.DrawnMesh && g.Casters[end].SubMesh == c.SubMesh)
            ++end;
        int start, count;
        c.DrawnMesh->SubMeshRange(c.SubMesh, start, count);
        if (count > 0 && c.DrawnMesh->Bind()) {
            PointShadowInstances(g.ShadowInstanceVbo, first);
            // The index offset is in bytes, 4 for each 32-bit index.
            glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(size_t(start) * 4),
                                    GLsizei(end - first));
            ++m_DrawCalls;
            Count(m_Counts.Shadow, count, int64_t(count), end - first);
            m_StateChanges += 2; // the vertex array and its instances
        }
        first = end;
    }
    glBindVertexArray(0);
    // Another program, so it needs the light's matrix too; framebuffer, depth and offset states
    // carry over from BeginShadowPass.
    g.ShadowMerged.Use();
    g.ShadowMerged.Set("uViewProjection", i_LightViewProjection);
    DrawMerged(true);
}

const Mesh* SceneRenderer::ShadowMeshOf(const Mesh& i_Mesh, int i_SubMesh) const {
    const Mesh* standIn = i_Mesh.SubMeshCount() == 1 ? i_Mesh.ShadowStandIn(m_Gpu->StandInTexel) : nullptr;
    return standIn && i_SubMesh == 0 ? standIn : &i_Mesh;
}

// Turns the renderers into sorted lists of draws, one per sub-mesh, for either the opaque or the
// transparent pass. The opaque call also gathers the pieces of batches. A renderer with both kinds
// of material appears in both lists.
void SceneRenderer::CollectDraws(Camera& i_Camera, bool i_Transparent) {
    Gpu& g = *m_Gpu;
    auto& list = i_Transparent ? g.Transparent : g.Opaque;
    list.clear();
    if (!i_Transparent) {
        g.Pieces.clear();
        // One flag per renderer by index, cleared for each camera, as the culling mask may leave a
        // renderer out of one camera and not of another.
        g.RendererMerged.assign(m_Renderers.size(), 0);
    }
    const Vector3 eye = i_Camera.GetTransform()->Position();
    for (size_t i = 0; i < m_Renderers.size(); ++i) {
        Renderer* r = m_Renderers[i];
        const Mesh* mesh = r->RenderMesh();
        if (!mesh || !InMask(i_Camera.CullingMask, r->GetGameObject())) continue;
        // Transparent draws must be blended from far to near, which a batch drawn whole cannot do,
        // so they get no root.
        const MeshBatch* root = i_Transparent ? nullptr : m_RendererBatches[i].Get();
        const Bounds box = r->Bounds();
        const bool visible = Visible(g.Frustum, box);
        // A batch is drawn whole, so its pieces are not culled one by one.
        if (!visible && !root) continue;
        const auto& materials = r->SharedMaterials();
        const MaterialProperties* block = r->HasPropertyBlock() ? &r->PropertyBlock() : nullptr;
        bool placed = false, mirrored = false;
        Matrix4x4 model;
        for (int s = 0; s < mesh->SubMeshCount(); ++s) {
            const Material* m = size_t(s) < materials.size() ? materials[size_t(s)].get() : nullptr;
            // A null entry in the list gets the default material, and so does sub-mesh 0 of a
            // renderer with no materials. Sub-meshes beyond the list are not drawn: with three
            // sub-meshes and one material just the first one is.
            if (!m && size_t(s) < std::max<size_t>(1, materials.size())) m = g.DefaultMaterial.get();
            if (!m || m->Transparent != i_Transparent) continue;
            // The matrix is the same for all of a renderer's sub-meshes and is fetched at the
            // first one that belongs in this pass, so a renderer without any costs no matrix.
            if (!placed) model = r->GetTransform()->LocalToWorldMatrix(), mirrored = Determinant3(model) < 0.0f;
            placed = true;
            const Texture* texture = LookupTexture(block, *m, "_MainTex");
            // White times the tint is the tint, so an untextured material needs no shader of its
            // own.
            const Texture* tex = texture ? texture : Texture::White().get();
            // Mirrored pieces keep drawing on their own: one draw cannot turn some faces round and not others.
            const bool merged = root && !mirrored;
            if (merged) {
                g.Pieces.push_back({root, tex, r, mesh, m, s, mesh->Revision(), r->CastShadows,
                                    r->CastShadows ? ShadowMeshOf(*mesh, s) : nullptr, int(i), model});
                // Marks the whole renderer, which is right because the mirrored test gives one
                // answer for all its sub-meshes: its opaque ones are then all pieces, and its
                // transparent ones cast no shadow. DrawShadowCasters skips it on this flag.
                g.RendererMerged[i] = 1;
            }
            // Visible merged pieces are listed as well, since projectors draw over them one by
            // one; AddBatches leaves them out of the opaque pass.
            if (visible)
                list.push_back({r, mesh, m, s, (box.center - eye).SqrMagnitude(), box, model, tex, mirrored, merged});
        }
    }
    if (i_Transparent)
        std::sort(list.begin(), list.end(), [](const Draw& a, const Draw& b) {
            // The material's queue comes first and distance decides within a queue, so a higher
            // queue is blended later even when it lies farther away.
            if (a.DrawnMaterial->RenderQueue != b.DrawnMaterial->RenderQueue)
                return a.DrawnMaterial->RenderQueue < b.DrawnMaterial->RenderQueue;
            return a.Distance > b.Distance;
        });
    else
        // Opaque draws need no order but the depth test's: alike ones go together, each run front to back.
        std::sort(list.begin(), list.end(), [](const Draw& a, const Draw& b) {
            // The first four keys are the same that AddBatches compares, so that draws which can
            // share a batch end up next to each other. A key added there without one here would
            // split the runs.
            if (a.DrawnMesh != b.DrawnMesh) return std::less<const Mesh*>()(a.DrawnMesh, b.DrawnMesh);
            if (a.SubMesh != b.SubMesh) return a.SubMesh < b.SubMesh;
            if (a.Tex != b.Tex) return std::less<const Texture*>()(a.Tex, b.Tex);
            if (a.Mirrored != b.Mirrored) return a.Mirrored < b.Mirrored;
            return a.Distance < b.Distance;
        });
}

namespace {

/// An object's values for the lit shader, into an instance (rows of 3 floats).
template <class T, int NormalStride>
void FillObjectValues(T& o, const Renderer& i_Owner, const Material& i_Material, const Matrix4x4& i_Model) {
    std::memcpy(o.Model, i_Model.Data(), sizeof o.Model);
    // Normals go by the inverse transpose so that they stay at right angles to the surface under
    // uneven scale: with a scale of (2, 1, 1) their x is multiplied by 0.5, not 2. The shader
    // brings them back to unit length.
    const Matrix4x4 n = i_Model.Inverse().Transposed();
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) o.NormalMatrix[c * NormalStride + r] = n.m[c][r];
    const MaterialProperties* block = i_Owner.HasPropertyBlock() ? &i_Owner.PropertyBlock() : nullptr;
    const auto put = [](float* o_To, Vector4 i_V) {
        o_To[0] = i_V.x, o_To[1] = i_V.y, o_To[2] = i_V.z, o_To[3] = i_V.w;
    };
    // The defaults leave the picture unchanged: white tint, no emission, tiling 1 with offset 0,
    // no desaturation. The renderer's block goes before the material for each of them.
    put(o.Color, LookupVector(block, i_Material, "_Color", {1, 1, 1, 1}));
    put(o.Emission, LookupVector(block, i_Material, "_EmissionColor", {0, 0, 0, 0}));
    put(o.MainTexST, LookupVector(block, i_Material, "_MainTex_ST", {1, 1, 0, 0}));
    o.Params[0] = LookupVector(block, i_Material, "_Desaturate", {0, 0, 0, 0}).x;
    // A material of any other shader name is still drawn by the lit programs, but with the flag at
    // 0 they give it full light and no shadow.
    o.Params[1] = i_Material.Shader() == "Lit" ? 1.0f : 0.0f;
    o.Params[2] = i_Owner.ReceiveShadows ? 1.0f : 0.0f;
}

} // namespace

void SceneRenderer::AddInstance(const Draw& i_Draw) {
    // Appends at the end of the frame's instances; AddBatches counts on that when it notes where a
    // batch starts or adds one to it.
    InstanceData& o = m_Gpu->Instances.emplace_back();
    FillObjectValues<InstanceData, 3>(o, *i_Draw.Owner, *i_Draw.DrawnMaterial, i_Draw.Model);
}

// Finds or builds the buffers for each batch this camera can draw and writes the slots that place
// and colour their pieces. The buffers change rarely, the slots with each call, so a moving object
// costs nine texels and no rebuild. It needs the pieces from the opaque CollectDraws.
void SceneRenderer::PrepareMerged() {
    Gpu& g = *m_Gpu;
    g.Slots.clear();
    for (MergedGroup& group : g.Groups) group.Used = false;
    // Each batch's pieces together, split by texture, casters first, then in the order they were enabled.
    std::sort(g.Pieces.begin(), g.Pieces.end(), [](const Piece& a, const Piece& b) {
        if (a.Root != b.Root) return std::less<const MeshBatch*>()(a.Root, b.Root);
        if (a.Tex != b.Tex) return std::less<const Texture*>()(a.Tex, b.Tex);
        if (a.Casts != b.Casts) return a.Casts;
        // A full order, with no two pieces equal: std::sort may swap equals, and a swap would make
        // the member lists differ and cause a needless rebuild.
        return a.Order != b.Order ? a.Order < b.Order : a.SubMesh < b.SubMesh;
    });
    for (size_t first = 0; first < g.Pieces.size();) {
        size_t end = first + 1;
        while (end < g.Pieces.size() && g.Pieces[end].Root == g.Pieces[first].Root &&
               g.Pieces[end].Tex == g.Pieces[first].Tex)
            ++end;
        MergedGroup* group = nullptr;
        // A group counts as found when object and texture match, its object is still alive and no
        // run took it before in this pass.
        for (MergedGroup& candidate : g.Groups)
            if (candidate.Root == g.Pieces[first].Root && candidate.Tex == g.Pieces[first].Tex &&
                candidate.Alive.Get() == candidate.Root && !candidate.Used)
                group = &candidate;
        if (!group) {
            // Growing the vector can move the groups, so the pointer is good for this run and is
            // looked up again for the next.
            group = &g.Groups.emplace_back();
            group->Root = g.Pieces[first].Root;
            group->Alive = Ref<MeshBatch>(const_cast<MeshBatch*>(group->Root));
            group->Tex = g.Pieces[first].Tex;
        }
        group->Used = true;
        group->UnusedFrames = 0;
        // With three pieces in the first group, the second starts at slot 3. The vertices hold
        // numbers from 0 within their own group, so the buffers stay valid when the base shifts.
        group->SlotBase = g.Slots.size();
        bool same = group->Members.size() == end - first;
        for (size_t i = first; same && i < end; ++i) {
            const Piece& p = g.Pieces[i];
            same = group->Members[i - first] ==
                   MergedGroup::Member{p.Owner, p.DrawnMesh, p.SubMesh, p.Revision, p.Casts, p.ShadowMesh};
        }
        if (!same) BuildMerged(*group, first, end);
        // Slots are added in the pieces' order, the same order BuildMerged numbered them in,
        // whether the group was rebuilt now or long ago.
        for (size_t i = first; i < end; ++i) {
            const Piece& p = g.Pieces[i];
            InstanceData values;
            FillObjectValues<InstanceData, 3>(values, *p.Owner, *p.DrawnMaterial, p.Model);
            SlotData& slot = g.Slots.emplace_back();
            // From columns to rows: Model[12], the x of the translation, lands in ModelRows[3].
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 4; ++c) slot.ModelRows[r * 4 + c] = values.Model[c * 4 + r];
            for (int c = 0; c < 3; ++c) {
                for (int r = 0; r < 3; ++r) slot.NormalAndFlags[c * 4 + r] = values.NormalMatrix[c * 3 + r];
                // The three flags ride in the unused fourth places of the normal matrix's columns,
                // which saves a texel read per vertex.
                slot.NormalAndFlags[c * 4 + 3] = values.Params[c];
            }
            std::memcpy(slot.Color, values.Color, sizeof slot.Color);
            std::memcpy(slot.Emission, values.Emission, sizeof slot.Emission);
            std::memcpy(slot.MainTexST, values.MainTexST, sizeof slot.MainTexST);
        }
        first = end;
    }
    // Batches no camera drew for a while (their object is gone or hidden) give their buffers back.
    const bool current = g.Context == Window::CurrentContextSerial();
    for (size_t i = 0; i < g.Groups.size();) {
        MergedGroup& group = g.Groups[i];
        // The count goes up with each call, that is once per camera drawn, and the group goes when
        // it passes the limit. A group whose object is gone does not wait for that.
        if (!group.Used && (++group.UnusedFrames > kMergedKeepFrames || !group.Alive)) {
            group.Release(current);
            // The next group moves into this place, so `i` stays.
            g.Groups.erase(g.Groups.begin() + long(i));
        } else {
            ++i;
        }
    }
    // Nothing to upload. DrawMerged makes the same test and then does not touch the old contents.
    if (g.Slots.empty()) return;
    glBindBuffer(GL_TEXTURE_BUFFER, g.SlotVbo);
    const size_t bytes = g.Slots.size() * sizeof(SlotData);
    if (bytes > g.SlotBytes) g.SlotBytes = std::max(bytes, g.SlotBytes * 2);
    // A fresh store under the same name, so draws still reading the last camera's slots are not
    // waited for. The capacity at least doubles when it has to grow.
    glBufferData(GL_TEXTURE_BUFFER, GLsizeiptr(g.SlotBytes), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_TEXTURE_BUFFER, 0, GLsizeiptr(bytes), g.Slots.data());
    glBindBuffer(GL_TEXTURE_BUFFER, 0);
}

// Writes one vertex and index buffer for the pieces [i_First, i_End), which must be sorted, and
// records them as the group's members. The lit and the shadow part are gathered in the same loop
// and share the slot numbers, but weld separately, as they tell vertices apart by different
// values.
void SceneRenderer::BuildMerged(MergedGroup& io_Group, size_t i_First, size_t i_End) {
    Gpu& g = *m_Gpu;
    io_Group.Members.clear();
    g.MergeVertices.clear();
    g.MergeIndices.clear();
    g.ShadowVertices.clear();
    g.ShadowIndices.clear();
    g.MergeWelds.clear();
    g.ShadowWelds.clear();
    for (size_t i = i_First; i < i_End; ++i) {
        const Piece& p = g.Pieces[i];
        io_Group.Members.push_back({p.Owner, p.DrawnMesh, p.SubMesh, p.Revision, p.Casts, p.ShadowMesh});
        const Mesh& mesh = *p.DrawnMesh;
        const auto& positions = mesh.Vertices();
        const auto& normals = mesh.Normals();
        const auto& uvs = mesh.UVs();
        const auto& colors = mesh.Colors();
        const size_t n = positions.size();
        // An array that does not match the number of positions is left unused, and the default
        // stands in for each vertex: normal up, texture coordinates 0, colour white.
        const bool hasNormal = normals.size() == n, hasUv = uvs.size() == n, hasColor = colors.size() == n;
        // A float because it sits among the vertex's floats. Whole numbers of this size are exact,
        // and the shader adds 0.5 before cutting off, so a small error cannot lead to the slot
        // below.
        const float slot = float(i - i_First);
        // The mesh's vertices as the mesh's own buffer has them, then the slot; exact repeats (the corners a
        // faceted mesh's triangles share within a face) are kept once, so the driver shades each once.
        g.MergeRemap.resize(n);
        for (size_t v = 0; v < n; ++v) {
            const Vector3 q = positions[v];
            const Vector3 nr = hasNormal ? normals[v] : Vector3::Up();
            const Vector2 uv = hasUv ? uvs[v] : Vector2::Zero();
            const Color c = hasColor ? colors[v] : Color::White();
            const float values[kMergedFloatsPerVertex] = {q.x,  q.y, q.z, nr.x, nr.y, nr.z, uv.x,
                                                          uv.y, c.r, c.g, c.b,  c.a,  slot};
            // The slot is one of the compared values, so two pieces' vertices are not joined even
            // at the same place; they have to follow different placements. The remap turns the
            // mesh's own indices into the buffer's.
            g.MergeRemap[v] = Weld(g.MergeWelds, g.MergeVertices, values, kMergedFloatsPerVertex);
        }
        const auto& tris = mesh.Triangles(p.SubMesh);
        // Cuts off an unfinished last triangle: 8 indices become 6. It would otherwise take its
        // missing corners from the next piece and shift all the triangles after it.
        const size_t count = tris.size() / 3 * 3;
        for (size_t t = 0; t < count; ++t) {
            const int v = tris[t];
            g.MergeIndices.push_back(g.MergeRemap[v >= 0 && size_t(v) < n ? size_t(v) : 0u]);
        }
        // Null for pieces that do not cast. They keep their slot number but add nothing to the
        // shadow buffer.
        if (p.ShadowMesh) AddMergedShadow(*p.ShadowMesh, p.ShadowMesh == p.DrawnMesh ? p.SubMesh : 0, slot);
    }
    io_Group.Indices = int(g.MergeIndices.size());
    io_Group.ShadowIndices = int(g.ShadowIndices.size());
    io_Group.Vertices = int(g.MergeVertices.size() / kMergedFloatsPerVertex);
    io_Group.ShadowVertices = int(g.ShadowVertices.size() / 4);
    UploadMergedShadow(io_Group);
    if (!io_Group.Vao) {
        glGenVertexArrays(1, &io_Group.Vao);
        glGenBuffers(1, &io_Group.Vbo);
        glGenBuffers(1, &io_Group.Ibo);
        glBindVertexArray(io_Group.Vao);
        glBindBuffer(GL_ARRAY_BUFFER, io_Group.Vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, io_Group.Ibo);
        const GLsizei stride = kMergedFloatsPerVertex * sizeof(float);
        // Locations 0 to 3 are the mesh's usual ones and 4 is the slot, at float 12 of 13. The
        // stride is 52 bytes.
        const struct { int Size, Offset; } parts[5] = {{3, 0}, {3, 3}, {2, 6}, {4, 8}, {1, 12}};
        for (GLuint a = 0; a < 5; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(a, parts[a].Size, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(size_t(parts[a].Offset) * sizeof(float)));
        }
    } else {
        // Binding the vertex array brings back its index buffer; the array buffer is not part of
        // that state and is bound by hand, or the upload below would go to another buffer.
        glBindVertexArray(io_Group.Vao);
        glBindBuffer(GL_ARRAY_BUFFER, io_Group.Vbo);
    }
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.MergeVertices.size() * sizeof(float)), g.MergeVertices.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(g.MergeIndices.size() * sizeof(uint32_t)), g.MergeIndices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    ++m_MergedBuilds;
}

void SceneRenderer::AddMergedShadow(const Mesh& i_Mesh, int i_SubMesh, float i_Slot) {
    // The shadow map needs only where a vertex is: every corner at one place is one vertex there.
    Gpu& g = *m_Gpu;
    const auto& positions = i_Mesh.Vertices();
    const size_t n = positions.size();
    g.ShadowRemap.resize(n);
    for (size_t v = 0; v < n; ++v) {
        // Normals and colours are left out, so a cube with 24 corners in the lit buffer has 8
        // here, and the map's vertex shader runs a third as often. The slot still keeps pieces
        // apart.
        const float place[4] = {positions[v].x, positions[v].y, positions[v].z, i_Slot};
        g.ShadowRemap[v] = Weld(g.ShadowWelds, g.ShadowVertices, place, 4);
    }
    const auto& tris = i_Mesh.Triangles(i_SubMesh);
    const size_t count = tris.size() / 3 * 3;
    for (size_t t = 0; t < count; ++t) {
        const int v = tris[t];
        g.ShadowIndices.push_back(g.ShadowRemap[v >= 0 && size_t(v) < n ? size_t(v) : 0u]);
    }
}

void SceneRenderer::UploadMergedShadow(MergedGroup& io_Group) {
    Gpu& g = *m_Gpu;
    // The vertex array and buffers are made on the first build and filled again on later ones.
    // When no piece casts they are filled with nothing, and DrawMerged skips the group by its
    // index count.
    if (!io_Group.ShadowVao) {
        glGenVertexArrays(1, &io_Group.ShadowVao);
        glGenBuffers(1, &io_Group.ShadowVbo);
        glGenBuffers(1, &io_Group.ShadowIbo);
        glBindVertexArray(io_Group.ShadowVao);
        glBindBuffer(GL_ARRAY_BUFFER, io_Group.ShadowVbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, io_Group.ShadowIbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
        glEnableVertexAttribArray(4);
        // Location 4, where GEARSAW_SLOT_GLSL expects the slot; 1 to 3 stay off because the shadow
        // shader does not read them.
        glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    } else {
        glBindVertexArray(io_Group.ShadowVao);
        glBindBuffer(GL_ARRAY_BUFFER, io_Group.ShadowVbo);
    }
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.ShadowVertices.size() * sizeof(float)), g.ShadowVertices.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(g.ShadowIndices.size() * sizeof(uint32_t)), g.ShadowIndices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
}

// Draws each group in use with one call, either into the shadow map or in the opaque pass. The
// program's view matrix must be set beforehand: DrawShadowCasters does so for the shadow program,
// SetFrameUniforms for the lit ones.
void SceneRenderer::DrawMerged(bool i_Shadows) {
    Gpu& g = *m_Gpu;
    if (g.Slots.empty()) return;
    GlProgram& p = i_Shadows ? g.ShadowMerged : g.ShadowReady ? g.LitMergedShadows : g.LitMerged;
    p.Use();
    p.Set("uSlots", kSlotTextureUnit);
    glActiveTexture(GL_TEXTURE0 + kSlotTextureUnit);
    glBindTexture(GL_TEXTURE_BUFFER, g.SlotTexture);
    // Back to unit 0, so that later texture binds do not replace the slot texture.
    glActiveTexture(GL_TEXTURE0);
    m_StateChanges += 2;
    for (const MergedGroup& group : g.Groups) {
        if (!group.Used) continue;
        const int count = i_Shadows ? group.ShadowIndices : group.Indices;
        if (count == 0) continue;
        glBindVertexArray(i_Shadows ? group.ShadowVao : group.Vao);
        // Tells the shader where this group's slots begin; without it each group would be placed
        // by the first group's values.
        p.Set("uSlotBase", int(group.SlotBase));
        m_StateChanges += 2;
        if (!i_Shadows) {
            group.Tex->Bind(0);
            ++m_StateChanges;
        }
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
        ++m_DrawCalls;
        Count(i_Shadows ? m_Counts.Shadow : m_Counts.Opaque, count, i_Shadows ? group.ShadowVertices : group.Vertices,
              1);
    }
    glBindVertexArray(0);
}

// Joins neighbouring draws into batches and writes their instances. With `i_Reach` null it serves
// the opaque and transparent passes; with a box it picks the surfaces a projector touches, leaving
// out the layers it ignores.
void SceneRenderer::AddBatches(const std::vector<Draw>& i_Draws, const Bounds* i_Reach, uint32_t i_IgnoreLayers) {
    Gpu& g = *m_Gpu;
    for (size_t i = 0; i < i_Draws.size(); ++i) {
        const Draw& d = i_Draws[i];
        // Merged pieces are drawn by DrawMerged in the opaque pass. A projector still needs them
        // one by one, as it redraws just the pieces it reaches.
        if (d.Merged && !i_Reach) continue;
        if (i_Reach) {
            if ((i_IgnoreLayers >> (d.Owner->GetGameObject()->Layer() & 31)) & 1u) continue;
            if (!d.Box.Intersects(*i_Reach)) continue;
        }
        // Alike draws next to each other share a batch (the transparent ones keep their back-to-front order).
        if (!g.Batches.empty() && g.Batches.back().First + g.Batches.back().Count == g.Instances.size() &&
            g.Batches.size() > g.BatchRunStart) {
            // Only the last batch is looked at, so the order is kept: transparent draws A, B, A
            // make three batches, while A, A, B make two. A batch from before BatchRunStart is not
            // extended, because its range already belongs to another pass.
            Batch& last = g.Batches.back();
            if (last.DrawnMesh == d.DrawnMesh && last.SubMesh == d.SubMesh && last.Tex == d.Tex &&
                last.Mirrored == d.Mirrored) {
                AddInstance(d);
                ++last.Count;
                continue;
            }
        }
        g.Batches.push_back({d.DrawnMesh, d.SubMesh, d.Tex, d.Mirrored, g.Instances.size(), 1});
        AddInstance(d);
    }
}

// Lays the opaque, projector and transparent batches one after another in shared lists and uploads
// their instances once, before any pass draws. The draw calls then need just index ranges.
void SceneRenderer::PrepareBatches() {
    Gpu& g = *m_Gpu;
    g.Instances.clear();
    g.Batches.clear();
    g.ProjectorBatches.clear();
    g.BatchRunStart = 0;
    AddBatches(g.Opaque, nullptr, 0);
    g.OpaqueBatches = g.Batches.size();
    // Each ground projector is drawn again over every visible opaque surface its box reaches.
    for (const Projector* pr : m_Projectors) {
        // Moving the start forward keeps a projector's first draw from joining the last opaque
        // batch, or that of the projector before, which would draw it with the wrong program.
        g.BatchRunStart = g.Batches.size();
        const size_t first = g.Batches.size();
        if (pr->Material && InMask(m_CameraMask, pr->GetGameObject())) {
            const Bounds reach = pr->Bounds();
            if (Visible(g.Frustum, reach)) AddBatches(g.Opaque, &reach, pr->IgnoreLayers);
        }
        // Added even when empty, as for a projector out of view or without a material, since
        // DrawProjectors pairs these ranges with m_Projectors by index.
        g.ProjectorBatches.push_back({first, g.Batches.size()});
    }
    g.BatchRunStart = g.Batches.size();
    g.TransparentFirst = g.Batches.size();
    AddBatches(g.Transparent, nullptr, 0);
    UploadStream(g.InstanceVbo, g.Instances.data(), g.Instances.size() * sizeof(InstanceData), g.InstanceBytes);
}

void SceneRenderer::Count(PassCounts& io_Pass, int i_Indices, int64_t i_Vertices, size_t i_Instances) {
    ++io_Pass.Draws;
    // 36 indices drawn for 10 instances count as 120 triangles.
    io_Pass.Triangles += int64_t(i_Indices / 3) * int64_t(i_Instances);
    io_Pass.Vertices += i_Vertices * int64_t(i_Instances);
}

// Draws a range of batches with the program now in use. It expects clockwise front faces on entry
// and leaves them so. The caller sets program, blending and, when `i_Textured` is false, the
// texture as well.
void SceneRenderer::DrawBatches(size_t i_First, size_t i_End, bool i_Textured, PassCounts& io_Pass) {
    Gpu& g = *m_Gpu;
    bool mirrored = false;
    const Texture* bound = nullptr;
    for (size_t i = i_First; i < i_End; ++i) {
        const Batch& b = g.Batches[i];
        int first, count;
        b.DrawnMesh->SubMeshRange(b.SubMesh, first, count);
        if (count == 0 || !b.DrawnMesh->Bind()) continue;
        // Done for each batch, after the mesh is bound: the pointers live in the mesh's vertex
        // array, and the offset differs from batch to batch.
        PointInstances(g.InstanceVbo, b.First);
        m_StateChanges += 2;
        if (b.Mirrored != mirrored) {
            // A mirroring matrix reverses the order of the corners on screen. Without the switch,
            // culling would take away the faces turned to the camera and leave the inside showing.
            glFrontFace(b.Mirrored ? GL_CCW : GL_CW);
            mirrored = b.Mirrored;
            ++m_StateChanges;
        }
        if (i_Textured && b.Tex != bound) {
            // Bound when it differs from the last one. `bound` starts at null and batch textures
            // are not null, so the first batch binds whatever was there before.
            b.Tex->Bind(0);
            bound = b.Tex;
            ++m_StateChanges;
        }
        glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(size_t(first) * 4),
                                GLsizei(b.Count));
        ++m_DrawCalls;
        Count(io_Pass, count, int64_t(count), b.Count);
    }
    glFrontFace(GL_CW);
    glBindVertexArray(0);
}

void SceneRenderer::DrawRenderers(bool i_Transparent) {
    Gpu& g = *m_Gpu;
    if (i_Transparent) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are tested against the depth but write none, so that one does not
        // hide another that is drawn after it.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    (g.ShadowReady ? g.LitShadows : g.Lit).Use();
    ++m_StateChanges;
    if (i_Transparent)
        DrawBatches(g.TransparentFirst, g.Batches.size(), true, m_Counts.Transparent);
    else
        DrawBatches(0, g.OpaqueBatches, true, m_Counts.Opaque);
    // Put back for both passes: a depth mask left off would stop the next camera's clear of the
    // depth from working.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Redraws the opaque surfaces each projector reaches with its texture blended on top. Projectors
// overlap in the order they were added.
void SceneRenderer::DrawProjectors() {
    Gpu& g = *m_Gpu;
    if (m_Projectors.empty()) return;
    GlProgram& p = g.Projector;
    p.Use();
    ++m_StateChanges;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // The same surfaces are drawn a second time at the same depth. Pulling them slightly towards
    // the camera lets them pass the depth test cleanly instead of flickering against the first
    // drawing.
    glPolygonOffset(-1.0f, -2.0f);
    for (size_t i = 0; i < m_Projectors.size() && i < g.ProjectorBatches.size(); ++i) {
        const auto [first, end] = g.ProjectorBatches[i];
        // Also covers a projector without a material: PrepareBatches gave it an empty range, so
        // the material is not dereferenced below.
        if (first == end) continue;
        const Projector* pr = m_Projectors[i];
        const Material& m = *pr->Material;
        p.Set("uProjector", pr->WorldToProjectorMatrix());
        // The block is null because a projector's look comes from its own material, not from the
        // renderers it falls on.
        p.Set("uColor", LookupVector(nullptr, m, "_Color", {1, 1, 1, 1}));
        const Texture* tex = LookupTexture(nullptr, m, "_MainTex");
        (tex ? tex : Texture::White().get())->Bind(0);
        m_StateChanges += 2;
        DrawBatches(first, end, false, m_Counts.Projectors);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Builds the quads of all visible systems on the CPU, facing the camera, uploads them once and
// draws them in as few calls as the order allows. Systems are sorted against each other and
// particles within their system, so particles of two systems that overlap in depth are not mixed.
void SceneRenderer::DrawParticles(Camera& i_Camera) {
    Gpu& g = *m_Gpu;
    const Transform* cam = i_Camera.GetTransform();
    const Vector3 eye = cam->Position(), forward = cam->Forward();
    const Vector3 right = cam->Right(), up = cam->Up();
    g.Systems.clear();
    size_t most = 0;
    const float particles = Mathf::Clamp01(Quality.Particles);
    if (particles <= 0.0f) return;
    for (ParticleSystem* s : m_ParticleSystems) {
        if (s->ParticleCount() == 0 || !InMask(i_Camera.CullingMask, s->GetGameObject())) continue;
        // Depth along the view direction, from the system's own position; the particles use the
        // same measure further down.
        g.Systems.push_back({Vector3::Dot(s->GetTransform()->Position() - eye, forward), s});
        most += size_t(s->ParticleCount()); // every system's quads go in one upload
    }
    if (g.Systems.empty()) return;
    std::sort(g.Systems.begin(), g.Systems.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; }); // far ones first
    // Sized for all live particles, also those a lower quality will drop, so the upload below
    // always fits.
    g.EnsureParticleCapacity(most);

    GlProgram& p = g.Particle;
    p.Use();
    // The corners are worked out in world space, so the shared vertex shader's model, normal and
    // tiling values are set to change nothing.
    p.Set("uModel", Matrix4x4::Identity());
    p.SetMatrix3("uNormalMatrix", Matrix4x4::Identity());
    p.Set("uMainTexST", Vector4{1, 1, 0, 0});
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // The quads are one-sided and may be wound either way on screen, so culling is off for them.
    glDisable(GL_CULL_FACE);
    glBindVertexArray(g.ParticleVao);
    // Bound for the upload after the loop; the vertex array does not bring this binding back.
    glBindBuffer(GL_ARRAY_BUFFER, g.ParticleVbo);
    g.ParticleVertices.clear();
    g.ParticleRuns.clear();
    for (const auto& [depth, s] : g.Systems) {
        const Material& m = s->Material ? *s->Material : *g.DefaultParticleMaterial;
        const int live = s->ParticleCount();
        // Back to front within the system; at a lower particle quality only the particles whose birth values fall
        // under the fraction, the same ones every frame of their life.
        g.ParticleOrder.clear();
        for (int i = 0; i < live; ++i)
            if (particles >= 1.0f || ParticleKept(s->GetParticle(i), particles))
                g.ParticleOrder.push_back({Vector3::Dot(s->ParticlePosition(i) - eye, forward), i});
        const int n = int(g.ParticleOrder.size());
        if (n == 0) continue;
        std::sort(g.ParticleOrder.begin(), g.ParticleOrder.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        // 48 floats make a quad, 4 corners of 12. After 960 floats the next system starts at quad
        // 20.
        const size_t firstQuad = g.ParticleVertices.size() / 48;
        for (const auto& [dist, i] : g.ParticleOrder) {
            const Vector3 c = s->ParticlePosition(i);
            const Color col = s->ParticleColor(i);
            const float half = 0.5f * s->ParticleSize(i);
            const float angle = s->GetParticle(i).Rotation * Mathf::Deg2Rad;
            const float cs = std::cos(angle), sn = std::sin(angle);
            // Turns the camera's right and up within the screen plane: at 0 degrees they are
            // themselves, at 90 degrees ax is up and ay is minus right. Both are scaled to half
            // the size because they are measured from the centre.
            const Vector3 ax = (right * cs + up * sn) * half, ay = (up * cs - right * sn) * half;
            // Round the quad from the lower left by the upper left, as the fixed indices 0, 1, 2,
            // 0, 2, 3 need. The texture corners follow the same order.
            const Vector3 corners[4] = {c - ax - ay, c - ax + ay, c + ax + ay, c + ax - ay};
            const Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            for (int k = 0; k < 4; ++k) {
                const float v[12] = {corners[k].x, corners[k].y, corners[k].z, 0,     0,     -1,
                                     uvs[k].x,     uvs[k].y,     col.r,        col.g, col.b, col.a};
                g.ParticleVertices.insert(g.ParticleVertices.end(), v, v + 12);
            }
        }
        const Vector4 color = LookupVector(nullptr, m, "_Color", {1, 1, 1, 1});
        const Texture* texture = LookupTexture(nullptr, m, "_MainTex");
        const Texture* tex = texture ? texture : g.SoftDisc.get();
        // Systems drawn one after another with the same look share a draw; the order stays back to front.
        if (!g.ParticleRuns.empty() && g.ParticleRuns.back().Tex == tex && g.ParticleRuns.back().Tint == color)
            g.ParticleRuns.back().Quads += size_t(n);
        else
            g.ParticleRuns.push_back({firstQuad, size_t(n), color, tex});
    }
    if (!g.ParticleVertices.empty())
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(g.ParticleVertices.size() * sizeof(float)),
                        g.ParticleVertices.data());
    // Runs are drawn in the order they were added, which is far to near.
    for (const Gpu::ParticleRun& run : g.ParticleRuns) {
        p.Set("uColor", run.Tint);
        run.Tex->Bind(0);
        m_StateChanges += 2;
        // A run from quad 20 starts at index 120, byte 480. The indices there already point at
        // vertices 80 onwards, so no base vertex is needed.
        glDrawElements(GL_TRIANGLES, GLsizei(run.Quads * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(run.FirstQuad * 6 * sizeof(uint32_t)));
        ++m_DrawCalls;
        Count(m_Counts.Particles, int(run.Quads * 6), int64_t(run.Quads * 4), 1);
    }
    glBindVertexArray(0);
    // Gives back the states that differ from what RenderCamera set, so a further camera's depth
    // clear works and culling is on again.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

} // namespace engine
