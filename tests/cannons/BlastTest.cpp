// A cannon ball's blast: every car inside the radius dies whatever its health, the player's car gets the kill
// effects before it is blown apart, and the parts of a killed car are cut in two, fall and are removed.
#include <array>
#include <string>
#include <vector>

#include "cannons/CannonBlast.h"
#include "cannons/CannonTestSupport.h"
#include "core/TimeScaleEvent.h"
#include "destruction/SliceableObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/slicing/MeshSlicer.h"

using namespace cannontest;
using engine::Vector3;

namespace {

// These tests place cars on a ground, start the level and set off a blast directly, without a
// cannon or a ball. Blast returns the number of cars killed, and the tests compare it with each
// car's IsDead. Cuts are carried out only at the end of a frame, so a test has to step the scene
// once before it collects the halves with Pieces. FreezeRecorder listens to the global effect
// events to establish the order of kill effects and destruction within a single blast.
class BlastTest : public CannonTest {
protected:
    int Blast(Vector3 i_Center) {
        std::array<engine::Collider*, 30> cols{};
        return CannonBlast::Explode(i_Center, i_Center, cols, BlastScatter{}, m_Effect);
    }
    // Never assigned in these tests, so the blast gets an empty effect reference.
    engine::Ref<engine::GameObject> m_Effect;
    /// The halves of cut parts in the scene.
    std::vector<engine::GameObject*> Pieces() {
        std::vector<engine::MeshCollider*> colliders;
        Scene().FindObjectsOfType(colliders, true);
        std::vector<engine::GameObject*> pieces;
        for (auto* c : colliders) {
            const std::string& name = c->GetGameObject()->Name();
            // The halves are recognised by these name suffixes, so renaming them in the slicing
            // code would make this list come back empty.
            if (name.find("(positive)") != std::string::npos || name.find("(negative)") != std::string::npos)
                pieces.push_back(c->GetGameObject());
        }
        return pieces;
    }
};

/// Notes each freeze frame and whether the player's front part was still on at that moment.
struct FreezeRecorder {
    // Must be set before the handlers are registered, since both of them read the car's front
    // part.
    CharacterBase* Car = nullptr;
    // One entry per freeze frame in the order of arrival, so the first entry belongs to the
    // earliest effect.
    std::vector<bool> FrontOn;
    void OnFreeze(float) { FrontOn.push_back(!Front(Car)->IsPartDestroyed()); }
    int SlowsWhileWhole = 0;
    void OnTimeScale(TimeScaleMethods i_Method, float, float, bool, float, bool) {
        // Only timed slow motion counts; other time scale methods are ignored, as are slowdowns
        // that come once the front part is off.
        if (i_Method == TimeScaleMethods::For && !Front(Car)->IsPartDestroyed()) ++SlowsWhileWhole;
    }
    static CarParts* Front(CharacterBase* i_Car) { return i_Car->Parts()->FrontPicker()->GetActiveCarPart(); }
};

} // namespace

TEST_F(BlastTest, CarsInsideTheRadiusDieWhateverTheirHealthAndOthersLive) {
    struct Case {
        const char* name;
        Vector3 car;
        bool dies;
    };
    // The diagonal case lies 1.98 m from the centre, so the cases place the limit of the blast
    // between about 2 m and 4 m.
    for (const Case& c : {Case{"at the centre", {0, 0, 0}, true}, Case{"1.5 m away", {1.5f, 0, 0}, true},
                          Case{"2 m away, diagonal", {1.4f, 0, 1.4f}, true}, Case{"4 m away", {4, 0, 0}, false},
                          Case{"6 m away", {0, 0, -6}, false}}) {
        Fresh();
        Ground();
        Bot* bot = SpawnCar<Bot>("cannons/SliceBot.json", c.car);
        LoadAndStart();
        Steps(2);
        const float health = bot->CurrentHealth();
        ASSERT_GT(health, 0.0f) << c.name;
        EXPECT_EQ(Blast({0, 0.3f, 0}), c.dies ? 1 : 0) << c.name;
        EXPECT_EQ(bot->IsDead(), c.dies) << c.name;
        // Death and health are separate: a car killed by a blast keeps its health, so code that
        // asks whether a car is alive must use IsDead and not compare health with zero.
        EXPECT_FLOAT_EQ(bot->CurrentHealth(), health) << c.name << ": a blast kills without damage";
    }
}

TEST_F(BlastTest, ThePlayerInsideGetsTheKillEffectsBeforeItIsBlownApart) {
    Ground();
    Player* player = SpawnCar<Player>("cannons/SlicePlayer.json", {0, 0, 0});
    // At 8 m this bot is out of reach, so the expected count of 1 can only be the player.
    Bot* bot = SpawnCar<Bot>("cannons/SliceBot.json", {0, 0, 8});
    LoadAndStart();
    Steps(2);
    FreezeRecorder recorder;
    recorder.Car = player;
    FreezeFrameEvent::Register(&recorder, &FreezeRecorder::OnFreeze);
    TimeScaleEvent::Register(&recorder, &FreezeRecorder::OnTimeScale);
    EXPECT_EQ(Blast({0.5f, 0.3f, 0}), 1);
    // The recorder lives on the stack and was registered by address. It is removed before the
    // first ASSERT, which could leave the test early and keep a dangling listener.
    FreezeFrameEvent::UnRegister(&recorder, &FreezeRecorder::OnFreeze);
    TimeScaleEvent::UnRegister(&recorder, &FreezeRecorder::OnTimeScale);
    EXPECT_TRUE(player->IsDead());
    EXPECT_FALSE(bot->IsDead());
    ASSERT_FALSE(recorder.FrontOn.empty());
    // Only the first entry is checked, because further freeze frames may follow once parts have
    // come off.
    EXPECT_TRUE(recorder.FrontOn.front()) << "the first freeze frame comes while the car is still whole";
    EXPECT_EQ(recorder.SlowsWhileWhole, 1) << "slow motion starts before the car is blown apart";
}

TEST_F(BlastTest, AKilledCarIsCutIntoHalvesThatFallAndAreRemoved) {
    Ground();
    Bot* bot = SpawnCar<Bot>("cannons/SliceBot.json", {0, 0, 0});
    LoadAndStart();
    Steps(2);
    ASSERT_TRUE(Pieces().empty());
    ASSERT_FALSE(bot->IsDead());
    EXPECT_EQ(Blast({1.0f, 0.3f, 0.5f}), 1);
    Steps(1); // the cuts are carried out at the end of the frame
    const std::vector<engine::GameObject*> pieces = Pieces();
    // Centre, front and back bodies: two halves each.
    ASSERT_EQ(pieces.size(), 6u);
    float lowest = 1e9f;
    for (engine::GameObject* piece : pieces) {
        EXPECT_TRUE(piece->ActiveInHierarchy()) << piece->Name();
        EXPECT_TRUE(piece->CompareTag("Debris")) << piece->Name();
        EXPECT_EQ(piece->Layer(), PhysicsLayers::Instance()->Layers.Debris) << piece->Name();
        // A closed mesh means that the cut face has been filled, so no half shows a hole.
        EXPECT_TRUE(engine::IsClosedMesh(*piece->GetComponent<engine::MeshFilter>()->SharedMesh)) << piece->Name();
        ASSERT_NE(piece->GetComponent<engine::Rigidbody>(), nullptr);
        EXPECT_GT(piece->GetComponent<engine::Rigidbody>()->Velocity().y, 0.5f) << piece->Name() << " is thrown up";
    }
    // The thrown parts have left the car for the level (here the scene root).
    std::vector<SliceableObjectVehicle*> parts;
    Scene().FindObjectsOfType(parts, true);
    int cut = 0;
    for (auto* part : parts) cut += part->SliceCount();
    // Three cuts match the six halves counted above: each of the three bodies is cut once.
    EXPECT_EQ(cut, 3);

    Steps(int(0.8f / vehicletest::kStep));
    // The pointers collected after the cut are still used here and after the removal below, which
    // works because removed halves are deactivated and not destroyed.
    for (engine::GameObject* piece : pieces) lowest = std::min(lowest, piece->GetTransform()->Position().y);
    EXPECT_LT(lowest, 0.6f) << "the halves come down";
    Steps(int(0.4f / vehicletest::kStep));
    for (engine::GameObject* piece : pieces) EXPECT_FALSE(piece->ActiveSelf()) << piece->Name() << " is removed";
}
