// The gradient colour animator on a UI image: the colour follows the gradient over the duration, starts from the
// gradient's start (or jumps to the start time), loops, and returns to the gradient's first colour on a game reset.
#include <gtest/gtest.h>

#include "core/GameTestSupport.h"
#include "engine/render/Gradient.h"
#include "engine/ui/UI.h"
#include "game/GameManagerBase.h"
#include "themes/SpriteColorChanger.h"

using namespace engine;

namespace {

class SpriteColorChangerTest : public gametest::GameTest {
protected:
    /// An image with a changer running red, green at the middle, blue at the end, over 1 s; not yet awake.
    SpriteColorChanger* Make() {
        GameObject* go = Scene().CreateInactiveGameObject("Dot");
        go->AddComponent<RectTransform>();
        m_Image = go->AddComponent<Image>();
        auto* changer = go->AddComponent<SpriteColorChanger>();
        changer->m_Gradient.Keys = {{0.0f, Color::Red()}, {0.5f, Color::Green()}, {1.0f, Color::Blue()}};
        return changer;
    }
    Image* m_Image = nullptr;
};

void ExpectNear(Color a, Color b, const char* i_When) {
    EXPECT_NEAR(a.r, b.r, 0.03f) << i_When;
    EXPECT_NEAR(a.g, b.g, 0.03f) << i_When;
    EXPECT_NEAR(a.b, b.b, 0.03f) << i_When;
}

} // namespace

TEST(Gradient, BlendsBetweenNeighbouringKeysAndHoldsTheEnds) {
    Gradient g;
    EXPECT_EQ(g.Evaluate(0.3f), Color::White()) << "an empty gradient";
    g.Keys = {{0.25f, Color::Red()}, {0.75f, Color::Blue()}};
    struct Case {
        float t;
        Color expected;
    };
    for (Case c : {Case{-1.0f, Color::Red()},
                   {0.0f, Color::Red()},
                   {0.5f, Color(0.5f, 0, 0.5f, 1)},
                   {0.75f, Color::Blue()},
                   {2.0f, Color::Blue()}})
        ExpectNear(g.Evaluate(c.t), c.expected, std::to_string(c.t).c_str());
}

TEST_F(SpriteColorChangerTest, TheImageFollowsTheGradientAndComesBackToItsStartOnReset) {
    SpriteColorChanger* changer = Make();
    changer->PlayOnEnable = true;
    changer->GetGameObject()->SetActive(true);
    ExpectNear(m_Image->GetColor(), Color::Red(), "started");
    Frames(30);
    ExpectNear(m_Image->GetColor(), Color::Green(), "half way");
    Frames(31);
    ExpectNear(m_Image->GetColor(), Color::Blue(), "at the end");

    changer->StartTime = 0.75f;
    changer->StartAnimation();
    ExpectNear(m_Image->GetColor(), Color(0, 0.5f, 0.5f, 1), "a start time jumps along the gradient");

    GameManagerBase::OnGameReset.Raise();
    ExpectNear(m_Image->GetColor(), Color::Red(), "reset");
    EXPECT_FALSE(changer->IsPlaying());
}

TEST_F(SpriteColorChangerTest, BackAndForthLoopsReturnAlongTheGradient) {
    SpriteColorChanger* changer = Make();
    changer->LoopCount = -1;
    changer->LoopType = eLoopType::Yoyo;
    changer->GetGameObject()->SetActive(true);
    changer->StartAnimation();
    Frames(60 + 30);
    ExpectNear(m_Image->GetColor(), Color::Green(), "half way back");
    Frames(30);
    ExpectNear(m_Image->GetColor(), Color::Red(), "back at the start");
    changer->GetGameObject()->SetActive(false);
    EXPECT_FALSE(changer->Tween.IsActive()) << "disabling stops the tween";
}
