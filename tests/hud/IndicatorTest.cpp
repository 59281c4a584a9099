// Off-screen arrows: handed out in hierarchy order, shown on the border of the screen's inner rectangle at the
// enemy's clamped screen point and pointing at it, hidden while the enemy is on screen, gone once it is dead.
#include <gtest/gtest.h>

#include <cmath>

#include "HudSupport.h"
#include "game/GameManagerBase.h"

using engine::Vector2;
using engine::Vector3;

namespace {

class IndicatorTest : public hudtest::HudTest {
protected:
    /// One enemy at a screen point, its arrow assigned and activated, one frame run.
    Indicator* Track(Vector2 i_ScreenPoint) {
        m_Enemies = MakeEnemies({i_ScreenPoint});
        HUDManager::Instance()->SetIndicator(m_Enemies);
        Indicator* indicator = m_Enemies[0]->Given;
        if (indicator) indicator->ActivateIndicator();
        Frames(1);
        return indicator;
    }
    std::vector<hudtest::FakeEnemy*> m_Enemies;
};

} // namespace

TEST_F(IndicatorTest, ArrowSitsOnTheInnerBorderOnlyWhileTheEnemyIsOutsideIt) {
    struct Case {
        int width, height;
        Vector2 enemy;
        bool offScreen;
        Vector2 arrow;
    };
    // The border is 100 pixels: a point on it counts as outside.
    const Case cases[] = {
        {1024, 2048, {100, 1000}, true, {100, 1000}}, {1024, 2048, {101, 1000}, false, {}},
        {1024, 2048, {924, 1000}, true, {924, 1000}}, {1024, 2048, {923, 1000}, false, {}},
        {1024, 2048, {500, 100}, true, {500, 100}},   {1024, 2048, {500, 1948}, true, {500, 1948}},
        {1024, 2048, {500, 1947}, false, {}},         {1080, 1920, {-50, 2000}, true, {100, 1820}},
        {1080, 1920, {3000, -400}, true, {980, 100}}, {1080, 1920, {540, 960}, false, {}},
    };
    for (const Case& c : cases) {
        NewScene();
        MakeScreenCamera(c.width, c.height);
        MakeHud();
        Indicator* indicator = Track(c.enemy);
        ASSERT_NE(indicator, nullptr);
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) + " at " +
                                 std::to_string(c.enemy.x) + ", " + std::to_string(c.enemy.y);
        EXPECT_EQ(indicator->IsTargetOffScreen(), c.offScreen) << what;
        EXPECT_EQ(indicator->GetGameObject()->ActiveSelf(), c.offScreen) << what;
        if (!c.offScreen) continue;
        EXPECT_EQ(indicator->ClampedPosition().x, c.arrow.x) << what;
        EXPECT_EQ(indicator->ClampedPosition().y, c.arrow.y) << what;
        // The HUD canvas is in screen space: its world units are pixels.
        EXPECT_EQ(indicator->GetTransform()->Position(), Vector3(c.arrow.x, c.arrow.y, 0)) << what;
    }
}

TEST_F(IndicatorTest, ArrowPointsFromTheScreenCentreTowardsTheEnemy) {
    struct Case {
        Vector2 enemy;
        float angle;
    };
    for (Case c : {Case{{2000, 960}, 0.0f}, {{540, 3000}, 90.0f}, {{-460, -40}, -135.0f}, {{540, -500}, -90.0f}}) {
        NewScene();
        MakeScreenCamera(1080, 1920);
        MakeHud();
        Indicator* indicator = Track(c.enemy);
        EXPECT_NEAR(indicator->Angle(), c.angle, 1e-3f) << c.enemy.x << ", " << c.enemy.y;
        // The tip, ahead of the arrow's point along its x, lies on the way from the screen centre to the enemy.
        const Vector3 arrow = indicator->GetTransform()->Position();
        const Vector3 tip = indicator->GetTransform()->Find("Tip")->Position();
        const Vector2 towards = (c.enemy - Vector2{540, 960}).Normalized();
        EXPECT_NEAR(Vector2::Dot((Vector2(tip) - Vector2(arrow)).Normalized(), towards), 1.0f, 1e-4f)
            << c.enemy.x << ", " << c.enemy.y;
    }
}

TEST_F(IndicatorTest, ArrowFollowsTheEnemyInAndOutOfView) {
    MakeScreenCamera(1080, 1920);
    MakeHud();
    Indicator* indicator = Track({540, 960});
    EXPECT_FALSE(indicator->GetGameObject()->ActiveSelf());
    m_Enemies[0]->GetTransform()->SetPosition({-300, 960, 0});
    Frames(1);
    EXPECT_TRUE(indicator->GetGameObject()->ActiveSelf()) << "shown once the enemy leaves the view";
    m_Enemies[0]->GetTransform()->SetPosition({540, 960, 0});
    Frames(1);
    EXPECT_FALSE(indicator->GetGameObject()->ActiveSelf()) << "hidden when it comes back";
}

TEST_F(IndicatorTest, DeadEnemysArrowGoesAtOnceUntilTheNextAssignment) {
    MakeScreenCamera(1080, 1920);
    MakeHud();
    Indicator* indicator = Track({-300, 960});
    ASSERT_TRUE(indicator->GetGameObject()->ActiveSelf());
    indicator->SetTargetState(true); // the bot died
    Frames(1);
    EXPECT_FALSE(indicator->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(indicator->IsActive());
    m_Enemies[0]->GetTransform()->SetPosition({-600, 960, 0});
    Frames(3);
    EXPECT_FALSE(indicator->GetGameObject()->ActiveSelf()) << "never returns for the dead enemy";

    // The next level's load assigns it again: alive, and shown once its bot activates it.
    HUDManager::Instance()->SetIndicator(m_Enemies);
    Frames(1);
    EXPECT_FALSE(indicator->GetGameObject()->ActiveSelf()) << "assigned but not yet activated";
    indicator->ActivateIndicator();
    Frames(1);
    EXPECT_TRUE(indicator->GetGameObject()->ActiveSelf());
}

TEST_F(IndicatorTest, EnemiesTakeTheFirstArrowsInHierarchyOrder) {
    MakeScreenCamera(1080, 1920);
    HUDManager* hud = MakeHud();
    const auto& all = hud->Indicators()->AllIndicators();
    ASSERT_EQ(all.size(), size_t(kIndicators)) << "inactive arrows are collected too";

    auto three = MakeEnemies({{-100, 0}, {-200, 0}, {-300, 0}});
    hud->SetIndicator(three);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(three[size_t(k)]->Given, all[size_t(k)].Get()) << "enemy " << k;
        EXPECT_EQ(all[size_t(k)]->Target(), three[size_t(k)]->GetTransform()) << "enemy " << k;
        three[size_t(k)]->Given->ActivateIndicator();
    }
    Frames(1);
    for (int k = 0; k < kIndicators; ++k)
        EXPECT_EQ(all[size_t(k)]->GetGameObject()->ActiveSelf(), k < 3) << "arrow " << k;

    // More enemies than arrows: the extra ones get none, and nothing breaks.
    std::vector<engine::Vector2> many(kIndicators + 2, {-100, 0});
    auto crowd = MakeEnemies(many);
    hud->SetIndicator(crowd);
    EXPECT_EQ(crowd[kIndicators - 1]->Given, all[kIndicators - 1].Get());
    EXPECT_EQ(crowd[kIndicators]->Given, nullptr);
    EXPECT_EQ(hud->Indicators()->ActiveIndicators().size(), size_t(kIndicators));
}

TEST_F(IndicatorTest, LevelEndAndResetCloseEveryArrow) {
    MakeScreenCamera(1080, 1920);
    HUDManager* hud = MakeHud();
    for (auto* raise : {&GameManagerBase::OnLevelCompleted, &GameManagerBase::OnLevelFailedNoContinue,
                        &GameManagerBase::OnGameReset}) {
        auto enemies = MakeEnemies({{-100, 0}, {2000, 0}});
        hud->SetIndicator(enemies);
        for (auto* e : enemies) e->Given->ActivateIndicator();
        Frames(1);
        ASSERT_TRUE(enemies[0]->Given->GetGameObject()->ActiveSelf());
        raise->Raise();
        for (auto* e : enemies) {
            EXPECT_FALSE(e->Given->GetGameObject()->ActiveSelf());
            EXPECT_FALSE(e->Given->IsActive());
        }
        Frames(1);
        EXPECT_FALSE(enemies[1]->Given->GetGameObject()->ActiveSelf()) << "and they stay closed";
    }
}
