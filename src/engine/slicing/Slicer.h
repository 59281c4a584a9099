// The scene side of slicing: a sliceable base class for objects that may be cut, the request and result records,
// and the scene module that keeps the cuts asked for (an object waiting for its cut is pending) and carries them out at
// the end of the frame (never inside a physics callback), building two new objects with meshes, colliders and
// bodies in place of the original, which is deactivated.
//
// The pieces belong to the slicer: a piece the game has switched off (debris cleared away) is taken back and built
// again for a later cut instead of a new object, with new instance ids, its Bullet body and records, and the room of
// its mesh and lists, so that cuts stop allocating once a fight has cleared some debris. A piece switched off must
// therefore not be switched on again by anyone else; behaviours the game added to it are switched off when it is
// taken back, and are there, disabled, for the game to switch on again (GetComponent before AddComponent).
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/slicing/MeshSlicer.h"

namespace engine {

class Collider;
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;

/// Extra data a caller attaches to a request; handed back with the result.
struct SliceAdditionalData {
    virtual ~SliceAdditionalData() = default;
};

/// What a cut works on: the object, the plane in world space, and the colliders that make up its shape. The
/// collider list's memory is handed on to the next request made once this one has gone (main thread only, as cuts
/// are), so asking for cuts stops allocating.
struct SliceComponentManager {
    Ref<GameObject> Target;
    SlicePlane Plane;
    std::vector<Ref<Collider>> Colliders;
    SliceComponentManager() = default;
    /// Gathers every collider on the object and below it (inactive ones included).
    SliceComponentManager(GameObject* i_Target, const SlicePlane& i_Plane);
    SliceComponentManager(const SliceComponentManager&) = default;
    SliceComponentManager(SliceComponentManager&&) noexcept = default;
    SliceComponentManager& operator=(const SliceComponentManager&) = default;
    SliceComponentManager& operator=(SliceComponentManager&& i_Other) noexcept;
    ~SliceComponentManager();
};

struct SliceRequest {
    SlicePlane Plane;
    SliceComponentManager Components;
    std::shared_ptr<SliceAdditionalData> AdditionalData;
    /// Material of the cut faces; the piece's first material when none.
    std::shared_ptr<Material> CapMaterial;
    /// Where the pieces are placed: under this object (empty for the scene root), or beside the original when
    /// unset.
    std::optional<Ref<Transform>> Parent;
};

struct SliceResult {
    /// False when the plane missed the object's meshes (nothing was changed).
    bool Sliced = false;
    Ref<GameObject> Original;
    /// The pieces on the plane normal's side and on the other side.
    Ref<GameObject> Positive, Negative;
    /// Vertices of both pieces together.
    int VertexCount = 0;
    std::shared_ptr<SliceAdditionalData> AdditionalData;
};

using SliceCallback = std::function<void(const SliceResult&)>;

/// Base of the objects that may be cut. Subclasses decide whether to accept a cut (Slice), fill the request
/// (PrepareData) and react to the result (OnSliceFinished).
class Sliceable : public Behaviour {
public:
    /// The request for a cut along the plane (world space).
    virtual SliceRequest PrepareData(const SlicePlane& i_Plane) = 0;
    /// Called when the cut has been carried out, before the caller's callback.
    virtual void OnSliceFinished(const SliceResult& i_Result) { (void)i_Result; }
    /// Asks for a cut; `i_SliceId` identifies the blow (0 for none). False when the cut is refused.
    virtual bool Slice(const SlicePlane& i_Plane, int i_SliceId, SliceCallback i_CallBack) = 0;
    /// Whether a cut of this object is being carried out.
    bool IsSlicePending() const;

protected:
    /// The library's slice operation: marks the object and carries the cut out at the end of the frame. False when
    /// a cut is already pending.
    bool SliceObject(const SlicePlane& i_Plane, SliceCallback i_CallBack);
};

/// Carries out the cuts asked for during a frame, at its end.
class Slicer final : public SceneModule {
public:
    explicit Slicer(Scene& i_Scene) : m_Scene(i_Scene) {
        m_Pieces.reserve(256);
        m_Pending.reserve(32);
        m_DummyBatch.reserve(32);
        m_RoomIndices.reserve(32);
    }
    /// Queues a cut of the request's target and marks it pending. False when the target is missing or already
    /// pending.
    bool Request(Sliceable* i_Owner, SliceRequest i_Request, SliceCallback i_CallBack);
    /// Carries out one cut now: both pieces are built (active, where the original was, under the request's parent)
    /// and the original is deactivated. Used by Request at the end of the frame; tests and tools may call it directly.
    SliceResult SliceNow(const SliceRequest& i_Request);
    size_t PendingCount() const { return m_Pending.size(); }
    /// Makes room in the pieces built from now on for any cut of the object, so that a piece taken back for a
    /// bigger cut than it held before does not grow. Cuts do this for their own object; a level calls it for its
    /// sliceable parts on load, so every piece is sized once, when it is first made.
    void PlanFor(const GameObject* i_Target);
    /// Whether a cut of the object has been asked for and not yet carried out.
    bool IsPending(const GameObject* i_Target) const;

private:
    struct Pending {
        Ref<Sliceable> Owner;
        SliceRequest Request;
        SliceCallback CallBack;
    };
    /// A mesh to cut and where it sits in the cut object's frame.
    struct Source {
        const MeshFilter* Filter;
        const MeshRenderer* Renderer;
        Matrix4x4 ToFrame;
    };
    void RunPending();
    GameObject* BuildPiece(GameObject* i_Original, Transform* i_Parent, const MeshPiece& i_Piece,
                           const std::vector<std::shared_ptr<Material>>& i_Materials, float i_Mass,
                           const char* i_Suffix);
    /// The oldest piece the game has switched off, made new (see above); null when there is none.
    GameObject* TakeBackPiece(Transform* i_Parent);
    /// Raises the room to what one piece of a cut of these meshes may hold.
    void GrowRoom(const std::vector<Source>& i_Sources);
    /// Gives a piece's mesh the room (one sub-mesh per list the piece has).
    void SizeMesh(Mesh& o_Mesh, const MeshPiece& i_Piece) const;
    static void GatherSources(const GameObject* i_Object, const GameObject* i_Root, const Matrix4x4& i_WorldToFrame,
                              std::vector<Source>& o_Sources);

    Scene& m_Scene;
    std::vector<Pending> m_Pending;
    bool m_Scheduled = false;
    MeshSlicer m_Slicer;
    MeshPiece m_DummyPositive, m_DummyNegative;
    std::vector<Pending> m_DummyBatch;
    size_t m_BatchNext = 0; // the first cut of the running batch not yet carried out
    std::vector<Source> m_DummySources;
    std::vector<std::shared_ptr<Material>> m_DummyMaterials;
    std::string m_DummyName;
    /// The most vertices, and indices per sub-mesh, that a piece of any cut planned or made so far may hold.
    size_t m_RoomVertices = 0;
    std::vector<size_t> m_RoomIndices;
    /// Every piece built, in the order it was last built.
    std::vector<Ref<GameObject>> m_Pieces;
};

} // namespace engine
