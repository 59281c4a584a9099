// Saws, spikes and pickups: damage on every physics step of contact, who deals how much to whom, the clean-up of
// destroyed parts one per frame, and pickups broken by any saw.
#include <string>

#include "VehicleTestSupport.h"
#include "core/eCollectableType.h"
#include "storage/StorageManager.h"
#include "vehicles/Interactables.h"
#include "vehicles/Saw.h"
#include "vehicles/Spike.h"
#include "vehicles/TriggerCheckBase.h"
#include "vehicles/WeaponPicker.h"

using namespace vehicletest;

namespace {

// Cars stand 2.6 m apart, so that a saw reaches into the other car's nearest part and nothing else.
constexpr float kGap = 2.6f;

// The base fixture plus a ground and known damage amounts, so that a test can work out the exact
// health a contact must cost. The amounts live in the shared game config and not in the scene, so
// a test may rebuild the scene and still count on them.
class WeaponsTest : public VehicleTest {
protected:
    // The base must run first: it copies the assets that Ground() spawns from and installs the
    // physics layers. The two amounts differ so that a health loss shows which one was applied,
    // and both are exact in binary, so repeated subtraction adds no rounding error.
    void SetUp() override {
        VehicleTest::SetUp();
        Config().GamePlay.GeneralParameters.CarPartDamage = 0.5f;
        Config().GamePlay.BotParamters.BotPlayerDamage = 0.25f;
        Ground();
    }
    // Looks the saw up afresh through the active weapon on each call. No link of the chain is
    // checked for null, so the car must have a weapon picker with an active weapon.
    static Saw* SawOf(CharacterBase* i_Car) {
        return i_Car->Parts()->GetWeaponPicker()->GetActiveWeapon()->GetComponentInChildren<Saw>();
    }
    // Contact still registers with both amounts at zero, but health stays put, so a part breaks
    // only when the test itself calls TakeDamage. Call it after SetUp, which sets the amounts
    // above zero.
    static void NoDamage() {
        Config().GamePlay.GeneralParameters.CarPartDamage = 0.0f;
        Config().GamePlay.BotParamters.BotPlayerDamage = 0.0f;
    }
    // A frame too short for a physics step: only the per-frame updates run.
    void FrameWithoutPhysics() { Scene().Step(0.001f); }
};

// The victim shows its back to the attacker's saw; every physics step of contact costs it one blow.
TEST_F(WeaponsTest, ASawDamagesEveryStepByWhoseSawItIsAndWhoItTouches) {
    struct Case {
        const char* attacker;
        const char* victim;
        float perStep;
    };
    // Only a bot hitting a player deals BotPlayerDamage, 0.25; the other two pairings deal
    // CarPartDamage, 0.5.
    for (auto c : {Case{"vehicles/TestPlayer.json", "vehicles/TestBot.json", 0.5f},
                   Case{"vehicles/TestBot.json", "vehicles/TestPlayer.json", 0.25f},
                   Case{"vehicles/TestBot.json", "vehicles/TestBot.json", 0.5f}}) {
        // The ground and the effect pools belong to the scene, so each case builds them again. The
        // target set is a singleton and is reset by hand, so that one case's cars don't carry over
        // to the next.
        NewScene();
        PrepareScene();
        TargetRuntimeSet::Instance().Initialization();
        Ground();
        CharacterBase* attacker = SpawnCar<CharacterBase>(c.attacker, {0, 0, 0});
        CharacterBase* victim = SpawnCar<CharacterBase>(c.victim, {0, 0, kGap});
        LoadAndStart();
        // Lets the contact settle before the health is read, so that each of the 50 measured steps
        // lands exactly one blow.
        Steps(3);
        const std::string name = std::string(c.attacker) + " on " + c.victim;
        const float before = Back(victim)->GetPartHealth();
        const float front = Front(victim)->GetPartHealth();
        Steps(50);
        // 50 steps of 0.02 s make one second: 50 * 0.5 = 25 health, or 50 * 0.25 = 12.5 when a bot
        // hits the player. A skipped or doubled blow would change the sum.
        EXPECT_FLOAT_EQ(before - Back(victim)->GetPartHealth(), 50 * c.perStep) << name << ": one second of contact";
        EXPECT_FLOAT_EQ(Front(victim)->GetPartHealth(), front) << name << ": only the touched part";
        EXPECT_TRUE(attacker->IsCausingDamage()) << name;
        EXPECT_TRUE(victim->IsRecievingDamage()) << name;
        EXPECT_EQ(victim->IsAttackerPlayer(), attacker->IsPlayer()) << name;
        EXPECT_EQ(SawOf(attacker)->TriggerStayVehicles().Count(), 1) << name;
    }
}

// No other car is spawned, so anything in the saw's table could only be a part of the player's own
// car.
TEST_F(WeaponsTest, ACarsOwnSawNeverTouchesItsOwnParts) {
    Player* player = SpawnCar("vehicles/TestPlayer.json", {0, 0, 0});
    LoadAndStart();
    // The saw overlaps the car's own front part; the layers keep them apart.
    SawOf(player)->GetTransform()->SetLocalPosition({0, 0.45f, 0.9f});
    Steps(20);
    EXPECT_EQ(SawOf(player)->TriggerStayVehicles().Count(), 0);
    EXPECT_FALSE(player->IsRecievingDamage());
}

TEST_F(WeaponsTest, BreakingApartThroughSawContactEndsWithTheVictimsDeath) {
    Player* player = SpawnCar("vehicles/TestPlayer.json", {0, 0, 0});
    Bot* bot = SpawnCar<Bot>("vehicles/TestBot.json", {0, 0, kGap});
    player->FreezeConstaints();
    bot->FreezeConstaints();
    LoadAndStart();
    // Four times the fixture's amount: 100 steps of contact could take up to 200 health, so the
    // back part breaks within the run.
    Config().GamePlay.GeneralParameters.CarPartDamage = 2.0f;
    Steps(100);
    EXPECT_TRUE(Back(bot)->IsPartDestroyed());
    EXPECT_FALSE(bot->IsBackPartActive());
    EXPECT_EQ(SawOf(player)->TriggerStayVehicles().Count(), 0) << "the thrown part left the saw";
    EXPECT_FALSE(player->IsCausingDamage());
}

TEST_F(WeaponsTest, DestroyedPartsLeaveASpikeOnePerFrame) {
    NoDamage();
    Player* player = SpawnCar("vehicles/TestPlayer.json", {0, 0, 0});
    // Turned by 180 degrees, the bot faces the player, and the spike halfway between them at z =
    // 1.3 reaches both front parts.
    Bot* bot = SpawnCar<Bot>("vehicles/TestBot.json", {0, 0, kGap}, 180);
    auto* spike = Spawn("vehicles/Spike.json", {0, 0.5f, kGap / 2})->GetComponent<Spike>();
    LoadAndStart();
    Steps(3);
    ASSERT_EQ(spike->TriggerStayVehicles().Count(), 2) << "both front parts inside";
    // A blow equal to the remaining health breaks the part at once, whatever health the template
    // gives it. Both parts break before the next frame, so the counts below show how many each
    // frame clears.
    Front(player)->TakeDamage({}, {0, 0, 1}, false, Front(player)->GetPartHealth());
    Front(bot)->TakeDamage({}, {0, 0, 1}, false, Front(bot)->GetPartHealth());
    // With no physics step there is no trigger exit, so only the per-frame update can remove a
    // part. Both short frames together last 0.002 s, well under the 0.02 s step.
    FrameWithoutPhysics();
    EXPECT_EQ(spike->TriggerStayVehicles().Count(), 1);
    FrameWithoutPhysics();
    EXPECT_EQ(spike->TriggerStayVehicles().Count(), 0);
}

TEST_F(WeaponsTest, ADestroyedPartLeavesTheSawWithinAFrameAndItsOwnerStopsCausingDamage) {
    NoDamage();
    Player* player = SpawnCar("vehicles/TestPlayer.json", {0, 0, 0});
    // Side by side at x = -0.55 and 0.55, both bots face the player, so one saw touches two
    // different cars.
    Bot* left = SpawnCar<Bot>("vehicles/TestBot.json", {-0.55f, 0, kGap}, 180);
    Bot* right = SpawnCar<Bot>("vehicles/TestBot.json", {0.55f, 0, kGap}, 180);
    LoadAndStart();
    Steps(3);
    Saw* saw = SawOf(player);
    ASSERT_EQ(saw->TriggerStayVehicles().Count(), 2) << "both bots' fronts inside the saw";
    ASSERT_TRUE(player->IsCausingDamage());
    Front(left)->TakeDamage({}, {0, 0, 1}, false, Front(left)->GetPartHealth());
    Front(right)->TakeDamage({}, {0, 0, 1}, false, Front(right)->GetPartHealth());
    FrameWithoutPhysics();
    EXPECT_EQ(saw->TriggerStayVehicles().Count(), 1);
    // The flag drops with the first removal, while the other destroyed part is still in the table.
    EXPECT_FALSE(player->IsCausingDamage());
    FrameWithoutPhysics();
    EXPECT_EQ(saw->TriggerStayVehicles().Count(), 0);
}

// Pulling the weapon away ends the contact: the part leaves the table and its car stops receiving damage; a saw's
// car also stops causing it.
TEST_F(WeaponsTest, APartLeavingASawOrASpikeStopsTakingDamage) {
    for (bool saw : {true, false}) {
        NewScene();
        PrepareScene();
        TargetRuntimeSet::Instance().Initialization();
        Ground();
        Config().GamePlay.GeneralParameters.CarPartDamage = 0.01f; // felt, never breaking a part
        // With the spike the player stands well away, so that only the spike touches the bot.
        Player* player = SpawnCar("vehicles/TestPlayer.json", {0, 0, saw ? 0.0f : -10.0f});
        // In the saw case the bot shows its back to the player's saw; in the spike case it is
        // turned so that its front meets the spike.
        Bot* bot = SpawnCar<Bot>("vehicles/TestBot.json", {0, 0, kGap}, saw ? 0.0f : 180.0f);
        player->FreezeConstaints();
        bot->FreezeConstaints();
        Spike* spike = saw ? nullptr : Spawn("vehicles/Spike.json", {0, 0.5f, kGap / 2})->GetComponent<Spike>();
        engine::Transform* weapon = saw ? SawOf(player)->GetTransform() : spike->GetTransform();
        // Reads the table anew on each call. The spike is null in the saw case, so it may be used
        // only behind the same condition.
        auto inside = [&] {
            return (saw ? SawOf(player)->TriggerStayVehicles() : spike->TriggerStayVehicles()).Count();
        };
        LoadAndStart();
        Steps(3);
        const char* name = saw ? "saw" : "spike";
        ASSERT_GE(inside(), 1) << name;
        ASSERT_TRUE(bot->IsRecievingDamage()) << name;
        // Only the weapon moves, and the cars stay where they are. The steps that follow let
        // physics notice that the overlap has ended.
        weapon->SetPosition({0, 20, -20});
        Steps(3);
        EXPECT_EQ(inside(), 0) << name;
        EXPECT_FALSE(bot->IsRecievingDamage()) << name;
        EXPECT_FALSE(player->IsCausingDamage()) << name;
    }
}

TEST_F(WeaponsTest, AnySawBreaksAPickupAndThePlayerGetsTheCoins) {
    Bot* bot = SpawnCar<Bot>("vehicles/TestBot.json", {0, 0, 0});
    auto* pickup = Spawn("vehicles/Pickup.json", {0, 0.45f, 1.45f})->GetComponent<Interactables>();
    // Fetched before the break, because the pieces are then moved out from under the pickup and a
    // search from it would no longer find them.
    engine::GameObject* fractured = pickup->GetGameObject()->FindDescendant("Fractured");
    LoadAndStart();
    const auto coin = QuorvelSDKSlim::Collectable::eCollectableType::Coin;
    // Storage may already hold coins, so only the difference from this count is checked.
    const int coins = StorageManager::Instance()->GetCollectable(coin);
    Steps(3);
    (void)bot;
    EXPECT_TRUE(pickup->IsTriggered());
    EXPECT_FALSE(pickup->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(fractured->ActiveInHierarchy()) << "the pieces stay, moved out from under the pickup";
    EXPECT_EQ(StorageManager::Instance()->GetCollectable(coin) - coins,
              Config().GamePlay.GeneralParameters.CollectibleAmount);
    Steps(10);
    EXPECT_EQ(StorageManager::Instance()->GetCollectable(coin) - coins,
              Config().GamePlay.GeneralParameters.CollectibleAmount)
        << "once only";
}

// The trigger handlers are called directly and no physics step runs, so the test alone decides the
// order of events.
TEST_F(WeaponsTest, ATagWatcherTurnsInactiveWhenTheFirstMatchingObjectLeaves) {
    engine::GameObject* go = Scene().CreateGameObject("Watcher");
    auto* watcher = go->AddComponent<QuorvelSDKSlim::TriggerCheckBase>();
    watcher->TagsToCheck = {eTags::Debris};
    int on = 0, off = 0;
    watcher->OnIsActive = [&] { ++on; };
    watcher->OnIsNotActive = [&] { ++off; };
    auto make = [&](const char* i_Tag) {
        engine::GameObject* o = Scene().CreateGameObject(i_Tag);
        o->SetTag(i_Tag);
        return o->AddComponent<engine::BoxCollider>();
    };
    engine::Collider* a = make("Debris");
    engine::Collider* b = make("Debris");
    engine::Collider* other = make("Ground");
    watcher->OnTriggerEnter(other);
    EXPECT_FALSE(watcher->IsActive);
    watcher->OnTriggerEnter(a);
    // A second match while already active doesn't raise OnIsActive again, so the count stays at 1.
    watcher->OnTriggerStay(b);
    EXPECT_TRUE(watcher->IsActive);
    EXPECT_EQ(on, 1);
    watcher->OnTriggerExit(a);
    EXPECT_FALSE(watcher->IsActive) << "although b is still inside";
    EXPECT_EQ(off, 1);
}

} // namespace
