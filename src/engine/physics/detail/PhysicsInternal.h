// Internal to the engine, inside the physics module only: the Bullet objects behind colliders and bodies, the
// contact bookkeeping and the shape maths of queries. Never included outside src/engine/physics.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_set>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

struct BodyRecord;
struct ColliderRecord;
struct PhysicsWorldImpl;

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

/// What a Bullet collision object stands for; it is the object's user pointer.
struct ObjectTag {
    BodyRecord* Body = nullptr;       // the body it belongs to, if any
    ColliderRecord* Single = nullptr; // its only collider, or null when it is a compound of several
    uint32_t LayerBits = 0;           // union of 1 << layer over its colliders
    uint32_t CollideMask = 0;         // union of its colliders' rows of the collision matrix
    bool IsTrigger = false;
    bool Dynamic = false;
    ColliderRecord* ColliderAt(int i_ChildIndex) const;
};

/// A shape's sizes after scaling, in its own frame (capsules run along Axis).
struct ShapeDims {
    eColliderShape Type = eColliderShape::Box;
    btVector3 HalfExtents{0.5f, 0.5f, 0.5f};
    btScalar Radius = 0.5f;
    btScalar HalfHeight = 0.0f; // capsule: half the distance between the centres of its caps
    int Axis = 1;
};

struct ColliderRecord {
    static constexpr int kPathCapacity = 12;
    Collider* Owner = nullptr; // null once the collider left the world
    Transform* OwnerTransform = nullptr;
    PhysicsWorldImpl* World = nullptr;
    int Id = 0;
    BodyRecord* Body = nullptr; // the body it is part of, or null when static
    std::unique_ptr<btCollisionShape> Shape;
    ShapeDims Dims;
    Vector3 Scale = Vector3::One();
    std::unique_ptr<btCollisionObject> OwnObject; // triggers and static colliders have their own object
    ObjectTag Tag;                                // OwnObject's tag
    btCollisionObject* Object = nullptr;          // the object holding the shape (own or the body's)
    btTransform LocalInObject = btTransform::getIdentity();
    int Layer = 0;
    bool IsTrigger = false;
    bool InWorld = false; // OwnObject is in the Bullet world
    bool Dead = false;
    bool ShapeDirty = true;
    bool ObjectDirty = true;
    bool AttachDirty = true;
    // A collider switched off keeps its record, shape and own object, parked, until it is switched on again or
    // destroyed. ParkedOwner: the collider to park for once the world flushes (or parked for).
    Collider* ParkedOwner = nullptr;
    bool Parked = false;
    bool CheckKeptShape = false; // back from parking: the kept shape is checked against the collider at the flush
    uint32_t ShapeVersion = 0;   // the collider's geometry version the shape was built from
    // The parents from the collider's object up to its body's object (excluded), or up to the root for a static
    // collider; a re-parenting shows as a difference. -1: deeper than the capacity, always checked afresh.
    int PathLength = 0;
    GameObject* Path[kPathCapacity] = {};
    // A collider of a body keeps its offset in the body while nothing on its path moves locally and the body's
    // scale stays: the sum of the path's local versions and the body's lossy scale when last checked, and for a
    // trigger (its own object) its pose in the body's object.
    bool FixedKnown = false;
    mutable uint32_t FixedScaleEpoch = 0; // the world's ScaleEpoch when FixedBodyScale was last found current
    uint64_t FixedPathVersion = 0;
    Vector3 FixedBodyScale;
    btTransform OffsetInBody = btTransform::getIdentity();
    // Queries: the rotation the last one took from the basis of the shape's pose, and that basis. A collider that
    // has not turned since (the level's floor) hands the same rotation back without taking it apart again.
    mutable bool QueryRotationKnown = false;
    mutable btMatrix3x3 QueryBasis = btMatrix3x3::getIdentity();
    mutable btQuaternion QueryRotation = btQuaternion::getIdentity();
    // Game code's geometry queries (WorldBounds, ClosestPoint): the shape's pose and sizes as the collider's
    // transform gives them, kept while that transform has not moved since and the collider's geometry is the same
    // (a resting platform answers every car's grounding with one walk up its hierarchy). Taken only while the
    // transform's changed flag is down; the step forgets it for every transform whose flag it lowers.
    mutable bool ShapePoseKnown = false;
    mutable bool ShapePoseListed = false; // in the world's KeptShapePoses
    mutable uint32_t ShapePoseVersion = 0;
    mutable btTransform ShapePose = btTransform::getIdentity();
    mutable ShapeDims ShapePoseDims;
};

struct BodyRecord {
    Rigidbody* Owner = nullptr; // null once the body left the world
    Transform* OwnerTransform = nullptr;
    PhysicsWorldImpl* World = nullptr;
    std::unique_ptr<btRigidBody> Body;
    std::unique_ptr<btCompoundShape> Compound;
    ObjectTag Tag;
    std::vector<ColliderRecord*> Solids;   // in compound child order
    std::vector<ColliderRecord*> Triggers; // attached triggers, each with its own object
    btVector3 ComOffset{0, 0, 0};          // object origin to centre of mass, in the object's rotated frame
    Vector3 LastPosition;                  // pose last written to or taken from the transform
    Quaternion LastRotation;
    int Depth = 0;
    /// Position in the world's body list when the step order was last built; breaks ties between equal depths.
    int Order = 0;
    bool Kinematic = false;
    bool WasAwake = false; // awake before the last step, so its result is written back even if it fell asleep
    bool InWorld = false;
    bool Dead = false;
    bool Dirty = true;
    // A body switched off keeps its record, its Bullet body and its compound, parked, until it is switched on again
    // or destroyed (see ColliderRecord). Unparked: back from parking, its Bullet body is made fresh at the rebuild.
    Rigidbody* ParkedOwner = nullptr;
    bool Parked = false;
    bool Unparked = false;
    // Its contacts of the last step: BodyContacts[ContactFirst, +ContactCount) when ContactPass is the world's.
    uint32_t ContactPass = 0;
    uint32_t ContactFirst = 0;
    uint32_t ContactCount = 0;
    // Forces gathered since the last step.
    bool HasPending = false;
    btVector3 Force{0, 0, 0}, Acceleration{0, 0, 0}, Impulse{0, 0, 0}, VelocityChange{0, 0, 0};
    btVector3 Torque{0, 0, 0}, AngularAcceleration{0, 0, 0}, AngularImpulse{0, 0, 0}, AngularVelocityChange{0, 0, 0};
    bool HasMovePosition = false, HasMoveRotation = false;
    // The body's lossy scale as last read, at the scene's scale and hierarchy versions then and for that owner:
    // its colliders share one reading until a scale or a parent changes somewhere.
    mutable uint64_t ScaleVersion = 0, ScaleHierarchy = 0;
    mutable const Rigidbody* ScaleOwner = nullptr;
    mutable Vector3 PassScale;
    Vector3 MovePosition;
    Quaternion MoveRotation;
};

/// A pair of colliders touching in one step; A has the lower id.
struct ContactEntry {
    uint64_t Key = 0;
    ColliderRecord* A = nullptr;
    ColliderRecord* B = nullptr;
    uint32_t FirstSample = 0;
    uint8_t SampleCount = 0;
    bool Trigger = false;
    float MinDistance = 0.0f;
};

/// One contact point of an entry, seen from A.
struct ContactSample {
    btVector3 Point;
    btVector3 NormalTowardsA;
    btScalar Distance;
    btScalar Impulse;
};

enum class eContactEvent : uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };

/// One callback to deliver to one side of a pair. Raw collider pointers stay valid until the frame ends (the
/// scene frees destroyed objects then), and the queue is always empty by then.
struct PendingEvent {
    eContactEvent Kind = eContactEvent::TriggerEnter;
    bool Cancelled = false;
    bool FlipNormals = false;
    uint8_t SampleCount = 0;
    uint32_t FirstSample = 0;
    uint64_t Key = 0;
    Collider* Self = nullptr;
    Collider* Other = nullptr;
    Rigidbody* SelfBody = nullptr;
    Rigidbody* OtherBody = nullptr;
    Ref<GameObject> SelfObject;
    Ref<GameObject> SelfBodyObject;
};

// Shape maths (PhysicsQueries.cpp). Poses are the shape's world pose; capsules run along Dims.Axis.
/// Builds the Bullet shape for a collider at a lossy scale and reports its scaled sizes.
std::unique_ptr<btCollisionShape> BuildShape(const Collider& i_Collider, Vector3 i_Scale, ShapeDims& o_Dims);
ShapeDims DimsOf(const Collider& i_Collider, Vector3 i_Scale);
/// World pose of a collider's shape from its transform.
btTransform ShapePoseFromTransform(const Collider& i_Collider);

/// Closest point of the shape to `i_Point`; false with the point itself when it lies inside.
bool ClosestPointOnShape(const ShapeDims& i_Dims, const btCollisionShape* i_Shape, const btTransform& i_Pose,
                         const btVector3& i_Point, btVector3& o_Closest);
btVector3 ClosestPointOnSegment(const btVector3& i_A, const btVector3& i_B, const btVector3& i_P);

struct IgnoredPair {
    Ref<Collider> A;
    Ref<Collider> B;
    uint64_t Key;
};

struct PhysicsWorldImpl {
    explicit PhysicsWorldImpl(Scene& i_Scene);
    ~PhysicsWorldImpl();

    // Structure.
    void EnsureWorld();
    void Flush();
    void FindAttachment(ColliderRecord& i_Record);
    void RebuildCollider(ColliderRecord& i_Record);
    void RebuildBody(BodyRecord& i_Body);
    // RebuildBody's steps, in the order it takes them.
    void TakeMotionKind(BodyRecord& i_Body);
    /// The body's frame: its rotation at the centre of mass; stores the offset from the object's origin.
    btTransform CentreOfMassFrame(BodyRecord& i_Body, Vector3 i_Position, Quaternion i_Rotation);
    /// The shape the body simulates with; `o_Single` is the collider whose own shape it is, if any.
    btCollisionShape& BuildBodyShape(BodyRecord& i_Body, const btTransform& i_Frame, ColliderRecord*& o_Single);
    void SetMassAndShape(BodyRecord& i_Body, btCollisionShape& i_Shape);
    void ApplyBodySettings(BodyRecord& i_Body, const btTransform& i_Frame);
    void TagBody(BodyRecord& i_Body, ColliderRecord* i_Single);
    void AddBodyToWorld(BodyRecord& i_Body);
    void UpdateObjectTag(ColliderRecord& i_Record);
    void RemoveOwnObject(ColliderRecord& i_Record);
    void WakeBodiesNear(const btCollisionObject& i_Object);
    void RefilterAll();
    void Refilter(btCollisionObject* i_Object);
    void StorePath(ColliderRecord& i_Record);
    bool WalkUp(const ColliderRecord& i_Record, btTransform& o_Pose, Vector3& o_Scale) const;
    /// The pose of a body's object (its origin, not its centre of mass).
    btTransform ObjectPose(const BodyRecord& i_Body) const;
    /// Whether a collider of a body still sits in it as it did at its last full check (see FixedKnown).
    bool StillFixedInBody(const ColliderRecord& i_Record) const;
    void RememberFixedInBody(ColliderRecord& i_Record) const;

    // Step.
    void ApplyPendingMoves();
    void SyncColliders();
    /// The body's lossy scale, read again only after a scale or a parent changed in the scene.
    Vector3 BodyScale(const BodyRecord& i_Body) const;
    /// The scene's layer version the colliders' layers were last compared at.
    uint64_t SyncedLayers = 0;
    /// Counts the collider syncs that found a scale or a parent changed in the scene since the one before (at the
    /// scene's versions Synced...); a collider whose body scale was found unchanged in the current count needs no
    /// second look.
    uint64_t SyncedScales = 0, SyncedHierarchy = 0;
    uint32_t ScaleEpoch = 1;
    void SyncBodies(float i_Dt);
    /// Lowers the changed flags of the colliders' and bodies' transforms, forgetting first the kept query poses of
    /// the colliders whose transforms moved.
    void ClearChangedFlags();
    /// The records that keep a query pose (see ColliderRecord::ShapePoseKnown), so the step looks only at those; a
    /// record emptied for reuse meanwhile is dropped by the next look.
    mutable std::vector<const ColliderRecord*> KeptShapePoses;
    void WriteBack();
    btTransform BodyFrame(const BodyRecord& i_Body, Vector3 i_Position, Quaternion i_Rotation) const;

    // Filtering.
    bool LayersMeet(int i_LayerA, int i_LayerB) const {
        return (Settings.LayerCollisionMasks[i_LayerA] >> i_LayerB) & 1u;
    }
    bool IsIgnored(const ColliderRecord* i_A, const ColliderRecord* i_B) const;
    bool ObjectsMayMeet(const ObjectTag& i_A, const ObjectTag& i_B) const;
    bool CollidersMayMeet(const ColliderRecord* i_A, const ColliderRecord* i_B) const;

    // Contacts.
    void GatherContacts();
    void DiffContacts();
    /// Lists each body's solid contacts of the step from the touching pairs (Previous, after the diff).
    void ListBodyContacts();
    /// Takes a collider that leaves the world out of every body's list.
    void DropBodyContacts(const Collider* i_Collider);
    /// A body that leaves the world is no longer named as the other side of a contact.
    void ForgetBodyContacts(const Rigidbody* i_Body);
    std::span<const BodyContact> ContactsOf(const BodyRecord& i_Body) const;
    void QueueEvent(eContactEvent i_Kind, const ContactEntry& i_Entry, bool i_ASide);
    void QueueRemovalExits(ColliderRecord& i_Record);
    void DeliverEvents();
    void Deliver(size_t i_Index);
    void ScheduleDelivery();

    // Queries.
    /// Scratch of the tree walk short casts take (kept, so a cast allocates nothing once it has grown).
    std::vector<const btDbvtNode*> QueryStack;
    bool QueryAccepts(const ColliderRecord* i_Record, uint32_t i_Mask, bool i_HitTriggers) const;
    /// The shape's pose as the collider's transform gives it now (ShapePoseFromTransform) and its sizes at the
    /// transform's lossy scale. A collider in the world whose transform rests keeps both in its record, taken once
    /// until it moves (see ColliderRecord::ShapePoseKnown); one that moved since the last step works them out.
    static void ShapeNow(const Collider& i_Collider, btTransform& o_Pose, ShapeDims& o_Dims);
    bool HitTriggers(eQueryTriggerInteraction i_Triggers) const {
        return i_Triggers == eQueryTriggerInteraction::UseGlobal ? Settings.QueriesHitTriggers
                                                                 : i_Triggers == eQueryTriggerInteraction::Collide;
    }

    Scene& OwnerScene;
    PhysicsSettings Settings;
    std::unique_ptr<btDefaultCollisionConfiguration> Configuration;
    std::unique_ptr<btCollisionDispatcher> Dispatcher;
    std::unique_ptr<btDbvtBroadphase> Broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> Solver;
    std::unique_ptr<btDiscreteDynamicsWorld> World;
    std::unique_ptr<btOverlapFilterCallback> Filter;
    btEmptyShape EmptyShape;

    std::vector<std::unique_ptr<ColliderRecord>> Colliders;
    std::vector<std::unique_ptr<BodyRecord>> Bodies;
    std::vector<BodyRecord*> DynamicBodies; // parents before children, so write-back keeps nested bodies right
    std::vector<BodyRecord*> KinematicBodies;
    std::vector<const GameObject*> CarrierObjects; // scratch: the dynamic bodies' objects, sorted (see Flush)
    std::vector<BodyRecord*> PendingMoves;
    std::unordered_set<uint64_t> Ignored;
    std::vector<IgnoredPair> IgnoredPairs;
    bool StructureDirty = false;
    bool BodiesChanged = false;
    bool ReattachAll = false;
    // Records of colliders and bodies that left, kept for the next ones that join: a pooled object switched off
    // and on again takes its records from here instead of the heap (the lists inside keep their room).
    std::vector<std::unique_ptr<ColliderRecord>> SpareColliders;
    std::vector<std::unique_ptr<BodyRecord>> SpareBodies;
    std::unique_ptr<ColliderRecord> TakeColliderRecord();
    std::unique_ptr<BodyRecord> TakeBodyRecord();
    // Colliders and bodies switched off, each record with its Bullet objects kept for the same component: switched
    // on again, it goes back into the world as it was made, without building anything (see Park, Unpark).
    std::vector<std::unique_ptr<ColliderRecord>> ParkedColliders;
    std::vector<std::unique_ptr<BodyRecord>> ParkedBodies;
    void Park(std::unique_ptr<ColliderRecord>& io_Record);
    void Park(std::unique_ptr<BodyRecord>& io_Record);
    std::unique_ptr<ColliderRecord> Unpark(Collider& i_Collider);
    std::unique_ptr<BodyRecord> Unpark(Rigidbody& i_Body);
    /// The record a collider or body left parked here, out of the parked list and no longer its; none when it has
    /// none here or the record still waits for the flush (which then sets it aside).
    template <class Record, class Owner>
    std::unique_ptr<Record> TakeParked(Owner& i_Owner, std::vector<std::unique_ptr<Record>>& io_Parked);
    /// Sets a record aside for any component, its Bullet objects gone.
    void Spare(std::unique_ptr<ColliderRecord> i_Record);
    void Spare(std::unique_ptr<BodyRecord> i_Record);
    // Shapes replaced during a flush stay alive until every object that used them has been rebuilt.
    std::vector<std::unique_ptr<btCollisionShape>> RetiredShapes;

    std::vector<ContactEntry> Previous, Current;
    // GatherContacts' sorting scratch: the entries' keys with their places, and the sorted entries.
    struct KeyAndPlace {
        uint64_t Key;
        uint32_t Place;
    };
    std::vector<KeyAndPlace> SortedKeys;
    std::vector<ContactEntry> SortedEntries;
    std::vector<ContactSample> PreviousSamples, CurrentSamples;
    // Every body's contacts of the last step, each body's together; ContactBodies: the bodies listed, and
    // ContactPass numbers the listing (0: none yet).
    std::vector<BodyContact> BodyContacts;
    std::vector<BodyRecord*> ContactBodies;
    uint32_t ContactPass = 0;
    std::vector<PendingEvent> Events;
    bool Delivering = false;
    size_t DeliveringIndex = 0;
    bool DeliveryScheduled = false;
    std::vector<Ref<Behaviour>> DummyReceivers;
};

inline uint64_t PairKey(int i_A, int i_B) {
    uint32_t a = uint32_t(i_A), b = uint32_t(i_B);
    return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
}

} // namespace engine
