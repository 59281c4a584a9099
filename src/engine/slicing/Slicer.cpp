#include "engine/slicing/Slicer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

/// The object's meshes and those below it, leaving out branches that are bodies or sliceables of their own.
void Slicer::GatherSources(const GameObject* i_Object, const GameObject* i_Root, const Matrix4x4& i_WorldToFrame,
                           std::vector<Source>& o_Sources) {
    if (i_Object != i_Root && (i_Object->GetComponent<Rigidbody>() || i_Object->GetComponent<Sliceable>())) return;
    const auto* filter = i_Object->GetComponent<MeshFilter>();
    const auto* renderer = i_Object->GetComponent<MeshRenderer>();
    if (filter && renderer && filter->SharedMesh)
        o_Sources.push_back({filter, renderer, i_WorldToFrame * i_Object->GetTransform()->LocalToWorldMatrix()});
    for (int i = 0; i < i_Object->ChildCount(); ++i)
        GatherSources(i_Object->Child(i), i_Root, i_WorldToFrame, o_Sources);
}

namespace {

// Collider lists of requests that have gone, kept for the next requests. Never destroyed, so that requests still
// alive when the program ends can give theirs back.
std::vector<std::vector<Ref<Collider>>>& SpareColliderLists() {
    static auto* s_Spare = [] {
        auto* v = new std::vector<std::vector<Ref<Collider>>>();
        v->reserve(64);
        return v;
    }();
    return *s_Spare;
}

void GiveBack(std::vector<Ref<Collider>>& io_List) {
    std::vector<std::vector<Ref<Collider>>>& spare = SpareColliderLists();
    if (io_List.capacity() == 0 || spare.size() == spare.capacity()) return;
    io_List.clear();
    spare.push_back(std::move(io_List));
    io_List = {};
}

} // namespace

SliceComponentManager::SliceComponentManager(GameObject* i_Target, const SlicePlane& i_Plane)
    : Target(i_Target), Plane(i_Plane) {
    if (!i_Target) return;
    if (std::vector<std::vector<Ref<Collider>>>& spare = SpareColliderLists(); !spare.empty()) {
        Colliders.swap(spare.back());
        spare.pop_back();
    }
    // Gathered in a list kept for the next request, then copied into the request's own.
    static std::vector<Collider*> s_DummyColliders;
    s_DummyColliders.clear();
    i_Target->GetComponentsInChildren(s_DummyColliders, true);
    Colliders.assign(s_DummyColliders.begin(), s_DummyColliders.end());
    s_DummyColliders.clear();
}

SliceComponentManager& SliceComponentManager::operator=(SliceComponentManager&& i_Other) noexcept {
    if (this == &i_Other) return *this;
    GiveBack(Colliders);
    Target = std::move(i_Other.Target);
    Plane = i_Other.Plane;
    Colliders = std::move(i_Other.Colliders);
    return *this;
}

SliceComponentManager::~SliceComponentManager() { GiveBack(Colliders); }

bool Sliceable::IsSlicePending() const {
    const Scene* scene = GetGameObject()->GetScene();
    const Slicer* slicer = scene ? scene->FindModule<Slicer>() : nullptr;
    return slicer && slicer->IsPending(GetGameObject());
}

bool Slicer::IsPending(const GameObject* i_Target) const {
    for (const Pending& p : m_Pending)
        if (p.Request.Components.Target.Get() == i_Target) return true;
    for (size_t i = m_BatchNext; i < m_DummyBatch.size(); ++i)
        if (m_DummyBatch[i].Request.Components.Target.Get() == i_Target) return true;
    return false;
}

bool Sliceable::SliceObject(const SlicePlane& i_Plane, SliceCallback i_CallBack) {
    Scene* scene = GetGameObject()->GetScene();
    if (!scene) return false;
    return scene->Module<Slicer>().Request(this, PrepareData(i_Plane), std::move(i_CallBack));
}

bool Slicer::Request(Sliceable* i_Owner, SliceRequest i_Request, SliceCallback i_CallBack) {
    GameObject* target = i_Request.Components.Target.Get();
    if (!target || IsPending(target)) return false;
    m_Pending.push_back({Ref<Sliceable>(i_Owner), std::move(i_Request), std::move(i_CallBack)});
    if (!m_Scheduled) {
        m_Scheduled = true;
        m_Scene.RunAtEndOfFrame([this] { RunPending(); });
    }
    return true;
}

void Slicer::RunPending() {
    m_Scheduled = false;
    // Callbacks may ask for further cuts; those wait for the next frame's end. The two lists trade places, so
    // both keep their room.
    std::vector<Pending>& batch = m_DummyBatch;
    batch.clear();
    batch.swap(m_Pending);
    for (m_BatchNext = 0; m_BatchNext < batch.size();) {
        Pending& p = batch[m_BatchNext++]; // no longer pending while it is carried out
        GameObject* target = p.Request.Components.Target.Get();
        if (!target) continue;
        const SliceResult result = SliceNow(p.Request);
        if (Sliceable* owner = p.Owner.Get()) owner->OnSliceFinished(result);
        if (p.CallBack) p.CallBack(result);
    }
    batch.clear();
    m_BatchNext = 0;
}

SliceResult Slicer::SliceNow(const SliceRequest& i_Request) {
    SliceResult result;
    result.AdditionalData = i_Request.AdditionalData;
    GameObject* target = i_Request.Components.Target.Get();
    result.Original = Ref<GameObject>(target);
    if (!target) return result;

    // The pieces are built in the original's position and orientation at unit scale, so its scale is baked in.
    const Transform* frame = target->GetTransform();
    const Matrix4x4 worldToFrame = Matrix4x4::TRS(frame->Position(), frame->Rotation(), Vector3::One()).Inverse();
    std::vector<Source>& sources = m_DummySources;
    sources.clear();
    GatherSources(target, target, worldToFrame, sources);
    if (sources.empty()) return result;
    GrowRoom(sources);

    const SlicePlane& world = i_Request.Plane;
    const Vector3 localNormal = worldToFrame.MultiplyVector(world.Normal);
    const Vector3 localPoint = worldToFrame.MultiplyPoint3x4(world.Normal * world.Distance);
    const SlicePlane local = SlicePlane::Through(localPoint, localNormal);

    m_DummyPositive.Clear();
    m_DummyNegative.Clear();
    const int count = int(sources.size());
    bool crossed = false;
    std::vector<std::shared_ptr<Material>>& materials = m_DummyMaterials;
    materials.assign(size_t(count * 2), nullptr);
    for (int i = 0; i < count; ++i) {
        const Source& s = sources[size_t(i)];
        crossed |=
            m_Slicer.Cut(*s.Filter->SharedMesh, s.ToFrame, local, m_DummyPositive, m_DummyNegative, i, count + i);
        materials[size_t(i)] = s.Renderer->GetSharedMaterial();
        materials[size_t(count + i)] = i_Request.CapMaterial ? i_Request.CapMaterial : materials[size_t(i)];
    }
    if (!crossed || m_DummyPositive.IsEmpty() || m_DummyNegative.IsEmpty()) return result;

    // The original body's mass is shared out by volume.
    Rigidbody* body = target->GetComponent<Rigidbody>();
    const float mass = body ? body->Mass() : 1.0f;
    const float vp = std::fabs(MeshVolume(m_DummyPositive.Positions, m_DummyPositive.SubMeshes));
    const float vn = std::fabs(MeshVolume(m_DummyNegative.Positions, m_DummyNegative.SubMeshes));
    const float share = vp + vn > 0.0f ? vp / (vp + vn) : 0.5f;
    Transform* parent = i_Request.Parent ? i_Request.Parent->Get() : target->GetTransform()->Parent();
    GameObject* positive = BuildPiece(target, parent, m_DummyPositive, materials, mass * share, " (positive)");
    GameObject* negative = BuildPiece(target, parent, m_DummyNegative, materials, mass * (1.0f - share), " (negative)");
    target->SetActive(false);

    result.Sliced = true;
    result.Positive = Ref<GameObject>(positive);
    result.Negative = Ref<GameObject>(negative);
    result.VertexCount = int(m_DummyPositive.Positions.size() + m_DummyNegative.Positions.size());
    materials.clear();
    return result;
}

void Slicer::PlanFor(const GameObject* i_Target) {
    if (!i_Target) return;
    std::vector<Source>& sources = m_DummySources;
    sources.clear();
    GatherSources(i_Target, i_Target, Matrix4x4::Identity(), sources);
    GrowRoom(sources);
    sources.clear();
}

void Slicer::GrowRoom(const std::vector<Source>& i_Sources) {
    // A triangle crossed by the plane leaves at most two triangles on a side and one edge of the cap, which is one
    // cap triangle; each triangle has three vertices of its own.
    const size_t count = i_Sources.size();
    if (m_RoomIndices.size() < count * 2) m_RoomIndices.resize(count * 2, 0);
    size_t vertices = 0;
    for (size_t i = 0; i < count; ++i) {
        const Mesh& mesh = *i_Sources[i].Filter->SharedMesh;
        size_t triangles = 0;
        for (int s = 0; s < mesh.SubMeshCount(); ++s) triangles += mesh.Triangles(s).size() / 3;
        m_RoomIndices[i] = std::max(m_RoomIndices[i], triangles * 6);
        m_RoomIndices[count + i] = std::max(m_RoomIndices[count + i], triangles * 3);
        vertices += triangles * 9;
    }
    m_RoomVertices = std::max(m_RoomVertices, vertices);
}

void Slicer::SizeMesh(Mesh& o_Mesh, const MeshPiece& i_Piece) const {
    // The sub-mesh count the piece is about to write, so no list made here is dropped by the write.
    o_Mesh.SetSubMeshCount(std::max(1, int(i_Piece.SubMeshes.size())));
    o_Mesh.ReserveVertices(m_RoomVertices);
    for (size_t i = 0; i < m_RoomIndices.size(); ++i) o_Mesh.ReserveTriangles(m_RoomIndices[i], int(i));
}

GameObject* Slicer::TakeBackPiece(Transform* i_Parent) {
    for (size_t i = 0; i < m_Pieces.size(); ++i) {
        GameObject* piece = m_Pieces[i].Get();
        // Destroyed (with its level), or missing a part of a piece: forgotten.
        if (!piece || !piece->GetComponent<MeshFilter>() || !piece->GetComponent<MeshRenderer>() ||
            !piece->GetComponent<MeshCollider>() || !piece->GetComponent<Rigidbody>()) {
            m_Pieces.erase(m_Pieces.begin() + long(i--));
            continue;
        }
        if (piece->ActiveSelf()) continue;
        m_Pieces.erase(m_Pieces.begin() + long(i));
        // New ids and handles, last among its siblings as a new object is; then where a new piece would be.
        m_Scene.Renew(piece);
        Transform* t = piece->GetTransform();
        t->SetParent(i_Parent, false);
        t->SetLocalScale(Vector3::One());
        for (const auto& c : piece->Components()) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (!b || dynamic_cast<Renderer*>(b) || dynamic_cast<Collider*>(b) || dynamic_cast<Rigidbody*>(b)) continue;
            b->SetEnabled(false);
        }
        return piece;
    }
    return nullptr;
}

GameObject* Slicer::BuildPiece(GameObject* i_Original, Transform* i_Parent, const MeshPiece& i_Piece,
                               const std::vector<std::shared_ptr<Material>>& i_Materials, float i_Mass,
                               const char* i_Suffix) {
    m_DummyName.assign(i_Original->Name()).append(i_Suffix);
    GameObject* piece = TakeBackPiece(i_Parent);
    const bool reused = piece != nullptr;
    if (!reused)
        piece = m_Scene.CreateInactiveGameObject(m_DummyName, i_Parent);
    else
        piece->SetName(m_DummyName);
    piece->SetTag(i_Original->Tag());
    piece->SetLayer(i_Original->Layer());
    const Transform* from = i_Original->GetTransform();
    piece->GetTransform()->SetPositionAndRotation(from->Position(), from->Rotation());

    MeshFilter* filter = reused ? piece->GetComponent<MeshFilter>() : piece->AddComponent<MeshFilter>();
    // A mesh held by nothing else is written over; one shared since (a copy asked for) is left to its holders.
    if (!filter->SharedMesh || filter->SharedMesh.use_count() != 1) filter->SharedMesh = std::make_shared<Mesh>();
    SizeMesh(*filter->SharedMesh, i_Piece);
    i_Piece.WriteTo(*filter->SharedMesh);
    auto* renderer = reused ? piece->GetComponent<MeshRenderer>() : piece->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterials(i_Materials);
    if (const auto* source = i_Original->GetComponent<MeshRenderer>(); source && source->HasPropertyBlock())
        renderer->SetPropertyBlock(source->PropertyBlock());
    else if (renderer->HasPropertyBlock())
        renderer->SetPropertyBlock(MaterialPropertyBlock{});

    auto* collider = reused ? piece->GetComponent<MeshCollider>() : piece->AddComponent<MeshCollider>();
    if (reused) collider->ResetSettings();
    collider->ReserveVertices(m_RoomVertices);
    collider->SetVertices(i_Piece.Positions);
    auto* body = reused ? piece->GetComponent<Rigidbody>() : piece->AddComponent<Rigidbody>();
    if (reused) body->ResetSettings();
    body->SetMass(i_Mass);
    if (const auto* source = i_Original->GetComponent<Rigidbody>(); source && !source->IsKinematic()) {
        body->SetVelocity(source->Velocity());
        body->SetAngularVelocity(source->AngularVelocity());
    }
    m_Pieces.emplace_back(piece);
    piece->SetActive(true);
    return piece;
}

} // namespace engine
