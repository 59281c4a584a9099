#include "engine/core/Transform.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include <cstring>
#endif

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
Vector3 SafeDivide(Vector3 a, Vector3 b) {
    return {b.x != 0 ? a.x / b.x : 0.0f, b.y != 0 ? a.y / b.y : 0.0f, b.z != 0 ? a.z / b.z : 0.0f};
}

// The walks up the hierarchy run four lanes at a time where the processor has them. Each lane does the very sums of
// the scalar operators in Math.h, in the same order (a product with a negated factor is the negated product, and
// adding a negated product is subtracting it), so the results are the same to the last bit.
#if defined(__SSE2__)
template <int X, int Y, int Z, int W> __m128 Lanes(__m128 v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(W, Z, Y, X)); }

__m128 Load(const Vector3& v) {
    static_assert(sizeof(Vector3) == 3 * sizeof(float), "a vector is three floats, x to z");
    // x and y in one move, z in another, lane 3 zero.
    double xy;
    std::memcpy(&xy, &v.x, sizeof xy);
    return _mm_movelh_ps(_mm_castpd_ps(_mm_set_sd(xy)), _mm_set_ss(v.z));
}
__m128 Load(const Quaternion& q) {
    static_assert(sizeof(Quaternion) == sizeof(__m128), "a quaternion is four floats, x to w");
    __m128 v;
    std::memcpy(&v, &q, sizeof v);
    return v;
}
Vector3 ToVector3(__m128 v) {
    alignas(16) float f[4];
    _mm_store_ps(f, v);
    return {f[0], f[1], f[2]};
}
Quaternion ToQuaternion(__m128 v) {
    alignas(16) float f[4];
    _mm_store_ps(f, v);
    return {f[0], f[1], f[2], f[3]};
}

/// q * o, as Quaternion::operator*(Quaternion).
__m128 MultiplyLanes(__m128 q, __m128 o) {
    const __m128 negateW = _mm_castsi128_ps(_mm_set_epi32(int(0x80000000u), 0, 0, 0));
    const __m128 a = _mm_mul_ps(Lanes<3, 3, 3, 3>(q), o);
    const __m128 b = _mm_mul_ps(_mm_xor_ps(Lanes<0, 1, 2, 0>(q), negateW), Lanes<3, 3, 3, 0>(o));
    const __m128 c = _mm_mul_ps(_mm_xor_ps(Lanes<1, 2, 0, 1>(q), negateW), Lanes<2, 0, 1, 1>(o));
    const __m128 d = _mm_mul_ps(Lanes<2, 0, 1, 2>(q), Lanes<1, 2, 0, 2>(o));
    return _mm_sub_ps(_mm_add_ps(_mm_add_ps(a, b), c), d);
}

/// a x b in the first three lanes, as Vector3::Cross.
__m128 Cross(__m128 a, __m128 b) {
    return _mm_sub_ps(_mm_mul_ps(Lanes<1, 2, 0, 3>(a), Lanes<2, 0, 1, 3>(b)),
                      _mm_mul_ps(Lanes<2, 0, 1, 3>(a), Lanes<1, 2, 0, 3>(b)));
}

/// v turned by q, as Quaternion::operator*(Vector3).
__m128 TurnLanes(__m128 q, __m128 v) {
    const __m128 t = _mm_mul_ps(Cross(q, v), _mm_set1_ps(2.0f));
    return _mm_add_ps(_mm_add_ps(v, _mm_mul_ps(t, Lanes<3, 3, 3, 3>(q))), Cross(q, t));
}

/// A world point brought one level down into a transform with that local pose: SafeDivide(Quaternion::Inverse(r) *
/// (p - position), scale). The inverse negates x to z (a sign flip, as the scalar negation); a zero scale gives zero
/// (it is divided by one and cleared, so no lane divides by zero), any other, a NaN included, divides as the scalar
/// does. Lane 3 has a zero scale and comes out zero.
__m128 IntoLocalLanes(__m128 p, const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    const __m128 negateXYZ = _mm_castsi128_ps(_mm_set_epi32(0, int(0x80000000u), int(0x80000000u), int(0x80000000u)));
    const __m128 turned = TurnLanes(_mm_xor_ps(Load(rotation), negateXYZ), _mm_sub_ps(p, Load(position)));
    const __m128 s = Load(scale);
    const __m128 nonZero = _mm_cmpneq_ps(s, _mm_setzero_ps());
    const __m128 divisor = _mm_or_ps(_mm_and_ps(nonZero, s), _mm_andnot_ps(nonZero, _mm_set1_ps(1.0f)));
    return _mm_and_ps(_mm_div_ps(turned, divisor), nonZero);
}
#endif
} // namespace

void Transform::MarkChanged() {
    // A car written back every physics step is marked again before anything below it was read: the walk stops
    // where the last one left everything marked.
    if (m_SubtreeMarked) return;
    m_HasChanged = true;
    m_KeptPosition = m_KeptRotation = m_KeptMatrix = false;
    // Inactive children are skipped (a car carries every unused part variant): activation marks them changed.
    for (const auto& child : GetGameObject()->m_Children)
        if (child->m_ActiveInHierarchy) child->m_Transform->MarkChanged();
    m_SubtreeMarked = true;
}

void Transform::UnmarkUp() const {
    for (const Transform* t = this; t && t->m_SubtreeMarked;) {
        t->m_SubtreeMarked = false;
        const GameObject* parent = t->GetGameObject()->m_Parent;
        t = parent ? parent->m_Transform : nullptr;
    }
}

void Transform::SetCarrier(const Transform* i_Carrier) {
    m_Carrier = i_Carrier;
    m_BelowKnown = false;
}

void Transform::CarryUp(const Transform* i_From, const Transform* i_Stop, Vector3& io_Position,
                        Quaternion& io_Rotation) {
#if defined(__SSE2__)
    __m128 p = Load(io_Position), r = Load(io_Rotation);
    for (const Transform* t = i_From; t != i_Stop; t = t->Parent()) {
        const __m128 turn = Load(t->m_LocalRotation);
        p = _mm_add_ps(Load(t->m_LocalPosition), TurnLanes(turn, _mm_mul_ps(Load(t->m_LocalScale), p)));
        r = MultiplyLanes(turn, r);
    }
    io_Position = ToVector3(p);
    io_Rotation = ToQuaternion(r);
#else
    for (const Transform* t = i_From; t != i_Stop; t = t->Parent()) {
        io_Position = t->m_LocalPosition + t->m_LocalRotation * Vector3::Scale(t->m_LocalScale, io_Position);
        io_Rotation = t->m_LocalRotation * io_Rotation;
    }
#endif
}

bool Transform::KeepBelowCarrier() const {
    // The versions on the way are read on every call; the walk itself is redone only when one of them moved.
    uint32_t versions = m_LocalVersion;
    const Transform* t = Parent();
    for (; t && t != m_Carrier; t = t->Parent()) versions += t->m_LocalVersion;
    if (!t) return false;
    const uint64_t hierarchy = GetGameObject()->GetScene()->HierarchyVersion();
    if (m_BelowKnown && m_BelowVersions == versions && m_BelowHierarchy == hierarchy) return true;
    // The same steps as the whole walks below, stopped under the carrier.
    m_BelowPosition = m_LocalPosition;
    m_BelowRotation = m_LocalRotation;
    CarryUp(Parent(), m_Carrier, m_BelowPosition, m_BelowRotation);
    m_BelowVersions = versions;
    m_BelowHierarchy = hierarchy;
    m_BelowKnown = true;
    return true;
}

bool Transform::MayKeep() const { return GetGameObject()->m_ActiveInHierarchy; }

void Transform::SetLocalPosition(Vector3 i_Position) {
    m_LocalPosition = i_Position;
    ++m_LocalVersion;
    MarkChanged();
}
void Transform::SetLocalRotation(Quaternion i_Rotation) {
    m_LocalRotation = i_Rotation.Normalized();
    ++m_LocalVersion;
    MarkChanged();
}
void Transform::SetLocalScale(Vector3 i_Scale) {
    m_LocalScale = i_Scale;
    ++m_LocalVersion;
    ++GetGameObject()->GetScene()->m_ScaleVersion;
    MarkChanged();
}

Transform* Transform::Parent() const {
    GameObject* p = GetGameObject()->Parent();
    return p ? p->GetTransform() : nullptr;
}

Vector3 Transform::TransformPoint(Vector3 i_Local) const {
    // Up the hierarchy one level at a time, the same sums in the same order as a recursive walk.
#if defined(__SSE2__)
    __m128 p = Load(i_Local);
    for (const Transform* t = this; t; t = t->Parent())
        p = _mm_add_ps(Load(t->m_LocalPosition),
                       TurnLanes(Load(t->m_LocalRotation), _mm_mul_ps(Load(t->m_LocalScale), p)));
    return ToVector3(p);
#else
    Vector3 p = i_Local;
    for (const Transform* t = this; t; t = t->Parent())
        p = t->m_LocalPosition + t->m_LocalRotation * Vector3::Scale(t->m_LocalScale, p);
    return p;
#endif
}

Vector3 Transform::InverseTransformPoint(Vector3 i_World) const {
    // Down from the root: the chain is gathered first (a deeper one than the room recurses instead).
    const Transform* chain[kChainRoom];
    int n = 0;
    for (const Transform* t = this; t;) {
        if (n == kChainRoom) {
            const Vector3 p = Parent()->InverseTransformPoint(i_World);
#if defined(__SSE2__)
            return ToVector3(IntoLocalLanes(Load(p), m_LocalPosition, m_LocalRotation, m_LocalScale));
#else
            return SafeDivide(Quaternion::Inverse(m_LocalRotation) * (p - m_LocalPosition), m_LocalScale);
#endif
        }
        chain[n++] = t;
        const GameObject* parent = t->GetGameObject()->m_Parent;
        t = parent ? parent->m_Transform : nullptr;
    }
#if defined(__SSE2__)
    __m128 p = Load(i_World);
    while (n > 0) {
        const Transform* t = chain[--n];
        p = IntoLocalLanes(p, t->m_LocalPosition, t->m_LocalRotation, t->m_LocalScale);
    }
    return ToVector3(p);
#else
    Vector3 p = i_World;
    while (n > 0) {
        const Transform* t = chain[--n];
        p = SafeDivide(Quaternion::Inverse(t->m_LocalRotation) * (p - t->m_LocalPosition), t->m_LocalScale);
    }
    return p;
#endif
}

Vector3 Transform::TransformVector(Vector3 i_Local) const {
    Vector3 v = i_Local;
    for (const Transform* t = this; t; t = t->Parent()) v = t->m_LocalRotation * Vector3::Scale(t->m_LocalScale, v);
    return v;
}

Vector3 Transform::InverseTransformVector(Vector3 i_World) const {
    Transform* parent = Parent();
    Vector3 v = parent ? parent->InverseTransformVector(i_World) : i_World;
    return SafeDivide(Quaternion::Inverse(m_LocalRotation) * v, m_LocalScale);
}

Vector3 Transform::Position() const {
    if (m_KeptPosition) return m_WorldPosition;
    Vector3 p;
    if (m_Carrier && KeepBelowCarrier()) {
        p = m_Carrier->TransformPoint(m_BelowPosition);
    } else {
        Transform* parent = Parent();
        p = parent ? parent->TransformPoint(m_LocalPosition) : m_LocalPosition;
    }
    if (MayKeep()) {
        m_WorldPosition = p;
        m_KeptPosition = true;
        Unmark();
    }
    return p;
}

void Transform::SetPosition(Vector3 i_Position) {
    Transform* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(i_Position) : i_Position);
}

Quaternion Transform::Rotation() const {
    if (m_KeptRotation) return m_WorldRotation;
    // Built from the local rotations upwards, exactly as always: a kept parent rotation would round differently.
    const bool carried = m_Carrier && KeepBelowCarrier();
    const Transform* above = carried ? m_Carrier : Parent();
#if defined(__SSE2__)
    __m128 lanes = Load(carried ? m_BelowRotation : m_LocalRotation);
    for (const Transform* t = above; t; t = t->Parent()) lanes = MultiplyLanes(Load(t->m_LocalRotation), lanes);
    const Quaternion r = ToQuaternion(lanes);
#else
    Quaternion r = carried ? m_BelowRotation : m_LocalRotation;
    for (const Transform* t = above; t; t = t->Parent()) r = t->m_LocalRotation * r;
#endif
    if (MayKeep()) {
        m_WorldRotation = r;
        m_KeptRotation = true;
        Unmark();
    }
    return r;
}

void Transform::GetPositionAndRotation(Vector3& o_Position, Quaternion& o_Rotation) const {
    if (m_KeptPosition && m_KeptRotation) {
        o_Position = m_WorldPosition;
        o_Rotation = m_WorldRotation;
        return;
    }
    // The walks of Position() and Rotation() side by side: the point starts one level up (at the parent) and the
    // rotation at this transform, so each level adds its turn to the rotation and its whole pose to the point.
    const bool carried = m_Carrier && KeepBelowCarrier();
    const Transform* above = carried ? m_Carrier : Parent();
    Vector3 position = carried ? m_BelowPosition : m_LocalPosition;
    Quaternion rotation = carried ? m_BelowRotation : m_LocalRotation;
    CarryUp(above, nullptr, position, rotation);
    // A pose kept already is the one a fresh walk gives, so it is kept as it is.
    o_Position = m_KeptPosition ? m_WorldPosition : position;
    o_Rotation = m_KeptRotation ? m_WorldRotation : rotation;
    if (MayKeep()) {
        m_WorldPosition = o_Position;
        m_WorldRotation = o_Rotation;
        m_KeptPosition = m_KeptRotation = true;
        Unmark();
    }
}

void Transform::SetRotation(Quaternion i_Rotation) {
    Transform* parent = Parent();
    SetLocalRotation(parent ? Quaternion::Inverse(parent->Rotation()) * i_Rotation : i_Rotation);
}

void Transform::SetPositionAndRotation(Vector3 i_Position, Quaternion i_Rotation) {
    // The same local values SetPosition then SetRotation would give (neither depends on the other), with one walk
    // down the hierarchy instead of two.
    Transform* parent = Parent();
    m_LocalPosition = parent ? parent->InverseTransformPoint(i_Position) : i_Position;
    m_LocalRotation = (parent ? Quaternion::Inverse(parent->Rotation()) * i_Rotation : i_Rotation).Normalized();
    ++m_LocalVersion;
    MarkChanged();
}

Vector3 Transform::LossyScale() const {
    Vector3 s = m_LocalScale;
    for (Transform* t = Parent(); t; t = t->Parent()) s = Vector3::Scale(t->m_LocalScale, s);
    return s;
}

void Transform::LookAt(Vector3 i_WorldPoint, Vector3 i_WorldUp) {
    Vector3 d = i_WorldPoint - Position();
    if (d.SqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(d, i_WorldUp));
}

void Transform::Rotate(Vector3 i_EulerDegrees, eSpace i_Space) {
    Quaternion q = Quaternion::Euler(i_EulerDegrees);
    if (i_Space == eSpace::Self)
        SetLocalRotation(m_LocalRotation * q);
    else
        SetRotation(q * Rotation());
}

void Transform::RotateAround(Vector3 i_Point, Vector3 i_Axis, float i_Degrees) {
    Quaternion q = Quaternion::AngleAxis(i_Degrees, i_Axis);
    SetPosition(i_Point + q * (Position() - i_Point));
    SetRotation(q * Rotation());
}

void Transform::Translate(Vector3 i_Offset, eSpace i_Space) {
    SetPosition(Position() + (i_Space == eSpace::Self ? TransformDirection(i_Offset) : i_Offset));
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
    if (m_KeptMatrix) return m_WorldMatrix;
    Matrix4x4 local = Matrix4x4::TRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
    Transform* parent = Parent();
    const Matrix4x4 m = parent ? parent->LocalToWorldMatrix() * local : local;
    if (MayKeep()) {
        m_WorldMatrix = m;
        m_KeptMatrix = true;
        Unmark();
    }
    return m;
}

void Transform::SetParent(Transform* i_Parent, bool i_WorldPositionStays, engine::SourceLocation i_Site) {
    GameObject* go = GetGameObject();
    GameObject* newParent = i_Parent ? i_Parent->GetGameObject() : nullptr;
    if (newParent == go->m_Parent || go->m_Destroying) return;
    if (i_Parent == this) {
        Log::Misuse(i_Site, "{}: SetParent would make a cycle: the parent is the object itself; the call is ignored",
                    go->Name());
        return;
    }
    if (i_Parent && i_Parent->IsChildOf(this)) {
        Log::Misuse(i_Site,
                    "{}: SetParent would make a cycle: the parent {} is one of its descendants; the call is ignored "
                    "(move {} out from under it first)",
                    go->Name(), newParent->Name(), newParent->Name());
        return;
    }
    if (newParent && newParent->m_Destroying) return;

    Vector3 worldPos = Position(), worldScale = LossyScale();
    Quaternion worldRot = Rotation();

    Scene* scene = go->GetScene();
    auto& from = go->m_Parent ? go->m_Parent->m_Children : scene->m_Roots;
    std::unique_ptr<GameObject> self;
    for (auto it = from.begin(); it != from.end(); ++it)
        if (it->get() == go) {
            self = std::move(*it);
            from.erase(it);
            break;
        }
    auto& to = newParent ? newParent->m_Children : scene->m_Roots;
    to.push_back(std::move(self));
    go->m_Parent = newParent;
    ++scene->m_HierarchyVersion;
    ++scene->m_ScaleVersion; // the lossy scale is the new parent's

    if (i_WorldPositionStays) {
        m_LocalPosition = i_Parent ? i_Parent->InverseTransformPoint(worldPos) : worldPos;
        m_LocalRotation = (i_Parent ? Quaternion::Inverse(i_Parent->Rotation()) * worldRot : worldRot).Normalized();
        m_LocalScale = i_Parent ? SafeDivide(worldScale, i_Parent->LossyScale()) : worldScale;
    }
    ++m_LocalVersion;
    MarkChanged();

    bool nowActive = go->m_ActiveSelf && (newParent ? newParent->m_ActiveInHierarchy : true);
    if (nowActive != go->m_ActiveInHierarchy) scene->OnActivationChanged(go, nowActive);
}

int Transform::ChildCount() const { return GetGameObject()->ChildCount(); }

Transform* Transform::GetChild(int i_Index) const {
    GameObject* go = GetGameObject();
    if (i_Index < 0 || i_Index >= go->ChildCount()) return nullptr;
    return go->Child(i_Index)->GetTransform();
}

Transform* Transform::Find(std::string_view i_Path) const {
    const Transform* t = this;
    while (!i_Path.empty() && t) {
        size_t slash = i_Path.find('/');
        std::string_view name = i_Path.substr(0, slash);
        const Transform* next = nullptr;
        for (int i = 0; i < t->ChildCount(); ++i)
            if (t->GetChild(i)->Name() == name) {
                next = t->GetChild(i);
                break;
            }
        t = next;
        i_Path = slash == std::string_view::npos ? std::string_view{} : i_Path.substr(slash + 1);
    }
    return const_cast<Transform*>(t == this ? nullptr : t);
}

Transform* Transform::Root() const {
    const Transform* t = this;
    while (Transform* p = t->Parent()) t = p;
    return const_cast<Transform*>(t);
}

int Transform::GetSiblingIndex() const {
    GameObject* go = GetGameObject();
    auto& list = go->m_Parent ? go->m_Parent->m_Children : go->GetScene()->m_Roots;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == go) return int(i);
    return 0;
}

void Transform::SetSiblingIndex(int i_Index) {
    GameObject* go = GetGameObject();
    auto& list = go->m_Parent ? go->m_Parent->m_Children : go->GetScene()->m_Roots;
    int from = GetSiblingIndex();
    int to = std::max(0, std::min(i_Index, int(list.size()) - 1));
    if (from == to) return;
    auto self = std::move(list[size_t(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(self));
    ++go->GetScene()->m_HierarchyVersion; // the drawing order changed
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

bool Transform::IsChildOf(const Transform* i_Parent) const {
    for (const Transform* t = this; t; t = t->Parent())
        if (t == i_Parent) return true;
    return false;
}

} // namespace engine
