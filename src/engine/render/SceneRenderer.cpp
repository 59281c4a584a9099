// The forward renderer: per camera a shadow map, then opaque meshes, ground projectors, transparent meshes and
// particles, with the GL objects and shaders they draw with.
#include "engine/render/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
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
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE0);
}

constexpr int kMaxLights = 4;
constexpr int kShadowMapSize = 2048;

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

// Shared by every colour shader: linear fog on the distance along the camera's view direction.
#define GEARSAW_FOG_GLSL                                                                                               \
    "uniform int uFog;\n"                                                                                              \
    "uniform vec3 uFogColor;\n"                                                                                        \
    "uniform vec2 uFogRange;\n"                                                                                        \
    "uniform vec3 uCameraPosition;\n"                                                                                  \
    "uniform vec3 uCameraForward;\n"                                                                                   \
    "vec3 ApplyFog(vec3 c, vec3 world) {\n"                                                                            \
    "    if (uFog == 0) return c;\n"                                                                                   \
    "    float d = dot(world - uCameraPosition, uCameraForward);\n"                                                    \
    "    float f = clamp((uFogRange.y - d) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);\n"                       \
    "    return mix(uFogColor, c, f);\n"                                                                               \
    "}\n"

const char* const kLitFragment = "#version 330 core\n" GEARSAW_FOG_GLSL R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform vec4 uEmission;
uniform float uDesaturate;
uniform int uLit;
uniform int uLightCount;
uniform vec3 uLightDirection[4];
uniform vec3 uLightColor[4];
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform int uShadowLight;
uniform int uReceiveShadows;
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform float uShadowNormalOffset;
out vec4 oColor;

float ShadowFactor(vec3 n) {
    vec4 s = uShadowMatrix * vec4(vWorld + n * uShadowNormalOffset, 1.0);
    if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
    float sum = 0.0;
    for (int x = -1; x <= 1; x += 2)
        for (int y = -1; y <= 1; y += 2)
            sum += texture(uShadowMap, vec3(s.xy + vec2(x, y) * 0.5 * uShadowTexel, s.z));
    return sum * 0.25;
}

void main() {
    vec4 albedo = texture(uMainTex, vUv) * uColor * vColor;
    vec3 c = albedo.rgb;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        vec3 light = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
        for (int i = 0; i < uLightCount; ++i) {
            float d = max(dot(n, -uLightDirection[i]), 0.0);
            if (i == uShadowLight && uReceiveShadows == 1 && d > 0.0)
                d *= mix(1.0, ShadowFactor(n), uShadowStrength);
            light += uLightColor[i] * d;
        }
        c *= light;
    }
    c += uEmission.rgb;
    float grey = dot(c, vec3(0.299, 0.587, 0.114));
    c = mix(c, vec3(grey), clamp(uDesaturate, 0.0, 1.0));
    oColor = vec4(ApplyFog(c, vWorld), albedo.a);
}
)";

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

const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0); }
)";

const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// A property from the renderer's block when it has it, else from the material.
const MaterialProperties::Entry* Lookup(const MaterialProperties* i_Block, const Material& i_Material,
                                        std::string_view i_Name) {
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
    return e ? e->Value : i_Default;
}
const Texture* LookupTexture(const MaterialProperties* i_Block, const Material& i_Material, std::string_view i_Name) {
    const auto* e = Lookup(i_Block, i_Material, i_Name);
    return e && e->Kind == MaterialProperties::Entry::eKind::Texture ? e->Tex.get() : nullptr;
}

struct Plane4 {
    float a, b, c, d;
};

// The six planes of a view-projection's frustum, pointing inwards.
void FrustumPlanes(const Matrix4x4& i_M, Plane4 o_Planes[6]) {
    auto row = [&](int r) { return Vector4{i_M.m[0][r], i_M.m[1][r], i_M.m[2][r], i_M.m[3][r]}; };
    const Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    const Vector4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) o_Planes[i] = {p[i].x, p[i].y, p[i].z, p[i].w};
}

bool Visible(const Plane4 i_Planes[6], const Bounds& i_Box) {
    const Vector3 c = i_Box.center, e = i_Box.extents;
    for (int i = 0; i < 6; ++i) {
        const Plane4& p = i_Planes[i];
        const float reach = std::fabs(p.a) * e.x + std::fabs(p.b) * e.y + std::fabs(p.c) * e.z;
        if (p.a * c.x + p.b * c.y + p.c * c.z + p.d + reach < 0.0f) return false;
    }
    return true;
}

bool InMask(uint32_t i_Mask, const GameObject* i_Object) { return (i_Mask >> (i_Object->Layer() & 31)) & 1u; }

float Determinant3(const Matrix4x4& m) {
    return m.m[0][0] * (m.m[1][1] * m.m[2][2] - m.m[2][1] * m.m[1][2]) -
           m.m[1][0] * (m.m[0][1] * m.m[2][2] - m.m[2][1] * m.m[0][2]) +
           m.m[2][0] * (m.m[0][1] * m.m[1][2] - m.m[1][1] * m.m[0][2]);
}

std::shared_ptr<Texture> MakeSoftDisc() {
    constexpr int n = 64;
    std::vector<uint8_t> pixels(size_t(n * n * 4));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = (float(x) + 0.5f) / n * 2.0f - 1.0f, dy = (float(y) + 0.5f) / n * 2.0f - 1.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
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
    Vector3 Centre;
    float Radius;
    /// World units per texel of the map.
    float Texel;
};

ShadowFit FitShadowToView(const Camera& i_Camera, Quaternion i_ToLight, float i_ShadowDistance) {
    const float farDistance = std::min(i_Camera.FarClipPlane, std::max(i_ShadowDistance, 1.0f));
    const float nearDistance = i_Camera.NearClipPlane;
    Vector3 corners[8];
    for (int i = 0; i < 8; ++i)
        corners[i] =
            i_Camera.ViewportToWorldPoint({float(i & 1), float((i >> 1) & 1), i & 4 ? farDistance : nearDistance});
    Vector3 centre = Vector3::Zero();
    for (const Vector3& c : corners) centre += c * 0.125f;
    float radius = 0;
    for (const Vector3& c : corners) radius = std::max(radius, Vector3::Distance(c, centre));
    radius = std::ceil(radius * 16.0f) / 16.0f;
    Vector3 lc = i_ToLight * centre;
    const float texel = 2.0f * radius / float(kShadowMapSize);
    lc.x = std::floor(lc.x / texel) * texel, lc.y = std::floor(lc.y / texel) * texel;
    return {lc, radius, texel};
}

/// The light's orthographic view of the fitted sphere, from `i_ZNear` to the sphere's far side.
Matrix4x4 ShadowViewProjection(const ShadowFit& i_Fit, Quaternion i_ToLight, float i_ZNear) {
    const Vector3 lc = i_Fit.Centre;
    const float radius = i_Fit.Radius;
    const float zFar = lc.z + radius;
    const Matrix4x4 view = Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::Rotate(i_ToLight);
    const Matrix4x4 projection =
        Matrix4x4::Ortho(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius, i_ZNear, zFar);
    return projection * view;
}

template <class T> void RemoveFrom(std::vector<T*>& io_List, T* i_Item) {
    auto it = std::find(io_List.begin(), io_List.end(), i_Item);
    if (it != io_List.end()) io_List.erase(it);
}
template <class T> void AddTo(std::vector<T*>& io_List, T* i_Item) {
    if (std::find(io_List.begin(), io_List.end(), i_Item) == io_List.end()) io_List.push_back(i_Item);
}

} // namespace

struct SceneRenderer::Draw {
    Renderer* Owner;
    const Mesh* DrawnMesh;
    const Material* DrawnMaterial;
    int SubMesh;
    float Distance;
    Bounds Box;
};

struct SceneRenderer::Gpu {
    uint64_t Context = 0;
    GlProgram Lit, Projector, Particle, Shadow;
    unsigned ShadowFbo = 0, ShadowTexture = 0;
    unsigned ParticleVao = 0, ParticleVbo = 0, ParticleIbo = 0;
    size_t ParticleQuads = 0; // capacity of the particle buffers
    std::shared_ptr<Texture> SoftDisc;
    std::shared_ptr<Material> DefaultMaterial = std::make_shared<Material>("Lit");
    std::shared_ptr<Material> DefaultParticleMaterial = std::make_shared<Material>("Particle");

    // Per frame, reused.
    std::vector<Draw> Opaque, Transparent;
    std::vector<float> ParticleVertices;
    std::vector<std::pair<float, int>> ParticleOrder;
    std::vector<std::pair<float, ParticleSystem*>> Systems;
    Matrix4x4 ViewProjection;
    Plane4 Frustum[6];
    bool ShadowReady = false;
    int ShadowLight = -1;
    Matrix4x4 ShadowMatrix;
    float ShadowTexel = 0, ShadowNormalOffset = 0;

    bool Build() {
        Context = Window::CurrentContextSerial();
        bool ok = Lit.Build("Lit", kMeshVertex, kLitFragment);
        ok = Projector.Build("Projector", kMeshVertex, kProjectorFragment) && ok;
        ok = Particle.Build("Particle", kMeshVertex, kParticleFragment) && ok;
        ok = Shadow.Build("Shadow", kShadowVertex, kShadowFragment) && ok;

        glGenTextures(1, &ShadowTexture);
        glBindTexture(GL_TEXTURE_2D, ShadowTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &ShadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, ShadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, ShadowTexture, 0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE && ok;

        glGenVertexArrays(1, &ParticleVao);
        glGenBuffers(1, &ParticleVbo);
        glGenBuffers(1, &ParticleIbo);
        glBindVertexArray(ParticleVao);
        glBindBuffer(GL_ARRAY_BUFFER, ParticleVbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ParticleIbo);
        const GLsizei stride = 12 * sizeof(float);
        for (int a = 0; a < 4; ++a) glEnableVertexAttribArray(GLuint(a));
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
        glBindVertexArray(0);
        if (!SoftDisc) SoftDisc = MakeSoftDisc();
        Opaque.reserve(256);
        Transparent.reserve(64);
        Systems.reserve(32);
        return ok;
    }

    void Release() {
        if (Context != 0 && Context == Window::CurrentContextSerial()) {
            glDeleteFramebuffers(1, &ShadowFbo);
            glDeleteTextures(1, &ShadowTexture);
            glDeleteVertexArrays(1, &ParticleVao);
            glDeleteBuffers(1, &ParticleVbo);
            glDeleteBuffers(1, &ParticleIbo);
        }
        Lit.Release(), Projector.Release(), Particle.Release(), Shadow.Release();
        ShadowFbo = ShadowTexture = ParticleVao = ParticleVbo = ParticleIbo = 0;
        ParticleQuads = 0;
        Context = 0;
    }

    /// Grows the particle buffers to hold `i_Quads` billboards (indices are fixed: two triangles per quad).
    void EnsureParticleCapacity(size_t i_Quads) {
        if (i_Quads <= ParticleQuads) return;
        size_t quads = std::max<size_t>(256, ParticleQuads);
        while (quads < i_Quads) quads *= 2;
        std::vector<uint32_t> indices(quads * 6);
        for (size_t q = 0; q < quads; ++q) {
            const uint32_t v = uint32_t(q * 4);
            const uint32_t idx[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
            std::copy(idx, idx + 6, indices.begin() + long(q * 6));
        }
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
void SceneRenderer::Add(Renderer* i_Renderer) { AddTo(m_Renderers, i_Renderer); }
void SceneRenderer::Remove(Renderer* i_Renderer) { RemoveFrom(m_Renderers, i_Renderer); }
void SceneRenderer::Add(ParticleSystem* i_System) { AddTo(m_ParticleSystems, i_System); }
void SceneRenderer::Remove(ParticleSystem* i_System) { RemoveFrom(m_ParticleSystems, i_System); }
void SceneRenderer::Add(Projector* i_Projector) { AddTo(m_Projectors, i_Projector); }
void SceneRenderer::Remove(Projector* i_Projector) { RemoveFrom(m_Projectors, i_Projector); }

void SceneRenderer::OnRender() {
    Window* window = m_Scene.FindModule<Window>();
    const uint64_t context = Window::CurrentContextSerial();
    if (!window || !window->IsOpen() || context == 0) return;
    Gpu& g = *m_Gpu;
    if (g.Context != context) {
        g.Release();
        if (!g.Build()) Log::Warning("renderer: some shaders failed to build; see the errors above");
    }
    m_DrawCalls = 0;

    // Cameras in ascending depth, ties in the order they were enabled (insertion sort: no allocation).
    m_DummyCameras.assign(m_Cameras.begin(), m_Cameras.end());
    for (size_t i = 1; i < m_DummyCameras.size(); ++i)
        for (size_t j = i; j > 0 && m_DummyCameras[j]->Depth < m_DummyCameras[j - 1]->Depth; --j)
            std::swap(m_DummyCameras[j], m_DummyCameras[j - 1]);
    for (Camera* c : m_DummyCameras) RenderCamera(*c);

    // Leave plain state for the canvases that draw next: the frame's framebuffer, full viewport, nothing enabled.
    window->BindFrameBuffer();
    LeavePlainState();
}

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

void SceneRenderer::RenderCamera(Camera& i_Camera) {
    Gpu& g = *m_Gpu;
    const Rect r = i_Camera.PixelRect();
    const int x = Mathf::RoundToInt(r.x), y = Mathf::RoundToInt(r.y);
    const int w = Mathf::RoundToInt(r.width), h = Mathf::RoundToInt(r.height);
    if (w <= 0 || h <= 0) return;

    // The shadow map is fitted to this camera's view.
    g.ShadowReady = false;
    g.ShadowLight = -1;
    for (size_t i = 0; i < m_Lights.size() && int(i) < kMaxLights; ++i)
        if (m_Lights[i]->Shadows != eLightShadows::None) {
            g.ShadowLight = int(i);
            RenderShadowMap(i_Camera, *m_Lights[i]);
            break;
        }

    if (RenderTexture* target = i_Camera.TargetTexture) {
        if (!target->Bind()) return;
    } else {
        m_Scene.FindModule<Window>()->BindFrameBuffer();
    }
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    if (i_Camera.ClearFlags == eCameraClearFlags::SolidColor) {
        const Color c = i_Camera.BackgroundColor;
        // The window is opaque; an off-screen picture keeps the clear's alpha so its background can be transparent.
        glClearColor(c.r, c.g, c.b, i_Camera.TargetTexture ? c.a : 1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (i_Camera.ClearFlags == eCameraClearFlags::Depth) {
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    g.ViewProjection = i_Camera.ProjectionMatrix() * i_Camera.WorldToCameraMatrix();
    FrustumPlanes(g.ViewProjection, g.Frustum);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW); // meshes wind clockwise seen from outside
    SetFrameUniforms(i_Camera);
    DrawRenderers(i_Camera, false);
    DrawProjectors(i_Camera);
    DrawRenderers(i_Camera, true);
    DrawParticles(i_Camera);
    glDisable(GL_SCISSOR_TEST);
}

void SceneRenderer::SetFrameUniforms(Camera& i_Camera) {
    Gpu& g = *m_Gpu;
    const RenderSettings& s = Settings;
    const Vector3 camPos = i_Camera.GetTransform()->Position(), camFwd = i_Camera.GetTransform()->Forward();
    const Color fog = s.FogColor;
    for (GlProgram* p : {&g.Lit, &g.Projector, &g.Particle}) {
        p->Use();
        p->Set("uViewProjection", g.ViewProjection);
        p->Set("uCameraPosition", camPos);
        p->Set("uCameraForward", camFwd);
        p->Set("uFog", s.Fog ? 1 : 0);
        p->Set("uFogColor", Vector3{fog.r, fog.g, fog.b});
        p->Set("uFogRange", Vector2{s.FogStartDistance, s.FogEndDistance});
        p->Set("uMainTex", 0);
    }
    GlProgram& lit = g.Lit;
    lit.Use();
    Color sky = s.AmbientSkyColor, equator = s.AmbientEquatorColor, ground = s.AmbientGroundColor;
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
    lit.Set("uAmbientSky", Vector3{sky.r, sky.g, sky.b});
    lit.Set("uAmbientEquator", Vector3{equator.r, equator.g, equator.b});
    lit.Set("uAmbientGround", Vector3{ground.r, ground.g, ground.b});
    Vector3 directions[kMaxLights], colors[kMaxLights];
    const int count = int(std::min<size_t>(m_Lights.size(), kMaxLights));
    for (int i = 0; i < count; ++i) {
        const Light* l = m_Lights[size_t(i)];
        directions[i] = l->Direction();
        colors[i] = Vector3{l->Color.r, l->Color.g, l->Color.b} * l->Intensity;
    }
    lit.Set("uLightCount", count);
    if (count > 0) {
        lit.Set("uLightDirection", directions, count);
        lit.Set("uLightColor", colors, count);
    }
    lit.Set("uShadowLight", g.ShadowReady ? g.ShadowLight : -1);
    lit.Set("uShadowMap", 1);
    if (g.ShadowReady) {
        lit.Set("uShadowMatrix", g.ShadowMatrix);
        lit.Set("uShadowStrength", Mathf::Clamp01(m_Lights[size_t(g.ShadowLight)]->ShadowStrength));
        lit.Set("uShadowTexel", 1.0f / float(kShadowMapSize));
        lit.Set("uShadowNormalOffset", g.ShadowNormalOffset);
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, g.ShadowTexture);
    glActiveTexture(GL_TEXTURE0);
}

void SceneRenderer::RenderShadowMap(Camera& i_Camera, const Light& i_Light) {
    const Quaternion toLight = Quaternion::Inverse(i_Light.GetTransform()->Rotation());
    const ShadowFit fit = FitShadowToView(i_Camera, toLight, Settings.ShadowDistance);
    const float zNear = ShadowNearPlane(toLight, fit.Centre, fit.Radius);
    const Matrix4x4 lightViewProjection = ShadowViewProjection(fit, toLight, zNear);
    KeepShadowLookup(lightViewProjection, fit.Texel);
    BeginShadowPass(lightViewProjection);
    DrawShadowCasters(i_Camera, lightViewProjection);
    glDisable(GL_POLYGON_OFFSET_FILL);
    m_Gpu->ShadowReady = true;
}

float SceneRenderer::ShadowNearPlane(Quaternion i_ToLight, Vector3 i_Centre, float i_Radius) const {
    // The depth range runs from the nearest caster towards the light (with a metre to spare) to the far side of
    // the slice.
    const Vector3 lc = i_Centre;
    const float radius = i_Radius;
    float zNear = lc.z - radius;
    for (const Renderer* r : m_Renderers) {
        if (!r->CastShadows || !r->RenderMesh()) continue;
        const Bounds b = r->Bounds();
        const Vector3 lb = i_ToLight * b.center;
        const float reach = b.extents.Magnitude();
        if (std::fabs(lb.x - lc.x) > radius + reach || std::fabs(lb.y - lc.y) > radius + reach) continue;
        zNear = std::min(zNear, lb.z - reach);
    }
    return zNear - 1.0f;
}

void SceneRenderer::KeepShadowLookup(const Matrix4x4& i_LightViewProjection, float i_Texel) {
    // The lit shader reads the map through this: clip space of the light to texture coordinates and depth.
    Gpu& g = *m_Gpu;
    Matrix4x4 bias = Matrix4x4::Scale({0.5f, 0.5f, 0.5f});
    bias.m[3][0] = bias.m[3][1] = bias.m[3][2] = 0.5f;
    g.ShadowMatrix = bias * i_LightViewProjection;
    g.ShadowTexel = i_Texel;
    g.ShadowNormalOffset = i_Texel * 1.5f;
}

void SceneRenderer::BeginShadowPass(const Matrix4x4& i_LightViewProjection) {
    Gpu& g = *m_Gpu;
    glBindFramebuffer(GL_FRAMEBUFFER, g.ShadowFbo);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    g.Shadow.Use();
    g.Shadow.Set("uViewProjection", i_LightViewProjection);
}

void SceneRenderer::DrawShadowCasters(const Camera& i_Camera, const Matrix4x4& i_LightViewProjection) {
    Gpu& g = *m_Gpu;
    Plane4 planes[6];
    FrustumPlanes(i_LightViewProjection, planes);
    for (const Renderer* r : m_Renderers) {
        const Mesh* mesh = r->RenderMesh();
        if (!r->CastShadows || !mesh || !InMask(i_Camera.CullingMask, r->GetGameObject())) continue;
        if (!Visible(planes, r->Bounds())) continue;
        if (!mesh->Bind()) continue;
        // Transparent materials cast no shadow.
        const auto& materials = r->SharedMaterials();
        g.Shadow.Set("uModel", r->GetTransform()->LocalToWorldMatrix());
        for (int s = 0; s < mesh->SubMeshCount(); ++s) {
            const Material* m = size_t(s) < materials.size() ? materials[size_t(s)].get() : nullptr;
            if (m && m->Transparent) continue;
            int first, count;
            mesh->SubMeshRange(s, first, count);
            if (count == 0) continue;
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(size_t(first) * 4));
            ++m_DrawCalls;
        }
    }
}

void SceneRenderer::DrawRenderers(Camera& i_Camera, bool i_Transparent) {
    Gpu& g = *m_Gpu;
    auto& list = i_Transparent ? g.Transparent : g.Opaque;
    list.clear();
    const Vector3 eye = i_Camera.GetTransform()->Position();
    for (Renderer* r : m_Renderers) {
        const Mesh* mesh = r->RenderMesh();
        if (!mesh || !InMask(i_Camera.CullingMask, r->GetGameObject())) continue;
        const Bounds box = r->Bounds();
        if (!Visible(g.Frustum, box)) continue;
        const auto& materials = r->SharedMaterials();
        for (int s = 0; s < mesh->SubMeshCount(); ++s) {
            const Material* m = size_t(s) < materials.size() ? materials[size_t(s)].get() : nullptr;
            if (!m && size_t(s) < std::max<size_t>(1, materials.size())) m = g.DefaultMaterial.get();
            if (!m || m->Transparent != i_Transparent) continue;
            list.push_back({r, mesh, m, s, (box.center - eye).SqrMagnitude(), box});
        }
    }
    if (i_Transparent)
        std::sort(list.begin(), list.end(), [](const Draw& a, const Draw& b) {
            if (a.DrawnMaterial->RenderQueue != b.DrawnMaterial->RenderQueue)
                return a.DrawnMaterial->RenderQueue < b.DrawnMaterial->RenderQueue;
            return a.Distance > b.Distance;
        });
    else
        std::sort(list.begin(), list.end(), [](const Draw& a, const Draw& b) { return a.Distance < b.Distance; });

    if (i_Transparent) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    GlProgram& p = g.Lit;
    p.Use();
    for (const Draw& d : list) {
        if (!d.DrawnMesh->Bind()) continue;
        const MaterialProperties* block = d.Owner->HasPropertyBlock() ? &d.Owner->PropertyBlock() : nullptr;
        const Material& m = *d.DrawnMaterial;
        const Matrix4x4 model = d.Owner->GetTransform()->LocalToWorldMatrix();
        glFrontFace(Determinant3(model) < 0.0f ? GL_CCW : GL_CW); // a mirrored object turns its faces round
        p.Set("uModel", model);
        p.SetMatrix3("uNormalMatrix", model.Inverse().Transposed());
        p.Set("uColor", LookupVector(block, m, "_Color", {1, 1, 1, 1}));
        p.Set("uEmission", LookupVector(block, m, "_EmissionColor", {0, 0, 0, 0}));
        p.Set("uDesaturate", LookupVector(block, m, "_Desaturate", {0, 0, 0, 0}).x);
        p.Set("uMainTexST", LookupVector(block, m, "_MainTex_ST", {1, 1, 0, 0}));
        p.Set("uLit", m.Shader() == "Lit" ? 1 : 0);
        p.Set("uReceiveShadows", d.Owner->ReceiveShadows ? 1 : 0);
        const Texture* tex = LookupTexture(block, m, "_MainTex");
        (tex ? tex : Texture::White().get())->Bind(0);
        int first, count;
        d.DrawnMesh->SubMeshRange(d.SubMesh, first, count);
        if (count == 0) continue;
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(size_t(first) * 4));
        ++m_DrawCalls;
    }
    glFrontFace(GL_CW);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneRenderer::DrawProjectors(Camera& i_Camera) {
    Gpu& g = *m_Gpu;
    if (m_Projectors.empty()) return;
    GlProgram& p = g.Projector;
    p.Use();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    for (const Projector* pr : m_Projectors) {
        if (!pr->Material || !InMask(i_Camera.CullingMask, pr->GetGameObject())) continue;
        const Bounds reach = pr->Bounds();
        if (!Visible(g.Frustum, reach)) continue;
        const Material& m = *pr->Material;
        p.Set("uProjector", pr->WorldToProjectorMatrix());
        p.Set("uColor", LookupVector(nullptr, m, "_Color", {1, 1, 1, 1}));
        p.Set("uMainTexST", Vector4{1, 1, 0, 0});
        const Texture* tex = LookupTexture(nullptr, m, "_MainTex");
        (tex ? tex : Texture::White().get())->Bind(0);
        // Drawn again over every visible opaque surface the box reaches.
        for (const Draw& d : g.Opaque) {
            if ((pr->IgnoreLayers >> (d.Owner->GetGameObject()->Layer() & 31)) & 1u) continue;
            if (!d.Box.Intersects(reach) || !d.DrawnMesh->Bind()) continue;
            const Matrix4x4 model = d.Owner->GetTransform()->LocalToWorldMatrix();
            glFrontFace(Determinant3(model) < 0.0f ? GL_CCW : GL_CW);
            p.Set("uModel", model);
            p.SetMatrix3("uNormalMatrix", model.Inverse().Transposed());
            int first, count;
            d.DrawnMesh->SubMeshRange(d.SubMesh, first, count);
            if (count == 0) continue;
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(size_t(first) * 4));
            ++m_DrawCalls;
        }
    }
    glFrontFace(GL_CW);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneRenderer::DrawParticles(Camera& i_Camera) {
    Gpu& g = *m_Gpu;
    const Transform* cam = i_Camera.GetTransform();
    const Vector3 eye = cam->Position(), forward = cam->Forward();
    const Vector3 right = cam->Right(), up = cam->Up();
    g.Systems.clear();
    size_t most = 0;
    for (ParticleSystem* s : m_ParticleSystems) {
        if (s->ParticleCount() == 0 || !InMask(i_Camera.CullingMask, s->GetGameObject())) continue;
        g.Systems.push_back({Vector3::Dot(s->GetTransform()->Position() - eye, forward), s});
        most = std::max(most, size_t(s->ParticleCount()));
    }
    if (g.Systems.empty()) return;
    std::sort(g.Systems.begin(), g.Systems.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; }); // far ones first
    g.EnsureParticleCapacity(most);

    GlProgram& p = g.Particle;
    p.Use();
    p.Set("uModel", Matrix4x4::Identity());
    p.SetMatrix3("uNormalMatrix", Matrix4x4::Identity());
    p.Set("uMainTexST", Vector4{1, 1, 0, 0});
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(g.ParticleVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.ParticleVbo);
    for (const auto& [depth, s] : g.Systems) {
        const Material& m = s->Material ? *s->Material : *g.DefaultParticleMaterial;
        const int n = s->ParticleCount();
        // Back to front within the system.
        g.ParticleOrder.clear();
        for (int i = 0; i < n; ++i) g.ParticleOrder.push_back({Vector3::Dot(s->ParticlePosition(i) - eye, forward), i});
        std::sort(g.ParticleOrder.begin(), g.ParticleOrder.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        g.ParticleVertices.clear();
        for (const auto& [dist, i] : g.ParticleOrder) {
            const Vector3 c = s->ParticlePosition(i);
            const Color col = s->ParticleColor(i);
            const float half = 0.5f * s->ParticleSize(i);
            const float angle = s->GetParticle(i).Rotation * Mathf::Deg2Rad;
            const float cs = std::cos(angle), sn = std::sin(angle);
            const Vector3 ax = (right * cs + up * sn) * half, ay = (up * cs - right * sn) * half;
            const Vector3 corners[4] = {c - ax - ay, c - ax + ay, c + ax + ay, c + ax - ay};
            const Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            for (int k = 0; k < 4; ++k) {
                const float v[12] = {corners[k].x, corners[k].y, corners[k].z, 0,     0,     -1,
                                     uvs[k].x,     uvs[k].y,     col.r,        col.g, col.b, col.a};
                g.ParticleVertices.insert(g.ParticleVertices.end(), v, v + 12);
            }
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(g.ParticleVertices.size() * sizeof(float)),
                        g.ParticleVertices.data());
        p.Set("uColor", LookupVector(nullptr, m, "_Color", {1, 1, 1, 1}));
        const Texture* tex = LookupTexture(nullptr, m, "_MainTex");
        (tex ? tex : g.SoftDisc.get())->Bind(0);
        glDrawElements(GL_TRIANGLES, n * 6, GL_UNSIGNED_INT, nullptr);
        ++m_DrawCalls;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

} // namespace engine
