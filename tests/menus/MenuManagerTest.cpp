// The screen manager and the screen base: when a screen counts as opened, reopening and closing in every state,
// game resets, duplicate keys, button blocking, and the physical screen size.
#include <algorithm>

#include "screens/UiTestSupport.h"
#include "config/GameConfig.h"
#include "core/ScreenData.h"
#include "game/GameManagerBase.h"
#include "menus/MenuScreenBase.h"

using namespace engine;

namespace {

// A screen that counts its enabled handler, hidden by a reset.
class Screen_Plain : public MenuScreenBase {
public:
    int Enables = 0;
    void OnEnable() override { ++Enables; }
};

// A screen that a reset leaves shown.
class Screen_Sticky : public MenuScreenBase {
public:
    Screen_Sticky() { m_HideOnReset = false; }
};

// Counts the hooks the screens call.
class SpyMenu : public MenuManager {
public:
    int OpenStarts = 0, OpenEnds = 0, CloseStarts = 0, CloseEnds = 0;
    void OnMenu_ScreenOpenStart(MenuScreenBase* s) override { ++OpenStarts, MenuManager::OnMenu_ScreenOpenStart(s); }
    void OnMenu_ScreenOpenEnd(MenuScreenBase* s) override { ++OpenEnds, MenuManager::OnMenu_ScreenOpenEnd(s); }
    void OnMenu_ScreenCloseStart(MenuScreenBase* s) override { ++CloseStarts, MenuManager::OnMenu_ScreenCloseStart(s); }
    void OnMenu_ScreenCloseEnd(MenuScreenBase* s) override { ++CloseEnds, MenuManager::OnMenu_ScreenCloseEnd(s); }
};

class MenuManagerTest : public uitest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        MakeCanvas();
        m_Menus = Scene().CreateInactiveGameObject("Menus");
        m_Spy = m_Menus->AddComponent<SpyMenu>();
    }
    void Go() { Start({m_Menus, m_Canvas}); }
    size_t Records(const std::string& i_Name) const {
        return size_t(std::count(m_Spy->OpenedScreens.begin(), m_Spy->OpenedScreens.end(), i_Name));
    }
    float Alpha(MenuScreenBase* i_Screen) const { return i_Screen->GetCanvasGroup()->Alpha(); }

    SpyMenu* m_Spy = nullptr;
};

} // namespace

TEST_F(MenuManagerTest, OpenedOnlyBetweenTheEndOfTheFadeInAndTheEndOfTheFadeOut) {
    auto* screen = AddScreen<Screen_Plain>("Plain");
    Go();
    Menu().OpenMenuScreen("Screen_Plain");
    EXPECT_TRUE(screen->GetGameObject()->ActiveSelf());
    EXPECT_EQ(screen->Enables, 1) << "the enabled handler runs before the fade starts";
    Frames(6); // 0.1 s of the 0.25 s fade
    EXPECT_FALSE(Menu().IsScreenOpened("Screen_Plain")) << "while fading in";
    EXPECT_GT(Alpha(screen), 0.0f);
    EXPECT_LT(Alpha(screen), 1.0f);
    Frames(12);
    EXPECT_TRUE(Menu().IsScreenOpened("Screen_Plain"));

    Menu().CloseMenuScreen("Screen_Plain");
    Frames(3);
    EXPECT_TRUE(Menu().IsScreenOpened("Screen_Plain")) << "while fading out";
    EXPECT_TRUE(screen->GetGameObject()->ActiveSelf());
    Frames(12);
    EXPECT_FALSE(Menu().IsScreenOpened("Screen_Plain"));
    EXPECT_FALSE(screen->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Alpha(screen), 0.0f);
}

TEST_F(MenuManagerTest, AZeroFadeStillRecordsOnlyWhenItsTweenCompletes) {
    auto* screen = AddScreen<Screen_Plain>("Plain");
    Go();
    struct Case {
        bool animate;
        float fadeIn;
    };
    for (auto c : {Case{true, 0.0f}, Case{false, 0.25f}}) {
        GameConfig::Instance()->Menus.ScreenFadeInDuration = c.fadeIn;
        Menu().OpenMenuScreen("Screen_Plain", c.animate);
        EXPECT_FALSE(Menu().IsScreenOpened("Screen_Plain")) << "animate " << c.animate << ", fade " << c.fadeIn;
        EXPECT_EQ(Alpha(screen), 0.0f);
        Frames(1);
        EXPECT_TRUE(Menu().IsScreenOpened("Screen_Plain")) << "animate " << c.animate << ", fade " << c.fadeIn;
        EXPECT_EQ(Alpha(screen), 1.0f);
        Menu().CloseMenuScreen("Screen_Plain", false);
        Frames(1);
    }
}

TEST_F(MenuManagerTest, ReopeningAnOpenScreenRestartsItsFadeAndRecordsItTwice) {
    auto* screen = AddScreen<Screen_Plain>("Plain");
    Go();
    Menu().OpenMenuScreen("Screen_Plain");
    Frames(20);
    ASSERT_EQ(Records("Plain"), 1u);

    Menu().OpenMenuScreen("Screen_Plain");
    EXPECT_EQ(Alpha(screen), 0.0f) << "the opacity jumps back to 0";
    EXPECT_EQ(screen->Enables, 1) << "the object was already active";
    Frames(20);
    EXPECT_EQ(Records("Plain"), 2u);

    Menu().CloseMenuScreen("Screen_Plain");
    Frames(20);
    EXPECT_FALSE(screen->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(Menu().IsScreenOpened("Screen_Plain")) << "one close removes one of the two records";
}

// A new open or close takes over from a fade still running, so the screen always ends in the state last asked for
// and its records stay balanced.
TEST_F(MenuManagerTest, AnOpenOrCloseDuringAFadeEndsInTheStateAskedForLast) {
    auto* screen = AddScreen<Screen_Plain>("Plain");
    Go();
    Menu().OpenMenuScreen("Screen_Plain");
    Frames(20);
    Menu().CloseMenuScreen("Screen_Plain");
    Frames(3);
    Menu().OpenMenuScreen("Screen_Plain"); // during the fade-out
    EXPECT_EQ(m_Spy->CloseEnds, 1) << "the interrupted close is finished first";
    EXPECT_EQ(screen->Enables, 2) << "the screen was hidden and shows again";
    Frames(20);
    EXPECT_TRUE(screen->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Alpha(screen), 1.0f);
    EXPECT_EQ(Records("Plain"), 1u);

    Menu().CloseMenuScreen("Screen_Plain");
    Frames(20);
    Menu().OpenMenuScreen("Screen_Plain");
    Frames(3);
    Menu().CloseMenuScreen("Screen_Plain"); // during the fade-in
    Frames(20);
    EXPECT_FALSE(screen->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Records("Plain"), 0u);
    EXPECT_FALSE(Menu().IsScreenOpened("Screen_Plain"));
}

TEST_F(MenuManagerTest, AResetClearsTheRecordsAndShowsOrHidesEachScreen) {
    auto* plain = AddScreen<Screen_Plain>("Plain");
    auto* sticky = AddScreen<Screen_Sticky>("Sticky");
    Go();
    Menu().OpenMenuScreen("Screen_Plain");
    Menu().OpenMenuScreen("Screen_Sticky");
    Frames(20);
    const int hooks = m_Spy->OpenStarts + m_Spy->OpenEnds + m_Spy->CloseStarts + m_Spy->CloseEnds;

    GameManagerBase::OnGameReset.Raise();
    EXPECT_TRUE(m_Spy->OpenedScreens.empty());
    EXPECT_FALSE(plain->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Alpha(plain), 0.0f);
    EXPECT_TRUE(sticky->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Alpha(sticky), 1.0f);
    Frames(20);
    EXPECT_FALSE(Menu().IsScreenOpened("Screen_Sticky")) << "shown by the reset, not opened";
    EXPECT_EQ(m_Spy->OpenStarts + m_Spy->OpenEnds + m_Spy->CloseStarts + m_Spy->CloseEnds, hooks);
}

TEST_F(MenuManagerTest, ClosingAHiddenScreenRunsTheWholeCloseAndLeavesItHidden) {
    auto* screen = AddScreen<Screen_Plain>("Plain");
    auto* button = AddButton("Button", Group(screen));
    Go();
    button->Setup([] {});
    ASSERT_TRUE(button->IsSetup);

    Menu().CloseMenuScreen("Screen_Plain");
    EXPECT_FALSE(button->IsSetup) << "the buttons are reset";
    EXPECT_FALSE(button->Interactable());
    Frames(20);
    EXPECT_EQ(m_Spy->CloseStarts, 1);
    EXPECT_EQ(m_Spy->CloseEnds, 1);
    EXPECT_FALSE(screen->GetGameObject()->ActiveSelf());
    EXPECT_EQ(screen->Enables, 0);
}

TEST_F(MenuManagerTest, TheFirstScreenOfAClassInHierarchyOrderOwnsItsKey) {
    auto* first = AddScreen<Screen_Plain>("First");
    auto* second = AddScreen<Screen_Plain>("Second");
    Go();
    EXPECT_EQ(Menu().GetMenuScreen<Screen_Plain>(), first);
    EXPECT_EQ(Menu().GetMenuScreen<Screen_Sticky>(), nullptr);
    Menu().OpenMenuScreen("Screen_Plain");
    Frames(20);
    EXPECT_TRUE(first->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(second->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Records("First"), 1u);
}

TEST_F(MenuManagerTest, UnknownKeysAndAMissingRegistryDoNothing) {
    AddScreen<Screen_Plain>("Plain");
    Bind(m_Menus);
    m_Menus->SetActive(true); // the manager without its registry
    Menu().OpenMenuScreen("Screen_Plain");
    Frames(20);
    EXPECT_TRUE(m_Spy->OpenedScreens.empty());

    Bind(m_Canvas);
    m_Canvas->SetActive(true);
    Menu().OpenMenuScreen("Screen_Nowhere");
    Menu().CloseMenuScreen("Screen_Nowhere", true);
    Frames(20);
    EXPECT_FALSE(Menu().IsScreenOpened("Screen_Nowhere"));
    EXPECT_EQ(m_Spy->OpenStarts + m_Spy->CloseStarts, 0);
}

TEST_F(MenuManagerTest, BlockedButtonsComeBackAfterTheBlockDurationOfGameTime) {
    auto* screen = AddScreen<Screen_Plain>("Plain");
    auto* extended = AddButton("Extended", Group(screen));
    engine::GameObject* plainObject = Place("Plain Button", Group(screen), {0, 300}, {200, 100});
    plainObject->AddComponent<engine::Image>();
    auto* plain = plainObject->AddComponent<engine::Button>();
    Go();
    Menu().OpenMenuScreen("Screen_Plain");
    extended->Setup([] {});
    GameConfig::Instance()->Menus.RV_ButtonBlockDuration = 1.0f;
    engine::Time::SetTimeScale(0.5f);

    screen->SetButtonsInteractivityOff(true);
    EXPECT_FALSE(extended->Interactable());
    EXPECT_FALSE(plain->Interactable());
    Frames(90); // 1.5 s of real time is 0.75 s of game time
    EXPECT_FALSE(extended->Interactable());
    Frames(40);
    EXPECT_TRUE(extended->Interactable());
    EXPECT_TRUE(plain->Interactable());

    // Closing blocks the plain buttons; opening gives them back their authored interactivity.
    Menu().CloseMenuScreen("Screen_Plain");
    EXPECT_FALSE(plain->Interactable());
    Frames(20);
    Menu().OpenMenuScreen("Screen_Plain");
    EXPECT_TRUE(plain->Interactable());
}

TEST(ScreenDataTest, MeasuresInchesAtTheReportedDensityOr320) {
    struct Case {
        float dpi, expectedDpi;
    };
    engine::Scene scene;
    engine::Screen::SetSize(1080, 1920);
    for (auto c : {Case{0, 320}, Case{480, 480}, Case{-3, 320}}) {
        engine::Screen::SetDpi(c.dpi);
        ScreenData data;
        data.CalculateData();
        EXPECT_FLOAT_EQ(data.FinalDPI, c.expectedDpi) << c.dpi << " dpi";
        EXPECT_FLOAT_EQ(data.ScreenSizeInch().x, 1080.0f / c.expectedDpi) << c.dpi << " dpi";
        EXPECT_FLOAT_EQ(data.ScreenSizeInch().y, 1920.0f / c.expectedDpi) << c.dpi << " dpi";
        EXPECT_FLOAT_EQ(data.ScreenSizeCm().y, 1920.0f / c.expectedDpi * 2.54f) << c.dpi << " dpi";
        EXPECT_NEAR(data.ScreenDiagonalSizeInches(), std::hypot(1080.0f, 1920.0f) / c.expectedDpi, 1e-4f);
    }
    engine::Screen::SetDpi(0);
}
