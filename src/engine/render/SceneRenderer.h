// The scene's forward renderer (render phase, after the window and before the canvases): for each enabled camera
// in depth order it draws the shadow map of the first shadowed light, opaque renderers front to back, ground
// projectors, transparent renderers and particles back to front, all lit by the directional lights, the ambient
// light and the fog of its settings.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class Camera;
class Light;
class Renderer;
class ParticleSystem;
class Projector;
class MeshBatch;
class Mesh;
class Window;

class SceneRenderer final : public SceneModule {
public:
    explicit SceneRenderer(Scene& i_Scene);
    ~SceneRenderer() override;
    int Priority() const override { return int(eModuleOrder::WorldRender); }
    void OnRender() override;

    RenderSettings Settings;
    /// The player's quality choice (render scale, shadows, particles, anti-aliasing), applied from the next frame.
    RenderQuality Quality;

    /// The current scene's renderer (made on first use).
    static SceneRenderer& Current();

    /// Enabled cameras, lights, renderers, particle systems and projectors, in the order they were enabled.
    const std::vector<Camera*>& Cameras() const { return m_Cameras; }
    const std::vector<Light*>& Lights() const { return m_Lights; }
    const std::vector<Renderer*>& Renderers() const { return m_Renderers; }
    /// Draws one camera at once, outside the frame (enabled or not), into its target texture or the window; false
    /// when there is no GL context, or no window for a camera without a target.
    bool RenderNow(Camera& i_Camera);
    /// Draw calls of the last frame, for diagnostics.
    int DrawCalls() const { return m_DrawCalls; }
    /// GL state changes of the last frame's world drawing, for diagnostics: programs, vertex arrays, textures and
    /// per-object uniform sets switched between draws.
    int StateChanges() const { return m_StateChanges; }
    /// What one pass of the last frame handed the GPU, for diagnostics: draw calls, triangles, and vertices to
    /// shade (a drawn-together buffer's distinct vertices, an instanced mesh's indices once per instance).
    struct PassCounts {
        int Draws = 0;
        int64_t Triangles = 0, Vertices = 0;
    };
    struct FrameCounts {
        PassCounts Shadow, Opaque, Projectors, Transparent, Particles;
    };
    /// The last frame's counts per pass, summed over its cameras.
    const FrameCounts& LastFrameCounts() const { return m_Counts; }
    /// Times a MeshBatch object's vertex buffer was built, since the renderer was made (diagnostics and tests).
    int MergedBuilds() const { return m_MergedBuilds; }
    /// Seeds for effects, apart from the scene's gameplay random source so effects never shift its draws.
    RandomSource& EffectRandom() { return m_EffectRandom; }

    // Kept up to date by the components as they are enabled and disabled.
    void Add(Camera* i_Camera);
    void Remove(Camera* i_Camera);
    void Add(Light* i_Light);
    void Remove(Light* i_Light);
    void Add(Renderer* i_Renderer);
    void Remove(Renderer* i_Renderer);
    void Add(ParticleSystem* i_System);
    void Remove(ParticleSystem* i_System);
    void Add(Projector* i_Projector);
    void Remove(Projector* i_Projector);

private:
    struct Gpu;
    struct Draw;
    struct Batch;
    struct Piece;
    struct MergedGroup;
    void RenderCamera(Camera& i_Camera);
    void RenderShadowMap(Camera& i_Camera, const Light& i_Light);
    // RenderShadowMap's steps, in the order it takes them.
    /// Light-space depth of the shadow map's near plane for a slice centred at `i_Centre` (light space).
    float ShadowNearPlane(Quaternion i_ToLight, Vector3 i_Centre, float i_Radius) const;
    /// Keeps what the lit shader needs to read the map: world to map coordinates, and the texel size (world units).
    void KeepShadowLookup(const Matrix4x4& i_LightViewProjection, float i_Texel);
    void BeginShadowPass(const Matrix4x4& i_LightViewProjection);
    void DrawShadowCasters(const Camera& i_Camera, const Matrix4x4& i_LightViewProjection);
    // The camera's meshes: what it sees, grouped into instanced batches, uploaded once, then drawn.
    void CollectDraws(Camera& i_Camera, bool i_Transparent);
    void PrepareBatches();
    /// Batches for the draws in order (only those a projector's box reaches when `i_Reach` is given), joining
    /// neighbours that share a mesh, sub-mesh, texture and facing.
    void AddBatches(const std::vector<Draw>& i_Draws, const Bounds* i_Reach, uint32_t i_IgnoreLayers);
    void AddInstance(const Draw& i_Draw);
    /// The batches of MeshBatch objects: their buffers checked (and built again where a piece changed), their
    /// pieces' values uploaded.
    void PrepareMerged();
    void BuildMerged(MergedGroup& io_Group, size_t i_First, size_t i_End);
    /// Appends a caster's corners (by place) and triangles to the batch's shadow buffer being built.
    void AddMergedShadow(const Mesh& i_Mesh, int i_SubMesh, float i_Slot);
    void UploadMergedShadow(MergedGroup& io_Group);
    /// The mesh a sub-mesh casts with in this camera's shadow map: the mesh's stand-in where it is close enough.
    const Mesh* ShadowMeshOf(const Mesh& i_Mesh, int i_SubMesh) const;
    /// Draws every batch of this frame, into the shadow map (casters only) or lit.
    void DrawMerged(bool i_Shadows);
    void DrawBatches(size_t i_First, size_t i_End, bool i_Textured, PassCounts& io_Pass);
    static void Count(PassCounts& io_Pass, int i_Indices, int64_t i_Vertices, size_t i_Instances);
    void DrawRenderers(bool i_Transparent);
    void DrawProjectors();
    void DrawParticles(Camera& i_Camera);
    void SetFrameUniforms(Camera& i_Camera);
    // A render scale below 1: the window's cameras draw into a smaller buffer of the renderer's own, which is then
    // stretched over the window's frame, colour and depth, before the canvases.
    bool Scaled() const;
    void BindWorldTarget();
    void CompositeScaled(Window& i_Window);

    Scene& m_Scene;
    std::unique_ptr<Gpu> m_Gpu;
    std::vector<Camera*> m_Cameras, m_DummyCameras;
    std::vector<Light*> m_Lights;
    std::vector<Renderer*> m_Renderers;
    /// Per renderer (as listed), the MeshBatch object it is drawn with, if any.
    std::vector<Ref<MeshBatch>> m_RendererBatches;
    std::vector<ParticleSystem*> m_ParticleSystems;
    std::vector<Projector*> m_Projectors;
    int m_DrawCalls = 0;
    int m_StateChanges = 0;
    int m_MergedBuilds = 0;
    FrameCounts m_Counts;
    uint32_t m_CameraMask = ~0u;  // culling mask of the camera being drawn
    bool m_DrawingScaled = false; // this frame's window cameras draw into the scaled buffer
    RandomSource m_EffectRandom{0x6a09e667u};
};

} // namespace engine
