// The physics world over Bullet: the Bullet objects behind colliders and bodies, kept in step with the scene, the
// fixed step itself, and the trigger and collision callbacks it leads to.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <memory>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include "engine/physics/detail/PhysicsInternal.h"

namespace engine {

bool BulletMemoryInstalled(); // BulletMemory.cpp

namespace {

// Solid contacts keep a pair touching while their surfaces are this close (metres): resting contacts hover around
// zero distance and would otherwise flicker between enter and exit. New pairs and triggers need distance <= 0.
constexpr btScalar kCollisionKeepDistance = 0.01f;

const ObjectTag* TagOf(const btCollisionObject* i_Object) {
    return static_cast<const ObjectTag*>(i_Object->getUserPointer());
}

/// The broadphase's pair filter: which objects may meet at all (layers, ignored pairs, kinds of object).
class OverlapFilter final : public btOverlapFilterCallback {
public:
    explicit OverlapFilter(const PhysicsWorldImpl& i_World) : m_World(i_World) {}
    bool needBroadphaseCollision(btBroadphaseProxy* i_A, btBroadphaseProxy* i_B) const override {
        // The proxies carry the layer bits and collision rows, which reject most pairs without a lookup.
        if (!(i_A->m_collisionFilterGroup & i_B->m_collisionFilterMask) ||
            !(i_B->m_collisionFilterGroup & i_A->m_collisionFilterMask))
            return false;
        const ObjectTag* a = TagOf(static_cast<const btCollisionObject*>(i_A->m_clientObject));
        const ObjectTag* b = TagOf(static_cast<const btCollisionObject*>(i_B->m_clientObject));
        return a && b && m_World.ObjectsMayMeet(*a, *b);
    }

private:
    const PhysicsWorldImpl& m_World;
};

/// Bullet asks this for each child of a compound body against the other shape. Shapes carry their collider
/// record; shapes without one (other programs' Bullet shapes) always pass.
bool ChildShapesMayMeet(const btCollisionShape* i_A, const btCollisionShape* i_B) {
    auto* a = static_cast<const ColliderRecord*>(i_A->getUserPointer());
    auto* b = static_cast<const ColliderRecord*>(i_B->getUserPointer());
    if (!a || !b || a->World != b->World) return true;
    return a->World->CollidersMayMeet(a, b);
}

/// The constraint solver with its scratch pools grown up front, so that a step with more contacts than any before
/// does not allocate (Bullet keeps what it has grown to).
class PresizedSolver final : public btSequentialImpulseConstraintSolver {
public:
    PresizedSolver(int i_Bodies, int i_Contacts) {
        m_tmpSolverBodyPool.reserve(i_Bodies);
        m_tmpSolverContactConstraintPool.reserve(i_Contacts);
        m_tmpSolverContactFrictionConstraintPool.reserve(2 * i_Contacts);
        m_orderTmpConstraintPool.reserve(i_Contacts);
        m_orderFrictionConstraintPool.reserve(2 * i_Contacts);
    }
};

bool SamePose(const btTransform& i_A, const btTransform& i_B) {
    const btScalar dot = btFabs(i_A.getRotation().dot(i_B.getRotation()));
    return (i_A.getOrigin() - i_B.getOrigin()).length2() < 1e-10f && dot > 1.0f - 1e-6f;
}

btVector3 ConstraintFactor(unsigned i_Constraints, unsigned i_X, unsigned i_Y, unsigned i_Z) {
    return {(i_Constraints & i_X) ? 0.0f : 1.0f, (i_Constraints & i_Y) ? 0.0f : 1.0f,
            (i_Constraints & i_Z) ? 0.0f : 1.0f};
}

int DepthOf(const GameObject* i_Object) {
    int depth = 0;
    for (const GameObject* g = i_Object->Parent(); g; g = g->Parent()) ++depth;
    return depth;
}

/// Rough volume of a shape, to weigh colliders when the centre of mass is computed.
btScalar VolumeOf(const ShapeDims& i_Dims) {
    switch (i_Dims.Type) {
    case eColliderShape::Sphere:
        return 4.18879f * i_Dims.Radius * i_Dims.Radius * i_Dims.Radius;
    case eColliderShape::Capsule:
        return 3.14159f * i_Dims.Radius * i_Dims.Radius * (2.0f * i_Dims.HalfHeight + 1.33333f * i_Dims.Radius);
    default:
        return 8.0f * i_Dims.HalfExtents.x() * i_Dims.HalfExtents.y() * i_Dims.HalfExtents.z();
    }
}

} // namespace

ColliderRecord* ObjectTag::ColliderAt(int i_ChildIndex) const {
    if (Single) return Single;
    if (Body && i_ChildIndex >= 0 && size_t(i_ChildIndex) < Body->Solids.size())
        return Body->Solids[size_t(i_ChildIndex)];
    return nullptr;
}

// ---- Set-up ----------------------------------------------------------------------------------------------------

PhysicsWorldImpl::PhysicsWorldImpl(Scene& i_Scene) : OwnerScene(i_Scene) {
    Previous.reserve(256);
    Current.reserve(256);
    SortedEntries.reserve(256);
    SortedKeys.reserve(256);
    KeptShapePoses.reserve(64);
    PreviousSamples.reserve(1024);
    CurrentSamples.reserve(1024);
    Events.reserve(256);
    QueryStack.reserve(256);
    DummyReceivers.reserve(64);
    CarrierObjects.reserve(64);
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
    // The Bullet world detaches its objects when it goes, so it goes first, while they still exist.
    World.reset();
    Colliders.clear();
    Bodies.clear();
    ParkedColliders.clear();
    ParkedBodies.clear();
    Solver.reset();
    Broadphase.reset();
    Filter.reset();
    Dispatcher.reset();
    Configuration.reset();
}

void PhysicsWorldImpl::EnsureWorld() {
    if (World) return;
    // Bullet's blocks come from the engine's recycled pool, installed at start-up before any Bullet object.
    (void)BulletMemoryInstalled();
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = std::max(64, Settings.ManifoldPoolSize);
    info.m_defaultMaxCollisionAlgorithmPoolSize = std::max(64, Settings.CollisionAlgorithmPoolSize);
    Configuration = std::make_unique<btDefaultCollisionConfiguration>(info);
    Dispatcher = std::make_unique<btCollisionDispatcher>(Configuration.get());
    Broadphase = std::make_unique<btDbvtBroadphase>();
    Filter = std::make_unique<OverlapFilter>(*this);
    Broadphase->getOverlappingPairCache()->setOverlapFilterCallback(Filter.get());
    Solver = std::make_unique<PresizedSolver>(1024, 1024);
    World = std::make_unique<btDiscreteDynamicsWorld>(Dispatcher.get(), Broadphase.get(), Solver.get(),
                                                      Configuration.get());
    // Static objects are moved by hand (updateSingleAabb) so the step only refreshes the boxes of moving ones.
    World->setForceUpdateAllAabbs(false);
    World->setGravity(ToBt(Settings.Gravity));
    World->getSolverInfo().m_numIterations = std::max(1, Settings.DefaultSolverIterations);
    gCompoundChildShapePairCallback = ChildShapesMayMeet;
    gCompoundCompoundChildShapePairCallback = ChildShapesMayMeet;
}

std::unique_ptr<ColliderRecord> PhysicsWorldImpl::TakeColliderRecord() {
    if (SpareColliders.empty()) return std::make_unique<ColliderRecord>();
    std::unique_ptr<ColliderRecord> record = std::move(SpareColliders.back());
    SpareColliders.pop_back();
    return record;
}

namespace {
// A body's collider lists are given room for a few colliders each, as a car part or a piece has, so attaching its
// colliders to a record taken from the spares does not allocate.
constexpr size_t kSolidsRoom = 8, kTriggersRoom = 4;
void GiveListsRoom(BodyRecord& io_Record) {
    io_Record.Solids.reserve(kSolidsRoom);
    io_Record.Triggers.reserve(kTriggersRoom);
}
std::unique_ptr<BodyRecord> NewBodyRecord() {
    auto record = std::make_unique<BodyRecord>();
    GiveListsRoom(*record);
    return record;
}
/// Empties a record as a new one would be, keeping the room of its collider lists.
void ClearKeepingRoom(BodyRecord& io_Record) {
    std::vector<ColliderRecord*> solids = std::move(io_Record.Solids), triggers = std::move(io_Record.Triggers);
    io_Record = BodyRecord{};
    solids.clear();
    triggers.clear();
    io_Record.Solids = std::move(solids);
    io_Record.Triggers = std::move(triggers);
}
} // namespace

std::unique_ptr<BodyRecord> PhysicsWorldImpl::TakeBodyRecord() {
    if (SpareBodies.empty()) return NewBodyRecord();
    std::unique_ptr<BodyRecord> record = std::move(SpareBodies.back());
    SpareBodies.pop_back();
    return record;
}

// ---- Parking ---------------------------------------------------------------------------------------------------
//
// A pooled object switched off and on again must behave exactly as one made afresh, down to the results of a
// seeded run: Bullet's results depend on the order of the world's object array and on the broadphase proxy ids,
// and both come from the order objects are added, which stays as it was (a record coming back joins the end of
// the lists, as a new one does, and its Bullet objects are added at the same point of the flush). What is kept is
// the memory and the build work: the shape of each collider (while its geometry and scale are unchanged), a
// body's compound, and the Bullet body and own objects, whose state is made that of new ones (see SetMassAndShape).

void PhysicsWorldImpl::Spare(std::unique_ptr<ColliderRecord> i_Record) {
    if (i_Record->Shape) RetiredShapes.push_back(std::move(i_Record->Shape));
    i_Record->OwnObject.reset();
    *i_Record = ColliderRecord{};
    SpareColliders.push_back(std::move(i_Record));
}

void PhysicsWorldImpl::Spare(std::unique_ptr<BodyRecord> i_Record) {
    i_Record->Body.reset();
    i_Record->Compound.reset();
    ClearKeepingRoom(*i_Record);
    GiveListsRoom(*i_Record); // a record that had no colliders, once
    SpareBodies.push_back(std::move(i_Record));
}

void PhysicsWorldImpl::Park(std::unique_ptr<ColliderRecord>& io_Record) {
    ColliderRecord& r = *io_Record;
    std::unique_ptr<btCollisionShape> shape = std::move(r.Shape);
    std::unique_ptr<btCollisionObject> own = std::move(r.OwnObject);
    const ShapeDims dims = r.Dims;
    const Vector3 scale = r.Scale;
    const uint32_t version = r.ShapeVersion;
    Collider* owner = r.ParkedOwner;
    const int id = r.Id;
    r = ColliderRecord{};
    r.Shape = std::move(shape);
    r.OwnObject = std::move(own);
    r.Dims = dims;
    r.Scale = scale;
    r.ShapeVersion = version;
    r.ParkedOwner = owner;
    r.Id = id;
    r.World = this;
    r.Parked = true;
    ParkedColliders.push_back(std::move(io_Record));
}

void PhysicsWorldImpl::Park(std::unique_ptr<BodyRecord>& io_Record) {
    BodyRecord& r = *io_Record;
    std::unique_ptr<btRigidBody> body = std::move(r.Body);
    std::unique_ptr<btCompoundShape> compound = std::move(r.Compound);
    Rigidbody* owner = r.ParkedOwner;
    ClearKeepingRoom(r);
    r.Body = std::move(body);
    r.Compound = std::move(compound);
    r.ParkedOwner = owner;
    r.World = this;
    r.Parked = true;
    ParkedBodies.push_back(std::move(io_Record));
}

namespace {
template <class Record>
std::unique_ptr<Record> TakeOut(std::vector<std::unique_ptr<Record>>& io_List, Record* i_Record) {
    for (size_t i = 0; i < io_List.size(); ++i)
        if (io_List[i].get() == i_Record) {
            std::unique_ptr<Record> record = std::move(io_List[i]);
            io_List[i] = std::move(io_List.back());
            io_List.pop_back();
            return record;
        }
    return nullptr;
}
} // namespace

template <class Record, class Owner>
std::unique_ptr<Record> PhysicsWorldImpl::TakeParked(Owner& i_Owner, std::vector<std::unique_ptr<Record>>& io_Parked) {
    Record* parked = i_Owner.m_Parked;
    if (!parked) return nullptr;
    i_Owner.m_Parked = nullptr;
    if (parked->World != this) return nullptr;
    parked->ParkedOwner = nullptr;
    // Switched off and on (or destroyed) before the world flushed: the old record is set aside then, as it always
    // was.
    if (!parked->Parked) return nullptr;
    std::unique_ptr<Record> record = TakeOut(io_Parked, parked);
    if (record) record->Parked = false;
    return record;
}

std::unique_ptr<ColliderRecord> PhysicsWorldImpl::Unpark(Collider& i_Collider) {
    std::unique_ptr<ColliderRecord> record = TakeParked(i_Collider, ParkedColliders);
    if (!record) return nullptr;
    record->CheckKeptShape = record->Shape != nullptr;
    record->ShapeDirty = !record->Shape;
    // The own object goes back into the world in the state of a new one.
    if (btCollisionObject* own = record->OwnObject.get()) {
        std::destroy_at(own);
        std::construct_at(own);
    }
    return record;
}

std::unique_ptr<BodyRecord> PhysicsWorldImpl::Unpark(Rigidbody& i_Body) {
    std::unique_ptr<BodyRecord> record = TakeParked(i_Body, ParkedBodies);
    if (!record) return nullptr;
    record->Unparked = record->Body != nullptr;
    return record;
}

// ---- Filtering -------------------------------------------------------------------------------------------------

bool PhysicsWorldImpl::IsIgnored(const ColliderRecord* i_A, const ColliderRecord* i_B) const {
    if (!i_A->Owner || !i_B->Owner || i_A->Owner->m_IgnoreCount == 0 || i_B->Owner->m_IgnoreCount == 0) return false;
    return Ignored.count(PairKey(i_A->Id, i_B->Id)) != 0;
}

bool PhysicsWorldImpl::ObjectsMayMeet(const ObjectTag& i_A, const ObjectTag& i_B) const {
    if (i_A.Body && i_A.Body == i_B.Body) return false; // parts of one body never touch each other
    if (!i_A.Dynamic && !i_B.Dynamic) {
        // Without a simulated side only triggers report, and only when one side belongs to a body.
        if (!i_A.IsTrigger && !i_B.IsTrigger) return false;
        if (!i_A.Body && !i_B.Body) return false;
    }
    if (!(i_A.LayerBits & i_B.CollideMask) || !(i_B.LayerBits & i_A.CollideMask)) return false;
    if (i_A.Single && i_B.Single && IsIgnored(i_A.Single, i_B.Single)) return false;
    return true;
}

bool PhysicsWorldImpl::CollidersMayMeet(const ColliderRecord* i_A, const ColliderRecord* i_B) const {
    return LayersMeet(i_A->Layer, i_B->Layer) && !IsIgnored(i_A, i_B);
}

void PhysicsWorldImpl::Refilter(btCollisionObject* i_Object) {
    // Re-adding an object drops its pairs and finds them again through the filter; woken bodies make their
    // contacts again in the next step, so continuing contacts do not see an exit.
    const ObjectTag* tag = TagOf(i_Object);
    const int group = int(tag->LayerBits), mask = int(tag->CollideMask);
    if (btRigidBody* body = btRigidBody::upcast(i_Object)) {
        World->removeRigidBody(body);
        World->addRigidBody(body, group, mask);
        if (!body->isStaticOrKinematicObject()) body->activate(true);
    } else {
        World->removeCollisionObject(i_Object);
        World->addCollisionObject(i_Object, group, mask);
    }
    WakeBodiesNear(*i_Object);
}

void PhysicsWorldImpl::RefilterAll() {
    Flush();
    for (auto& c : Colliders)
        if (c->InWorld) {
            UpdateObjectTag(*c);
            Refilter(c->OwnObject.get());
        }
    for (auto& b : Bodies)
        if (b->InWorld) {
            b->Tag.LayerBits = b->Tag.CollideMask = 0;
            for (ColliderRecord* c : b->Solids) {
                b->Tag.LayerBits |= 1u << c->Layer;
                b->Tag.CollideMask |= Settings.LayerCollisionMasks[c->Layer];
            }
            Refilter(b->Body.get());
        }
}

void PhysicsWorldImpl::WakeBodiesNear(const btCollisionObject& i_Object) {
    struct Waker final : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* i_Proxy) override {
            auto* o = static_cast<btCollisionObject*>(i_Proxy->m_clientObject);
            if (!o->isStaticOrKinematicObject() && btRigidBody::upcast(o)) o->activate(true);
            return true;
        }
    } waker;
    if (!i_Object.getCollisionShape()) return;
    btVector3 lo, hi;
    i_Object.getCollisionShape()->getAabb(i_Object.getWorldTransform(), lo, hi);
    const btVector3 margin(0.05f, 0.05f, 0.05f);
    Broadphase->aabbTest(lo - margin, hi + margin, waker);
}

// ---- Structure -------------------------------------------------------------------------------------------------

void PhysicsWorldImpl::StorePath(ColliderRecord& i_Record) {
    const GameObject* target = i_Record.Body ? i_Record.Body->Owner->GetGameObject() : nullptr;
    int n = 0;
    for (GameObject* g = i_Record.Owner->GetGameObject(); g && g != target; g = g->Parent()) {
        if (n == ColliderRecord::kPathCapacity) {
            n = -1;
            break;
        }
        i_Record.Path[n++] = g;
    }
    i_Record.PathLength = n;
    i_Record.FixedKnown = false;
}

namespace {
uint64_t PathVersion(const ColliderRecord& i_Record) {
    uint64_t sum = 0;
    for (int i = 0; i < i_Record.PathLength; ++i) sum += i_Record.Path[i]->GetTransform()->LocalVersion();
    return sum;
}
} // namespace

btTransform PhysicsWorldImpl::ObjectPose(const BodyRecord& i_Body) const {
    Vector3 position;
    Quaternion rotation;
    i_Body.OwnerTransform->GetPositionAndRotation(position, rotation);
    return btTransform(ToBt(rotation), ToBt(position));
}

bool PhysicsWorldImpl::StillFixedInBody(const ColliderRecord& i_Record) const {
    // Local versions only grow, so an unchanged sum means no object on the path was moved, scaled or re-parented.
    if (!i_Record.FixedKnown || i_Record.FixedPathVersion != PathVersion(i_Record)) return false;
    // No scale or parent changed anywhere since the body's scale was last found to be the kept one.
    if (i_Record.FixedScaleEpoch == ScaleEpoch) return true;
    const Vector3 scale = BodyScale(*i_Record.Body);
    const Vector3 kept = i_Record.FixedBodyScale;
    if (!(scale.x == kept.x && scale.y == kept.y && scale.z == kept.z)) return false;
    i_Record.FixedScaleEpoch = ScaleEpoch;
    return true;
}

void PhysicsWorldImpl::RememberFixedInBody(ColliderRecord& i_Record) const {
    i_Record.FixedKnown = i_Record.PathLength >= 0;
    if (!i_Record.FixedKnown) return;
    i_Record.FixedPathVersion = PathVersion(i_Record);
    i_Record.FixedBodyScale = BodyScale(*i_Record.Body);
    i_Record.FixedScaleEpoch = ScaleEpoch;
}

Vector3 PhysicsWorldImpl::BodyScale(const BodyRecord& i_Body) const {
    // Read again only when some scale in the scene was set or some object moved to another parent since, and
    // afresh for a record that changed hands (its body is rebuilt, which changes the hierarchy version).
    const uint64_t scales = OwnerScene.ScaleVersion(), hierarchy = OwnerScene.HierarchyVersion();
    if (i_Body.ScaleVersion != scales || i_Body.ScaleHierarchy != hierarchy || i_Body.ScaleOwner != i_Body.Owner) {
        i_Body.PassScale = i_Body.OwnerTransform->LossyScale();
        i_Body.ScaleVersion = scales;
        i_Body.ScaleHierarchy = hierarchy;
        i_Body.ScaleOwner = i_Body.Owner;
    }
    return i_Body.PassScale;
}

bool PhysicsWorldImpl::WalkUp(const ColliderRecord& i_Record, btTransform& o_Pose, Vector3& o_Scale) const {
    // One walk from the collider's object to the root gives the world pose of its shape and its lossy scale, and
    // checks on the way that the parents are still the ones cached (a re-parenting shows as a difference).
    const GameObject* target = i_Record.Body && i_Record.Body->Owner ? i_Record.Body->Owner->GetGameObject() : nullptr;
    const Vector3 center = i_Record.Owner->Center();
    btVector3 point(center.x, center.y, center.z), scale(1, 1, 1);
    btQuaternion rotation = btQuaternion::getIdentity();
    bool changed = i_Record.PathLength < 0;
    int i = 0;
    for (const GameObject* g = i_Record.Owner->GetGameObject(); g; g = g->Parent(), ++i) {
        if (i < i_Record.PathLength ? g != i_Record.Path[i] : (i == i_Record.PathLength && g != target)) changed = true;
        const Transform* t = g->GetTransform();
        const btQuaternion local = ToBt(t->LocalRotation());
        const btVector3 localScale = ToBt(t->LocalScale());
        point = ToBt(t->LocalPosition()) + quatRotate(local, localScale * point);
        rotation = local * rotation;
        scale *= localScale;
    }
    if (i < i_Record.PathLength || (i == i_Record.PathLength && target)) changed = true;
    o_Pose = btTransform(rotation, point);
    o_Scale = FromBt(scale);
    return changed;
}

void PhysicsWorldImpl::FindAttachment(ColliderRecord& i_Record) {
    BodyRecord* body = nullptr;
    for (GameObject* g = i_Record.Owner->GetGameObject(); g; g = g->Parent()) {
        Rigidbody* rb = g->GetComponent<Rigidbody>();
        if (rb && rb->m_Record && !rb->m_Record->Dead) {
            body = rb->m_Record;
            break;
        }
    }
    const bool trigger = i_Record.Owner->m_IsTrigger;
    i_Record.AttachDirty = false;
    // Unchanged: nothing to rebuild (a new record is marked for building already).
    if (body == i_Record.Body && trigger == i_Record.IsTrigger) {
        StorePath(i_Record);
        return;
    }
    if (i_Record.Body) {
        std::erase(i_Record.Body->Solids, &i_Record);
        std::erase(i_Record.Body->Triggers, &i_Record);
        i_Record.Body->Dirty = true;
    }
    i_Record.Body = body;
    i_Record.IsTrigger = trigger;
    if (body) {
        (trigger ? body->Triggers : body->Solids).push_back(&i_Record);
        body->Dirty = true;
    }
    i_Record.ObjectDirty = true;
    StorePath(i_Record);
}

void PhysicsWorldImpl::UpdateObjectTag(ColliderRecord& i_Record) {
    ObjectTag& tag = i_Record.Tag;
    tag.Body = i_Record.Body;
    tag.Single = &i_Record;
    tag.LayerBits = 1u << i_Record.Layer;
    tag.CollideMask = Settings.LayerCollisionMasks[i_Record.Layer];
    tag.IsTrigger = i_Record.IsTrigger;
    tag.Dynamic = false;
}

void PhysicsWorldImpl::RemoveOwnObject(ColliderRecord& i_Record) {
    if (!i_Record.InWorld) return;
    if (!i_Record.Body) WakeBodiesNear(*i_Record.OwnObject); // bodies resting on it must notice it is gone
    World->removeCollisionObject(i_Record.OwnObject.get());
    i_Record.InWorld = false;
}

void PhysicsWorldImpl::RebuildCollider(ColliderRecord& i_Record) {
    Collider& collider = *i_Record.Owner;
    i_Record.Layer = collider.GetGameObject()->Layer();
    const bool inBody = i_Record.Body && !i_Record.IsTrigger;
    if (i_Record.CheckKeptShape) {
        // A shape kept while switched off serves while the collider's geometry and scale are those it was built
        // for; the same sizes give the same Bullet shape.
        i_Record.CheckKeptShape = false;
        if (i_Record.ShapeVersion != collider.m_GeometryVersion ||
            !(i_Record.Scale == collider.GetTransform()->LossyScale()))
            i_Record.ShapeDirty = true;
    }
    if (i_Record.ShapeDirty) {
        // The old shape may still be referenced by the body's compound until the body is rebuilt below, and by
        // the own object until it is removed: take the own object out first and keep the body's shape alive.
        RemoveOwnObject(i_Record);
        if (i_Record.Shape && i_Record.Body) {
            i_Record.Body->Dirty = true;
            RetiredShapes.push_back(std::move(i_Record.Shape));
        }
        i_Record.Scale = collider.GetTransform()->LossyScale();
        i_Record.Shape = BuildShape(collider, i_Record.Scale, i_Record.Dims);
        i_Record.Shape->setUserPointer(&i_Record);
        i_Record.ShapeVersion = collider.m_GeometryVersion;
        i_Record.ShapeDirty = false;
        i_Record.ObjectDirty = true;
    }
    i_Record.ObjectDirty = false;
    if (inBody) {
        RemoveOwnObject(i_Record);
        i_Record.OwnObject.reset();
        i_Record.Body->Dirty = true;
        return;
    }
    RemoveOwnObject(i_Record);
    if (!i_Record.OwnObject) i_Record.OwnObject = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *i_Record.OwnObject;
    object.setCollisionShape(i_Record.Shape.get());
    int flags = i_Record.Body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (i_Record.IsTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    object.setWorldTransform(ShapePoseFromTransform(collider));
    object.setInterpolationWorldTransform(object.getWorldTransform());
    object.setFriction(collider.m_Friction);
    object.setRestitution(collider.m_Bounciness);
    UpdateObjectTag(i_Record);
    object.setUserPointer(&i_Record.Tag);
    i_Record.Object = &object;
    i_Record.LocalInObject.setIdentity();
    World->addCollisionObject(&object, int(i_Record.Tag.LayerBits), int(i_Record.Tag.CollideMask));
    // Attached triggers follow their body every step; static objects stay asleep and are moved by hand.
    object.forceActivationState(i_Record.Body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    i_Record.InWorld = true;
    if (!i_Record.Body) WakeBodiesNear(object);
}

btTransform PhysicsWorldImpl::BodyFrame(const BodyRecord& i_Body, Vector3 i_Position, Quaternion i_Rotation) const {
    const btQuaternion rotation = ToBt(i_Rotation);
    return btTransform(rotation, ToBt(i_Position) + quatRotate(rotation, i_Body.ComOffset));
}

void PhysicsWorldImpl::RebuildBody(BodyRecord& i_Body) {
    Transform* transform = i_Body.Owner->GetTransform();
    if (i_Body.InWorld) {
        World->removeRigidBody(i_Body.Body.get());
        i_Body.InWorld = false;
    }
    i_Body.Dirty = false;
    TakeMotionKind(i_Body);
    const Vector3 position = transform->Position();
    const Quaternion rotation = transform->Rotation();
    const btTransform frame = CentreOfMassFrame(i_Body, position, rotation);
    ColliderRecord* single = nullptr;
    btCollisionShape& shape = BuildBodyShape(i_Body, frame, single);
    SetMassAndShape(i_Body, shape);
    ApplyBodySettings(i_Body, frame);
    TagBody(i_Body, single);
    // A kinematic body without solid colliders has nothing to simulate; its triggers follow it on their own.
    if (!i_Body.Kinematic || !i_Body.Solids.empty()) AddBodyToWorld(i_Body);
    i_Body.LastPosition = position;
    i_Body.LastRotation = rotation;
    BodiesChanged = true;
}

void PhysicsWorldImpl::TakeMotionKind(BodyRecord& i_Body) {
    i_Body.Kinematic = i_Body.Owner->m_IsKinematic;
    if (!i_Body.Kinematic) return;
    // Forces gathered while it was dynamic do not wait for it to become dynamic again.
    i_Body.Force = i_Body.Acceleration = i_Body.Impulse = i_Body.VelocityChange = btVector3(0, 0, 0);
    i_Body.Torque = i_Body.AngularAcceleration = i_Body.AngularImpulse = i_Body.AngularVelocityChange =
        btVector3(0, 0, 0);
    i_Body.HasPending = false;
}

btTransform PhysicsWorldImpl::CentreOfMassFrame(BodyRecord& i_Body, Vector3 i_Position, Quaternion i_Rotation) {
    const Rigidbody& rb = *i_Body.Owner;
    const btQuaternion btRotation = ToBt(i_Rotation);
    // As set, or the volume-weighted centre of the solid colliders.
    btVector3 com = ToBt(i_Position);
    if (rb.m_HasCustomCenterOfMass) {
        com = ToBt(rb.GetTransform()->TransformPoint(rb.m_CenterOfMass));
    } else if (!i_Body.Solids.empty()) {
        btVector3 sum(0, 0, 0);
        btScalar weight = 0;
        for (ColliderRecord* c : i_Body.Solids) {
            const btScalar w = std::max(VolumeOf(c->Dims), btScalar(1e-6f));
            sum += ShapePoseFromTransform(*c->Owner).getOrigin() * w;
            weight += w;
        }
        com = sum / weight;
    }
    i_Body.ComOffset = quatRotate(btRotation.inverse(), com - ToBt(i_Position));
    return btTransform(btRotation, com);
}

btCollisionShape& PhysicsWorldImpl::BuildBodyShape(BodyRecord& i_Body, const btTransform& i_Frame,
                                                   ColliderRecord*& o_Single) {
    // None, the one collider's own shape when it sits at the centre of mass, or a compound.
    o_Single = nullptr;
    if (i_Body.Solids.size() == 1) {
        ColliderRecord* c = i_Body.Solids[0];
        const btTransform local = i_Frame.inverseTimes(ShapePoseFromTransform(*c->Owner));
        if (SamePose(local, btTransform::getIdentity())) {
            o_Single = c;
            c->LocalInObject.setIdentity();
            return *c->Shape;
        }
    }
    if (i_Body.Solids.empty()) return EmptyShape;
    // The body is out of the world while it is rebuilt, so its compound is refilled in place: its children go
    // (removing one reads nothing of its shape, which may be gone) and the new ones come in order.
    const bool reused = i_Body.Compound != nullptr;
    if (!reused) i_Body.Compound = std::make_unique<btCompoundShape>(false, int(i_Body.Solids.size()));
    btCompoundShape& compound = *i_Body.Compound;
    for (int i = compound.getNumChildShapes(); i-- > 0;) compound.removeChildShapeByIndex(i);
    for (ColliderRecord* c : i_Body.Solids) {
        c->LocalInObject = i_Frame.inverseTimes(ShapePoseFromTransform(*c->Owner));
        compound.addChildShape(c->LocalInObject, c->Shape.get());
    }
    // Adding widens the box from what it was; measured again from the children alone, it is a new compound's.
    if (reused) compound.recalculateLocalAabb();
    return compound;
}

void PhysicsWorldImpl::SetMassAndShape(BodyRecord& i_Body, btCollisionShape& i_Shape) {
    const Rigidbody& rb = *i_Body.Owner;
    const btScalar mass = i_Body.Kinematic ? 0.0f : btScalar(rb.m_Mass);
    btVector3 inertia(0, 0, 0);
    if (!i_Body.Kinematic) {
        if (i_Body.Solids.empty())
            inertia = btVector3(1, 1, 1) * (0.1f * mass); // a ball of half a metre
        else
            i_Shape.calculateLocalInertia(mass, inertia);
    }
    if (!i_Body.Body || i_Body.Unparked) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &i_Shape, inertia);
        if (!i_Body.Body) {
            i_Body.Body = std::make_unique<btRigidBody>(info);
        } else {
            // A parked body comes back as a new one, in the same memory: its constructor run again sets every
            // field (velocities, forces, sleeping state and time, interpolation poses, island tag, companion id,
            // hit fraction, flags, solver state) to what a new body starts with, and nothing is allocated.
            btRigidBody* body = i_Body.Body.get();
            std::destroy_at(body);
            std::construct_at(body, info);
        }
        i_Body.Unparked = false;
        i_Body.Body->setLinearVelocity(ToBt(rb.m_Velocity));
        i_Body.Body->setAngularVelocity(ToBt(rb.m_AngularVelocity));
    } else {
        i_Body.Body->setCollisionShape(&i_Shape);
        i_Body.Body->setMassProps(mass, inertia);
    }
}

void PhysicsWorldImpl::ApplyBodySettings(BodyRecord& i_Body, const btTransform& i_Frame) {
    const Rigidbody& rb = *i_Body.Owner;
    btRigidBody& body = *i_Body.Body;
    body.setCollisionFlags(i_Body.Kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : 0);
    // Gravity is set per body so that turning it off for one body survives world gravity changes; gyroscopic
    // terms are left out so that frozen rotation axes stay frozen.
    body.setFlags(BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(rb.m_UseGravity && !i_Body.Kinematic ? ToBt(Settings.Gravity) : btVector3(0, 0, 0));
    body.setDamping(0, 0);
    body.setSleepingThresholds(Settings.SleepLinearVelocity, Settings.SleepAngularVelocity);
    const unsigned k = rb.m_Constraints;
    body.setLinearFactor(ConstraintFactor(k, kFreezePositionX, kFreezePositionY, kFreezePositionZ));
    body.setAngularFactor(ConstraintFactor(k, kFreezeRotationX, kFreezeRotationY, kFreezeRotationZ));
    if (!i_Body.Solids.empty()) {
        body.setFriction(i_Body.Solids[0]->Owner->m_Friction);
        body.setRestitution(i_Body.Solids[0]->Owner->m_Bounciness);
    }
    body.setWorldTransform(i_Frame);
    body.setInterpolationWorldTransform(i_Frame);
    body.updateInertiaTensor();
}

void PhysicsWorldImpl::TagBody(BodyRecord& i_Body, ColliderRecord* i_Single) {
    ObjectTag& tag = i_Body.Tag;
    tag = ObjectTag{};
    tag.Body = &i_Body;
    tag.Single = i_Single;
    tag.Dynamic = !i_Body.Kinematic;
    for (ColliderRecord* c : i_Body.Solids) {
        tag.LayerBits |= 1u << c->Layer;
        tag.CollideMask |= Settings.LayerCollisionMasks[c->Layer];
        c->Object = i_Body.Body.get();
    }
    i_Body.Body->setUserPointer(&tag);
    for (ColliderRecord* c : i_Body.Triggers)
        if (c->InWorld) c->Tag.Body = &i_Body;
}

void PhysicsWorldImpl::AddBodyToWorld(BodyRecord& i_Body) {
    btRigidBody& body = *i_Body.Body;
    World->addRigidBody(&body, int(i_Body.Tag.LayerBits), int(i_Body.Tag.CollideMask));
    body.forceActivationState(i_Body.Kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body.setDeactivationTime(0);
    i_Body.InWorld = true;
    WakeBodiesNear(body);
}

void PhysicsWorldImpl::Flush() {
    if (!StructureDirty) return;
    StructureDirty = false;
    EnsureWorld();

    // 1. Bodies that left: their colliders look for a body again.
    for (auto& b : Bodies) {
        if (!b->Dead) continue;
        if (b->InWorld) {
            WakeBodiesNear(*b->Body);
            World->removeRigidBody(b->Body.get());
            b->InWorld = false;
        }
        for (auto* list : {&b->Solids, &b->Triggers})
            for (ColliderRecord* c : *list) {
                c->Body = nullptr;
                c->Object = nullptr;
                c->AttachDirty = true;
                c->ObjectDirty = true;
            }
        BodiesChanged = true;
    }
    for (auto& b : Bodies) {
        if (!b->Dead) continue;
        // Kept for its body while it is only switched off, else set aside for any.
        if (b->ParkedOwner)
            Park(b);
        else
            Spare(std::move(b));
    }
    std::erase_if(Bodies, [](const std::unique_ptr<BodyRecord>& b) { return !b; });

    // 2. Colliders that left.
    for (auto& c : Colliders) {
        if (!c->Dead) continue;
        RemoveOwnObject(*c);
        if (c->Body) {
            std::erase(c->Body->Solids, c.get());
            std::erase(c->Body->Triggers, c.get());
            c->Body->Dirty = true;
        }
    }
    for (auto& c : Colliders) {
        if (!c->Dead) continue;
        if (c->ParkedOwner)
            Park(c);
        else
            Spare(std::move(c));
    }
    std::erase_if(Colliders, [](const std::unique_ptr<ColliderRecord>& c) { return !c; });

    // 3. Which body each collider belongs to, then their shapes and own objects, then the bodies.
    for (auto& c : Colliders)
        if (c->AttachDirty || ReattachAll) FindAttachment(*c);
    ReattachAll = false;
    for (auto& c : Colliders)
        if (c->ShapeDirty || c->ObjectDirty) RebuildCollider(*c);
    for (auto& b : Bodies)
        if (b->Dirty) RebuildBody(*b);
    RetiredShapes.clear();

    if (BodiesChanged) {
        BodiesChanged = false;
        DynamicBodies.clear();
        KinematicBodies.clear();
        // Room for every body's move, so queuing moves in a step never grows the queue.
        PendingMoves.reserve(Bodies.size());
        int order = 0;
        for (auto& b : Bodies) {
            b->Depth = DepthOf(b->Owner->GetGameObject());
            b->Order = order++;
            if (b->InWorld) (b->Kinematic ? KinematicBodies : DynamicBodies).push_back(b.get());
        }
        // A body carried by a simulated one (a car part on its car) has its world pose read every step its carrier
        // moves: the walk below the carrier is kept between steps. The carrier is found by looking each ancestor
        // up among the simulated bodies' objects, sorted, rather than through its components.
        CarrierObjects.clear();
        for (const BodyRecord* d : DynamicBodies) CarrierObjects.push_back(d->Owner->GetGameObject());
        std::sort(CarrierObjects.begin(), CarrierObjects.end());
        for (auto& b : Bodies) {
            const Transform* carrier = nullptr;
            for (const GameObject* g = b->Owner->GetGameObject()->Parent(); g && !carrier; g = g->Parent())
                if (std::binary_search(CarrierObjects.begin(), CarrierObjects.end(), g)) carrier = g->GetTransform();
            b->OwnerTransform->SetCarrier(carrier);
        }
        // Parents before children, otherwise in list order; std::sort with the list position as the tie-break
        // keeps the order stable without the temporary buffer std::stable_sort would allocate mid-frame.
        std::sort(DynamicBodies.begin(), DynamicBodies.end(), [](const BodyRecord* a, const BodyRecord* b) {
            return a->Depth != b->Depth ? a->Depth < b->Depth : a->Order < b->Order;
        });
    }
}

// ---- The step --------------------------------------------------------------------------------------------------

void PhysicsWorldImpl::ApplyPendingMoves() {
    for (BodyRecord* b : PendingMoves) {
        Transform* t = b->Owner->GetTransform();
        if (b->HasMovePosition) t->SetPosition(b->MovePosition);
        if (b->HasMoveRotation) t->SetRotation(b->MoveRotation);
        b->HasMovePosition = b->HasMoveRotation = false;
        // A dynamic body keeps its velocity through the move; the transform comparison below would teleport it.
    }
    PendingMoves.clear();
}

void PhysicsWorldImpl::SyncColliders() {
    // Layers are compared only in a step after some object's layer changed.
    const bool layersMoved = SyncedLayers != OwnerScene.LayerVersion();
    SyncedLayers = OwnerScene.LayerVersion();
    if (SyncedScales != OwnerScene.ScaleVersion() || SyncedHierarchy != OwnerScene.HierarchyVersion()) {
        SyncedScales = OwnerScene.ScaleVersion();
        SyncedHierarchy = OwnerScene.HierarchyVersion();
        ++ScaleEpoch;
    }
    for (auto& rec : Colliders) {
        ColliderRecord& c = *rec;
        if (layersMoved && c.Owner->GetGameObject()->Layer() != c.Layer) {
            c.ObjectDirty = true;
            if (c.Body && !c.IsTrigger) c.Body->Dirty = true;
            StructureDirty = true;
            continue;
        }
        if (!c.OwnerTransform->HasChanged()) continue;
        GameObject* go = c.Owner->GetGameObject();
        // A part of a body that only moved with its body keeps its shape and its offset in the body: a solid one
        // needs nothing, a trigger (its own object) goes where the body takes it.
        const bool onBody = c.Body && c.Body->OwnerTransform && (c.InWorld || (c.Body->InWorld && !c.IsTrigger));
        if (onBody && StillFixedInBody(c)) {
            if (c.InWorld) c.OwnObject->setWorldTransform(ObjectPose(*c.Body) * c.OffsetInBody);
            continue;
        }
        btTransform pose;
        Vector3 scale;
        if (WalkUp(c, pose, scale)) {
            c.AttachDirty = c.ObjectDirty = true;
            StructureDirty = true;
            continue;
        }
        if (!(scale == c.Scale)) {
            c.ShapeDirty = true;
            StructureDirty = true;
            continue;
        }
        if (c.InWorld) {
            c.OwnObject->setWorldTransform(pose);
            if (!c.Body) {
                World->updateSingleAabb(c.OwnObject.get());
                WakeBodiesNear(*c.OwnObject);
            }
        } else if (c.Body && c.Body->InWorld && c.Body->Owner->GetGameObject() != go) {
            // A solid collider on a descendant: rebuild the body when it moved relative to the body.
            Transform* bt = c.Body->Owner->GetTransform();
            const btTransform frame = BodyFrame(*c.Body, bt->Position(), bt->Rotation());
            if (!SamePose(frame.inverseTimes(pose), c.LocalInObject)) {
                c.Body->Dirty = true;
                StructureDirty = true;
            }
        }
        if (onBody) {
            RememberFixedInBody(c);
            if (c.InWorld) c.OffsetInBody = ObjectPose(*c.Body).inverseTimes(pose);
        }
    }
    Flush();
}

void PhysicsWorldImpl::SyncBodies(float i_Dt) {
    for (BodyRecord* b : DynamicBodies) {
        Rigidbody& rb = *b->Owner;
        btRigidBody& body = *b->Body;
        Transform* t = b->OwnerTransform;
        if (t->HasChanged()) {
            Vector3 position;
            Quaternion rotation;
            t->GetPositionAndRotation(position, rotation);
            if (!(position == b->LastPosition) || !(rotation == b->LastRotation)) {
                // Moved by game code: the body jumps there and keeps its velocity.
                const btTransform frame = BodyFrame(*b, position, rotation);
                body.setWorldTransform(frame);
                body.setInterpolationWorldTransform(frame);
                body.updateInertiaTensor();
                body.activate(true);
                b->LastPosition = position;
                b->LastRotation = rotation;
            }
        }
        if (b->HasPending) {
            btVector3 v = body.getLinearVelocity();
            v += b->Acceleration * i_Dt + b->Impulse * body.getInvMass() + b->VelocityChange;
            body.setLinearVelocity(v);
            body.applyCentralForce(b->Force); // Bullet adds force × step ÷ mass while integrating
            btVector3 w = body.getAngularVelocity();
            w += b->AngularAcceleration * i_Dt + body.getInvInertiaTensorWorld() * b->AngularImpulse +
                 b->AngularVelocityChange;
            body.setAngularVelocity(w);
            body.applyTorque(b->Torque);
            b->Force = b->Acceleration = b->Impulse = b->VelocityChange = btVector3(0, 0, 0);
            b->Torque = b->AngularAcceleration = b->AngularImpulse = b->AngularVelocityChange = btVector3(0, 0, 0);
            b->HasPending = false;
            body.activate(true);
        }
        b->WasAwake = body.isActive();
        if (!b->WasAwake) continue;
        btVector3 v = body.getLinearVelocity(), w = body.getAngularVelocity();
        if (rb.m_Drag > 0.0f) v /= 1.0f + rb.m_Drag * i_Dt;
        if (rb.m_AngularDrag > 0.0f) w /= 1.0f + rb.m_AngularDrag * i_Dt;
        if (rb.m_Constraints != kFreezeNone) {
            v *= body.getLinearFactor();
            w *= body.getAngularFactor();
        }
        body.setLinearVelocity(v);
        body.setAngularVelocity(w);
    }
    for (BodyRecord* b : KinematicBodies) {
        Transform* t = b->OwnerTransform;
        if (!t->HasChanged()) continue;
        // Bullet derives the kinematic velocity from the last pose to this one, so bodies in the way are pushed.
        t->GetPositionAndRotation(b->LastPosition, b->LastRotation);
        b->Body->setWorldTransform(BodyFrame(*b, b->LastPosition, b->LastRotation));
    }
}

void PhysicsWorldImpl::ClearChangedFlags() {
    // A pose kept for queries is right only while its transform's flag stays up from the move on: forgotten here,
    // before any flag goes down (two colliders may share a transform).
    size_t kept = 0;
    for (const ColliderRecord* c : KeptShapePoses) {
        if (c->ShapePoseKnown && !c->OwnerTransform->HasChanged()) {
            KeptShapePoses[kept++] = c;
            continue;
        }
        c->ShapePoseKnown = false;
        c->ShapePoseListed = false;
    }
    KeptShapePoses.resize(kept);
    // Most of the level (its floor, walls and props) has not moved since the last step: only set flags are cleared.
    for (auto& c : Colliders)
        if (c->OwnerTransform->HasChanged()) c->OwnerTransform->SetHasChanged(false);
    for (auto& b : Bodies)
        if (b->OwnerTransform->HasChanged()) b->OwnerTransform->SetHasChanged(false);
}

void PhysicsWorldImpl::WriteBack() {
    // Parents before children, so a nested body's transform is written after the one that carries it.
    for (BodyRecord* b : DynamicBodies) {
        btRigidBody& body = *b->Body;
        if (!b->WasAwake && !body.isActive()) continue;
        const btTransform& frame = body.getWorldTransform();
        const btQuaternion rotation = frame.getRotation();
        b->LastRotation = FromBt(rotation);
        b->LastPosition = FromBt(frame.getOrigin() - quatRotate(rotation, b->ComOffset));
        b->OwnerTransform->SetPositionAndRotation(b->LastPosition, b->LastRotation);
    }
}

// ---- Contacts --------------------------------------------------------------------------------------------------

void PhysicsWorldImpl::GatherContacts() {
    Current.clear();
    CurrentSamples.clear();
    const int manifolds = Dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = Dispatcher->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const ObjectTag* tag0 = TagOf(m->getBody0());
        const ObjectTag* tag1 = TagOf(m->getBody1());
        if (!tag0 || !tag1) continue;
        // The colliders a point names are looked up once for each run of points with the same child indices (the
        // points of one manifold nearly always share theirs), and so is the run's entry.
        int index0 = 0, index1 = 0;
        bool known = false, pairOk = false, trigger = false, zeroIsA = false;
        uint64_t key = 0;
        ColliderRecord *c0 = nullptr, *c1 = nullptr;
        ContactEntry* entry = nullptr;
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            const btScalar distance = pt.getDistance();
            if (distance > kCollisionKeepDistance) continue;
            if (!known || pt.m_index0 != index0 || pt.m_index1 != index1) {
                known = true;
                index0 = pt.m_index0;
                index1 = pt.m_index1;
                c0 = tag0->ColliderAt(index0);
                c1 = tag1->ColliderAt(index1);
                pairOk = c0 && c1 && c0 != c1 && c0->Owner && c1->Owner;
                entry = nullptr;
                if (pairOk) {
                    trigger = c0->IsTrigger || c1->IsTrigger;
                    zeroIsA = c0->Id < c1->Id;
                    key = PairKey(c0->Id, c1->Id);
                }
            }
            if (!pairOk) continue;
            if (trigger && distance > 0.0f) continue;
            if (!entry) {
                // The points of one pair come together, so a pair is merged with the entry just before it.
                if (Current.empty() || Current.back().Key != key) {
                    ContactEntry& e = Current.emplace_back();
                    e.Key = key;
                    e.A = zeroIsA ? c0 : c1;
                    e.B = zeroIsA ? c1 : c0;
                    e.FirstSample = uint32_t(CurrentSamples.size());
                    e.Trigger = trigger;
                    e.MinDistance = distance;
                }
                entry = &Current.back();
            }
            entry->MinDistance = std::min(entry->MinDistance, distance);
            // Nothing reads the points of a trigger contact (its callbacks carry none, and bodies list only
            // solid contacts): a trigger pair keeps only whether it touches. The last entry's points are always the
            // last of the samples, so a merged pair's points stay together.
            if (trigger || entry->SampleCount >= Collision::kMaxContacts) continue;
            const btVector3 normal = zeroIsA ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
            CurrentSamples.push_back({(pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f, normal, distance,
                                      pt.getAppliedImpulse()});
            ++entry->SampleCount;
        }
    }
    // Sorted by pair through a list of keys and places, lighter to move than the entries. One pair may still come
    // from two manifolds: the one first in the manifolds' order keeps its points, and the entry the nearest
    // distance of all.
    SortedKeys.clear();
    for (uint32_t i = 0; i < uint32_t(Current.size()); ++i) SortedKeys.push_back({Current[i].Key, i});
    std::sort(SortedKeys.begin(), SortedKeys.end(),
              [](const KeyAndPlace& a, const KeyAndPlace& b) { return a.Key < b.Key; });
    SortedEntries.clear();
    uint32_t keptPlace = 0;
    for (const KeyAndPlace& k : SortedKeys) {
        const ContactEntry& e = Current[k.Place];
        if (SortedEntries.empty() || SortedEntries.back().Key != k.Key) {
            SortedEntries.push_back(e);
            keptPlace = k.Place;
            continue;
        }
        ContactEntry& kept = SortedEntries.back();
        const float nearest = std::min(kept.MinDistance, e.MinDistance);
        if (k.Place < keptPlace) {
            kept = e;
            keptPlace = k.Place;
        }
        kept.MinDistance = nearest;
    }
    Current.swap(SortedEntries);
}

void PhysicsWorldImpl::DiffContacts() {
    // Both lists are sorted by pair: new pairs enter (when really touching), lasting pairs stay, lost pairs exit.
    size_t i = 0, j = 0, kept = 0;
    while (i < Previous.size() || j < Current.size()) {
        if (j == Current.size() || (i < Previous.size() && Previous[i].Key < Current[j].Key)) {
            const ContactEntry& e = Previous[i++];
            const eContactEvent kind = e.Trigger ? eContactEvent::TriggerExit : eContactEvent::CollisionExit;
            QueueEvent(kind, e, true);
            QueueEvent(kind, e, false);
        } else if (i == Previous.size() || Current[j].Key < Previous[i].Key) {
            ContactEntry& e = Current[j++];
            if (e.MinDistance > 0.0f) continue; // near but not touching yet
            const eContactEvent kind = e.Trigger ? eContactEvent::TriggerEnter : eContactEvent::CollisionEnter;
            QueueEvent(kind, e, true);
            QueueEvent(kind, e, false);
            Current[kept++] = e;
        } else {
            ContactEntry& e = Current[j++];
            const bool wasTrigger = Previous[i++].Trigger;
            if (wasTrigger != e.Trigger) {
                // A side turned from trigger to solid (or back): the old contact ends and the new one begins.
                ContactEntry old = e;
                old.Trigger = wasTrigger;
                old.SampleCount = 0;
                const eContactEvent exit = wasTrigger ? eContactEvent::TriggerExit : eContactEvent::CollisionExit;
                QueueEvent(exit, old, true);
                QueueEvent(exit, old, false);
                if (e.MinDistance > 0.0f) continue;
                const eContactEvent enter = e.Trigger ? eContactEvent::TriggerEnter : eContactEvent::CollisionEnter;
                QueueEvent(enter, e, true);
                QueueEvent(enter, e, false);
            } else if (e.Trigger) {
                QueueEvent(eContactEvent::TriggerStay, e, true);
                QueueEvent(eContactEvent::TriggerStay, e, false);
            }
            Current[kept++] = e;
        }
    }
    Current.resize(kept);
    Previous.swap(Current);
    PreviousSamples.swap(CurrentSamples);
    ListBodyContacts();
}

void PhysicsWorldImpl::ListBodyContacts() {
    // Counted per body first, then each body's run of the list laid out and filled in the same pair order: no
    // sorting, and nothing allocated once the two lists have grown to a fight's size.
    ++ContactPass;
    ContactBodies.clear();
    auto bodyOf = [](const ColliderRecord* i_Side) -> BodyRecord* {
        BodyRecord* b = i_Side->Body;
        return b && b->Owner ? b : nullptr;
    };
    auto count = [this](BodyRecord* i_Body) {
        if (i_Body->ContactPass != ContactPass) {
            i_Body->ContactPass = ContactPass;
            i_Body->ContactCount = 0;
            ContactBodies.push_back(i_Body);
        }
        ++i_Body->ContactCount;
    };
    for (const ContactEntry& e : Previous) {
        if (e.Trigger) continue;
        if (BodyRecord* b = bodyOf(e.A)) count(b);
        if (BodyRecord* b = bodyOf(e.B)) count(b);
    }
    uint32_t total = 0;
    for (BodyRecord* b : ContactBodies) {
        b->ContactFirst = total;
        total += b->ContactCount;
        b->ContactCount = 0;
    }
    BodyContacts.resize(total);
    // Each pair fills both its sides at once: the points are converted once, the normal turned for B's side.
    auto start = [this](BodyRecord* i_Body, const ColliderRecord* i_Self, const ColliderRecord* i_Other,
                        int i_Points) -> BodyContact* {
        if (!i_Body) return nullptr;
        BodyContact& c = BodyContacts[i_Body->ContactFirst + i_Body->ContactCount++];
        c.ThisCollider = i_Self->Owner;
        c.OtherCollider = i_Other->Owner;
        c.OtherBody = i_Other->Body ? i_Other->Body->Owner : nullptr;
        c.PointCount = i_Points;
        return &c;
    };
    for (const ContactEntry& e : Previous) {
        if (e.Trigger) continue;
        BodyContact* a = start(bodyOf(e.A), e.A, e.B, e.SampleCount);
        BodyContact* b = start(bodyOf(e.B), e.B, e.A, e.SampleCount);
        if (!a && !b) continue;
        const ContactSample* samples = PreviousSamples.data() + e.FirstSample;
        for (int k = 0; k < e.SampleCount; ++k) {
            const Vector3 point = FromBt(samples[k].Point);
            const Vector3 normal = FromBt(samples[k].NormalTowardsA);
            const float separation = samples[k].Distance;
            if (a) a->Points[k] = {point, normal, separation};
            if (b) b->Points[k] = {point, -normal, separation};
        }
    }
}

void PhysicsWorldImpl::DropBodyContacts(const Collider* i_Collider) {
    for (BodyRecord* b : ContactBodies) {
        if (b->ContactPass != ContactPass) continue;
        BodyContact* first = BodyContacts.data() + b->ContactFirst;
        BodyContact* last = std::remove_if(first, first + b->ContactCount, [&](const BodyContact& c) {
            return c.ThisCollider == i_Collider || c.OtherCollider == i_Collider;
        });
        b->ContactCount = uint32_t(last - first);
    }
}

void PhysicsWorldImpl::ForgetBodyContacts(const Rigidbody* i_Body) {
    for (BodyRecord* b : ContactBodies) {
        if (b->ContactPass != ContactPass) continue;
        for (uint32_t k = 0; k < b->ContactCount; ++k) {
            BodyContact& c = BodyContacts[b->ContactFirst + k];
            if (c.OtherBody == i_Body) c.OtherBody = nullptr;
        }
    }
}

std::span<const BodyContact> PhysicsWorldImpl::ContactsOf(const BodyRecord& i_Body) const {
    if (i_Body.ContactPass != ContactPass || ContactPass == 0) return {};
    return {BodyContacts.data() + i_Body.ContactFirst, i_Body.ContactCount};
}

void PhysicsWorldImpl::QueueEvent(eContactEvent i_Kind, const ContactEntry& i_Entry, bool i_ASide) {
    const ColliderRecord* self = i_ASide ? i_Entry.A : i_Entry.B;
    const ColliderRecord* other = i_ASide ? i_Entry.B : i_Entry.A;
    PendingEvent& e = Events.emplace_back();
    e.Kind = i_Kind;
    e.Key = i_Entry.Key;
    e.Self = self->Owner;
    e.Other = other->Owner;
    e.SelfBody = self->Body ? self->Body->Owner : nullptr;
    e.OtherBody = other->Body ? other->Body->Owner : nullptr;
    GameObject* go = self->Owner->GetGameObject();
    e.SelfObject = go;
    if (e.SelfBody && e.SelfBody->GetGameObject() != go) e.SelfBodyObject = e.SelfBody->GetGameObject();
    if (i_Kind == eContactEvent::CollisionEnter) {
        e.FirstSample = i_Entry.FirstSample;
        e.SampleCount = i_Entry.SampleCount;
        e.FlipNormals = !i_ASide;
    }
}

void PhysicsWorldImpl::QueueRemovalExits(ColliderRecord& i_Record) {
    bool any = false;
    for (ContactEntry& e : Previous) {
        if (e.A != &i_Record && e.B != &i_Record) continue;
        any = true;
        for (const bool aSide : {true, false}) {
            const Collider* self = (aSide ? e.A : e.B)->Owner;
            // A side whose enter is still waiting in the queue never heard of the contact: drop the enter and
            // send no exit. A waiting stay is dropped too.
            bool enterWaiting = false;
            for (size_t k = Delivering ? DeliveringIndex + 1 : 0; k < Events.size(); ++k) {
                PendingEvent& ev = Events[k];
                if (ev.Cancelled || ev.Key != e.Key || ev.Self != self) continue;
                if (ev.Kind == eContactEvent::TriggerEnter || ev.Kind == eContactEvent::CollisionEnter) {
                    enterWaiting = true;
                    ev.Cancelled = true;
                } else if (ev.Kind == eContactEvent::TriggerStay) {
                    ev.Cancelled = true;
                }
            }
            if (!enterWaiting)
                QueueEvent(e.Trigger ? eContactEvent::TriggerExit : eContactEvent::CollisionExit, e, aSide);
        }
        e.A = nullptr;
    }
    if (!any) return;
    std::erase_if(Previous, [](const ContactEntry& e) { return e.A == nullptr; });
    DropBodyContacts(i_Record.Owner);
    ScheduleDelivery();
}

void PhysicsWorldImpl::ScheduleDelivery() {
    // Exits caused by disabling or destroying are delivered at the next safe point: the running delivery, the
    // next contact phase, or the end of the frame (before the scene frees destroyed objects).
    if (Delivering || DeliveryScheduled) return;
    DeliveryScheduled = true;
    OwnerScene.RunAtEndOfFrame([this] {
        DeliveryScheduled = false;
        DeliverEvents();
    });
}

void PhysicsWorldImpl::DeliverEvents() {
    if (Delivering) return;
    Delivering = true;
    // Callbacks may disable or destroy colliders, which appends exits here; the loop re-reads the size.
    for (size_t i = 0; i < Events.size(); ++i) {
        DeliveringIndex = i;
        if (!Events[i].Cancelled) Deliver(i);
    }
    Events.clear();
    Delivering = false;
}

namespace {

/// Hands a trigger event to one behaviour.
void CallTrigger(Behaviour& i_Receiver, eContactEvent i_Kind, Collider* i_Other) {
    if (i_Kind == eContactEvent::TriggerEnter)
        i_Receiver.OnTriggerEnter(i_Other);
    else if (i_Kind == eContactEvent::TriggerStay)
        i_Receiver.OnTriggerStay(i_Other);
    else
        i_Receiver.OnTriggerExit(i_Other);
}

} // namespace

void PhysicsWorldImpl::Deliver(size_t i_Index) {
    // Copy what the callbacks need first: they may append events and move the queue.
    const PendingEvent& e = Events[i_Index];
    const eContactEvent kind = e.Kind;
    Collider* other = e.Other;
    const bool trigger =
        kind == eContactEvent::TriggerEnter || kind == eContactEvent::TriggerStay || kind == eContactEvent::TriggerExit;
    // Only behaviours that handle contacts are listed; the others would be handed a call that does nothing.
    GameObject* self = e.SelfObject.Get();
    GameObject* body = e.SelfBodyObject.Get();
    const std::vector<Behaviour*>* selfReceivers =
        self && self->ActiveInHierarchy() && !self->ContactReceivers().empty() ? &self->ContactReceivers() : nullptr;
    const std::vector<Behaviour*>* bodyReceivers =
        body && body->ActiveInHierarchy() && !body->ContactReceivers().empty() ? &body->ContactReceivers() : nullptr;
    if (!selfReceivers && !bodyReceivers) return;
    if (trigger && (selfReceivers ? !bodyReceivers && selfReceivers->size() == 1 : bodyReceivers->size() == 1)) {
        // One receiver (a saw's or a spike's own): nothing runs between finding it and calling it, so it needs no
        // reference to outlive an earlier callback.
        Behaviour* b = (selfReceivers ? *selfReceivers : *bodyReceivers)[0];
        if (!b->IsAlive() || !b->IsActiveAndEnabled()) return;
        CallTrigger(*b, kind, other);
        return;
    }
    const size_t first = DummyReceivers.size();
    for (const std::vector<Behaviour*>* receivers : {selfReceivers, bodyReceivers})
        if (receivers)
            for (Behaviour* b : *receivers)
                if (b->IsAlive()) DummyReceivers.emplace_back(b);
    const size_t last = DummyReceivers.size();
    if (first == last) return;

    if (trigger) {
        for (size_t k = first; k < last; ++k) {
            Behaviour* b = DummyReceivers[k].Get();
            if (!b || !b->IsActiveAndEnabled()) continue;
            CallTrigger(*b, kind, other);
        }
        DummyReceivers.resize(first);
        return;
    }

    Collision collision;
    collision.OtherCollider = other;
    collision.OtherBody = e.OtherBody;
    const Vector3 selfVelocity = e.SelfBody && e.SelfBody->IsAlive() ? e.SelfBody->Velocity() : Vector3{};
    const Vector3 otherVelocity = e.OtherBody && e.OtherBody->IsAlive() ? e.OtherBody->Velocity() : Vector3{};
    collision.RelativeVelocity = otherVelocity - selfVelocity;
    collision.ContactCount = e.SampleCount;
    btVector3 impulse(0, 0, 0);
    for (int k = 0; k < e.SampleCount; ++k) {
        const ContactSample& s = PreviousSamples[e.FirstSample + uint32_t(k)];
        const btVector3 normal = e.FlipNormals ? -s.NormalTowardsA : s.NormalTowardsA;
        ContactPoint& cp = collision.Contacts[k];
        cp.Point = FromBt(s.Point);
        cp.Normal = FromBt(normal);
        cp.Separation = s.Distance;
        cp.ThisCollider = e.Self;
        cp.OtherCollider = other;
        impulse += normal * s.Impulse;
    }
    collision.Impulse = FromBt(impulse);
    for (size_t k = first; k < last; ++k) {
        Behaviour* b = DummyReceivers[k].Get();
        if (!b || !b->IsActiveAndEnabled()) continue;
        if (kind == eContactEvent::CollisionEnter)
            b->OnCollisionEnter(collision);
        else
            b->OnCollisionExit(collision);
    }
    DummyReceivers.resize(first);
}

// ---- The module ------------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Scene& i_Scene) : m_Impl(std::make_unique<PhysicsWorldImpl>(i_Scene)) {
    m_Impl->Settings.FixedDeltaTime = i_Scene.Clock().FixedDeltaTime;
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnPhysicsStep(float i_FixedDelta) {
    PhysicsWorldImpl& w = *m_Impl;
    if (w.Colliders.empty() && w.Bodies.empty() && !w.StructureDirty) return;
    w.ApplyPendingMoves();
    w.Flush();
    w.SyncColliders();
    w.SyncBodies(i_FixedDelta);
    w.ClearChangedFlags();
    // Exactly one Bullet step of the scene's fixed length: the scene already runs fixed steps.
    w.World->stepSimulation(i_FixedDelta, 0);
    w.WriteBack();
}

void PhysicsWorld::OnPhysicsCallbacks() {
    PhysicsWorldImpl& w = *m_Impl;
    w.DeliverEvents();
    if (!w.World) return;
    w.GatherContacts();
    w.DiffContacts();
    w.DeliverEvents();
}

void PhysicsWorld::ApplySettings(const PhysicsSettings& i_Settings) {
    PhysicsWorldImpl& w = *m_Impl;
    w.Settings = i_Settings;
    // The matrix is symmetric: two layers meet only when both rows say so.
    for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 32; ++b)
            if (!((i_Settings.LayerCollisionMasks[a] >> b) & 1u) || !((i_Settings.LayerCollisionMasks[b] >> a) & 1u))
                w.Settings.LayerCollisionMasks[a] &= ~(1u << b);
    if (i_Settings.FixedDeltaTime > 0.0f) w.OwnerScene.Clock().FixedDeltaTime = i_Settings.FixedDeltaTime;
    if (!w.World) return;
    w.World->getSolverInfo().m_numIterations = std::max(1, w.Settings.DefaultSolverIterations);
    for (auto& b : w.Bodies) b->Dirty = true;
    w.StructureDirty = true;
    SetGravity(w.Settings.Gravity);
    w.RefilterAll();
}

void PhysicsWorld::ReserveRecords(int i_Colliders, int i_Bodies) {
    PhysicsWorldImpl& w = *m_Impl;
    const size_t colliders = size_t(std::max(0, i_Colliders)), bodies = size_t(std::max(0, i_Bodies));
    const size_t allColliders = w.Colliders.size() + w.ParkedColliders.size() + w.SpareColliders.size() + colliders;
    const size_t allBodies = w.Bodies.size() + w.ParkedBodies.size() + w.SpareBodies.size() + bodies;
    for (auto* list : {&w.Colliders, &w.ParkedColliders, &w.SpareColliders}) list->reserve(allColliders);
    for (auto* list : {&w.Bodies, &w.ParkedBodies, &w.SpareBodies}) list->reserve(allBodies);
    w.RetiredShapes.reserve(allColliders);
    w.PendingMoves.reserve(allBodies);
    w.DynamicBodies.reserve(allBodies);
    w.KinematicBodies.reserve(allBodies);
    w.CarrierObjects.reserve(allBodies);
    while (w.SpareColliders.size() < colliders) w.SpareColliders.push_back(std::make_unique<ColliderRecord>());
    for (auto& b : w.SpareBodies) GiveListsRoom(*b);
    while (w.SpareBodies.size() < bodies) w.SpareBodies.push_back(NewBodyRecord());
}

btDiscreteDynamicsWorld* PhysicsWorld::BulletWorld() const { return m_Impl->World.get(); }

const PhysicsSettings& PhysicsWorld::Settings() const { return m_Impl->Settings; }

Vector3 PhysicsWorld::Gravity() const { return m_Impl->Settings.Gravity; }

void PhysicsWorld::SetGravity(Vector3 i_Gravity) {
    PhysicsWorldImpl& w = *m_Impl;
    w.Settings.Gravity = i_Gravity;
    if (!w.World) return;
    w.World->setGravity(ToBt(i_Gravity));
    for (auto& b : w.Bodies) {
        if (!b->Body || b->Unparked || b->Kinematic || !b->Owner || !b->Owner->m_UseGravity) continue;
        b->Body->setGravity(ToBt(i_Gravity));
        if (b->InWorld) b->Body->activate(true);
    }
}

void PhysicsWorld::SetLayerCollision(int i_LayerA, int i_LayerB, bool i_Collide) {
    PhysicsWorldImpl& w = *m_Impl;
    const int a = Mathf::Clamp(i_LayerA, 0, 31), b = Mathf::Clamp(i_LayerB, 0, 31);
    uint32_t& rowA = w.Settings.LayerCollisionMasks[a];
    uint32_t& rowB = w.Settings.LayerCollisionMasks[b];
    if (i_Collide) {
        rowA |= 1u << b;
        rowB |= 1u << a;
    } else {
        rowA &= ~(1u << b);
        rowB &= ~(1u << a);
    }
    if (w.World) w.RefilterAll();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int i_LayerA, int i_LayerB) const {
    return !m_Impl->LayersMeet(Mathf::Clamp(i_LayerA, 0, 31), Mathf::Clamp(i_LayerB, 0, 31));
}

void PhysicsWorld::IgnoreCollision(Collider* i_A, Collider* i_B, bool i_Ignore) {
    PhysicsWorldImpl& w = *m_Impl;
    if (!i_A || !i_B || i_A == i_B || !i_A->IsAlive() || !i_B->IsAlive()) return;
    const uint64_t key = PairKey(i_A->GetInstanceID(), i_B->GetInstanceID());
    if (i_Ignore) {
        if (!w.Ignored.insert(key).second) return;
        w.IgnoredPairs.push_back({Ref<Collider>(i_A), Ref<Collider>(i_B), key});
        ++i_A->m_IgnoreCount;
        ++i_B->m_IgnoreCount;
    } else {
        if (w.Ignored.erase(key) == 0) return;
        std::erase_if(w.IgnoredPairs, [&](const IgnoredPair& p) { return p.Key == key; });
        --i_A->m_IgnoreCount;
        --i_B->m_IgnoreCount;
    }
    // Pairs already found must be found again through the filter.
    w.Flush();
    for (Collider* c : {i_A, i_B}) {
        ColliderRecord* r = c->m_Record;
        if (!r || !w.World) continue;
        if (r->InWorld)
            w.Refilter(r->OwnObject.get());
        else if (r->Body && r->Body->InWorld)
            w.Refilter(r->Body->Body.get());
    }
}

bool PhysicsWorld::IsCollisionIgnored(const Collider* i_A, const Collider* i_B) const {
    if (!i_A || !i_B || i_A->m_IgnoreCount == 0 || i_B->m_IgnoreCount == 0) return false;
    return m_Impl->Ignored.count(PairKey(i_A->GetInstanceID(), i_B->GetInstanceID())) != 0;
}

void PhysicsWorld::ForgetCollider(Collider* i_Collider) {
    PhysicsWorldImpl& w = *m_Impl;
    // Pairs whose other side is already gone are dropped as well; their keys name no living collider.
    std::erase_if(w.IgnoredPairs, [&](const IgnoredPair& p) {
        Collider* a = p.A.Get();
        Collider* b = p.B.Get();
        if (a != i_Collider && b != i_Collider && a && b) return false;
        if (Collider* partner = a == i_Collider ? b : a) --partner->m_IgnoreCount;
        w.Ignored.erase(p.Key);
        return true;
    });
    i_Collider->m_IgnoreCount = 0;
}

void PhysicsWorld::AddCollider(Collider* i_Collider) {
    PhysicsWorldImpl& w = *m_Impl;
    std::unique_ptr<ColliderRecord> record = w.Unpark(*i_Collider);
    if (!record) record = w.TakeColliderRecord();
    record->Owner = i_Collider;
    record->OwnerTransform = i_Collider->GetTransform();
    record->World = &w;
    record->Id = i_Collider->GetInstanceID();
    i_Collider->m_Record = record.get();
    i_Collider->m_World = this;
    w.Colliders.push_back(std::move(record));
    w.StructureDirty = true;
}

void PhysicsWorld::RemoveCollider(Collider* i_Collider) {
    PhysicsWorldImpl& w = *m_Impl;
    ColliderRecord* record = i_Collider->m_Record;
    i_Collider->m_Record = nullptr;
    i_Collider->m_World = nullptr;
    if (!record) return;
    w.QueueRemovalExits(*record);
    record->Owner = nullptr;
    record->Dead = true;
    // Parked at the next flush, unless it is switched on again or destroyed first.
    record->ParkedOwner = i_Collider;
    i_Collider->m_Parked = record;
    w.StructureDirty = true;
}

void PhysicsWorld::DropParked(Collider* i_Collider) {
    PhysicsWorldImpl& w = *m_Impl;
    if (std::unique_ptr<ColliderRecord> r = w.TakeParked(*i_Collider, w.ParkedColliders)) w.Spare(std::move(r));
}

void PhysicsWorld::DropParked(Rigidbody* i_Body) {
    PhysicsWorldImpl& w = *m_Impl;
    if (std::unique_ptr<BodyRecord> r = w.TakeParked(*i_Body, w.ParkedBodies)) w.Spare(std::move(r));
}

void PhysicsWorld::ColliderChanged(Collider* i_Collider) {
    ColliderRecord* record = i_Collider->m_Record;
    if (!record) return;
    record->ShapeDirty = record->ObjectDirty = record->AttachDirty = true;
    m_Impl->StructureDirty = true;
}

void PhysicsWorld::AddBody(Rigidbody* i_Body) {
    PhysicsWorldImpl& w = *m_Impl;
    std::unique_ptr<BodyRecord> record = w.Unpark(*i_Body);
    if (!record) record = w.TakeBodyRecord();
    record->Owner = i_Body;
    record->OwnerTransform = i_Body->GetTransform();
    record->World = &w;
    i_Body->m_Record = record.get();
    i_Body->m_World = this;
    w.Bodies.push_back(std::move(record));
    w.StructureDirty = true;
    w.ReattachAll = true;
}

void PhysicsWorld::RemoveBody(Rigidbody* i_Body) {
    PhysicsWorldImpl& w = *m_Impl;
    BodyRecord* record = i_Body->m_Record;
    if (!record) return;
    if (record->Body && !record->Unparked) {
        i_Body->m_Velocity = FromBt(record->Body->getLinearVelocity());
        i_Body->m_AngularVelocity = FromBt(record->Body->getAngularVelocity());
    }
    std::erase(w.PendingMoves, record);
    w.ForgetBodyContacts(i_Body);
    i_Body->m_Record = nullptr;
    i_Body->m_World = nullptr;
    record->Owner = nullptr;
    record->Dead = true;
    record->ParkedOwner = i_Body;
    i_Body->m_Parked = record;
    w.StructureDirty = true;
    w.ReattachAll = true;
}

void PhysicsWorld::BodyChanged(Rigidbody* i_Body) {
    if (!i_Body->m_Record) return;
    i_Body->m_Record->Dirty = true;
    m_Impl->StructureDirty = true;
}

PhysicsWorld& Physics::World() { return Scene::Current()->Module<PhysicsWorld>(); }

} // namespace engine
