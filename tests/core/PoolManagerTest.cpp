// Object pools: fill names, last-returned-first-reused order, growth, returns, resets, and pools built beforehand.
#include <map>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "core/ZellStaticFunctions.h"
#include "engine/assets/ComponentTypes.h"
#include "engine/render/ParticleSystem.h"
#include "game/GameManagerBase.h"
#include "game/PoolManager.h"

using namespace gametest;

namespace {

// Records where its object was when it was enabled.
class EnableProbe : public engine::Behaviour {
public:
    // Holds the position at the latest enabling, so a move made after activation does not show up
    // here.
    engine::Vector3 EnabledAt;
    int Enables = 0;
    void OnEnable() override {
        EnabledAt = GetTransform()->Position();
        ++Enables;
    }
};

// Builds a pool manager from a JSON definition in the fixture's own scene. Pools() writes the
// definition to a file and instantiates it, and the pools are filled by the time it returns. The
// tests then take objects with Dequeue, give them back with Queue or a reset event, and look at
// the available and handed-out lists directly.
class PoolManagerTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::RegisterComponent<EnableProbe>();
        // The three templates share one object name and differ in their tag. Pooled objects are
        // renamed, so the tag is what still tells which template made them.
        for (const char* name : {"A", "B", "C"})
            m_Assets.Write(std::string("prefabs/") + name + ".json",
                           std::string(R"({"name": "Item", "tag": ")") + name +
                               R"(", "components": [{"type": "EnableProbe"}]})");
    }
    PoolManager& Pools(const std::string& i_Definition) {
        m_Assets.Write("prefabs/Pools.json", R"({"name": "Pools", "components": [{"type": "PoolManager",
            "PoolItemsDefinition": )" + i_Definition +
                                                 "}]}");
        engine::Instantiate(engine::TemplateRef{"prefabs/Pools.json"});
        return *PoolManager::Instance();
    }
    // Keeps the order of the list, whose last entry is the next to be handed out. A reference to a
    // destroyed object reads as "(gone)" instead of crashing the test.
    static std::vector<std::string> Names(const PooledObjectList& i_List) {
        std::vector<std::string> names;
        for (auto& r : i_List.List) names.push_back(r ? r->Name() : "(gone)");
        return names;
    }
};

} // namespace

TEST_F(PoolManagerTest, FillNamesAndLastReturnedFirstReused) {
    PoolManager& pools = Pools(R"({"Spark": {"Template": "prefabs/A.json", "InitialQuantity": 3}})");
    EXPECT_EQ(Names(pools.AvailableObjects.at(ePoolType::Spark)),
              (std::vector<std::string>{"Spark Pool 0", "Spark Pool 1", "Spark Pool 2"}));
    EXPECT_EQ(pools.PoolHolderType.at(ePoolType::Spark)->Name(), "Spark");
    EXPECT_EQ(pools.PoolHolder->Name(), "Pool Holder");

    std::vector<std::string> taken;
    // The handed-out list has room for the whole reserve from the start: handing it out does not grow the list.
    const void* room = pools.ActiveObjects.at(ePoolType::Spark).List.data();
    for (int i = 0; i < 4; ++i) {
        // Checked after three objects are out and before the fourth, which goes beyond the reserve
        // and may make the list grow.
        if (i == 3) {
            EXPECT_EQ(static_cast<const void*>(pools.ActiveObjects.at(ePoolType::Spark).List.data()), room);
        }
        engine::GameObject* go = pools.Dequeue(ePoolType::Spark);
        ASSERT_NE(go, nullptr);
        EXPECT_TRUE(go->ActiveInHierarchy());
        taken.push_back(go->Name());
    }
    // Objects leave from the back of the list: 2, 1, 0. The reserve is then empty, so the fourth
    // is newly made and its name carries no number.
    EXPECT_EQ(taken, (std::vector<std::string>{"Spark Pool 2", "Spark Pool 1", "Spark Pool 0", "Spark Pool "}));
    EXPECT_EQ(pools.ActiveObjects.at(ePoolType::Spark).List.size(), 4u);
    EXPECT_TRUE(pools.AvailableObjects.at(ePoolType::Spark).List.empty());
}

TEST_F(PoolManagerTest, AListPoolFillsEveryTemplatePerPass) {
    PoolManager& pools = Pools(R"({"CannonBall": {"UseList": true, "InitialQuantity": 2,
        "TemplateList": ["prefabs/A.json", "prefabs/B.json", "prefabs/C.json"]}})");
    std::map<std::string, int> perTag;
    for (auto& r : pools.AvailableObjects.at(ePoolType::CannonBall).List) ++perTag[r->Tag()];
    // In a list pool the quantity counts passes over the templates, not objects: 2 passes over 3
    // templates make 6 objects.
    EXPECT_EQ(perTag, (std::map<std::string, int>{{"A", 2}, {"B", 2}, {"C", 2}}));
    // The number in the name is that of the pass. Indices 0 to 2 come from pass 0 and 3 to 5 from
    // pass 1, so the sixth object ends in 1.
    EXPECT_EQ(Names(pools.AvailableObjects.at(ePoolType::CannonBall))[5], "CannonBall Pool 1");
}

TEST_F(PoolManagerTest, AReturnParksTheObjectOnceAtTheOrigin) {
    PoolManager& pools = Pools(R"({"DeathPoof": {"Template": "prefabs/A.json", "InitialQuantity": 1}})");
    engine::GameObject* go = pools.Dequeue(ePoolType::DeathPoof, {4, 5, 6});
    // The probe copies its position while it is being enabled, so (4, 5, 6) here means Dequeue
    // moved the object first and activated it second. The other way round, an effect would start
    // at its old place.
    EXPECT_TRUE(ZellStaticFunctions::GetComponentNoAlloc<EnableProbe>(go)->EnabledAt == engine::Vector3(4, 5, 6))
        << "already in place when its enable handlers run";
    // Detached on purpose, so the parent check at the end shows that a return puts the object back
    // under its type's holder.
    go->GetTransform()->SetParent(nullptr);
    pools.Queue(ePoolType::DeathPoof, go);
    // A second return of the same object must change nothing. Listed twice, it would later be
    // handed out to two users at once.
    pools.Queue(ePoolType::DeathPoof, go);
    EXPECT_EQ(pools.AvailableObjects.at(ePoolType::DeathPoof).List.size(), 1u);
    EXPECT_FALSE(go->ActiveSelf());
    EXPECT_EQ(go->Name(), "DeathPoof Pool ");
    EXPECT_TRUE(go->GetTransform()->Position() == engine::Vector3::Zero());
    EXPECT_EQ(go->GetTransform()->Parent(), pools.PoolHolderType.at(ePoolType::DeathPoof).Get());
}

TEST_F(PoolManagerTest, AGameResetTakesBackEveryHandedOutObject) {
    PoolManager& pools = Pools(R"({"Spark": {"Template": "prefabs/A.json", "InitialQuantity": 2},
        "CoinUI": {"Template": "prefabs/B.json", "InitialQuantity": 1}})");
    std::vector<engine::Ref<engine::GameObject>> out;
    // Three objects from a pool of two: the third is made on demand and must be taken back like
    // the others.
    for (int i = 0; i < 3; ++i) out.emplace_back(pools.Dequeue(ePoolType::Spark));
    out.emplace_back(pools.Dequeue(ePoolType::CoinUI));
    // Raised directly, without a game manager, because the pools listen to the class-wide event.
    GameManagerBase::OnGameReset.Raise();
    for (auto& [type, list] : pools.ActiveObjects) EXPECT_TRUE(list.List.empty()) << PoolManager::TypeName(type);
    for (auto& go : out) EXPECT_FALSE(go->ActiveSelf()) << go->Name();
    EXPECT_EQ(pools.AvailableObjects.at(ePoolType::Spark).List.size(), 3u) << "the grown object joins the reserve";
    GameManagerBase::OnLevelReset.Raise();
    // Objects are taken back from the newest to the oldest, so the first one taken ends up at the
    // back of the reserve, where Dequeue picks next.
    EXPECT_EQ(pools.Dequeue(ePoolType::Spark), out[0].Get())
        << "the last one returned (the first taken) goes out first";
}

TEST_F(PoolManagerTest, PoolsBuiltBeforehandAreKept) {
    m_Assets.Write("prefabs/Prebuilt.json", R"({"name": "Pools", "components": [{"type": "PoolManager",
        "PoolItemsDefinition": {"Spark": {"Template": "prefabs/A.json", "InitialQuantity": 5}}}],
        "children": [{"name": "Pool Holder", "children": [{"name": "Spark", "children": [
          {"name": "Made Earlier 0", "active": false}, {"name": "Made Earlier 1", "active": false}]}]}]})");
    // The holder and its Spark child are recognised by name, and their children become the
    // reserve. No filling takes place: the list has 2 objects although InitialQuantity says 5.
    engine::Instantiate(engine::TemplateRef{"prefabs/Prebuilt.json"});
    PoolManager& pools = *PoolManager::Instance();
    EXPECT_EQ(Names(pools.AvailableObjects.at(ePoolType::Spark)),
              (std::vector<std::string>{"Made Earlier 0", "Made Earlier 1"}));
    EXPECT_EQ(pools.Dequeue(ePoolType::Spark)->Name(), "Made Earlier 1");
}

TEST_F(PoolManagerTest, APoolWithoutTemplateYieldsNothing) {
    PoolManager& pools = Pools(R"({"Spark": {"InitialQuantity": 3}})");
    EXPECT_TRUE(pools.AvailableObjects.at(ePoolType::Spark).List.empty());
    EXPECT_EQ(pools.Dequeue(ePoolType::Spark), nullptr);
    // The failed request must not leave an empty entry among the handed-out objects.
    EXPECT_TRUE(pools.ActiveObjects.at(ePoolType::Spark).List.empty());
    EXPECT_EQ(pools.Dequeue(ePoolType::CannonBall), nullptr) << "an unconfigured type";
}

TEST_F(PoolManagerTest, AFinishedEffectComesBackBeforeThePoolGrows) {
    m_Assets.Write("prefabs/Puff.json", R"({"name": "Puff", "components": [{"type": "ParticleSystem",
        "PlayOnAwake": true, "Looping": false, "Duration": 0.2, "RateOverTime": 0,
        "Bursts": [{"Time": 0, "Count": 2}], "MaxParticles": 2, "StartLifetime": [0.1, 0.1]}]})");
    m_Assets.Write("prefabs/Shell.json", R"({"name": "Shell", "components": [{"type": "ParticleSystem",
        "PlayOnAwake": true, "Looping": false, "Duration": 0.2, "RateOverTime": 0,
        "Bursts": [{"Time": 0, "Count": 2}], "MaxParticles": 2, "StartLifetime": [0.1, 0.1]}],
        "children": [{"name": "Fragment", "components": [{"type": "BoxCollider"}]}]})");
    PoolManager& pools = Pools(R"({"Spark": {"Template": "prefabs/Puff.json", "InitialQuantity": 1},
        "DeathPoof": {"Template": "prefabs/Shell.json", "InitialQuantity": 1}})");
    engine::GameObject* first = pools.Dequeue(ePoolType::Spark);
    ASSERT_NE(first, nullptr);
    // Two frames are about 0.03 s, while the effect lasts 0.2 s, so the first object is still
    // busy. The reserve of one is empty, which leaves growing as the sole way out.
    Frames(2);
    // Still playing: the pool grows.
    engine::GameObject* second = pools.Dequeue(ePoolType::Spark);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // Thirty frames are 0.5 s, well past the 0.2 s duration and the 0.1 s particle lifetime, so
    // both effects have ended without being returned.
    Frames(30);
    // Both have finished: the oldest comes back, played again, and nothing new is made.
    EXPECT_EQ(pools.Dequeue(ePoolType::Spark), first);
    EXPECT_TRUE(first->ActiveInHierarchy());
    // Taking the object back has to restart its effect; an object that is merely active would show
    // nothing.
    EXPECT_TRUE(first->GetComponent<engine::ParticleSystem>()->IsEffectAlive());
    // Still two after three requests: the first object was reused and no third one was added.
    EXPECT_EQ(pools.ActiveObjects.at(ePoolType::Spark).List.size(), 2u);

    // An effect with colliders below it (a shell whose pieces may still fly) is never taken back early.
    engine::GameObject* shell = pools.Dequeue(ePoolType::DeathPoof);
    Frames(30);
    // Shell has the same timing as Puff and differs in its child with a collider. The effect is
    // over by now, so that child is what keeps the object out of reuse.
    EXPECT_NE(pools.Dequeue(ePoolType::DeathPoof), shell);
}
