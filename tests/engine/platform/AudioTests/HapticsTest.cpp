// Haptics: every request remembered, each kind a rumble of its own, nothing without a controller.
#include <gtest/gtest.h>

#include <vector>

#include <SDL.h>

#include "engine/core/Scene.h"
#include "engine/platform/Haptics.h"

using namespace engine;

namespace {

// The game's haptic kinds by number.
constexpr int Selection = 0, LightImpact = 4, MediumImpact = 5, HeavyImpact = 6, RigidImpact = 7, SoftImpact = 8;

// Writes into a vector the test owns, because SetDevice takes the controller itself away from the
// test. Only a reference is held, so the vector has to be alive whenever Play can reach Rumble.
class FakeController final : public RumbleDevice {
public:
    FakeController(bool i_Connected, std::vector<RumblePattern>& o_Rumbles)
        : m_Connected(i_Connected), m_Rumbles(o_Rumbles) {}
    bool Rumble(const RumblePattern& i_Pattern) override {
        // A refusal is reported before anything is recorded, so an empty vector proves that no
        // rumble was accepted.
        if (!m_Connected) return false;
        m_Rumbles.push_back(i_Pattern);
        return true;
    }

private:
    bool m_Connected;
    std::vector<RumblePattern>& m_Rumbles;
};

// Adds both motors into one number, so kinds that spread their force differently can still be
// ranked.
float Strength(const RumblePattern& p) { return p.LowFrequency + p.HighFrequency; }

} // namespace

TEST(Haptics, RemembersEveryRequestNewestFirst) {
    Scene scene;
    Haptics& haptics = scene.Module<Haptics>();
    std::vector<RumblePattern> rumbles;
    haptics.SetDevice(std::make_unique<FakeController>(true, rumbles));
    EXPECT_EQ(haptics.LastPlayed(), Haptics::kNone);
    EXPECT_EQ(haptics.PlayCount(), 0);

    // The values kNone, 12 and -1 have no rumble, yet each must take a place in the history. The
    // real kinds stand first and last, so a mixed-up order shows.
    for (int kind : {LightImpact, Haptics::kNone, 12, -1, Selection}) haptics.Play(kind);
    EXPECT_EQ(haptics.PlayCount(), 5);
    EXPECT_EQ(haptics.LastPlayed(), Selection);
    const int expected[] = {Selection, -1, 12, Haptics::kNone, LightImpact};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(haptics.History(i), expected[i]) << "request " << i;
    // Index 5 is one past the five requests. It answers kNone just as a remembered kNone request
    // does at index 3, so only PlayCount tells the two apart.
    EXPECT_EQ(haptics.History(5), Haptics::kNone);

    // Twenty more requests make 25 in all and push the first five out of the history. The last has
    // i = 19, so the newest entry is 19 % 9 = 1.
    for (int i = 0; i < 20; ++i) haptics.Play(i % 9);
    EXPECT_EQ(haptics.PlayCount(), 25);
    EXPECT_EQ(haptics.History(0), 19 % 9);
    // History(k) holds the request with i = 19 - k, so the oldest one kept, k = kHistorySize - 1,
    // is i = 20 - kHistorySize. This needs a history no longer than the twenty requests of the
    // loop.
    EXPECT_EQ(haptics.History(Haptics::kHistorySize - 1), (20 - Haptics::kHistorySize) % 9);
    EXPECT_EQ(haptics.History(Haptics::kHistorySize), Haptics::kNone) << "older requests are forgotten";
}

TEST(Haptics, EachKindRumblesItsOwnPatternAndNoneNothing) {
    Scene scene;
    Haptics& haptics = scene.Module<Haptics>();
    std::vector<RumblePattern> rumbles;
    haptics.SetDevice(std::make_unique<FakeController>(true, rumbles));
    // Walks 0 to 8, so kinds 1 to 3, which have no constant above, are checked too.
    for (int kind = Selection; kind <= SoftImpact; ++kind) {
        rumbles.clear();
        EXPECT_TRUE(haptics.Play(kind)) << "kind " << kind;
        // Fatal on purpose: the lines below read rumbles[0], which does not exist if nothing was
        // recorded.
        ASSERT_EQ(rumbles.size(), 1u) << "kind " << kind;
        EXPECT_GT(rumbles[0].DurationMs, 0) << "kind " << kind;
        EXPECT_GT(Strength(rumbles[0]), 0.0f) << "kind " << kind;
        EXPECT_EQ(rumbles[0].DurationMs, Haptics::PatternFor(kind).DurationMs);
    }
    for (int kind : {Haptics::kNone, 10, -1}) {
        rumbles.clear();
        EXPECT_FALSE(haptics.Play(kind)) << "kind " << kind;
        EXPECT_TRUE(rumbles.empty()) << "kind " << kind;
    }
    // Nine kinds rumbled once each; the three refused requests must not add to the count.
    EXPECT_EQ(haptics.RumbleCount(), 9);

    const auto light = Haptics::PatternFor(LightImpact), medium = Haptics::PatternFor(MediumImpact),
               heavy = Haptics::PatternFor(HeavyImpact);
    EXPECT_LT(Strength(light), Strength(medium));
    EXPECT_LT(Strength(medium), Strength(heavy));
    EXPECT_GT(Haptics::PatternFor(SoftImpact).LowFrequency, Haptics::PatternFor(SoftImpact).HighFrequency);
    EXPECT_GT(Haptics::PatternFor(RigidImpact).HighFrequency, Haptics::PatternFor(RigidImpact).LowFrequency);
}

TEST(Haptics, NothingHappensWithoutAController) {
    Scene scene;
    Haptics& haptics = scene.Module<Haptics>();
    std::vector<RumblePattern> rumbles;
    // Two ways to have no controller: first a device that refuses every rumble, then no device at
    // all.
    haptics.SetDevice(std::make_unique<FakeController>(false, rumbles));
    EXPECT_FALSE(haptics.Play(HeavyImpact));
    haptics.SetDevice(nullptr);
    EXPECT_FALSE(haptics.Play(HeavyImpact));
    EXPECT_EQ(haptics.RumbleCount(), 0);
    EXPECT_EQ(haptics.PlayCount(), 2) << "what was asked is still remembered";
    EXPECT_EQ(haptics.LastPlayed(), HeavyImpact);
}

// The real SDL path, with a virtual controller standing in for a plugged-in one.
TEST(Haptics, RumblesAConnectedGameControllerThroughSDL) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
    struct Seen {
        int Count = 0;
        Uint16 Low = 0, High = 0;
    } seen;
    // A real pad could answer the first Play below, which expects failure. GTEST_SKIP returns from
    // the test, so the subsystem has to be shut down before it.
    if (SDL_NumJoysticks() > 0) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        GTEST_SKIP() << "a real controller is connected";
    }
    Scene scene;
    Haptics& haptics = scene.Module<Haptics>();
    EXPECT_FALSE(haptics.Play(HeavyImpact)) << "no controller yet";

    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    desc.userdata = &seen;
    desc.Rumble = [](void* i_Seen, Uint16 i_Low, Uint16 i_High) {
        auto* s = static_cast<Seen*>(i_Seen);
        // SDL also calls this with both levels at zero to end a rumble. Skipping those calls keeps
        // the count at one and the levels of the real rumble in place.
        if (i_Low || i_High) ++s->Count, s->Low = i_Low, s->High = i_High;
        return 0;
    };
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(index));

    // No SetDevice was called and the earlier Play failed, so the controller must be found
    // although it was attached later.
    EXPECT_TRUE(haptics.Play(HeavyImpact));
    EXPECT_EQ(seen.Count, 1);
    const RumblePattern heavy = Haptics::PatternFor(HeavyImpact);
    // The levels from 0 to 1 are spread over 16 bits. The tolerance of 1 accepts either rounding:
    // 0.5 gives 32767.5, which may arrive as 32767 or 32768.
    EXPECT_NEAR(seen.Low, heavy.LowFrequency * 65535, 1);
    EXPECT_NEAR(seen.High, heavy.HighFrequency * 65535, 1);

    SDL_JoystickDetachVirtual(index);
    EXPECT_FALSE(haptics.Play(HeavyImpact)) << "the controller is gone";
    EXPECT_EQ(haptics.RumbleCount(), 1);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}
