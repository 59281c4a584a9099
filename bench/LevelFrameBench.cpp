// Cost of one frame of a level with 2, 8, 32 or 64 cars, headless and without a window: the cars (the player
// standing, the bots hunting and sawing at each other), their parts, saws, pickups, spikes and effects, the
// physics steps and their contact callbacks. Damage is off so the fight goes on for ever and every frame is a
// steady-state one; allocs_per_frame must stay 0. BM_LevelFrame_WithSound/<cars> is the same frame heard: the sound
// manager with every source and clip, under a main camera, so every engine, hit, spike and grind is placed and mixed
// on the frame clock.
//
// BM_LevelFrame_Bare/<cars> builds the same level, lets it run into the fight, then copies every collider of the
// scene into a bare Bullet world (the same bodies, masses, poses, layers and triggers, each collider as a box of
// its bounds) and steps only that, at the same fixed step: what the physics alone costs, with no game on top.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "app/GameTypes.h"
#include "cannons/Canoon.h"
#include "config/GameConfig.h"
#include "core/TargetRuntimeSet.h"
#include "engine/assets/Template.h"
#include "engine/core/Core.h"
#include "engine/core/SetRefs.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Audio.h"
#include "engine/platform/AudioSource.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/Mixer.h"
#include "engine/platform/Synth.h"
#include "engine/platform/TempDir.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiTypes.h"
#include "feedback/CombatSounds.h"
#include "feedback/SoundManager.h"
#include "game/GameManagerBase.h"
#include "storage/ProgressStore.h"
#include "vehicles/Arena.h"
#include "vehicles/Bot.h"
#include "vehicles/PhysicsLayers.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 900; // every bot has searched, chased, wandered and sawn a few times

void RegisterOnce() {
    static const bool done = [] {
        // Everything the level's templates name (cars with their skins, cut parts, cannons), as the game has it.
        RegisterGameTypes();
        return true;
    }();
    (void)done;
}

/// Level 15 with exactly `i_Cars` cars fighting: extra bots on a grid over the platforms, or the level's own
/// bots switched off beyond the count. The floor never drops and nobody dies of a fall.
class FightingLevel {
public:
    explicit FightingLevel(int i_Cars) {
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
        engine::InstantiateJson(*m_Scene, R"({"name": "PoolManager", "components": [{"type": "PoolManager",
            "PoolItemsDefinition": {
              "Spark": {"Template": "prefabs/effects/Spark.json", "InitialQuantity": 8},
              "DeathPoof": {"Template": "prefabs/effects/DeathPoof.json", "InitialQuantity": 8},
              "CarPartExplosion": {"Template": "prefabs/effects/CarPartExplosion.json", "InitialQuantity": 24},
              "InteractableVFX": {"Template": "prefabs/effects/InteractableVFX.json", "InitialQuantity": 4}}}]})",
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
        // The rest on a grid three units apart, inside the outer ring of platforms.
        for (int i = 0; cars < i_Cars; ++i) {
            const float x = -10.5f + 3.0f * float(i % 8), z = -10.5f + 3.0f * float((i / 8) % 8);
            engine::Instantiate(engine::TemplateRef{"prefabs/BotCar.json"}, {x, 0.0f, z},
                                engine::Quaternion::Euler(0, float(i * 45 % 360), 0), level->GetTransform());
            ++cars;
        }
        level->GetComponentInChildren<Arena>()->FirstDelay = 1e9f; // the floor stays
        // The cars' fight alone: the level's mortars stay silent.
        std::vector<Canoon*> mortars;
        level->GetComponentsInChildren(mortars);
        for (Canoon* mortar : mortars) mortar->GetGameObject()->SetActive(false);
        // A car shoved off the edge keeps falling instead of dying, so no frame measured is a death's.
        level->FindDescendant("OutOfBounds")->SetActive(false);
        level->GetComponentsInChildren(m_Cars);
        GameManagerBase::OnLevelLoaded.Raise();
        GameManagerBase::OnLevelStarted.Raise();
        for (int i = 0; i < kWarmUpFrames; ++i) m_Scene->Step(kFrame);
    }
    ~FightingLevel() {
        m_Scene.reset();
        TargetRuntimeSet::Instance().Initialization();
        GameConfig::SetInstance(nullptr);
        ProgressStore::Close();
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
        for (int i = 0; i < 60; ++i) m_Scene->Step(kFrame);
    }
    int Alive() const {
        int alive = 0;
        for (CharacterBase* car : m_Cars) alive += car->GetGameObject()->ActiveInHierarchy() && !car->IsDead();
        return alive;
    }

private:
    // Declared first, so that the folder goes last.
    engine::TempDir m_Data{"gearsaw-level-bench-"};
    std::unique_ptr<engine::Scene> m_Scene;
    std::vector<CharacterBase*> m_Cars;
};

void BM_LevelFrame_Engine(benchmark::State& state) {
    FightingLevel level(int(state.range(0)));
    const uint64_t allocs = engine_bench::AllocCount();
    int64_t frames = 0;
    for (auto _ : state) {
        level.Scene().Step(kFrame);
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(engine_bench::AllocCount() - allocs) / double(frames ? frames : 1);
    state.counters["cars_alive"] = level.Alive();
}
BENCHMARK(BM_LevelFrame_Engine)->Arg(2)->Arg(8)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);

void BM_LevelFrame_WithSound(benchmark::State& state) {
    FightingLevel level(int(state.range(0)));
    level.AddSound();
    const uint64_t allocs = engine_bench::AllocCount();
    int64_t frames = 0;
    for (auto _ : state) {
        level.Scene().Step(kFrame);
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(engine_bench::AllocCount() - allocs) / double(frames ? frames : 1);
    state.counters["cars_alive"] = level.Alive();
    state.counters["voices"] = level.Scene().Module<engine::Audio>().GetMixer().PlayingCount();
}
BENCHMARK(BM_LevelFrame_WithSound)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

/// Every collider of a scene as plain Bullet objects.
class BareCopy {
public:
    explicit BareCopy(engine::Scene& i_Scene) {
        m_World = std::make_unique<btDiscreteDynamicsWorld>(&m_Dispatcher, &m_Broadphase, &m_Solver, &m_Config);
        m_World->setGravity(btVector3(0, -9.81f, 0));
        std::vector<engine::Collider*> colliders;
        i_Scene.FindObjectsOfType(colliders);
        std::vector<engine::Rigidbody*> owners;
        std::vector<btCompoundShape*> compounds;
        std::vector<int> layers;
        for (engine::Collider* c : colliders) {
            if (!c->Enabled()) continue;
            const engine::Bounds b = c->WorldBounds();
            auto box = std::make_unique<btBoxShape>(btVector3(b.extents.x, b.extents.y, b.extents.z));
            const int layer = c->GetGameObject()->Layer();
            engine::Rigidbody* body = c->AttachedRigidbody();
            if (!body || c->IsTrigger()) {
                // Statics and triggers stand alone at their place.
                AddObject(box.get(), body && !body->IsKinematic() ? body->Mass() : 0.0f, b.center, layer,
                          c->IsTrigger(), body != nullptr);
            } else {
                size_t i = 0;
                while (i < owners.size() && owners[i] != body) ++i;
                if (i == owners.size()) {
                    owners.push_back(body);
                    m_Compounds.push_back(std::make_unique<btCompoundShape>());
                    compounds.push_back(m_Compounds.back().get());
                    layers.push_back(body->GetGameObject()->Layer());
                }
                const engine::Vector3 p = body->Position();
                btTransform local;
                local.setIdentity();
                local.setOrigin(btVector3(b.center.x - p.x, b.center.y - p.y, b.center.z - p.z));
                compounds[i]->addChildShape(local, box.get());
            }
            m_Shapes.push_back(std::move(box));
        }
        for (size_t i = 0; i < owners.size(); ++i)
            AddObject(compounds[i], owners[i]->IsKinematic() ? 0.0f : owners[i]->Mass(), owners[i]->Position(),
                      layers[i], false, true);
        // The layer matrix as collision groups and masks.
        for (auto& o : m_Bodies) {
            btBroadphaseProxy* proxy = o->getBroadphaseHandle();
            const int layer = m_Layers[o->getUserIndex()];
            int mask = 0;
            for (int other = 0; other < 32; ++other)
                if (!engine::Physics::GetIgnoreLayerCollision(layer, other)) mask |= int(1u << other);
            proxy->m_collisionFilterGroup = int(1u << layer);
            proxy->m_collisionFilterMask = mask;
        }
    }
    ~BareCopy() {
        for (auto& o : m_Bodies) m_World->removeRigidBody(o.get());
    }
    void Step() { m_World->stepSimulation(kFrame, 4, 0.02f); }

private:
    void AddObject(btCollisionShape* i_Shape, float i_Mass, engine::Vector3 i_At, int i_Layer, bool i_Trigger,
                   bool i_Moving) {
        btVector3 inertia(0, 0, 0);
        if (i_Mass > 0.0f) i_Shape->calculateLocalInertia(i_Mass, inertia);
        btTransform pose;
        pose.setIdentity();
        pose.setOrigin(btVector3(i_At.x, i_At.y, i_At.z));
        m_States.push_back(std::make_unique<btDefaultMotionState>(pose));
        auto body = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(i_Mass, m_States.back().get(), i_Shape, inertia));
        if (i_Trigger) body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (i_Mass <= 0.0f && i_Moving) {
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setActivationState(DISABLE_DEACTIVATION);
        }
        body->setUserIndex(int(m_Layers.size()));
        m_Layers.push_back(i_Layer);
        m_World->addRigidBody(body.get());
        m_Bodies.push_back(std::move(body));
    }

    btDefaultCollisionConfiguration m_Config;
    btCollisionDispatcher m_Dispatcher{&m_Config};
    btDbvtBroadphase m_Broadphase;
    btSequentialImpulseConstraintSolver m_Solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_World;
    std::vector<std::unique_ptr<btCollisionShape>> m_Shapes;
    std::vector<std::unique_ptr<btCompoundShape>> m_Compounds;
    std::vector<std::unique_ptr<btDefaultMotionState>> m_States;
    std::vector<std::unique_ptr<btRigidBody>> m_Bodies;
    std::vector<int> m_Layers;
};

void BM_LevelFrame_Bare(benchmark::State& state) {
    FightingLevel level(int(state.range(0)));
    BareCopy bare(level.Scene());
    for (int i = 0; i < 60; ++i) bare.Step();
    const uint64_t allocs = engine_bench::AllocCount();
    int64_t frames = 0;
    for (auto _ : state) {
        bare.Step();
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(engine_bench::AllocCount() - allocs) / double(frames ? frames : 1);
}
BENCHMARK(BM_LevelFrame_Bare)->Arg(2)->Arg(8)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);

} // namespace
