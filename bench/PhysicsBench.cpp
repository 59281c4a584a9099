// Cost of a physics step with N cars, through the engine (a scene frame with one fixed step: drivers, sync,
// Bullet, write-back, contact callbacks) and through bare Bullet stepping the same shapes in the same program.
// A car: a dynamic capsule body, four kinematic part bodies with trigger boxes, and a trigger saw; the cars
// drive in circles on a ground slab with a spike (a trigger box) on each car's circle.
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "AllocCounter.h"
#include "Instructions.h"
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"

namespace {

using namespace engine;

// Both benchmarks step by this same amount. Driver also divides by it to turn a wanted speed into
// an acceleration, so the two uses must stay equal or the cars drive at another speed.
constexpr float kDt = 0.02f;
constexpr float kSpeed = 3.0f;    // metres per second
constexpr float kTurnRate = 1.5f; // radians per second: a circle of 2 m radius
// Neighbouring circles have their centres 8 m apart. The saw reaches about 3.2 m from its circle's
// centre (the root of 2² + 1.9², plus its 0.4 m radius), so cars on their nominal circles do not
// touch each other.
constexpr float kCellSize = 8.0f; // metres between cars
// 400 steps of 0.02 s are 8 s, which at 1.5 rad/s is 12 radians, nearly two laps.
constexpr int kWarmUpSteps = 400; // more than a lap, so every contact kind has come and gone once
constexpr int kTimedSteps = 2000; // the same steps for both, so that instruction counts compare
// These values index the rows of the layer matrix and are also shifted into 32-bit masks, so they
// must stay below 32.
enum eLayer { kGroundLayer = 0, kCarLayer = 8, kPartLayer = 9, kSawLayer = 10, kSpikeLayer = 11 };

uint64_t Allocations() { return engine_bench::AllocCount(); }

struct PartSpot {
    float x, y, z;
};
// Offsets from the car's centre in its own axes, with z forward: front, back, right and left. Both
// worlds read them, so a change here moves the parts in both.
constexpr PartSpot kParts[4] = {{0, 0.1f, 1.3f}, {0, 0.1f, -1.3f}, {0.8f, 0.1f, 0}, {-0.8f, 0.1f, 0}};
// The 0.4 m sphere reaches back to z = 1.5 while the front part's box ends at z = 1.6, so the two
// shapes overlap.
constexpr PartSpot kSaw = {0, 0.2f, 1.9f};

// Lays the cars out row by row on the smallest square grid that holds them. With 8 cars the side
// is 3, so car 7 is in column 1, row 2, at (8, 0.5, 16). The height of 0.5 rests the capsule's
// radius on the slab's top at y = 0. The count must be above zero, since it becomes the divisor.
Vector3 CarStart(int i_Index, int i_Cars) {
    const int side = int(std::ceil(std::sqrt(double(i_Cars))));
    return {float(i_Index % side) * kCellSize, 0.5f, float(i_Index / side) * kCellSize};
}
// On the circle the car drives, a quarter turn from the start (the circle's centre is 2 m to the start's right).
Vector3 SpikeSpot(Vector3 i_Start) { return i_Start + Vector3{2.0f, -0.2f, 2.0f}; }

// ---- The engine ------------------------------------------------------------------------------------------------

/// Drives its car as the game does: zero the velocities, then push with acceleration-mode force and torque.
class Driver : public Behaviour {
public:
    // Must be set before the first FixedUpdate, which uses it without a null check.
    Rigidbody* Body = nullptr;
    void FixedUpdate() override {
        const Vector3 v = Body->Velocity();
        // Dropping the horizontal velocity stops the pushes of successive steps from adding up.
        // The vertical part is kept so that gravity and ground contact still act.
        Body->SetVelocity({0, v.y, 0});
        // 3 / 0.02 is 150 m/s², which over one 0.02 s step gives back 3 m/s. Acceleration mode
        // leaves the 10 kg mass out of the sum.
        Body->AddForce(GetTransform()->Forward() * (kSpeed / kDt), eForceMode::Acceleration);
        Body->SetAngularVelocity(Vector3::Zero());
        // The same sum for the turn: 75 rad/s² over one step gives 1.5 rad/s.
        Body->AddTorque({0, kTurnRate / kDt, 0}, eForceMode::Acceleration);
    }
};

/// Counts the contact callbacks it receives, as a saw or spike would handle them.
class Hits : public Behaviour {
public:
    // Runs from the creation of the scene and is not reset after the warm-up.
    int Count = 0;
    void OnTriggerEnter(Collider*) override { ++Count; }
    void OnTriggerStay(Collider*) override { ++Count; }
    void OnTriggerExit(Collider*) override { ++Count; }
};

PhysicsSettings BenchSettings() {
    PhysicsSettings s;
    // Start with no layer meeting any other, so that the pairs listed below are the whole set.
    for (uint32_t& row : s.LayerCollisionMasks) row = 0;
    // Sets both halves of the matrix to keep it symmetric: meet(9, 10) sets bit 10 in row 9 and
    // bit 9 in row 10.
    auto meet = [&](int a, int b) {
        s.LayerCollisionMasks[a] |= 1u << b;
        s.LayerCollisionMasks[b] |= 1u << a;
    };
    // These four pairs must match the groups and masks given in BareWorld, or the two benchmarks
    // do different collision work. Car bodies pass through spikes, because only the parts meet
    // them.
    meet(kCarLayer, kGroundLayer);
    meet(kCarLayer, kCarLayer);
    meet(kPartLayer, kSawLayer);
    meet(kPartLayer, kSpikeLayer);
    return s;
}

// The position is in world space even when a parent is given, which is why callers add the car's
// start to each child's offset.
GameObject* Make(Scene& i_Scene, const char* i_Name, Vector3 i_Position, int i_Layer, Transform* i_Parent = nullptr) {
    GameObject* go = i_Scene.CreateGameObject(i_Name, i_Parent);
    go->SetLayer(i_Layer);
    go->GetTransform()->SetPosition(i_Position);
    return go;
}

void BuildEngineScene(Scene& i_Scene, int i_Cars) {
    i_Scene.Module<PhysicsWorld>().ApplySettings(BenchSettings());
    Make(i_Scene, "Ground", {0, -0.5f, 0}, kGroundLayer)->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
    for (int i = 0; i < i_Cars; ++i) {
        const Vector3 start = CarStart(i, i_Cars);
        GameObject* spike = Make(i_Scene, "Spike", SpikeSpot(start), kSpikeLayer);
        auto* spikeBox = spike->AddComponent<BoxCollider>();
        spikeBox->SetSize({1, 0.4f, 1});
        spikeBox->SetIsTrigger(true);
        spike->AddComponent<Hits>();

        GameObject* car = Make(i_Scene, "Car", start, kCarLayer);
        auto* capsule = car->AddComponent<CapsuleCollider>();
        capsule->SetDirection(eCapsuleDirection::Z);
        capsule->SetRadius(0.5f);
        capsule->SetHeight(2.0f);
        auto* body = car->AddComponent<Rigidbody>();
        body->SetMass(10.0f);
        body->SetConstraints(kFreezeRotationX | kFreezeRotationZ);
        // Hands over the body at once, before any step can run the driver.
        car->AddComponent<Driver>()->Body = body;
        for (const PartSpot& p : kParts) {
            GameObject* part = Make(i_Scene, "Part", start + Vector3{p.x, p.y, p.z}, kPartLayer, car->GetTransform());
            auto* box = part->AddComponent<BoxCollider>();
            box->SetSize({0.6f, 0.6f, 0.6f});
            box->SetIsTrigger(true);
            // A body of its own makes the part a separate kinematic object that follows its
            // parent, not one more shape on the car's dynamic body.
            part->AddComponent<Rigidbody>()->SetIsKinematic(true);
        }
        // Has no collider, so its layer causes no contacts. It puts one more transform between the
        // car and the saw.
        GameObject* weapon = Make(i_Scene, "Weapon", start + Vector3{0, 0.2f, 1.0f}, kCarLayer, car->GetTransform());
        GameObject* saw =
            Make(i_Scene, "Saw", start + Vector3{kSaw.x, kSaw.y, kSaw.z}, kSawLayer, weapon->GetTransform());
        auto* sphere = saw->AddComponent<SphereCollider>();
        sphere->SetRadius(0.4f);
        sphere->SetIsTrigger(true);
        saw->AddComponent<Hits>();
    }
}

void BM_PhysicsStep_Engine(benchmark::State& state) {
    const int cars = int(state.range(0));
    Scene scene;
    BuildEngineScene(scene, cars);
    for (int i = 0; i < kWarmUpSteps; ++i) scene.Step(kDt);
    // Read after the warm-up, so that what the scene allocates while being built and settling is
    // left out.
    const uint64_t before = Allocations();
    int64_t steps = 0;
    GEARSAW_COUNT_INSTRUCTIONS_FROM_HERE();
    for (auto _ : state) {
        scene.Step(kDt);
        ++steps;
    }
    GEARSAW_COUNT_INSTRUCTIONS_TO_HERE();
    // Computed before the vector below is filled, so that its own allocation is not counted.
    state.counters["allocs_per_step"] = double(Allocations() - before) / double(steps ? steps : 1);
    std::vector<Hits*> hits;
    scene.FindObjectsOfType(hits);
    int64_t callbacks = 0;
    for (Hits* h : hits) callbacks += h->Count;
    // The counts include the warm-up, so the divisor does too: 400 + 2000 steps.
    state.counters["callbacks_per_step"] = double(callbacks) / double(kWarmUpSteps + steps);
}
// A fixed iteration count replaces the library's own choice, so both benchmarks time the same
// stretch of the drive.
BENCHMARK(BM_PhysicsStep_Engine)->Arg(8)->Arg(64)->Iterations(kTimedSteps)->Unit(benchmark::kMicrosecond);

// ---- Bare Bullet -----------------------------------------------------------------------------------------------

enum eGroup { kGroundGroup = 1, kCarGroup = 2, kPartGroup = 4, kSawGroup = 8, kSpikeGroup = 16 };

/// The same world by hand: the same pools and settings, the same shapes, filters in place of the layer matrix,
/// the parts and the saw moved to follow their car before each step.
class BareWorld {
public:
    explicit BareWorld(int i_Cars) {
        btDefaultCollisionConstructionInfo info;
        // The pool sizes must be set before the configuration is constructed, because its
        // constructor allocates the pools.
        info.m_defaultMaxPersistentManifoldPoolSize = 4096;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 4096;
        m_Config = std::make_unique<btDefaultCollisionConfiguration>(info);
        m_Dispatcher = std::make_unique<btCollisionDispatcher>(m_Config.get());
        m_Broadphase = std::make_unique<btDbvtBroadphase>();
        m_Solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        m_World = std::make_unique<btDiscreteDynamicsWorld>(m_Dispatcher.get(), m_Broadphase.get(), m_Solver.get(),
                                                            m_Config.get());
        // Bullet then refreshes the bounds of active objects only, which spares the sleeping
        // ground and spikes on each step.
        m_World->setForceUpdateAllAabbs(false);
        m_World->setGravity(btVector3(0, -9.81f, 0));

        // Bullet boxes take half extents, so this is the engine's 400 x 1 x 400 slab. The spike
        // and part boxes are halved in the same way.
        m_GroundShape = std::make_unique<btBoxShape>(btVector3(200, 0.5f, 200));
        m_SpikeShape = std::make_unique<btBoxShape>(btVector3(0.5f, 0.2f, 0.5f));
        // Bullet's capsule height is the distance between the cap centres: 1.0 plus two radii of
        // 0.5 gives the engine's total height of 2.0.
        m_CarShape = std::make_unique<btCapsuleShapeZ>(0.5f, 1.0f);
        m_PartShape = std::make_unique<btBoxShape>(btVector3(0.3f, 0.3f, 0.3f));
        m_SawShape = std::make_unique<btSphereShape>(0.4f);
        // Bullet keeps a pair only if each side's mask contains the other's group, so every
        // pairing has to be stated on both objects.
        AddStatic(m_GroundShape.get(), {0, -0.5f, 0}, false, kGroundGroup, kCarGroup);
        for (int i = 0; i < i_Cars; ++i) {
            const Vector3 start = CarStart(i, i_Cars);
            AddStatic(m_SpikeShape.get(), SpikeSpot(start), true, kSpikeGroup, kPartGroup);
            Car car;
            btVector3 inertia;
            m_CarShape->calculateLocalInertia(10.0f, inertia);
            car.Body = std::make_unique<btRigidBody>(
                btRigidBody::btRigidBodyConstructionInfo(10.0f, nullptr, m_CarShape.get(), inertia));
            car.Body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(start.x, start.y, start.z)));
            // Leaves yaw free alone, matching the frozen X and Z rotation of the engine's cars.
            car.Body->setAngularFactor(btVector3(0, 1, 0));
            car.Body->setSleepingThresholds(0.05f, 0.05f);
            car.Body->setFriction(0.6f);
            car.Body->setFlags(0); // as the engine's bodies: no gyroscopic terms
            m_World->addRigidBody(car.Body.get(), kCarGroup, kGroundGroup | kCarGroup);
            for (const PartSpot& p : kParts)
                car.Followers.push_back(AddFollower(m_PartShape.get(), p, kPartGroup, kSawGroup | kSpikeGroup));
            car.Followers.push_back(AddFollower(m_SawShape.get(), kSaw, kSawGroup, kPartGroup));
            m_Cars.push_back(std::move(car));
        }
    }
    // The world holds raw pointers, and the members declared after it (cars, objects, shapes) are
    // destroyed first. Without these removals its destructor would touch freed objects.
    ~BareWorld() {
        for (auto& o : m_Objects) m_World->removeCollisionObject(o.get());
        for (auto& c : m_Cars) m_World->removeRigidBody(c.Body.get());
    }

    void Step() {
        for (Car& car : m_Cars) {
            btRigidBody& body = *car.Body;
            const btTransform& pose = body.getWorldTransform();
            const btVector3 forward = quatRotate(pose.getRotation(), btVector3(0, 0, 1));
            // Sets directly the velocity that Driver reaches by force, again keeping the vertical
            // part.
            body.setLinearVelocity(forward * kSpeed + btVector3(0, body.getLinearVelocity().y(), 0));
            body.setAngularVelocity(btVector3(0, kTurnRate, 0));
            body.activate(true);
            // Composing the poses turns the offset with the car: after a quarter turn the saw lies
            // 1.9 m along +x. The pose is read before the step, so followers sit where the car was
            // when the step began.
            for (Follower& f : car.Followers) f.Object->setWorldTransform(pose * f.Local);
        }
        // With zero substeps allowed, Bullet advances by exactly the time given, in one step
        // without interpolation.
        m_World->stepSimulation(kDt, 0);
    }

private:
    struct Follower {
        // Not owned: m_Objects holds the object, and its address stays the same when that vector
        // grows.
        btCollisionObject* Object;
        btTransform Local;
    };
    struct Car {
        std::unique_ptr<btRigidBody> Body;
        std::vector<Follower> Followers;
    };

    void AddStatic(btCollisionShape* i_Shape, Vector3 i_At, bool i_Trigger, int i_Group, int i_Mask) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(i_Shape);
        // Placed before being added, because Bullet computes the bounds on adding and a sleeping
        // object's bounds are not refreshed afterwards.
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(i_At.x, i_At.y, i_At.z)));
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                  (i_Trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        object->setFriction(0.6f);
        m_World->addCollisionObject(object.get(), i_Group, i_Mask);
        object->forceActivationState(ISLAND_SLEEPING);
        m_Objects.push_back(std::move(object));
    }
    // The object is added at the origin, and the first Step puts it in its place on the car before
    // Bullet runs.
    Follower AddFollower(btCollisionShape* i_Shape, PartSpot i_Local, int i_Group, int i_Mask) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(i_Shape);
        object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        m_World->addCollisionObject(object.get(), i_Group, i_Mask);
        // Keeps the follower active, so that its bounds are updated as it moves and its pairs with
        // sleeping spikes are still tested.
        object->forceActivationState(DISABLE_DEACTIVATION);
        Follower f{object.get(), btTransform(btQuaternion::getIdentity(), btVector3(i_Local.x, i_Local.y, i_Local.z))};
        m_Objects.push_back(std::move(object));
        return f;
    }

    // Declared in order of dependence: destruction runs in reverse, so the world goes before the
    // solver, broadphase, dispatcher and configuration it uses.
    std::unique_ptr<btDefaultCollisionConfiguration> m_Config;
    std::unique_ptr<btCollisionDispatcher> m_Dispatcher;
    std::unique_ptr<btDbvtBroadphase> m_Broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_Solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_World;
    std::unique_ptr<btCollisionShape> m_GroundShape, m_SpikeShape, m_CarShape, m_PartShape, m_SawShape;
    std::vector<std::unique_ptr<btCollisionObject>> m_Objects;
    std::vector<Car> m_Cars;
};

void BM_PhysicsStep_Bare(benchmark::State& state) {
    BareWorld world(int(state.range(0)));
    for (int i = 0; i < kWarmUpSteps; ++i) world.Step();
    // Taken at the same point as in the engine's benchmark, after an equal warm-up, so the two
    // allocation figures compare.
    const uint64_t before = Allocations();
    int64_t steps = 0;
    GEARSAW_COUNT_INSTRUCTIONS_FROM_HERE();
    for (auto _ : state) {
        world.Step();
        ++steps;
    }
    GEARSAW_COUNT_INSTRUCTIONS_TO_HERE();
    state.counters["allocs_per_step"] = double(Allocations() - before) / double(steps ? steps : 1);
}
BENCHMARK(BM_PhysicsStep_Bare)->Arg(8)->Arg(64)->Iterations(kTimedSteps)->Unit(benchmark::kMicrosecond);

} // namespace
