/*
 * Flattens the object tree under each root canvas, gathers the graphics into one mesh and draws
 * that mesh with OpenGL. Canvases are taken in ascending sort order, and a cached walk of each,
 * with parents before children, is replayed to combine transforms and group states into draw
 * items. Each visible item then writes its triangles into a shared builder, and the builder's
 * commands are drawn in that same order. Walks stay valid until the scene's hierarchy version
 * moves, while transforms, alpha and enabled states are read anew on each collection. Collecting
 * needs no GL context, which lets hit testing use the same items.
 */
#include "engine/ui/detail/CanvasRenderer.h"

#include <algorithm>
#include <cstddef>
#include <typeinfo>

#include <epoxy/gl.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/detail/GlProgram.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// Attribute locations must match the pointers set in Gpu::Create. Only the projection is applied
// here, so positions must already be in the space the projection expects: pixels for screen-space
// canvases, world units for the others. Of a_Params, x picks sprite (below 0.5) or glyph, y is the
// outline's width in distance-field units and z the amount of desaturation.
const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec4 a_Outline;
layout(location = 4) in vec4 a_Params;
uniform mat4 u_Projection;
out vec2 v_Uv;
out vec4 v_Color;
out vec4 v_Outline;
out vec4 v_Params;
void main() {
    v_Uv = a_Uv;
    v_Color = a_Color;
    v_Outline = a_Outline;
    v_Params = a_Params;
    gl_Position = u_Projection * vec4(a_Position, 1.0);
}
)";

// Sprites multiply their texture by the vertex colour. Glyphs read a distance field (0.5 on the outline) and draw
// the fill, an optional outline band outside it, and a soft edge one screen pixel wide. Desaturation blends
// towards the luminance for the greyed-out look of disabled buttons.
const char* const kFragmentShader = R"(#version 330 core
uniform sampler2D u_Texture;
in vec2 v_Uv;
in vec4 v_Color;
in vec4 v_Outline;
in vec4 v_Params;
out vec4 o_Color;
void main() {
    vec4 c;
    if (v_Params.x < 0.5) {
        c = texture(u_Texture, v_Uv) * v_Color;
    } else {
        float d = texture(u_Texture, v_Uv).a;
        float w = max(fwidth(d) * 0.7, 0.002);
        float fill = smoothstep(0.5 - w, 0.5 + w, d);
        if (v_Params.y > 0.0) {
            float edge = 0.5 - v_Params.y;
            float outer = smoothstep(edge - w, edge + w, d);
            c = vec4(mix(v_Outline.rgb, v_Color.rgb, fill), mix(v_Outline.a * outer, v_Color.a, fill));
        } else {
            c = vec4(v_Color.rgb, v_Color.a * fill);
        }
    }
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    c.rgb = mix(c.rgb, vec3(grey), clamp(v_Params.z, 0.0, 1.0));
    o_Color = c;
}
)";

} // namespace

// The GL objects of one context, known by its serial. The byte counts are the allocated sizes of
// the buffers, not what the last frame used.
struct CanvasRenderer::Gpu {
    uint64_t Context = 0;
    GlProgram Program;
    GLuint Vao = 0, Vbo = 0, Ebo = 0;
    size_t VboBytes = 0, EboBytes = 0;
    bool Failed = false;

    // Called when the current context is not the one the objects were made in. The old names are
    // forgotten, not deleted: in the new context the same numbers could belong to something else.
    // Zeroed capacities make the next Upload allocate storage for the new buffers.
    bool Create(uint64_t i_Context) {
        Context = i_Context;
        Vao = Vbo = Ebo = 0;
        VboBytes = EboBytes = 0;
        Program.Release();
        // The comma expression sets Failed and still returns false. Context is already stored by
        // now, so later frames in the same context neither try the build nor log the error again.
        if (!Program.Build("ui", kVertexShader, kFragmentShader)) return Failed = true, false;
        glGenVertexArrays(1, &Vao);
        glGenBuffers(1, &Vbo);
        glGenBuffers(1, &Ebo);
        glBindVertexArray(Vao);
        glBindBuffer(GL_ARRAY_BUFFER, Vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, Ebo);
        const GLsizei stride = sizeof(UiVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, Position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, Uv)));
        // GL_TRUE normalizes the colour bytes, so 0..255 reaches the shader as 0..1 (51 becomes
        // 0.2).
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(UiVertex, Color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(UiVertex, Outline)));
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, Params)));
        glBindVertexArray(0);
        return true;
    }

    void Destroy() {
        // Objects of a context that is gone went with it.
        if (Context != 0 && Context == Window::CurrentContextSerial()) {
            if (Vao) glDeleteVertexArrays(1, &Vao);
            if (Vbo) glDeleteBuffers(1, &Vbo);
            if (Ebo) glDeleteBuffers(1, &Ebo);
        }
        Program.Release();
        Vao = Vbo = Ebo = 0;
    }

    /// Uploads into buffers that only ever grow, so a steady frame reallocates nothing.
    static void Upload(GLenum i_Target, const void* i_Data, size_t i_Bytes, size_t& io_Capacity) {
        // Works on whatever buffer is bound to the target, so the caller binds it first. Doubling
        // keeps slow growth from reallocating each time: with 1000 bytes allocated, a need of 1200
        // allocates 2000, while a need of 5000 allocates exactly 5000.
        if (i_Bytes > io_Capacity) {
            io_Capacity = std::max(i_Bytes, io_Capacity * 2);
            glBufferData(i_Target, GLsizeiptr(io_Capacity), nullptr, GL_DYNAMIC_DRAW);
        }
        glBufferSubData(i_Target, 0, GLsizeiptr(i_Bytes), i_Data);
    }
};

CanvasRenderer::CanvasRenderer(Scene& i_Scene) {
    (void)i_Scene;
    m_Canvases.reserve(16);
    m_Sorted.reserve(16);
    m_Projections.reserve(16);
    m_DummyItems.reserve(256);
    m_Builder.Vertices.reserve(4096);
    m_Builder.Indices.reserve(6144);
    m_Builder.Commands.reserve(64);
}

// Only Draw creates m_Gpu, so a renderer that never drew has nothing to free.
CanvasRenderer::~CanvasRenderer() {
    if (m_Gpu) m_Gpu->Destroy();
}

// A canvas registered twice is kept once, otherwise it would be drawn twice. The order of
// registration decides which of two canvases with equal sort orders is drawn first.
void CanvasRenderer::Register(Canvas* i_Canvas) {
    if (std::find(m_Canvases.begin(), m_Canvases.end(), i_Canvas) == m_Canvases.end()) m_Canvases.push_back(i_Canvas);
}

// The cached walk goes too. Walks are found by the canvas's address, and a later canvas could be
// allocated at the same one.
void CanvasRenderer::Unregister(Canvas* i_Canvas) {
    std::erase(m_Canvases, i_Canvas);
    std::erase_if(m_Walks, [i_Canvas](const std::unique_ptr<Walk>& w) { return w->Owner == i_Canvas; });
}

Vector2 CanvasRenderer::ScreenSize() const { return {float(Screen::Width()), float(Screen::Height())}; }

// Rebuilds and returns the shared m_Sorted, so the result holds only until the next call and must
// not be iterated across one. Sort orders 5, 0, 5 in registration order come out as 0, 5, 5, with
// the two fives still in the order they were registered.
const std::vector<Canvas*>& CanvasRenderer::SortedCanvases() {
    m_Sorted.clear();
    for (Canvas* c : m_Canvases)
        if (c->IsAlive() && c->IsActiveAndEnabled() && c->IsRootCanvas()) m_Sorted.push_back(c);
    // Insertion sort: stable, and it allocates nothing.
    for (size_t i = 1; i < m_Sorted.size(); ++i)
        for (size_t k = i; k > 0 && m_Sorted[k - 1]->SortOrder > m_Sorted[k]->SortOrder; --k)
            std::swap(m_Sorted[k - 1], m_Sorted[k]);
    return m_Sorted;
}

// Lets hit testing see current rectangles before anything is drawn; BuildFrame lays out again for
// changes made in between.
void CanvasRenderer::UpdateLayouts() {
    const Vector2 screen = ScreenSize();
    for (Canvas* c : SortedCanvases()) c->UpdateLayout(screen);
}

// Appends the object and then its children, depth first. A parent's index is therefore lower than
// its children's, which CollectGraphics relies on, and later siblings come later and draw on top.
// An inactive object cuts off its whole branch.
void CanvasRenderer::AddNode(Walk& io_Walk, GameObject* i_Object, int i_Parent) const {
    if (!i_Object->ActiveInHierarchy()) return;
    // The ranges are half open, and their ends are filled in once the components are listed. With
    // 3 graphics and 1 group already in the walk, an object with 2 graphics and 1 group gets
    // graphics 3 to 5 and groups 1 to 2.
    Walk::Node node{i_Object, i_Parent, uint32_t(io_Walk.Graphics.size()), 0, uint32_t(io_Walk.Groups.size()), 0};
    for (auto& c : i_Object->Components()) {
        if (typeid(*c) == typeid(CanvasGroup))
            io_Walk.Groups.push_back(static_cast<const CanvasGroup*>(c.get()));
        else if (auto* g = dynamic_cast<Graphic*>(c.get()))
            io_Walk.Graphics.push_back(g);
    }
    node.EndGraphic = uint32_t(io_Walk.Graphics.size());
    node.EndGroup = uint32_t(io_Walk.Groups.size());
    // An index, not a reference, because the recursion below can reallocate Nodes.
    const int self = int(io_Walk.Nodes.size());
    io_Walk.Nodes.push_back(node);
    for (int i = 0; i < i_Object->ChildCount(); ++i) AddNode(io_Walk, i_Object->Child(i), self);
}

// Returns the cached walk while the hierarchy version stands still. The walk holds raw pointers to
// objects and components, so it depends on that version moving whenever one of them is added or
// removed. Each walk lives in its own allocation, so the returned reference survives growth of
// m_Walks.
const CanvasRenderer::Walk& CanvasRenderer::WalkOf(Canvas* i_Canvas) const {
    GameObject* root = i_Canvas->GetGameObject();
    const uint64_t hierarchy = root->GetScene()->HierarchyVersion();
    Walk* walk = nullptr;
    for (auto& w : m_Walks)
        if (w->Owner == i_Canvas) walk = w.get();
    if (!walk) walk = m_Walks.emplace_back(std::make_unique<Walk>()).get();
    if (walk->Owner == i_Canvas && walk->Hierarchy == hierarchy) return *walk;
    ++m_WalksBuilt;
    walk->Owner = i_Canvas;
    walk->Hierarchy = hierarchy;
    // Clearing keeps the capacity, so rebuilding a tree of similar size allocates little or
    // nothing.
    walk->Nodes.clear();
    walk->Graphics.clear();
    walk->Groups.clear();
    // Groups above the canvas still apply, as they do to any object: folded from the top down.
    for (const GameObject* a = root->Parent(); a; a = a->Parent())
        for (auto it = a->Components().rbegin(); it != a->Components().rend(); ++it)
            if (typeid(**it) == typeid(CanvasGroup)) walk->Groups.push_back(static_cast<const CanvasGroup*>(it->get()));
    // The groups were gathered from the nearest ancestor outwards, with each object's components
    // backwards. A parent holding a, b under a grandparent holding g gives b, a, g, which reverses
    // to g, a, b: outermost first and components in their own order.
    std::reverse(walk->Groups.begin(), walk->Groups.end());
    // Taken before AddNode, so the first GroupsAbove entries belong to the ancestors and the
    // groups of the nodes follow them.
    walk->GroupsAbove = uint32_t(walk->Groups.size());
    AddNode(*walk, root, -1);
    // CollectGraphics indexes these arrays by node without a check. They only grow, so a walk
    // returned from the cache still fits even after smaller ones were built.
    if (m_DummyMatrices.size() < walk->Nodes.size()) {
        m_DummyMatrices.resize(walk->Nodes.size());
        m_DummyStates.resize(walk->Nodes.size());
    }
    return *walk;
}

// Appends to o_Items in draw order without clearing it; read backwards, the list gives the topmost
// graphic first. Fully transparent graphics are included, because BuildFrame skips them itself
// while hit testing still has to see them.
void CanvasRenderer::CollectGraphics(Canvas* i_Canvas, std::vector<DrawItem>& o_Items) const {
    const Walk& walk = WalkOf(i_Canvas);
    // The walk starts at the canvas's own object, whose local transform is applied in the loop, so
    // only the matrix of what lies above it is needed here.
    const Transform* parent = i_Canvas->GetGameObject()->GetTransform()->Parent();
    const Matrix4x4 parentToWorld = parent ? parent->LocalToWorldMatrix() : Matrix4x4::Identity();
    CanvasGroup::State above;
    for (uint32_t i = 0; i < walk.GroupsAbove; ++i) above = CanvasGroup::Apply(*walk.Groups[i], above);
    for (size_t n = 0; n < walk.Nodes.size(); ++n) {
        const Walk::Node& node = walk.Nodes[n];
        // Below an object that went inactive every object is inactive too, and the hierarchy version has moved.
        if (!node.Object->ActiveInHierarchy()) continue;
        const Transform* t = node.Object->GetTransform();
        // The parent's slot was filled earlier in this same pass, since parents come first in the
        // walk. Each matrix thus costs one multiplication instead of a climb to the root.
        const Matrix4x4& outer = node.Parent < 0 ? parentToWorld : m_DummyMatrices[size_t(node.Parent)];
        const Matrix4x4 toWorld = outer * Matrix4x4::TRS(t->LocalPosition(), t->LocalRotation(), t->LocalScale());
        // Starts from the parent's finished state: a group alpha of 0.5 below another of 0.5 gives
        // 0.25, while a group that ignores its parents starts again from 1.
        CanvasGroup::State groups = node.Parent < 0 ? above : m_DummyStates[size_t(node.Parent)];
        for (uint32_t g = node.FirstGroup; g < node.EndGroup; ++g) groups = CanvasGroup::Apply(*walk.Groups[g], groups);
        m_DummyMatrices[n] = toWorld;
        m_DummyStates[n] = groups;
        for (uint32_t g = node.FirstGraphic; g < node.EndGraphic; ++g) {
            Graphic* graphic = walk.Graphics[g];
            // The walk lists graphics whether or not they are enabled, so this has to be asked on
            // each collection.
            if (graphic->IsAlive() && graphic->Enabled())
                o_Items.push_back({graphic, toWorld, groups.Alpha, groups.Interactable, groups.BlocksRaycasts});
        }
    }
}

// Makes no GL calls itself. Each canvas that is drawn adds one projection, and the commands made
// for it refer to that projection by index.
void CanvasRenderer::BuildFrame(UiMeshBuilder& o_Builder, std::vector<Projection>& o_Projections) {
    o_Builder.Clear();
    o_Projections.clear();
    const Vector2 screen = ScreenSize();
    for (Canvas* canvas : SortedCanvases()) {
        canvas->UpdateLayout(screen);
        Projection projection;
        if (canvas->IsScreenSpace()) {
            // One unit is one pixel: on a 1080 by 1920 screen the point (540, 960) lands in the
            // middle. The canvas's scale factor must therefore already be part of the matrices
            // that CollectGraphics returns.
            projection = {Matrix4x4::Ortho(0.0f, screen.x, 0.0f, screen.y, -10000.0f, 10000.0f),
                          Rect{0, 0, screen.x, screen.y}, false};
        } else if (Camera* camera = canvas->EventCamera()) {
            projection = {camera->ProjectionMatrix() * camera->WorldToCameraMatrix(), camera->PixelRect(), true};
        } else {
            // The flag belongs to the renderer, so the warning is logged once, not once for each
            // canvas or frame. Skipping here, before a projection is added, keeps the indices in
            // step.
            if (!m_WarnedWorldSpace) Log::Warning("canvas {}: a world-space canvas needs a camera", canvas->Name());
            m_WarnedWorldSpace = true;
            continue;
        }
        // Read before the push, so it is the index the new projection is about to get: 0 for the
        // first canvas drawn.
        o_Builder.Projection = int(o_Projections.size());
        o_Projections.push_back(projection);
        m_DummyItems.clear();
        CollectGraphics(canvas, m_DummyItems);
        for (const DrawItem& item : m_DummyItems) {
            if (item.Alpha <= 0.0f) continue;
            const Color tint = item.Target->Tint();
            // The builder's state has to be set before PopulateMesh, which receives nothing but
            // the builder.
            o_Builder.ToCanvas = item.LocalToWorld;
            // Groups fade only the alpha: a tint alpha of 0.8 under a group alpha of 0.5 gives
            // 0.4, and the colour stays as it is.
            o_Builder.Modulate = {tint.r, tint.g, tint.b, tint.a * item.Alpha};
            o_Builder.Desaturate = item.Target->DesaturateAmount();
            item.Target->PopulateMesh(o_Builder);
        }
    }
}

// An empty frame returns before Draw, so it neither creates GL objects nor touches GL state.
void CanvasRenderer::OnRender() {
    if (m_Canvases.empty()) return;
    const uint64_t context = Window::CurrentContextSerial();
    if (context == 0) return; // headless without GL: nothing to draw into
    BuildFrame(m_Builder, m_Projections);
    if (m_Builder.Indices.empty()) return;
    Draw();
}

// Expects a current context and a frame built by BuildFrame. GL objects are made on the first draw
// and made again when the context's serial changes.
void CanvasRenderer::Draw() {
    const uint64_t context = Window::CurrentContextSerial();
    if (!m_Gpu) m_Gpu = std::make_unique<Gpu>();
    Gpu& gpu = *m_Gpu;
    if (gpu.Context != context && !gpu.Create(context)) {
        Log::Error("ui: the canvas shader did not build; canvases are not drawn");
    }
    if (gpu.Failed) return;

    // Leave the GL state as the world renderer expects to find it.
    const GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST), blend = glIsEnabled(GL_BLEND),
                    cull = glIsEnabled(GL_CULL_FACE);
    GLboolean depthMask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);

    gpu.Program.Use();
    gpu.Program.Set("u_Texture", 0);
    // The vertex array remembers its index buffer but not the GL_ARRAY_BUFFER binding, so the
    // vertex buffer is bound separately before the uploads.
    glBindVertexArray(gpu.Vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.Vbo);
    Gpu::Upload(GL_ARRAY_BUFFER, m_Builder.Vertices.data(), m_Builder.Vertices.size() * sizeof(UiVertex), gpu.VboBytes);
    Gpu::Upload(GL_ELEMENT_ARRAY_BUFFER, m_Builder.Indices.data(), m_Builder.Indices.size() * sizeof(uint32_t),
                gpu.EboBytes);

    // A negative scale, or a world-space canvas seen from behind, reverses the winding, and
    // culling could then drop its triangles.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target's alpha stays right. Drawing alpha 0.5 over an
    // opaque pixel gives 0.5 + 1 * 0.5 = 1; with the colour factors it would give 0.25 + 0.5 =
    // 0.75 and leave the target partly transparent.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Order alone decides what covers what within the UI. If graphics wrote depth, a later one on
    // the same plane could fail the depth test against the one it should cover.
    glDepthMask(GL_FALSE);
    // No canvas has index -1, so the first command that draws anything sets the projection,
    // viewport and depth test.
    int projection = -1;
    for (const UiDrawCommand& cmd : m_Builder.Commands) {
        if (cmd.IndexCount == 0) continue;
        if (cmd.Projection != projection) {
            projection = cmd.Projection;
            const Projection& p = m_Projections[size_t(projection)];
            gpu.Program.Set("u_Projection", p.WorldToClip);
            glViewport(GLint(p.Viewport.x), GLint(p.Viewport.y), GLsizei(p.Viewport.width), GLsizei(p.Viewport.height));
            // World-space canvases are hidden behind the world in front of them; screen-space ones cover it.
            if (p.DepthTested)
                glEnable(GL_DEPTH_TEST);
            else
                glDisable(GL_DEPTH_TEST);
        }
        // White times the vertex colour is the vertex colour, so a command without a texture draws
        // plain colour through the same shader.
        const Texture* tex = cmd.Tex ? cmd.Tex : Texture::White().get();
        tex->Bind(0);
        // FirstIndex counts indices but GL wants a byte offset: index 6 starts at byte 24.
        glDrawElements(GL_TRIANGLES, GLsizei(cmd.IndexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(size_t(cmd.FirstIndex) * sizeof(uint32_t)));
    }
    glBindVertexArray(0);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glDepthMask(depthMask);
    depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
}

} // namespace engine
