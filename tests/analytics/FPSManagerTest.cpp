// The frame-rate sampler over scripted frame times: five samples per second of game time, halves rounded to the
// even neighbour, level values only while a level is played, and frames without game time left out.
#include <gtest/gtest.h>

#include "analytics/FPSManager.h"
#include "core/GameTestSupport.h"

TEST(FPSManager, RoundsHalvesToTheEvenNeighbour) {
    struct Case {
        double value;
        int rounded;
    };
    for (auto c : {Case{2.5, 2}, {3.5, 4}, {59.5, 60}, {60.5, 60}, {60.49, 60}, {60.51, 61}, {0.5, 0}, {61.0, 61}})
        EXPECT_EQ(FPSManager::RoundHalfEven(c.value), c.rounded) << c.value;
}

class FPSManagerTest : public gametest::GameTest {};

TEST_F(FPSManagerTest, SamplesAScriptedFrameSequence) {
    FPSManager* fps = Scene().CreateGameObject("FPS")->AddComponent<FPSManager>();
    FPSManager::ResetLevel();
    const int startTicks = FPSManager::FPSTicksLastUpdate;
    // 4 short frames then a long one: 5 frames over 2 s, 2.5 per second, rounded to 2.
    for (int i = 0; i < 4; ++i) fps->AddFrame(0.03125f, true);
    EXPECT_EQ(FPSManager::FPSTicksLastUpdate, startTicks + 4) << "no sample before a fifth of a second";
    fps->AddFrame(0.0f, true);
    EXPECT_EQ(FPSManager::FPSTicksLastUpdate, startTicks + 4) << "a frame without game time is not counted";
    fps->AddFrame(1.875f, true);
    EXPECT_EQ(FPSManager::FPSAverageLastUpdate, 2);
    EXPECT_EQ(FPSManager::FPSTicksLastUpdate, 0);
    EXPECT_EQ(FPSManager::FPSTickPreviousLevel, 1);
    EXPECT_EQ(FPSManager::FPSAveragePreviousLevel, 2);
    // 7 frames over 2 s: 3.5, rounded to 4; the level average of 2.5 and 3.5 is 3.
    for (int i = 0; i < 6; ++i) fps->AddFrame(0.03125f, true);
    fps->AddFrame(1.8125f, true);
    EXPECT_EQ(FPSManager::FPSAverageLastUpdate, 4);
    EXPECT_EQ(FPSManager::FPSTickPreviousLevel, 2);
    EXPECT_EQ(FPSManager::FPSAveragePreviousLevel, 3);
    // Outside play the latest sample moves on and the level values stay.
    fps->AddFrame(0.25f, false);
    EXPECT_EQ(FPSManager::FPSAverageLastUpdate, 4);
    fps->AddFrame(0.125f, false);
    fps->AddFrame(0.125f, false);
    EXPECT_EQ(FPSManager::FPSAverageLastUpdate, 8);
    EXPECT_EQ(FPSManager::FPSTickPreviousLevel, 2);
    EXPECT_EQ(FPSManager::FPSAveragePreviousLevel, 3);
    FPSManager::ResetLevel();
    EXPECT_EQ(FPSManager::FPSTickPreviousLevel, 0);
    EXPECT_EQ(FPSManager::FPSAveragePreviousLevel, 0);
}

TEST_F(FPSManagerTest, CountsGameTimeSoSlowMotionRaisesTheRate) {
    Scene().CreateGameObject("FPS")->AddComponent<FPSManager>();
    Frames(30); // 1/60 s frames at full speed
    EXPECT_EQ(FPSManager::FPSAverageLastUpdate, 60);
    engine::Time::SetTimeScale(0.5f);
    Frames(60);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(FPSManager::FPSAverageLastUpdate, 120);
}
