// The damage model of car parts: a part breaks off when its health reaches 0, the centre part passes damage on to
// the car only, a destroyed part takes nothing at all, the last attacker decides whose kill a death is, and a bite's
// shake and a break-off's pop are drawn without moving anything the physics sees.
#include <string>

#include "VehicleTestSupport.h"
#include "core/eCollectableType.h"
#include "engine/render/ParticleSystem.h"
#include "storage/StorageManager.h"
#include "vehicles/CharacterTarget.h"
#include "vehicles/WeaponPicker.h"

using namespace vehicletest;

namespace {

// Hits car parts directly through TakeDamage, or kills a car through CharacterDeath, then compares
// part health, car health, events, coins and drawn meshes with values read beforehand. A hit on
// the front or back lowers both that part and the car, while a hit on the centre lowers the car
// alone. The boolean passed to TakeDamage records whether the player struck, and a later death
// uses the last recorded value. Starting values have to be read before the first hit, because most
// expectations are differences from them.
class DamageModelTest : public VehicleTest {
protected:
    Player* StartedPlayer() {
        Ground();
        Player* player = SpawnCar("vehicles/TestPlayer.json", {0, 0, 0});
        LoadAndStart();
        return player;
    }
    // The balance lives in a shared storage singleton, so the tests compare it before and after
    // rather than expecting a fixed amount.
    static int Coins() {
        return StorageManager::Instance()->GetCollectable(QuorvelSDKSlim::Collectable::eCollectableType::Coin);
    }
};

const engine::Vector3 kHit{0, 0.5f, 1.0f};
const engine::Vector3 kNormal{0, 0, 0.5f};

TEST_F(DamageModelTest, APartBreaksOffExactlyWhenItsHealthReachesZero) {
    struct Case {
        const char* name;
        float first, second; // fractions of the part's health
        bool broken;
    };
    // With a part health of 100, the second case takes 75 and then 25 and ends on exactly 0, so
    // the part breaks. The third takes 50 and 49, leaving 1, so it holds. Both fractions of the
    // second case are exact in binary, which keeps rounding out of the boundary check.
    for (auto c : {Case{"all at once", 1.0f, 0.0f, true}, Case{"down to exactly zero", 0.75f, 0.25f, true},
                   Case{"a hair short", 0.5f, 0.49f, false}}) {
        NewScene();
        PrepareScene();
        TargetRuntimeSet::Instance().Initialization();
        Player* player = StartedPlayer();
        CarParts* front = Front(player);
        const float health = front->GetPartHealth();
        const float carHealth = player->CurrentHealth();
        front->TakeDamage(kHit, kNormal, false, health * c.first);
        // A zero second fraction is skipped, so the part broken by the first hit is not struck
        // again.
        if (c.second > 0) front->TakeDamage(kHit, kNormal, false, health * c.second);

        EXPECT_EQ(front->IsPartDestroyed(), c.broken) << c.name;
        EXPECT_FLOAT_EQ(player->CurrentHealth(), carHealth - health * (c.first + c.second)) << c.name;
        EXPECT_EQ(player->IsFrontPartActive(), !c.broken) << c.name;
        // The checks below describe a part that has been thrown off, so the case that stays whole
        // ends here.
        if (!c.broken) continue;
        // Thrown: a free debris body that no longer follows the car, and the car has lost its weapon with it.
        EXPECT_FALSE(front->GetTransform()->IsChildOf(player->GetTransform())) << c.name;
        EXPECT_FALSE(front->Body()->IsKinematic()) << c.name;
        EXPECT_TRUE(front->Body()->GetComponent<engine::BoxCollider>()->CompareTag("Debris")) << c.name;
        EXPECT_FALSE(player->Parts()->GetWeaponPicker()->GetGameObject()->ActiveSelf()) << c.name;
        EXPECT_TRUE(player->HasBeenDamaged()) << c.name;
    }
}

TEST_F(DamageModelTest, HitsOnTheCentreLowerOnlyTheCarsHealthUntilItDiesAtExactlyZero) {
    Player* player = StartedPlayer();
    CarParts* center = Center(player);
    const float centerHealth = center->GetPartHealth();
    const float carHealth = player->CurrentHealth();
    // Guards the subtraction below: without more than 10 health the first hit would be zero or
    // negative.
    ASSERT_GT(carHealth, 10.0f);

    // Leaves the car on exactly 10, so the next hit of 10 tests the boundary at zero rather than
    // an overshoot.
    center->TakeDamage(kHit, kNormal, false, carHealth - 10.0f);
    EXPECT_FLOAT_EQ(center->GetPartHealth(), centerHealth);
    EXPECT_FALSE(center->IsPartDestroyed());
    EXPECT_FLOAT_EQ(player->CurrentHealth(), 10.0f);
    EXPECT_FALSE(player->IsDead());

    center->TakeDamage(kHit, kNormal, false, 10.0f);
    EXPECT_TRUE(player->IsDead()) << "overall health exactly 0 kills the car";
    EXPECT_TRUE(center->IsPartDestroyed()) << "the death explosion takes the centre";
    EXPECT_FALSE(center->GetGameObject()->ActiveSelf()) << "the centre is hidden, not thrown";
    EXPECT_TRUE(Front(player)->IsPartDestroyed());
    EXPECT_TRUE(Back(player)->IsPartDestroyed());
    EXPECT_TRUE(player->Target()->IsDead());
    EXPECT_EQ(TargetRuntimeSet::Instance().GetItemslength(), 0) << "a dead car is no target";
}

TEST_F(DamageModelTest, ACentreConfiguredWithoutHealthBreaksOnTheFirstHit) {
    Ground();
    // The child entry overrides only the centre's health in the player template; the other parts
    // keep theirs, which is why the car outlives the loss of its centre.
    engine::GameObject* go = engine::InstantiateJson(Scene(),
                                                     R"({"template": "vehicles/TestPlayer.json",
            "children": [{"name": "Center", "components": [{"type": "CarParts", "m_Health": 0}]}]})",
                                                     "zero-centre player");
    auto* player = go->GetComponent<Player>();
    LoadAndStart();
    Center(player)->TakeDamage(kHit, kNormal, false, 1.0f);
    EXPECT_TRUE(Center(player)->IsPartDestroyed());
    EXPECT_FALSE(player->IsDead());
}

TEST_F(DamageModelTest, ADestroyedPartTakesNoDamageAtAll) {
    Player* player = StartedPlayer();
    CarParts* front = Front(player);
    front->TakeDamage(kHit, kNormal, false, front->GetPartHealth());
    ASSERT_TRUE(front->IsPartDestroyed());
    // Read after the break, since the breaking hit itself also lowered the car's health.
    const float carHealth = player->CurrentHealth();
    const float partHealth = front->GetPartHealth();

    // The attacker flag is true here, while the breaking hit passed false, so a hit that wrongly
    // got through would show in the flag as well as in the health.
    front->TakeDamage(kHit, kNormal, true, 5.0f);
    EXPECT_FLOAT_EQ(player->CurrentHealth(), carHealth) << "not even the car's health";
    EXPECT_FLOAT_EQ(front->GetPartHealth(), partHealth);
    EXPECT_FALSE(player->IsAttackerPlayer()) << "nor the attacker flag";
}

TEST_F(DamageModelTest, TheLastAttackerDecidesWhetherADeathIsAPlayerKill) {
    struct Case {
        bool lastHitByPlayer;
    };
    for (auto c : {Case{true}, Case{false}}) {
        NewScene();
        PrepareScene();
        TargetRuntimeSet::Instance().Initialization();
        Ground();
        Bot* bot = SpawnCar<Bot>("vehicles/TestBot.json", {0, 0, 0});
        LoadAndStart();
        int byPlayer = 0, any = 0;
        // The listeners are declared inside the loop, next to their counters, so each case counts
        // only its own deaths.
        gametest::Listener<> kills(Bot::onBotDeathByPlayer, [&] { ++byPlayer; });
        gametest::Listener<> deaths(Bot::onBotDealth, [&] { ++any; });
        const int coins = Coins();

        // The first hit comes from the opposite side to the last one. A rule that used the first
        // attacker, or any player hit at all, would fail one of the two cases.
        Back(bot)->TakeDamage(kHit, kNormal, !c.lastHitByPlayer, 1.0f);
        Front(bot)->TakeDamage(kHit, kNormal, c.lastHitByPlayer, 1.0f);
        // Killed by something else entirely (a fall, a cannon ball): the flag keeps its last value.
        bot->CharacterDeath();

        EXPECT_EQ(byPlayer, c.lastHitByPlayer ? 1 : 0) << "last hit by player: " << c.lastHitByPlayer;
        EXPECT_EQ(any, 1);
        EXPECT_EQ(Coins() - coins, c.lastHitByPlayer ? Config().GamePlay.GeneralParameters.CollectibleAmount : 0);
    }
}

TEST_F(DamageModelTest, ThePlayersOwnDestructionPaysTheKillCoins) {
    Player* player = StartedPlayer();
    const int coins = Coins();
    // No hit comes first, so the payment does not depend on an attacker having been recorded.
    player->CharacterDeath();
    EXPECT_EQ(Coins() - coins, Config().GamePlay.GeneralParameters.CollectibleAmount);
}

TEST_F(DamageModelTest, KillingABotRefillsThePlayerFromThePartsStillOn) {
    Ground();
    Player* player = SpawnCar("vehicles/TestPlayer.json", {0, 0, 0});
    Bot* bot = SpawnCar<Bot>("vehicles/TestBot.json", {6, 0, 0});
    LoadAndStart();
    // These are the undamaged values; the expected refill is the front's starting health, so it
    // cannot be read later.
    const float front = Front(player)->GetPartHealth(), back = Back(player)->GetPartHealth();
    Back(player)->TakeDamage(kHit, kNormal, false, back);
    Center(player)->TakeDamage(kHit, kNormal, false, 7.0f);
    // The car starts with the sum of front and back, and the centre adds nothing. With 50 each,
    // losing the back takes 100 to 50 and the centre hit leaves 43; the kill then restores 50, not
    // 100.
    ASSERT_FLOAT_EQ(player->CurrentHealth(), front - 7.0f);

    // Marks the player as the bot's last attacker, so the death that follows counts as a player
    // kill.
    Front(bot)->TakeDamage(kHit, kNormal, true, 1.0f);
    bot->CharacterDeath();
    EXPECT_FLOAT_EQ(player->CurrentHealth(), front) << "the starting health of the front part alone";
}

// The bitten part's mesh jitters and settles back, the part that breaks off swells; all the while the part's body,
// its collider and the car's capsule stay exactly where they would be without either.
TEST_F(DamageModelTest, ABitesShakeAndABreakOffsPopMoveOnlyTheDrawnMesh) {
    GeneralParameter& g = Config().GamePlay.GeneralParameters;
    // The effect sizes and times are set before the car is spawned, and the step counts further
    // down are chosen to fit them.
    g.PartHitShake = 0.1f;
    g.PartHitShakeTime = 0.1f;
    g.PartPopScale = 0.5f;
    g.PartPopTime = 0.3f;
    Player* player = StartedPlayer();
    CarParts* front = Front(player);
    engine::Transform* mesh = front->Body()->GetTransform()->Find("Mesh");
    ASSERT_NE(mesh, nullptr);
    const engine::Vector3 meshRest = mesh->LocalPosition();
    const engine::Transform* body = front->Body()->GetTransform();
    const engine::Vector3 bodyRest = body->LocalPosition();
    const auto* collider = front->Body()->GetComponent<engine::BoxCollider>();
    const engine::Vector3 colliderSize = collider->Size();
    // Measured while the car is at rest, as the reference for the capsule taken in the middle of
    // the shake.
    const engine::Bounds capsule = player->Parts()->CalculateCapulsize();

    front->TakeDamage(kHit, kNormal, false, 1.0f);
    // Two steps land inside the 0.1 s shake, when the mesh should be off its rest position.
    Steps(2);
    const float moved = (mesh->LocalPosition() - meshRest).Magnitude();
    EXPECT_GT(moved, 0.01f) << "the bitten mesh shakes";
    EXPECT_LE(moved, 0.1f * 1.5f) << "no further than the shake's reach";
    EXPECT_EQ(body->LocalPosition(), bodyRest) << "the part's body does not move with its mesh";
    const engine::Bounds shaken = player->Parts()->CalculateCapulsize();
    EXPECT_NEAR((shaken.center - capsule.center).Magnitude(), 0.0f, 1e-5f) << "the capsule ignores the shake";
    EXPECT_NEAR((shaken.Size() - capsule.Size()).Magnitude(), 0.0f, 1e-5f);
    // Seven steps in all must outlast the 0.1 s shake, so a shorter physics step would need a
    // higher count here.
    Steps(5);
    EXPECT_EQ(mesh->LocalPosition(), meshRest) << "settled once the shake time is over";

    // Uses the health left after the first bite, so this hit brings the part to exactly zero.
    front->TakeDamage(kHit, kNormal, false, front->GetPartHealth());
    ASSERT_TRUE(front->IsPartDestroyed());
    // Three steps fall early in the 0.3 s pop, while the mesh is still enlarged; the thirty that
    // follow run past its end.
    Steps(3);
    EXPECT_GT(mesh->LocalScale().x, 1.05f) << "the breaking part's mesh pops";
    EXPECT_EQ(body->LocalScale(), engine::Vector3::One()) << "its body keeps its size";
    EXPECT_EQ(collider->Size(), colliderSize) << "and so does its collider";
    Steps(30);
    EXPECT_NEAR(mesh->LocalScale().x, 1.0f, 1e-4f) << "the pop settles back";
}

} // namespace

TEST_F(DamageModelTest, AThrownBackPartLeavesItsTyreSmokeOff) {
    // The car goes on calling for tyre smoke while it turns hard; a back part already thrown off stays dark.
    Player* player = StartedPlayer();
    CarParts* back = Back(player);
    // The smoke is looked up while the part is still attached, and the same pointer is read again
    // after the break.
    auto* smoke =
        back->GetTransform()->Find("Body/Axle/SmokeTrail")->GetGameObject()->GetComponent<engine::ParticleSystem>();
    player->Parts()->PlayWheelPartilce();
    // Shows that the call reaches this very particle system; without it, the final check could
    // pass on smoke that never started.
    ASSERT_TRUE(smoke->IsEmitting()) << "the wheels on the car smoke";
    // Switches the smoke off before the break, so emission at the end could only come from the
    // second call.
    player->Parts()->StopWheelPartilce();

    back->TakeDamage(kHit, kNormal, false, back->GetPartHealth());
    ASSERT_TRUE(back->IsPartDestroyed());
    player->Parts()->PlayWheelPartilce();
    EXPECT_FALSE(smoke->IsEmitting());
}
