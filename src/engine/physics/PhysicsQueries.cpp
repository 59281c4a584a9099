// Shapes and queries: building Bullet shapes from colliders, exact ray, sphere-cast, closest-point and overlap
// tests for boxes, spheres and capsules (Bullet's own casts for convex meshes), and the world queries that find
// candidates through the broadphase and filter them by layer mask and trigger option.
#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include "engine/physics/detail/PhysicsInternal.h"

namespace engine {

namespace {

constexpr btScalar kMinSize = 1e-4f;
// Queries reach no farther than this, so an infinite distance stays a finite ray (metres).
constexpr btScalar kMaxQueryDistance = 1e5f;
constexpr btScalar kMeshMargin = 0.01f;

Vector3 AbsScale(Vector3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

/// First t >= 0 at which the ray o + t·d (d unit) enters the sphere at c; false when it misses or starts inside.
bool RaySphere(const btVector3& o, const btVector3& d, const btVector3& c, btScalar r, btScalar& t) {
    const btVector3 oc = o - c;
    const btScalar b = oc.dot(d);
    const btScalar k = oc.length2() - r * r;
    if (k <= 0.0f) return false;
    const btScalar disc = b * b - k;
    if (disc < 0.0f) return false;
    const btScalar hit = -b - btSqrt(disc);
    if (hit < 0.0f) return false;
    t = hit;
    return true;
}

/// What a cylinder's side test needs of its axis a-b, the ray's direction and the radius alone: the same for every
/// parallel edge of a box (their a-b differ only by where they stand).
struct CylinderAxis {
    btVector3 BA;
    btScalar BABA = 0, BARD = 0, QA = 0, RRBABA = 0;
    bool Usable = false; // a real axis, not parallel to the ray
};

CylinderAxis AxisOf(const btVector3& a, const btVector3& b, const btVector3& d, btScalar r) {
    CylinderAxis k;
    k.BA = b - a;
    k.BABA = k.BA.dot(k.BA);
    k.BARD = k.BA.dot(d);
    k.QA = k.BABA - k.BARD * k.BARD;
    k.RRBABA = r * r * k.BABA;
    k.Usable = k.BABA > 1e-12f && k.QA > 1e-9f;
    return k;
}

/// First entry of the ray into the side of the cylinder around segment a-b (its axis given), between its caps.
bool RayCylinderSide(const CylinderAxis& k, const btVector3& o, const btVector3& d, const btVector3& a, btScalar& t) {
    if (!k.Usable) return false;
    const btVector3 oa = o - a;
    const btScalar baoa = k.BA.dot(oa);
    const btScalar qb = k.BABA * oa.dot(d) - baoa * k.BARD;
    const btScalar qc = k.BABA * oa.dot(oa) - baoa * baoa - k.RRBABA;
    const btScalar h = qb * qb - k.QA * qc;
    if (!(h >= 0.0f)) return false;
    const btScalar side = (-qb - btSqrt(h)) / k.QA;
    const btScalar y = baoa + side * k.BARD;
    if (!(side >= 0.0f && y > 0.0f && y < k.BABA)) return false;
    t = side;
    return true;
}

/// First entry of the ray into the capsule around segment a-b; the origin must lie outside it.
bool RayCapsule(const btVector3& o, const btVector3& d, const btVector3& a, const btVector3& b, btScalar r,
                btScalar& t) {
    bool hit = false;
    btScalar best = BT_LARGE_FLOAT, s;
    if (RayCylinderSide(AxisOf(a, b, d, r), o, d, a, s) && s < best) best = s, hit = true;
    if (RaySphere(o, d, a, r, s) && s < best) best = s, hit = true;
    if (RaySphere(o, d, b, r, s) && s < best) best = s, hit = true;
    if (hit) t = best;
    return hit;
}

/// Entry of the ray into a box face plane pushed out by `r`, inside the face itself.
bool RayBoxFaces(const btVector3& o, const btVector3& d, const btVector3& he, btScalar r, btScalar& t,
                 btVector3& normal) {
    bool hit = false;
    for (int axis = 0; axis < 3; ++axis) {
        if (btFabs(d[axis]) < 1e-12f) continue;
        const btScalar sign = d[axis] > 0.0f ? -1.0f : 1.0f; // the face the ray meets first
        const btScalar plane = sign * (he[axis] + r);
        const btScalar s = (plane - o[axis]) / d[axis];
        if (s < 0.0f || (hit && s >= t)) continue;
        const btVector3 p = o + d * s;
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        if (btFabs(p[u]) > he[u] || btFabs(p[v]) > he[v]) continue;
        t = s;
        normal = btVector3(0, 0, 0);
        normal[axis] = sign;
        hit = true;
    }
    return hit;
}

btVector3 ClampToBox(const btVector3& p, const btVector3& he) {
    return {btClamped(p.x(), -he.x(), he.x()), btClamped(p.y(), -he.y(), he.y()), btClamped(p.z(), -he.z(), he.z())};
}

void CapsuleEnds(const ShapeDims& i_Dims, btVector3& o_A, btVector3& o_B) {
    o_A = btVector3(0, 0, 0);
    o_A[i_Dims.Axis] = -i_Dims.HalfHeight;
    o_B = -o_A;
}

/// A sphere of radius `r` (0 for a ray) swept from o along unit d, against one shape in its own frame: distance
/// travelled, local contact point and normal. Shapes the sphere starts in are not hit.
bool SweepLocal(const ShapeDims& i_Dims, const btVector3& o, const btVector3& d, btScalar r, btScalar i_Max,
                btScalar& o_T, btVector3& o_Point, btVector3& o_Normal) {
    btScalar t = 0;
    switch (i_Dims.Type) {
    case eColliderShape::Sphere: {
        if (!RaySphere(o, d, btVector3(0, 0, 0), i_Dims.Radius + r, t) || t > i_Max) return false;
        o_Normal = (o + d * t).normalized();
        o_Point = o_Normal * i_Dims.Radius;
        break;
    }
    case eColliderShape::Capsule: {
        btVector3 a, b;
        CapsuleEnds(i_Dims, a, b);
        if (ClosestPointOnSegment(a, b, o).distance2(o) <= (i_Dims.Radius + r) * (i_Dims.Radius + r)) return false;
        if (!RayCapsule(o, d, a, b, i_Dims.Radius + r, t) || t > i_Max) return false;
        const btVector3 c = o + d * t;
        const btVector3 q = ClosestPointOnSegment(a, b, c);
        o_Normal = (c - q).normalized();
        o_Point = q + o_Normal * i_Dims.Radius;
        break;
    }
    case eColliderShape::Box: {
        const btVector3& he = i_Dims.HalfExtents;
        if (ClampToBox(o, he).distance2(o) <= r * r) return false; // starts inside (or touching)
        btScalar best = BT_LARGE_FLOAT;
        btVector3 normal;
        bool hit = RayBoxFaces(o, d, he, r, best, normal);
        if (r > 0.0f) {
            // The rounded edges of the swept box: the sides of the twelve cylinders around its edges, then the
            // spheres at its eight corners (each corner ends three edges; one test stands for the three).
            btScalar s;
            for (int axis = 0; axis < 3; ++axis) {
                const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                // The four edges along this axis share it: b - a is the same vector for each.
                btVector3 a(0, 0, 0), b(0, 0, 0);
                a[axis] = -he[axis];
                b[axis] = he[axis];
                const CylinderAxis along = AxisOf(a, b, d, r);
                if (!along.Usable) continue;
                for (int corner = 0; corner < 4; ++corner) {
                    a[u] = (corner & 1) ? he[u] : -he[u];
                    a[v] = (corner & 2) ? he[v] : -he[v];
                    if (RayCylinderSide(along, o, d, a, s) && s < best) best = s, hit = true;
                }
            }
            for (int corner = 0; corner < 8; ++corner) {
                const btVector3 c((corner & 1) ? he[0] : -he[0], (corner & 2) ? he[1] : -he[1],
                                  (corner & 4) ? he[2] : -he[2]);
                if (RaySphere(o, d, c, r, s) && s < best) best = s, hit = true;
            }
        }
        if (!hit || best > i_Max) return false;
        t = best;
        const btVector3 c = o + d * t;
        o_Point = ClampToBox(c, he);
        if (r > 0.0f) {
            o_Normal = c - o_Point;
            o_Normal = o_Normal.length2() > 1e-12f ? o_Normal.normalized() : -d;
        } else {
            // A ray enters through a face: the axis along which the point lies on the surface.
            int axis = 0;
            btScalar bestGap = BT_LARGE_FLOAT;
            for (int k = 0; k < 3; ++k) {
                const btScalar gap = btFabs(he[k] - btFabs(c[k]));
                if (gap < bestGap) bestGap = gap, axis = k;
            }
            o_Normal = btVector3(0, 0, 0);
            o_Normal[axis] = c[axis] >= 0.0f ? 1.0f : -1.0f;
        }
        break;
    }
    case eColliderShape::ConvexMesh:
        return false;
    }
    o_T = t;
    return true;
}

struct QueryState {
    PhysicsWorldImpl* World = nullptr;
    btVector3 From, Direction;
    btScalar MaxDistance = 0, Radius = 0;
    uint32_t Mask = kAllLayers;
    bool HitTriggers = true;
    bool All = false;
    bool Found = false;
    RaycastHit Best;
    std::span<RaycastHit> Hits;
    int Count = 0;
};

/// The rotation of a collider's shape pose, kept with the basis it came from (the same basis, to the bit, gives
/// the same rotation).
const btQuaternion& PoseRotation(const ColliderRecord& c, const btMatrix3x3& i_Basis) {
    bool same = c.QueryRotationKnown;
    for (int row = 0; row < 3 && same; ++row)
        same = std::memcmp(&c.QueryBasis[row][0], &i_Basis[row][0], 3 * sizeof(btScalar)) == 0;
    if (!same) {
        i_Basis.getRotation(c.QueryRotation);
        c.QueryBasis = i_Basis;
        c.QueryRotationKnown = true;
    }
    return c.QueryRotation;
}

/// Tests one collider against the ray or sweep of the query and records the hit.
void TestCollider(QueryState& q, ColliderRecord& c, btBroadphaseRayCallback& i_Broadphase) {
    const btTransform pose = c.Object->getWorldTransform() * c.LocalInObject;
    btScalar t = 0;
    btVector3 point, normal;
    bool hit = false;
    const btScalar reach = q.Found && !q.All ? btScalar(q.Best.Distance) : q.MaxDistance;
    if (c.Dims.Type == eColliderShape::ConvexMesh) {
        const btTransform from(btQuaternion::getIdentity(), q.From);
        const btTransform to(btQuaternion::getIdentity(), q.From + q.Direction * reach);
        if (q.Radius > 0.0f) {
            btSphereShape sphere(q.Radius);
            btCollisionWorld::ClosestConvexResultCallback result(from.getOrigin(), to.getOrigin());
            btCollisionWorld::objectQuerySingle(&sphere, from, to, c.Object, c.Shape.get(), pose, result, 0.0f);
            if (result.hasHit()) {
                hit = true;
                t = result.m_closestHitFraction * reach;
                point = result.m_hitPointWorld;
                normal = result.m_hitNormalWorld;
            }
        } else {
            btCollisionWorld::ClosestRayResultCallback result(from.getOrigin(), to.getOrigin());
            btCollisionWorld::rayTestSingle(from, to, c.Object, c.Shape.get(), pose, result);
            if (result.hasHit() && result.m_closestHitFraction > 0.0f) {
                hit = true;
                t = result.m_closestHitFraction * reach;
                point = result.m_hitPointWorld;
                normal = result.m_hitNormalWorld.normalized();
            }
        }
    } else {
        const btQuaternion& rotation = PoseRotation(c, pose.getBasis());
        const btVector3 o = pose.invXform(q.From);
        const btVector3 d = quatRotate(rotation.inverse(), q.Direction);
        if (SweepLocal(c.Dims, o, d, q.Radius, reach, t, point, normal)) {
            hit = true;
            point = pose(point);
            normal = quatRotate(rotation, normal);
        }
    }
    if (!hit) return;
    RaycastHit h;
    h.Point = FromBt(point);
    h.Normal = FromBt(normal);
    h.Distance = t;
    h.HitCollider = c.Owner;
    h.HitBody = c.Body ? c.Body->Owner : nullptr;
    if (!q.All) {
        if (q.Found && h.Distance >= q.Best.Distance) return;
        q.Best = h;
        q.Found = true;
        i_Broadphase.m_lambda_max = t; // nothing farther can be nearer
        return;
    }
    // Keep the nearest ones, sorted.
    const int capacity = int(q.Hits.size());
    if (capacity == 0) return;
    if (q.Count == capacity && h.Distance >= q.Hits[size_t(capacity - 1)].Distance) return;
    int at = q.Count < capacity ? q.Count++ : capacity - 1;
    while (at > 0 && q.Hits[size_t(at - 1)].Distance > h.Distance) {
        q.Hits[size_t(at)] = q.Hits[size_t(at - 1)];
        --at;
    }
    q.Hits[size_t(at)] = h;
}

struct RayCandidates final : btBroadphaseRayCallback {
    explicit RayCandidates(QueryState& i_State) : State(i_State) {
        const btVector3& d = i_State.Direction;
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = d[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / d[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = i_State.MaxDistance;
    }
    bool process(const btBroadphaseProxy* i_Proxy) override {
        auto* object = static_cast<btCollisionObject*>(i_Proxy->m_clientObject);
        auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
        if (!tag || !(tag->LayerBits & State.Mask)) return true;
        if (ColliderRecord* single = tag->Single) {
            if (State.World->QueryAccepts(single, State.Mask, State.HitTriggers)) TestCollider(State, *single, *this);
        } else if (tag->Body) {
            for (ColliderRecord* c : tag->Body->Solids)
                if (State.World->QueryAccepts(c, State.Mask, State.HitTriggers)) TestCollider(State, *c, *this);
        }
        return true;
    }
    QueryState& State;
};

// Casts this short (length and radius, metres) find their candidates by box instead of by ray: a box test per tree
// node is cheaper than a ray test, and a short sweep's box is hardly bigger than the sweep.
constexpr btScalar kShortCast = 4.0f;
// The box is this much bigger than the sweep, so that no rounding keeps out a leaf the ray would have reached.
constexpr btScalar kShortCastPad = 1e-3f;

/// Hands the leaves of the tree whose boxes meet [lo, hi] to the callback in the order Bullet's ray walk meets
/// them: depth first, the second child before the first.
void WalkBox(const btDbvt& i_Tree, const btVector3& lo, const btVector3& hi, btBroadphaseRayCallback& i_Callback,
             std::vector<const btDbvtNode*>& io_Stack) {
    if (!i_Tree.m_root) return;
    // The stack is used as a plain array: a depth-first walk holds at most one node per level and one more, and it
    // is grown (once, for a deeper tree than any before) only when a push would not fit.
    if (io_Stack.size() < 64) io_Stack.resize(64);
    const btDbvtNode** stack = io_Stack.data();
    size_t top = 0;
    stack[top++] = i_Tree.m_root;
#if defined(__SSE2__)
    // The box test on three lanes at once: the same six comparisons (the fourth lane is ignored).
    const __m128 loLanes = _mm_loadu_ps(&lo.x()), hiLanes = _mm_loadu_ps(&hi.x());
#endif
    while (top > 0) {
        const btDbvtNode* node = stack[--top];
        const btVector3& mins = node->volume.Mins();
        const btVector3& maxs = node->volume.Maxs();
#if defined(__SSE2__)
        const __m128 apart =
            _mm_or_ps(_mm_cmpgt_ps(_mm_loadu_ps(&mins.x()), hiLanes), _mm_cmplt_ps(_mm_loadu_ps(&maxs.x()), loLanes));
        if (_mm_movemask_ps(apart) & 7) continue;
#else
        if (mins.x() > hi.x() || mins.y() > hi.y() || mins.z() > hi.z() || maxs.x() < lo.x() || maxs.y() < lo.y() ||
            maxs.z() < lo.z())
            continue;
#endif
        if (node->isinternal()) {
            if (top + 2 > io_Stack.size()) {
                io_Stack.resize(io_Stack.size() * 2);
                stack = io_Stack.data();
            }
            stack[top++] = node->childs[0];
            stack[top++] = node->childs[1];
        } else {
            i_Callback.process(static_cast<const btBroadphaseProxy*>(node->data));
        }
    }
}

int CastQuery(PhysicsWorldImpl& w, QueryState& q, Vector3 i_Origin, Vector3 i_Direction, float i_MaxDistance) {
    w.Flush();
    if (!w.World) return 0;
    const btVector3 direction = ToBt(i_Direction);
    if (direction.length2() < 1e-12f || !(i_MaxDistance >= 0.0f)) return 0;
    q.World = &w;
    q.From = ToBt(i_Origin);
    q.Direction = direction.normalized();
    q.MaxDistance = std::min(btScalar(i_MaxDistance), kMaxQueryDistance);
    RayCandidates candidates(q);
    const btVector3 to = q.From + q.Direction * q.MaxDistance;
    const btVector3 grow(q.Radius, q.Radius, q.Radius);
    if (q.MaxDistance + q.Radius <= kShortCast) {
        // The box around the whole sweep holds every leaf the ray walk would reach (and a few more, which the
        // exact tests turn away), met in the same order.
        btVector3 lo = q.From, hi = q.From;
        lo.setMin(to);
        hi.setMax(to);
        const btScalar pad = q.Radius + kShortCastPad;
        const btVector3 grown(pad, pad, pad);
        lo -= grown;
        hi += grown;
        for (const btDbvt& tree : w.Broadphase->m_sets) WalkBox(tree, lo, hi, candidates, w.QueryStack);
    } else {
        w.Broadphase->rayTest(q.From, to, candidates, -grow, grow);
    }
    return q.All ? q.Count : (q.Found ? 1 : 0);
}

} // namespace

// ---- Shapes ----------------------------------------------------------------------------------------------------

ShapeDims DimsOf(const Collider& i_Collider, Vector3 i_Scale) {
    const Vector3 s = AbsScale(i_Scale);
    ShapeDims d;
    d.Type = i_Collider.Shape();
    switch (d.Type) {
    case eColliderShape::Box: {
        const Vector3 size = AbsScale(Vector3::Scale(static_cast<const BoxCollider&>(i_Collider).Size(), s));
        d.HalfExtents = btVector3(std::max(size.x * 0.5f, kMinSize), std::max(size.y * 0.5f, kMinSize),
                                  std::max(size.z * 0.5f, kMinSize));
        break;
    }
    case eColliderShape::Sphere:
        d.Radius = std::max(std::fabs(static_cast<const SphereCollider&>(i_Collider).Radius()) *
                                std::max(s.x, std::max(s.y, s.z)),
                            kMinSize);
        break;
    case eColliderShape::Capsule: {
        const auto& capsule = static_cast<const CapsuleCollider&>(i_Collider);
        d.Axis = int(capsule.Direction());
        const int u = (d.Axis + 1) % 3, v = (d.Axis + 2) % 3;
        d.Radius = std::max(std::fabs(capsule.Radius()) * std::max(s[u], s[v]), kMinSize);
        const btScalar height = std::fabs(capsule.Height()) * s[d.Axis];
        d.HalfHeight = std::max(btScalar(0), height * 0.5f - d.Radius);
        break;
    }
    case eColliderShape::ConvexMesh: {
        const auto& vertices = static_cast<const MeshCollider&>(i_Collider).Vertices();
        btVector3 hi(kMinSize, kMinSize, kMinSize);
        for (const Vector3& v : vertices) {
            const Vector3 p = AbsScale(Vector3::Scale(v, i_Scale));
            hi.setMax(btVector3(p.x, p.y, p.z));
        }
        d.HalfExtents = hi;
        break;
    }
    }
    return d;
}

std::unique_ptr<btCollisionShape> BuildShape(const Collider& i_Collider, Vector3 i_Scale, ShapeDims& o_Dims) {
    o_Dims = DimsOf(i_Collider, i_Scale);
    switch (o_Dims.Type) {
    case eColliderShape::Box:
        return std::make_unique<btBoxShape>(o_Dims.HalfExtents);
    case eColliderShape::Sphere:
        return std::make_unique<btSphereShape>(o_Dims.Radius);
    case eColliderShape::Capsule: {
        const btScalar height = 2.0f * o_Dims.HalfHeight;
        if (o_Dims.Axis == 0) return std::make_unique<btCapsuleShapeX>(o_Dims.Radius, height);
        if (o_Dims.Axis == 2) return std::make_unique<btCapsuleShapeZ>(o_Dims.Radius, height);
        return std::make_unique<btCapsuleShape>(o_Dims.Radius, height);
    }
    case eColliderShape::ConvexMesh: {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const Vector3& v : static_cast<const MeshCollider&>(i_Collider).Vertices())
            hull->addPoint(ToBt(Vector3::Scale(v, i_Scale)), false);
        if (hull->getNumPoints() == 0) hull->addPoint(btVector3(0, 0, 0), false);
        hull->recalcLocalAabb();
        hull->setMargin(kMeshMargin);
        return hull;
    }
    }
    return nullptr;
}

btTransform ShapePoseFromTransform(const Collider& i_Collider) {
    const Transform* t = i_Collider.GetTransform();
    return btTransform(ToBt(t->Rotation()), ToBt(t->TransformPoint(i_Collider.Center())));
}

void PhysicsWorldImpl::ShapeNow(const Collider& i_Collider, btTransform& o_Pose, ShapeDims& o_Dims) {
    ColliderRecord* record = i_Collider.m_Record;
    const Transform* t = i_Collider.GetTransform();
    if (!record || t->HasChanged()) {
        o_Pose = ShapePoseFromTransform(i_Collider);
        o_Dims = DimsOf(i_Collider, t->LossyScale());
        return;
    }
    if (!record->ShapePoseKnown || record->ShapePoseVersion != i_Collider.m_GeometryVersion) {
        record->ShapePoseKnown = true;
        record->ShapePoseVersion = i_Collider.m_GeometryVersion;
        record->ShapePose = ShapePoseFromTransform(i_Collider);
        record->ShapePoseDims = DimsOf(i_Collider, t->LossyScale());
        if (!record->ShapePoseListed) {
            record->ShapePoseListed = true;
            record->World->KeptShapePoses.push_back(record);
        }
    }
    o_Pose = record->ShapePose;
    o_Dims = record->ShapePoseDims;
}

btVector3 ClosestPointOnSegment(const btVector3& i_A, const btVector3& i_B, const btVector3& i_P) {
    const btVector3 ab = i_B - i_A;
    const btScalar len2 = ab.length2();
    if (len2 < 1e-12f) return i_A;
    return i_A + ab * btClamped((i_P - i_A).dot(ab) / len2, btScalar(0), btScalar(1));
}

bool ClosestPointOnShape(const ShapeDims& i_Dims, const btCollisionShape* i_Shape, const btTransform& i_Pose,
                         const btVector3& i_Point, btVector3& o_Closest) {
    o_Closest = i_Point;
    const btVector3 p = i_Pose.invXform(i_Point);
    btVector3 local;
    switch (i_Dims.Type) {
    case eColliderShape::Box:
        local = ClampToBox(p, i_Dims.HalfExtents);
        if (local == p) return false;
        break;
    case eColliderShape::Sphere: {
        const btScalar len = p.length();
        if (len <= i_Dims.Radius) return false;
        local = p * (i_Dims.Radius / len);
        break;
    }
    case eColliderShape::Capsule: {
        btVector3 a, b;
        CapsuleEnds(i_Dims, a, b);
        const btVector3 q = ClosestPointOnSegment(a, b, p);
        const btVector3 off = p - q;
        const btScalar len = off.length();
        if (len <= i_Dims.Radius) return false;
        local = q + off * (i_Dims.Radius / len);
        break;
    }
    case eColliderShape::ConvexMesh: {
        if (!i_Shape) {
            // Without its hull (not in a world) the mesh answers with its bounding box.
            local = ClampToBox(p, i_Dims.HalfExtents);
            if (local == p) return false;
            break;
        }
        btSphereShape point(0.0f);
        btVoronoiSimplexSolver simplex;
        btGjkEpaPenetrationDepthSolver epa;
        btGjkPairDetector gjk(static_cast<const btConvexShape*>(i_Shape), &point, &simplex, &epa);
        btDiscreteCollisionDetectorInterface::ClosestPointInput input;
        input.m_transformA = i_Pose;
        input.m_transformB = btTransform(btQuaternion::getIdentity(), i_Point);
        btPointCollector result;
        gjk.getClosestPoints(input, result, nullptr);
        if (!result.m_hasResult || result.m_distance <= 0.0f) return false;
        o_Closest = result.m_pointInWorld + result.m_normalOnBInWorld * result.m_distance;
        return true;
    }
    }
    o_Closest = i_Pose(local);
    return true;
}

// ---- Queries ---------------------------------------------------------------------------------------------------

bool PhysicsWorldImpl::QueryAccepts(const ColliderRecord* i_Record, uint32_t i_Mask, bool i_HitTriggers) const {
    return i_Record->Owner && ((i_Mask >> i_Record->Layer) & 1u) && (i_HitTriggers || !i_Record->IsTrigger);
}

bool PhysicsWorld::Raycast(Vector3 i_Origin, Vector3 i_Direction, RaycastHit& o_Hit, float i_MaxDistance,
                           uint32_t i_LayerMask, eQueryTriggerInteraction i_Triggers) {
    QueryState q;
    q.Mask = i_LayerMask;
    q.HitTriggers = m_Impl->HitTriggers(i_Triggers);
    if (!CastQuery(*m_Impl, q, i_Origin, i_Direction, i_MaxDistance)) return false;
    o_Hit = q.Best;
    return true;
}

int PhysicsWorld::RaycastAll(Vector3 i_Origin, Vector3 i_Direction, std::span<RaycastHit> o_Hits, float i_MaxDistance,
                             uint32_t i_LayerMask, eQueryTriggerInteraction i_Triggers) {
    QueryState q;
    q.Mask = i_LayerMask;
    q.HitTriggers = m_Impl->HitTriggers(i_Triggers);
    q.All = true;
    q.Hits = o_Hits;
    return CastQuery(*m_Impl, q, i_Origin, i_Direction, i_MaxDistance);
}

bool PhysicsWorld::SphereCast(Vector3 i_Origin, float i_Radius, Vector3 i_Direction, RaycastHit& o_Hit,
                              float i_MaxDistance, uint32_t i_LayerMask, eQueryTriggerInteraction i_Triggers) {
    QueryState q;
    q.Mask = i_LayerMask;
    q.HitTriggers = m_Impl->HitTriggers(i_Triggers);
    q.Radius = std::max(0.0f, i_Radius);
    if (!CastQuery(*m_Impl, q, i_Origin, i_Direction, i_MaxDistance)) return false;
    o_Hit = q.Best;
    return true;
}

int PhysicsWorld::OverlapSphere(Vector3 i_Center, float i_Radius, std::span<Collider*> o_Colliders,
                                uint32_t i_LayerMask, eQueryTriggerInteraction i_Triggers) {
    PhysicsWorldImpl& w = *m_Impl;
    w.Flush();
    if (!w.World || o_Colliders.empty() || !(i_Radius >= 0.0f)) return 0;
    struct Overlaps final : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* i_Proxy) override {
            if (Count == int(Out.size())) return false;
            auto* object = static_cast<btCollisionObject*>(i_Proxy->m_clientObject);
            auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
            if (!tag || !(tag->LayerBits & Mask)) return true;
            if (tag->Single)
                Test(*tag->Single);
            else if (tag->Body)
                for (ColliderRecord* c : tag->Body->Solids) Test(*c);
            return true;
        }
        void Test(ColliderRecord& c) {
            if (Count == int(Out.size()) || !World->QueryAccepts(&c, Mask, HitTriggers)) return;
            btVector3 closest;
            const btTransform pose = c.Object->getWorldTransform() * c.LocalInObject;
            if (ClosestPointOnShape(c.Dims, c.Shape.get(), pose, Center, closest) &&
                closest.distance2(Center) > Radius * Radius)
                return;
            Out[size_t(Count++)] = c.Owner;
        }
        PhysicsWorldImpl* World = nullptr;
        btVector3 Center;
        btScalar Radius = 0;
        uint32_t Mask = 0;
        bool HitTriggers = true;
        std::span<Collider*> Out;
        int Count = 0;
    } overlaps;
    overlaps.World = &w;
    overlaps.Center = ToBt(i_Center);
    overlaps.Radius = i_Radius;
    overlaps.Mask = i_LayerMask;
    overlaps.HitTriggers = w.HitTriggers(i_Triggers);
    overlaps.Out = o_Colliders;
    const btVector3 r(i_Radius, i_Radius, i_Radius);
    w.Broadphase->aabbTest(overlaps.Center - r, overlaps.Center + r, overlaps);
    return overlaps.Count;
}

// ---- Collider geometry -----------------------------------------------------------------------------------------

Bounds Collider::WorldBounds() const {
    // From the transform as it is now, so game code sees a collider it has just moved where it put it.
    btTransform pose;
    ShapeDims dims;
    PhysicsWorldImpl::ShapeNow(*this, pose, dims);
    btVector3 lo, hi;
    if (m_Record && m_Record->Shape && dims.Type == eColliderShape::ConvexMesh) {
        m_Record->Shape->getAabb(pose, lo, hi);
    } else if (dims.Type == eColliderShape::Sphere) {
        const btVector3 r(dims.Radius, dims.Radius, dims.Radius);
        lo = pose.getOrigin() - r;
        hi = pose.getOrigin() + r;
    } else if (dims.Type == eColliderShape::Capsule) {
        btVector3 a, b;
        CapsuleEnds(dims, a, b);
        a = pose(a);
        b = pose(b);
        const btVector3 r(dims.Radius, dims.Radius, dims.Radius);
        lo = a;
        lo.setMin(b);
        hi = a;
        hi.setMax(b);
        lo -= r;
        hi += r;
    } else {
        const btMatrix3x3 basis = pose.getBasis().absolute();
        const btVector3 extent = basis * dims.HalfExtents;
        lo = pose.getOrigin() - extent;
        hi = pose.getOrigin() + extent;
    }
    Bounds b;
    b.SetMinMax(FromBt(lo), FromBt(hi));
    return b;
}

Vector3 Collider::ClosestPoint(Vector3 i_Point) const {
    btTransform pose;
    ShapeDims dims;
    PhysicsWorldImpl::ShapeNow(*this, pose, dims);
    btVector3 closest;
    ClosestPointOnShape(dims, m_Record ? m_Record->Shape.get() : nullptr, pose, ToBt(i_Point), closest);
    return FromBt(closest);
}

} // namespace engine
