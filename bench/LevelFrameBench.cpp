// Cost of one frame of a level with 2 to 256 cars, headless and without a window: the cars (the player standing,
// the bots hunting and sawing at each other), their parts, saws, pickups, spikes and effects, the physics steps
// and their contact callbacks. Damage is off so the fight goes on for ever; a car shoved off the edge is put back
// on its spawn spot at once, so the number of live cars never changes. Every size is timed over the same fixed
// window of frames after the same warm-up, so the figure does not depend on how many iterations the library picks.
//
// BM_LevelFrame_Bare/<cars> plays the same level into the fight, copies the engine's own Bullet world object for
// object (the same shapes, masses, flags, filters and pair filter, in the same order) into a world of its own, and
// records the state of every object at the start of each Bullet step the engine takes in the window: poses,
// velocities, forces and torques, after the game's driving and the engine's sync. Its timed loop then steps only
// Bullet, with the recorded state put in at the start of each step: the same bodies, contacts and driving forces,
// with no game and no engine on top. Each pass over the window starts from its first state, with the contacts of
// the objects asleep in it found first, as the engine's world kept them from before they fell asleep. It checks
// that its broadphase pairs and manifolds agree with the engine's.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "Instructions.h"
#include "app/GameTypes.h"
#include "cannons/Canoon.h"
#include "config/GameConfig.h"
#include "core/CombatEvents.h"
#include "core/TargetRuntimeSet.h"
#include "engine/assets/Template.h"
#include "engine/core/Core.h"
#include "engine/core/SetRefs.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Audio.h"
#include "engine/platform/AudioSource.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/Mixer.h"
#include "engine/platform/Synth.h"
#include "engine/platform/TempDir.h"
#include "engine/render/Camera.h"
#include "feedback/CombatSounds.h"
#include "feedback/HapticManager.h"
#include "feedback/SoundManager.h"
#include "game/GameManagerBase.h"
#include "storage/ProgressStore.h"
#include "vehicles/Arena.h"
#include "vehicles/Bot.h"
#include "vehicles/Interactables.h"
#include "vehicles/PhysicsLayers.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 900;  // every bot has searched, chased, wandered and sawn a few times
constexpr int kWindowFrames = 240;  // the frames timed, the same for every size
constexpr float kFallLimit = -3.0f; // below the platforms: the car went over the edge
// How far the bare world's mean pairs and manifolds may stray from the engine's before the comparison is void.
constexpr double kCountTolerance = 0.02;

void RegisterOnce() {
    static const bool done = [] {
        RegisterGameTypes();
        return true;
    }();
    (void)done;
}

/// Broadphase pairs and manifolds of a Bullet world, summed over frames.
struct WorldCounts {
    double Pairs = 0, Manifolds = 0;
    int64_t Frames = 0;
    void Add(btDiscreteDynamicsWorld& i_World) {
        Pairs += i_World.getBroadphase()->getOverlappingPairCache()->getNumOverlappingPairs();
        Manifolds += i_World.getDispatcher()->getNumManifolds();
        ++Frames;
    }
    double MeanPairs() const { return Frames ? Pairs / double(Frames) : 0.0; }
    double MeanManifolds() const { return Frames ? Manifolds / double(Frames) : 0.0; }
};

/// Level 15 with exactly `i_Cars` cars fighting: extra bots on a grid over the platforms, or the level's own
/// bots switched off beyond the count. The floor never drops, nobody dies and nothing breaks.
class FightingLevel {
public:
    /// `i_Hazards`: the level's mortars fire and its crates break, as in the game. `i_ReserveCrates` more crates
    /// stand far outside the arena, where no car reaches them, for BreakReserveCrate.
    explicit FightingLevel(int i_Cars, bool i_Hazards = false, int i_ReserveCrates = 0) {
        RegisterOnce();
        engine::DataDir::Set(m_Data.Path());
        ProgressStore::Close();
        GameConfig::SetInstance(GameConfig::LoadAsset());
        GamePlayVariablesEditor& gameplay = GameConfig::Instance()->GamePlay;
        gameplay.GeneralParameters.CarPartDamage = 0.0f;
        gameplay.BotParamters.BotPlayerDamage = 0.0f;
        TargetRuntimeSet::Instance().Initialization();
        m_Scene = std::make_unique<engine::Scene>(3);
        PhysicsLayers::Instance()->Apply(engine::Physics::World());
        // The main scene always has the haptics manager; made on demand it would be built at the player's first
        // sawing, inside the timed window at some sizes.
        HapticManager::Instance();
        // One pickup effect for each crate the hazard fight breaks (the level's and the reserve ones), as the
        // shipped pool has one for each of a level's crates.
        engine::InstantiateJson(*m_Scene, R"({"name": "PoolManager", "components": [{"type": "PoolManager",
            "PoolItemsDefinition": {
              "Spark": {"Template": "prefabs/effects/Spark.json", "InitialQuantity": 8},
              "DeathPoof": {"Template": "prefabs/effects/DeathPoof.json", "InitialQuantity": 8},
              "CarPartExplosion": {"Template": "prefabs/effects/CarPartExplosion.json", "InitialQuantity": 24},
              "InteractableVFX": {"Template": "prefabs/effects/InteractableVFX.json", "InitialQuantity": 12},
              "CannonExplode": {"Template": "prefabs/effects/CannonExplode.json", "InitialQuantity": 4},
              "CannonBall": {"Template": "prefabs/cannons/CannonBall.json", "InitialQuantity": 4}}}]})",
                                "pools");
        engine::GameObject* level = engine::Instantiate(engine::TemplateRef{"levels/Level15.json"});
        std::vector<CharacterBase*> own;
        level->GetComponentsInChildren(own);
        int cars = 0;
        for (CharacterBase* car : own) {
            if (cars < i_Cars || car->IsPlayer()) {
                ++cars;
                continue;
            }
            car->GetGameObject()->SetActive(false);
        }
        // The rest on a grid three units apart, inside the outer ring of platforms, two storeys high beyond 64.
        for (int i = 0; cars < i_Cars; ++i) {
            const float x = -10.5f + 3.0f * float(i % 8), z = -10.5f + 3.0f * float((i / 8) % 8);
            const float y = 1.5f * float(i / 64);
            engine::Instantiate(engine::TemplateRef{"prefabs/BotCar.json"}, {x, y, z},
                                engine::Quaternion::Euler(0, float(i * 45 % 360), 0), level->GetTransform());
            ++cars;
        }
        level->GetComponentInChildren<Arena>()->FirstDelay = 1e9f; // the floor stays
        // The cars' fight alone: the level's mortars stay silent.
        std::vector<Canoon*> mortars;
        level->GetComponentsInChildren(mortars);
        // Nor do the crates break: a broken crate never comes back, so the level would change under the timing.
        std::vector<Interactables*> crates;
        level->GetComponentsInChildren(crates);
        if (!i_Hazards) {
            for (Canoon* mortar : mortars) mortar->GetGameObject()->SetActive(false);
            for (Interactables* crate : crates) crate->GetGameObject()->SetActive(false);
        }
        for (int i = 0; i < i_ReserveCrates; ++i) {
            engine::GameObject* crate = engine::Instantiate(engine::TemplateRef{"prefabs/arena/Crate.json"},
                                                            {60.0f + 4.0f * float(i), 0.0f, 60.0f},
                                                            engine::Quaternion::Identity(), level->GetTransform());
            m_ReserveCrates.emplace_back(crate->GetComponentInChildren<Interactables>());
        }
        std::vector<engine::Collider*> colliders;
        level->GetComponentsInChildren(colliders);
        for (engine::Collider* c : colliders)
            if (c->GetGameObject()->CompareTag("Saw")) {
                m_Saw = c;
                break;
            }
        // A car shoved off the edge is put back by Frame() instead of dying.
        level->FindDescendant("OutOfBounds")->SetActive(false);
        std::vector<CharacterBase*> all;
        level->GetComponentsInChildren(all);
        for (CharacterBase* car : all) {
            if (!car->GetGameObject()->ActiveInHierarchy()) continue;
            engine::Transform* t = car->GetTransform();
            m_Cars.push_back({car, car->GetComponent<engine::Rigidbody>(), t->Position(), t->Rotation()});
        }
        GameManagerBase::OnLevelLoaded.Raise();
        GameManagerBase::OnLevelStarted.Raise();
        for (int i = 0; i < kWarmUpFrames; ++i) Frame();
    }
    ~FightingLevel() {
        m_Scene.reset();
        TargetRuntimeSet::Instance().Initialization();
        GameConfig::SetInstance(nullptr);
        ProgressStore::Close();
    }

    /// One frame, then every car that went over the edge back on its spawn spot, standing still.
    void Frame() {
        m_Scene->Step(kFrame);
        for (Car& car : m_Cars) {
            engine::Transform* t = car.Character->GetTransform();
            if (t->Position().y >= kFallLimit) continue;
            t->SetPositionAndRotation(car.Spawn, car.SpawnRotation);
            if (car.Body) {
                car.Body->SetVelocity(engine::Vector3::Zero());
                car.Body->SetAngularVelocity(engine::Vector3::Zero());
            }
        }
    }
    engine::Scene& Scene() { return *m_Scene; }
    /// The sound manager as the main scene has it, with every source and the fight's clips, and a main camera
    /// above the arena; a few frames let every engine and loop start.
    void AddSound() {
        CombatSounds::Listen();
        engine::GameObject* eye = m_Scene->CreateGameObject("Main Camera");
        eye->SetTag("MainCamera");
        eye->GetTransform()->SetPositionAndRotation({0, 18, -14}, engine::Quaternion::Euler(50, 0, 0));
        eye->AddComponent<engine::Camera>();
        engine::GameObject* go = m_Scene->CreateInactiveGameObject("SoundManager");
        auto* sound = go->AddComponent<SoundManager>();
        for (const char* name :
             {"MusicSource", "SFXGameAudioSource", "SFXLoopAudioSource", "SFXWorldAudioSource", "SFXUIAudioSource"})
            m_Scene->CreateGameObject(name, go->GetTransform())->AddComponent<engine::AudioSource>();
        engine::SetRefsContext context("bench");
        sound->SetRefs(context);
        using engine::eSynthClip;
        using engine::SynthClips;
        sound->HitSFX = SynthClips::Get(eSynthClip::Hit);
        sound->PartBreakSFX = SynthClips::Get(eSynthClip::PartBreak);
        sound->SawGrindSFX = SynthClips::Get(eSynthClip::SawGrind);
        sound->SpikeHitSFX = SynthClips::Get(eSynthClip::SpikeHit);
        sound->PickupBreakSFX = SynthClips::Get(eSynthClip::PickupBreak);
        sound->EngineSFX = SynthClips::Get(eSynthClip::Engine);
        go->SetActive(true);
        sound->MusicSource->SetLoop(true);
        sound->PlayMusic(SynthClips::Get(eSynthClip::Music));
        for (int i = 0; i < 60; ++i) Frame();
    }
    /// Breaks the next reserve crate as a saw's touch does; false when none is left.
    bool BreakReserveCrate() {
        while (m_NextCrate < m_ReserveCrates.size()) {
            Interactables* crate = m_ReserveCrates[m_NextCrate++].Get();
            if (!crate || !m_Saw) continue;
            crate->OnTriggerEnter(m_Saw.Get());
            return crate->IsTriggered();
        }
        return false;
    }
    engine::PhysicsWorld& Physics() { return m_Scene->Module<engine::PhysicsWorld>(); }
    btDiscreteDynamicsWorld& Bullet() { return *Physics().BulletWorld(); }
    int Cars() const { return int(m_Cars.size()); }
    int Alive() const {
        int alive = 0;
        for (const Car& car : m_Cars)
            alive += car.Character->GetGameObject()->ActiveInHierarchy() && !car.Character->IsDead() &&
                     car.Character->GetTransform()->Position().y >= kFallLimit;
        return alive;
    }

private:
    struct Car {
        CharacterBase* Character;
        engine::Rigidbody* Body;
        engine::Vector3 Spawn;
        engine::Quaternion SpawnRotation;
    };
    // Declared first, so that the folder goes last.
    engine::TempDir m_Data{"gearsaw-level-bench-"};
    std::unique_ptr<engine::Scene> m_Scene;
    std::vector<Car> m_Cars;
    std::vector<engine::Ref<Interactables>> m_ReserveCrates;
    size_t m_NextCrate = 0;
    engine::Ref<engine::Collider> m_Saw;
};

void ReportCars(benchmark::State& state, const FightingLevel& i_Level, int i_AliveAtStart) {
    state.counters["cars"] = i_Level.Cars();
    // The fewer of the live cars at the start and at the end of the window.
    state.counters["cars_alive"] = std::min(i_AliveAtStart, i_Level.Alive());
}

/// Wall time spent inside Bullet's own steps (from the start of a step's collision detection to the end of its
/// integration), summed over the timed frames: the same span in the engine's frame and in the bare copy's, so the two
/// say whether Bullet itself runs slower among the engine's work than alone.
struct StepClock {
    using Clock = std::chrono::steady_clock;
    Clock::time_point Started;
    double Seconds = 0;
    bool Running = false;
    void Start() {
        Running = true;
        Started = Clock::now();
    }
    void Stop() {
        if (!Running) return;
        Seconds += std::chrono::duration<double>(Clock::now() - Started).count();
        Running = false;
    }
};
StepClock g_StepClock;
void StartStepClock(btDynamicsWorld*, btScalar) { g_StepClock.Start(); }
void StopStepClock(btDynamicsWorld*, btScalar) { g_StepClock.Stop(); }

void ReportStepClock(benchmark::State& state, int64_t i_Frames) {
    state.counters["bullet_step_us"] = g_StepClock.Seconds * 1e6 / double(i_Frames ? i_Frames : 1);
}

void BM_LevelFrame_Engine(benchmark::State& state) {
    FightingLevel level(int(state.range(0)));
    const int aliveAtStart = level.Alive();
    WorldCounts counts;
    void* userInfo = level.Bullet().getWorldUserInfo();
    level.Bullet().setInternalTickCallback(&StartStepClock, userInfo, true);
    level.Bullet().setInternalTickCallback(&StopStepClock, userInfo, false);
    g_StepClock = StepClock{};
    const uint64_t allocs = engine_bench::AllocCount();
    GEARSAW_COUNT_INSTRUCTIONS_FROM_HERE();
    for (auto _ : state) {
        level.Frame();
        counts.Add(level.Bullet());
    }
    GEARSAW_COUNT_INSTRUCTIONS_TO_HERE();
    level.Bullet().setInternalTickCallback(nullptr, userInfo, true);
    level.Bullet().setInternalTickCallback(nullptr, userInfo, false);
    state.counters["allocs_per_frame"] =
        double(engine_bench::AllocCount() - allocs) / double(counts.Frames ? counts.Frames : 1);
    ReportStepClock(state, counts.Frames);
    state.counters["pairs"] = counts.MeanPairs();
    state.counters["manifolds"] = counts.MeanManifolds();
    state.counters["objects"] = level.Bullet().getNumCollisionObjects();
    ReportCars(state, level, aliveAtStart);
}
BENCHMARK(BM_LevelFrame_Engine)
    ->Arg(2)
    ->Arg(8)
    ->Arg(32)
    ->Arg(64)
    ->Arg(128)
    ->Arg(256)
    ->Iterations(kWindowFrames)
    ->Unit(benchmark::kMicrosecond);

// The same steady fight heard: the sound manager with every source and clip, under a main camera, so every engine,
// hit, spike and grind is placed and mixed on the frame clock.
void BM_LevelFrame_WithSound(benchmark::State& state) {
    FightingLevel level(int(state.range(0)));
    level.AddSound();
    const uint64_t allocs = engine_bench::AllocCount();
    int64_t frames = 0;
    for (auto _ : state) {
        level.Frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(engine_bench::AllocCount() - allocs) / double(frames ? frames : 1);
    state.counters["cars_alive"] = level.Alive();
    state.counters["voices"] = level.Scene().Module<engine::Audio>().GetMixer().PlayingCount();
}
BENCHMARK(BM_LevelFrame_WithSound)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

/// What happened in each frame and what the frames with each kind of event allocated. A frame's allocations count
/// for every kind of event in it (a ball that lands as another is fired counts for both).
class EventTally {
public:
    EventTally() {
        CannonFiredEvent::Register(this, [this](engine::Vector3, float) { ++m_Frame.Shots; });
        CannonBlastEvent::Register(this, [this](engine::Vector3) { ++m_Frame.Blasts; });
        PickupBrokenEvent::Register(this, [this](engine::Vector3) { ++m_Frame.Pickups; });
        CarExplodedEvent::Register(this, [this](bool, engine::Vector3) { ++m_Frame.Cars; });
    }
    ~EventTally() {
        CannonFiredEvent::UnRegister(this);
        CannonBlastEvent::UnRegister(this);
        PickupBrokenEvent::UnRegister(this);
        CarExplodedEvent::UnRegister(this);
    }
    void BeginFrame() {
        m_Frame = {};
        m_Start = engine_bench::AllocCount();
    }
    void EndFrame() {
        const uint64_t allocs = engine_bench::AllocCount() - m_Start;
        Total.Add(1, allocs);
        if (m_Frame.Shots) Shots.Add(m_Frame.Shots, allocs);
        if (m_Frame.Blasts) Blasts.Add(m_Frame.Blasts, allocs);
        if (m_Frame.Blasts && m_Frame.Cars) CarBlasts.Add(m_Frame.Blasts, allocs);
        if (m_Frame.Pickups) Pickups.Add(m_Frame.Pickups, allocs);
        if (!m_Frame.Shots && !m_Frame.Blasts && !m_Frame.Pickups) Quiet.Add(1, allocs);
    }
    struct Kind {
        int64_t Count = 0;
        uint64_t Allocs = 0;
        void Add(int64_t i_Count, uint64_t i_Allocs) { Count += i_Count, Allocs += i_Allocs; }
        double PerEvent() const { return Count ? double(Allocs) / double(Count) : 0.0; }
    };
    Kind Total, Quiet, Shots, Blasts, CarBlasts, Pickups;

private:
    struct Frame {
        int Shots = 0, Blasts = 0, Pickups = 0, Cars = 0;
    } m_Frame;
    uint64_t m_Start = 0;
};

// The level as the game plays it, mortars firing and crates breaking among 8 cars, after a long warm-up in which
// every kind of shot, blast and burst has happened at least once: what a frame still allocates then, and what the
// frames with a mortar shot, a blast (and a blast that destroyed a car, whose parts it cuts) and a broken pickup
// allocate per event. The level's own crates break early in a fight, so four more stand outside the arena and one
// is broken every 300 frames of the window, as a saw's touch breaks it (one more in the warm-up).
void BM_LevelEvents(benchmark::State& state) {
    constexpr int kCrateEvery = 300;
    FightingLevel level(8, true, 5);
    for (int i = 0; i < 1800; ++i) {
        if (i == 900) level.BreakReserveCrate();
        level.Frame();
    }
    EventTally tally;
    int64_t frame = 0;
    engine_bench::TraceAllocs(true);
    for (auto _ : state) {
        tally.BeginFrame();
        if (++frame % kCrateEvery == 0) level.BreakReserveCrate();
        level.Frame();
        tally.EndFrame();
    }
    engine_bench::TraceAllocs(false);
    state.counters["allocs"] = double(tally.Total.Allocs);
    state.counters["allocs_per_frame"] = tally.Total.PerEvent();
    state.counters["allocs_per_quiet_frame"] = tally.Quiet.PerEvent();
    state.counters["shots"] = double(tally.Shots.Count);
    state.counters["allocs_per_shot"] = tally.Shots.PerEvent();
    state.counters["blasts"] = double(tally.Blasts.Count);
    state.counters["allocs_per_blast"] = tally.Blasts.PerEvent();
    state.counters["car_blasts"] = double(tally.CarBlasts.Count);
    state.counters["allocs_per_car_blast"] = tally.CarBlasts.PerEvent();
    state.counters["pickups"] = double(tally.Pickups.Count);
    state.counters["allocs_per_pickup"] = tally.Pickups.PerEvent();
}
BENCHMARK(BM_LevelEvents)->Iterations(1200)->Unit(benchmark::kMicrosecond);

/// The state of one Bullet object at the start of a step.
struct ObjectState {
    const btCollisionObject* Object = nullptr; // the engine's
    btTransform Pose = btTransform::getIdentity();
    btVector3 Linear{0, 0, 0}, Angular{0, 0, 0}, Force{0, 0, 0}, Torque{0, 0, 0};
    int Activation = 0;
    btScalar Deactivation = 0;
};

/// The constraint solver with its scratch pools grown up front, as the engine's is.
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

void Capture(const btCollisionObjectArray& i_Objects, std::vector<ObjectState>& o_States) {
    for (int i = 0; i < i_Objects.size(); ++i) {
        const btCollisionObject* o = i_Objects[i];
        ObjectState s;
        s.Object = o;
        s.Pose = o->getWorldTransform();
        s.Activation = o->getActivationState();
        s.Deactivation = o->getDeactivationTime();
        if (const btRigidBody* body = btRigidBody::upcast(o)) {
            s.Linear = body->getLinearVelocity();
            s.Angular = body->getAngularVelocity();
            s.Force = body->getTotalForce();
            s.Torque = body->getTotalTorque();
        }
        o_States.push_back(s);
    }
}

/// The state of every object of the engine's Bullet world at the start of each step it takes.
class StepRecorder {
public:
    explicit StepRecorder(btDiscreteDynamicsWorld& i_World) : m_World(i_World) {
        m_World.setInternalTickCallback(&StepRecorder::OnStep, this, true);
    }
    ~StepRecorder() { m_World.setInternalTickCallback(nullptr, nullptr, true); }
    std::vector<ObjectState> States; // object after object, step after step
    std::vector<int> ObjectsPerStep; // where each step's objects begin in States
    int Steps = 0;

private:
    static void OnStep(btDynamicsWorld* i_World, btScalar) {
        auto* self = static_cast<StepRecorder*>(i_World->getWorldUserInfo());
        self->ObjectsPerStep.push_back(i_World->getNumCollisionObjects());
        Capture(i_World->getCollisionObjectArray(), self->States);
        ++self->Steps;
    }
    btDiscreteDynamicsWorld& m_World;
};

/// A copy of the engine's Bullet world that steps on its own, the recorded state put in at each step's start.
class BareLevel {
public:
    explicit BareLevel(engine::PhysicsWorld& i_Engine) {
        btDiscreteDynamicsWorld& source = *i_Engine.BulletWorld();
        const engine::PhysicsSettings& settings = i_Engine.Settings();
        m_Step = settings.FixedDeltaTime;
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = std::max(64, settings.ManifoldPoolSize);
        info.m_defaultMaxCollisionAlgorithmPoolSize = std::max(64, settings.CollisionAlgorithmPoolSize);
        m_Config = std::make_unique<btDefaultCollisionConfiguration>(info);
        m_Dispatcher = std::make_unique<btCollisionDispatcher>(m_Config.get());
        m_Broadphase = std::make_unique<btDbvtBroadphase>();
        // The engine's own pair filter: it reads the tags the copies carry over from the engine's objects.
        m_Broadphase->getOverlappingPairCache()->setOverlapFilterCallback(
            source.getBroadphase()->getOverlappingPairCache()->getOverlapFilterCallback());
        m_Solver = std::make_unique<PresizedSolver>(1024, 1024);
        m_World = std::make_unique<btDiscreteDynamicsWorld>(m_Dispatcher.get(), m_Broadphase.get(), m_Solver.get(),
                                                            m_Config.get());
        m_World->setForceUpdateAllAabbs(false);
        m_World->setGravity(source.getGravity());
        m_World->getSolverInfo() = source.getSolverInfo();
        const btCollisionObjectArray& objects = source.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) Copy(*objects[i]);
        m_World->setInternalTickCallback(&BareLevel::OnStep, this, true);
    }
    /// Takes the recorded steps into the copy's object order. Objects the game made or removed during the window
    /// (the pieces of a broken pickup) join the copy at the same steps. One that left the engine's world before
    /// the window's end (the pickup that broke) is gone with its shape and left out; `Missed` counts them.
    void Replay(const StepRecorder& i_Recorder, std::vector<int> i_StepsPerFrame) {
        m_StepsPerFrame = std::move(i_StepsPerFrame);
        std::unordered_map<const btCollisionObject*, size_t> index;
        for (size_t i = 0; i < m_Sources.size(); ++i) index[m_Sources[i]] = i;
        const size_t objects = m_Objects.size();
        m_States.assign(size_t(i_Recorder.Steps) * objects, ObjectState{});
        m_Present.assign(size_t(i_Recorder.Steps) * objects, false);
        size_t at = 0;
        for (int step = 0; step < i_Recorder.Steps; ++step) {
            const size_t count = size_t(i_Recorder.ObjectsPerStep[size_t(step)]);
            for (size_t k = 0; k < count; ++k, ++at) {
                const ObjectState& s = i_Recorder.States[at];
                const auto found = index.find(s.Object);
                if (found == index.end()) {
                    m_Gone.insert(s.Object);
                    continue;
                }
                m_States[size_t(step) * objects + found->second] = s;
                m_Present[size_t(step) * objects + found->second] = true;
            }
        }
        m_InWorld.assign(objects, true);
    }
    int Missed() const { return int(m_Gone.size()); }
    ~BareLevel() {
        for (size_t i = 0; i < m_Objects.size(); ++i)
            if (m_InWorld.empty() || m_InWorld[i]) m_World->removeCollisionObject(m_Objects[i].get());
    }
    int Frames() const { return int(m_StepsPerFrame.size()); }
    /// Back to the window's start, untimed, before each pass over it: the first step's state put in, and the
    /// contacts of objects asleep in it found. The engine's world keeps the manifolds a body had when it fell
    /// asleep (a car standing still on the platforms), and Bullet never looks for new ones between two objects
    /// that are both asleep or static, so a copy that starts with the body asleep would never have them.
    void Rewind() {
        const size_t objects = m_Objects.size();
        const size_t step = size_t(m_StepIndex) % (m_States.size() / objects);
        Join();
        PutState(step);
        std::vector<std::pair<btCollisionObject*, int>> asleep;
        for (size_t i = 0; i < objects; ++i) {
            btCollisionObject* o = m_Objects[i].get();
            if (!m_InWorld[i] || o->isStaticObject()) continue;
            // A moving body's box spans its last two poses: from the window's end to its start would stretch it
            // over half the arena, and the broadphase keeps a box that still holds the object.
            o->setInterpolationWorldTransform(o->getWorldTransform());
            if (o->isActive()) continue;
            asleep.emplace_back(o, o->getActivationState());
            o->forceActivationState(ACTIVE_TAG);
        }
        // Boxes, pairs and contacts where the step starts; nothing moves.
        m_World->performDiscreteCollisionDetection();
        for (auto [o, activation] : asleep) o->forceActivationState(activation);
    }
    /// The Bullet steps the engine took in its next frame (none, one or two at 60 frames a second).
    void Frame() {
        const int steps = m_StepsPerFrame[size_t(m_Frame++ % m_StepsPerFrame.size())];
        for (int i = 0; i < steps; ++i) {
            Join();
            m_World->stepSimulation(m_Step, 0);
        }
    }
    btDiscreteDynamicsWorld& World() { return *m_World; }

private:
    void Copy(const btCollisionObject& i_From) {
        std::unique_ptr<btCollisionObject> copy;
        btCollisionShape* shape = const_cast<btCollisionShape*>(i_From.getCollisionShape());
        if (const btRigidBody* from = btRigidBody::upcast(&i_From)) {
            const btScalar mass = from->getInvMass() > 0 ? 1.0f / from->getInvMass() : 0.0f;
            auto body = std::make_unique<btRigidBody>(
                btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape, from->getLocalInertia()));
            body->setFlags(from->getFlags());
            body->setDamping(from->getLinearDamping(), from->getAngularDamping());
            body->setSleepingThresholds(from->getLinearSleepingThreshold(), from->getAngularSleepingThreshold());
            body->setLinearFactor(from->getLinearFactor());
            body->setAngularFactor(from->getAngularFactor());
            body->setLinearVelocity(from->getLinearVelocity());
            body->setAngularVelocity(from->getAngularVelocity());
            copy = std::move(body);
        } else {
            copy = std::make_unique<btCollisionObject>();
            copy->setCollisionShape(shape);
        }
        copy->setCollisionFlags(i_From.getCollisionFlags());
        copy->setWorldTransform(i_From.getWorldTransform());
        copy->setInterpolationWorldTransform(i_From.getInterpolationWorldTransform());
        copy->setFriction(i_From.getFriction());
        copy->setRestitution(i_From.getRestitution());
        copy->setRollingFriction(i_From.getRollingFriction());
        copy->setContactProcessingThreshold(i_From.getContactProcessingThreshold());
        copy->setUserPointer(i_From.getUserPointer());
        copy->setUserIndex(i_From.getUserIndex());
        const btBroadphaseProxy* proxy = i_From.getBroadphaseHandle();
        const int group = proxy->m_collisionFilterGroup, mask = proxy->m_collisionFilterMask;
        if (btRigidBody* body = btRigidBody::upcast(copy.get())) {
            m_World->addRigidBody(body, group, mask);
            body->setGravity(btRigidBody::upcast(&i_From)->getGravity());
            body->updateInertiaTensor();
        } else {
            m_World->addCollisionObject(copy.get(), group, mask);
        }
        copy->forceActivationState(i_From.getActivationState());
        copy->setDeactivationTime(i_From.getDeactivationTime());
        m_Objects.push_back(std::move(copy));
        m_Sources.push_back(&i_From);
        m_Groups.push_back(group);
        m_Masks.push_back(mask);
    }

    /// Objects join and leave the world as they did in the engine's step.
    void Join() {
        const size_t objects = m_Objects.size();
        const size_t step = size_t(m_StepIndex) % (m_States.size() / objects);
        for (size_t i = 0; i < objects; ++i) {
            const bool present = m_Present[step * objects + i];
            if (present == m_InWorld[i]) continue;
            m_InWorld[i] = present;
            btCollisionObject* o = m_Objects[i].get();
            if (!present) {
                m_World->removeCollisionObject(o);
            } else if (btRigidBody* body = btRigidBody::upcast(o)) {
                m_World->addRigidBody(body, m_Groups[i], m_Masks[i]);
            } else {
                m_World->addCollisionObject(o, m_Groups[i], m_Masks[i]);
            }
        }
    }

    static void OnStep(btDynamicsWorld* i_World, btScalar) {
        auto* self = static_cast<BareLevel*>(i_World->getWorldUserInfo());
        const size_t steps = self->m_States.size() / self->m_Objects.size();
        self->PutState(size_t(self->m_StepIndex++) % steps);
        g_StepClock.Start();
    }

    /// The recorded state of one step put into the objects present in it.
    void PutState(size_t i_Step) {
        const size_t objects = m_Objects.size();
        const ObjectState* state = &m_States[i_Step * objects];
        for (size_t i = 0; i < objects; ++i, ++state) {
            if (!m_Present[i_Step * objects + i]) continue;
            btCollisionObject& o = *m_Objects[i];
            if (o.isStaticObject()) {
                // Static objects stay where they are unless the game moved one, as the engine does by hand.
                if (o.getWorldTransform() == state->Pose) continue;
                o.setWorldTransform(state->Pose);
                m_World->updateSingleAabb(&o);
                continue;
            }
            o.setWorldTransform(state->Pose);
            o.forceActivationState(state->Activation);
            o.setDeactivationTime(state->Deactivation);
            if (btRigidBody* body = btRigidBody::upcast(&o)) {
                body->setLinearVelocity(state->Linear);
                body->setAngularVelocity(state->Angular);
                body->clearForces();
                body->applyCentralForce(state->Force);
                body->applyTorque(state->Torque);
                body->updateInertiaTensor();
            }
        }
    }

    btScalar m_Step = 0.02f;
    std::unique_ptr<btDefaultCollisionConfiguration> m_Config;
    std::unique_ptr<btCollisionDispatcher> m_Dispatcher;
    std::unique_ptr<btDbvtBroadphase> m_Broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_Solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_World;
    std::vector<std::unique_ptr<btCollisionObject>> m_Objects;
    std::vector<const btCollisionObject*> m_Sources; // the engine's object each copy was made from
    std::vector<int> m_Groups, m_Masks;
    std::vector<ObjectState> m_States;
    std::vector<bool> m_Present; // whether each object was in the engine's world at each step
    std::vector<bool> m_InWorld;
    std::unordered_set<const btCollisionObject*> m_Gone;
    std::vector<int> m_StepsPerFrame;
    int64_t m_Frame = 0;
    int64_t m_StepIndex = 0;
};

bool Agree(double i_Bare, double i_Engine) {
    return std::fabs(i_Bare - i_Engine) <= kCountTolerance * std::max(1.0, i_Engine);
}

void BM_LevelFrame_Bare(benchmark::State& state) {
    FightingLevel level(int(state.range(0)));
    const int aliveAtStart = level.Alive();
    std::vector<int> stepsPerFrame;
    WorldCounts engineCounts;
    std::unique_ptr<BareLevel> bare;
    {
        StepRecorder recorder(level.Bullet());
        for (int i = 0; i < kWindowFrames; ++i) {
            const int before = recorder.Steps;
            level.Frame();
            stepsPerFrame.push_back(recorder.Steps - before);
            engineCounts.Add(level.Bullet());
        }
        // Copied at the end of the window, while every shape the engine used in it is still alive; the first
        // step puts the state of the window's start back in.
        bare = std::make_unique<BareLevel>(level.Physics());
        bare->Replay(recorder, std::move(stepsPerFrame));
    }
    // One pass untimed, as the engine had its warm-up: the copy's pools and lists grow to what the window needs.
    bare->Rewind();
    for (int i = 0; i < kWindowFrames; ++i) bare->Frame();
    bare->Rewind();
    WorldCounts counts;
    // The copy's own step callback (which puts the recorded state in) starts the clock when it is done.
    bare->World().setInternalTickCallback(&StopStepClock, bare->World().getWorldUserInfo(), false);
    g_StepClock = StepClock{};
    const uint64_t allocs = engine_bench::AllocCount();
    GEARSAW_COUNT_INSTRUCTIONS_FROM_HERE();
    for (auto _ : state) {
        bare->Frame();
        counts.Add(bare->World());
    }
    GEARSAW_COUNT_INSTRUCTIONS_TO_HERE();
    g_StepClock.Stop();
    state.counters["allocs_per_frame"] =
        double(engine_bench::AllocCount() - allocs) / double(counts.Frames ? counts.Frames : 1);
    ReportStepClock(state, counts.Frames);
    state.counters["pairs"] = counts.MeanPairs();
    state.counters["manifolds"] = counts.MeanManifolds();
    state.counters["objects"] = bare->World().getNumCollisionObjects();
    state.counters["objects_left_out"] = bare->Missed();
    ReportCars(state, level, aliveAtStart);
    if (counts.Frames == kWindowFrames && (!Agree(counts.MeanPairs(), engineCounts.MeanPairs()) ||
                                           !Agree(counts.MeanManifolds(), engineCounts.MeanManifolds()))) {
        char message[200];
        std::snprintf(message, sizeof message,
                      "bare Bullet stepped other contacts than the engine: pairs %.1f vs %.1f, manifolds %.1f vs %.1f",
                      counts.MeanPairs(), engineCounts.MeanPairs(), counts.MeanManifolds(),
                      engineCounts.MeanManifolds());
        std::fprintf(stderr, "BM_LevelFrame_Bare/%d: %s\n", level.Cars(), message);
        state.SkipWithError(message);
    }
}
BENCHMARK(BM_LevelFrame_Bare)
    ->Arg(2)
    ->Arg(8)
    ->Arg(32)
    ->Arg(64)
    ->Arg(128)
    ->Arg(256)
    ->Iterations(kWindowFrames)
    ->Unit(benchmark::kMicrosecond);

} // namespace
