// Internal to the engine (the ui module and its tests): the scene module that draws every enabled canvas after
// the world: the canvases in ascending sort order, each one's graphics parents first and later siblings on top,
// batched into one reusable vertex buffer with one draw per texture run.
// Screen-space canvases cover the whole viewport; world-space ones are seen by their camera (the main camera by
// default) and hidden by the world in front of them. It also keeps the canvases the event system hit-tests.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Canvas;
class Graphic;

class CanvasRenderer final : public SceneModule {
public:
    explicit CanvasRenderer(Scene& i_Scene);
    ~CanvasRenderer() override;
    int Priority() const override { return int(eModuleOrder::CanvasRender); }
    void OnRender() override;

    void Register(Canvas* i_Canvas);
    void Unregister(Canvas* i_Canvas);

    /// The screen the canvases cover, pixels (the window's drawable size, or Screen's size without a window).
    Vector2 ScreenSize() const;
    /// Fits every enabled root canvas to the screen and brings its layout up to date.
    void UpdateLayouts();
    /// Enabled root canvases, lowest sort order first (ties: the order they were enabled in).
    const std::vector<Canvas*>& SortedCanvases();

    /// A graphic in drawing order with what the canvas groups above it say.
    struct DrawItem {
        Graphic* Target;
        Matrix4x4 LocalToWorld;
        float Alpha;
        bool Interactable;
        bool BlocksRaycasts;
    };
    /// The enabled graphics on active objects of a canvas, in drawing order (parents before children, siblings in
    /// order, so later ones are on top). Which objects, graphics and groups a canvas has is kept from one call to
    /// the next until the scene's hierarchy changes; poses, enabled flags and the groups' values are read each time.
    void CollectGraphics(Canvas* i_Canvas, std::vector<DrawItem>& o_Items) const;
    /// Times a canvas's objects were looked through again for graphics and groups (for tests).
    uint64_t WalksBuilt() const { return m_WalksBuilt; }
    /// How one canvas's triangles are projected: world units to clip space, tested against the world's depth for
    /// world-space canvases.
    struct Projection {
        Matrix4x4 WorldToClip;
        /// Pixels of the frame drawn into.
        Rect Viewport;
        bool DepthTested;
    };
    /// Builds the triangles of every canvas in drawing order (no GL context needed), one projection per canvas;
    /// world-space canvases without a camera are left out.
    void BuildFrame(UiMeshBuilder& o_Builder, std::vector<Projection>& o_Projections);

    /// The geometry of the latest frame drawn (or built), for diagnostics and tests.
    const UiMeshBuilder& LastFrame() const { return m_Builder; }

private:
    struct Gpu;
    void Draw();

    /// A canvas's active objects in drawing order as last found: each with its parent's entry and the ranges of
    /// its graphics and canvas groups; the groups above the canvas come first in the group list.
    struct Walk {
        struct Node {
            GameObject* Object;
            int Parent; // -1 for the canvas's own object
            uint32_t FirstGraphic, EndGraphic, FirstGroup, EndGroup;
        };
        const Canvas* Owner = nullptr;
        uint64_t Hierarchy = 0;
        uint32_t GroupsAbove = 0;
        std::vector<Node> Nodes;
        std::vector<Graphic*> Graphics;
        std::vector<const CanvasGroup*> Groups;
    };
    /// The canvas's walk, found again when the scene's hierarchy moved on since it was built.
    const Walk& WalkOf(Canvas* i_Canvas) const;
    void AddNode(Walk& io_Walk, GameObject* i_Object, int i_Parent) const;

    std::vector<Canvas*> m_Canvases;
    std::vector<Canvas*> m_Sorted;
    UiMeshBuilder m_Builder;
    std::vector<Projection> m_Projections;
    std::vector<DrawItem> m_DummyItems;
    mutable std::vector<std::unique_ptr<Walk>> m_Walks;
    mutable std::vector<Matrix4x4> m_DummyMatrices; // per node of the walk being collected
    mutable std::vector<CanvasGroup::State> m_DummyStates;
    mutable uint64_t m_WalksBuilt = 0;
    std::unique_ptr<Gpu> m_Gpu;
    bool m_WarnedWorldSpace = false;
};

} // namespace engine
