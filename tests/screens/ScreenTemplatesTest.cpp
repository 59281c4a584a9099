// The screens as the game ships them: the templates under assets/ui bind every name the screens need, and the
// flows work through real taps on them; the buttons' pressed and disabled looks reach the pixels.
#include <cstdlib>

#include "UiTestSupport.h"
#include "app/RegisterAdsTypes.h"
#include "app/RegisterUiTypes.h"
#include "config/GameConfig.h"
#include "engine/adnetwork/AdNetwork.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/platform/Input.h"
#include "engine/render/OffscreenWindow.h"
#include "engine/ui/UiTypes.h"
#include "game/GameManager.h"
#include "screens/HouseAdScreen.h"
#include "screens/Screen_GDPR.h"
#include "storage/StorageManager.h"
#include "widgets/ToggleButton2.h"

using namespace engine;

namespace {

// Builds the shipped screen templates under one canvas, finds their objects by name and taps them,
// then checks the game state, the stored settings or the drawn pixels. Load starts the managers
// before the menus, because the screens talk to them, and configuration is written before it when
// a screen should start with it. The last two tests need less of this: the button test draws a
// single widget in an offscreen window, and the house ad test follows the ad network's callbacks.
// Time passes only through Frames, so waits are counted in frames.
constexpr const char* kMenus = R"({"name": "UI",
  "components": [{"type": "Canvas", "SortOrder": 10},
                 {"type": "CanvasScaler", "ReferenceResolution": [1080, 1920], "MatchWidthOrHeight": 1}],
  "children": [{"name": "MenuScreensRefs",
                "components": [{"type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [0, 0]},
                               {"type": "MenuScreensRefs"}],
                "children": [{"template": "ui/Screen_Welcome.json"}, {"template": "ui/Screen_Settings.json"},
                             {"template": "ui/Screen_GDPR.json"}]}]})";

class ScreenTemplatesTest : public uitest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // Registration is done once per process, however many tests run SetUp.
        static const bool registered = [] {
            engine::RegisterEngineComponents();
            RegisterUiTypes();
            RegisterAdsTypes();
            return true;
        }();
        (void)registered;
        const char* assets = std::getenv("GEARSAW_ASSETS");
        Assets::SetRoot(assets ? assets : GEARSAW_SOURCE_ASSETS);
        Assets::ClearCache();
    }
    /// The managers the screens talk to, then the menus from the shipped templates.
    void Load() {
        GameObject* managers = Scene().CreateInactiveGameObject("Managers");
        Scene().CreateGameObject("Storage", managers->GetTransform())->AddComponent<StorageManager>();
        m_Game = Scene().CreateGameObject("Game", managers->GetTransform())->AddComponent<GameManager>();
        Scene().CreateGameObject("Menus", managers->GetTransform())->AddComponent<MenuManager>();
        Start({managers});
        m_Ui = InstantiateJson(Scene(), kMenus, "menus");
        // Gives the menus half a second, at 60 frames a second, to open the start screen before a
        // test looks at it.
        Frames(30);
    }
    // Searches the whole menu tree. Names such as "Title" occur on more than one screen, so a test
    // that means a particular one searches from that screen's object instead.
    GameObject* Named(const char* i_Name) const { return m_Ui->FindDescendant(i_Name); }
    bool Shown(const char* i_Screen) const { return Named(i_Screen)->ActiveSelf(); }

    GameManager* m_Game = nullptr;
    GameObject* m_Ui = nullptr;
};

} // namespace

TEST_F(ScreenTemplatesTest, TheStartScreenStartsTheLevelAndComesBackAfterAReset) {
    Load();
    ASSERT_TRUE(Menu().IsScreenOpened("Screen_Welcome"));
    EXPECT_TRUE(Named("VibrationButton")->ActiveSelf());
    EXPECT_FALSE(Named("SettingsButton")->ActiveSelf());

    Tap(Named("VibrationButton"));
    EXPECT_FALSE(StorageManager::Instance()->IsVibrationOn()) << "the corner button takes its own tap";
    EXPECT_EQ(m_Game->GameState, eGameState::Idle);

    Tap(Named("Title")); // anywhere else on the screen
    EXPECT_EQ(m_Game->GameState, eGameState::Playing);
    // Closing takes some frames, so the screen is checked only after the wait; the game state has
    // already changed by then.
    Frames(20);
    EXPECT_FALSE(Shown("Screen_Welcome"));

    // Changed while the menus are already loaded: the start screen picks the setting up when the
    // reset shows it again, and the two corner buttons swap places in visibility.
    GameConfig::Instance()->Menus.UseScreenSettings = true;
    m_Game->ResetGame();
    EXPECT_TRUE(Shown("Screen_Welcome"));
    EXPECT_TRUE(Named("SettingsButton")->ActiveSelf());
    EXPECT_FALSE(Named("VibrationButton")->ActiveSelf());
}

TEST_F(ScreenTemplatesTest, TheSettingsScreenSwitchesTheStoredSettingsAndGoesBack) {
    // Set before Load this time, so the settings button is there from the first showing.
    GameConfig::Instance()->Menus.UseScreenSettings = true;
    Load();
    Tap(Named("SettingsButton"));
    Frames(20);
    ASSERT_TRUE(Menu().IsScreenOpened("Screen_Settings"));
    EXPECT_FALSE(Shown("Screen_Welcome"));
    GameObject* settings = Named("Screen_Settings");
    EXPECT_EQ(settings->FindDescendant("Music Switch")->FindDescendant("Title")->GetComponent<Text>()->GetText(),
              "MUSIC");

    Tap(settings->FindDescendant("SFX Switch"));
    // The store keeps "muted" while the switch shows "on", so the two values are opposites: one
    // tap gives muted true and IsOn false.
    EXPECT_TRUE(StorageManager::Instance()->IsSFXMuted());
    EXPECT_FALSE(settings->FindDescendant("SFX Switch")->GetComponent<ToggleButton2>()->IsOn());
    // The target belongs to the start screen, which is hidden behind the settings; the game
    // staying Idle proves that the tap did not start the level.
    Tap(Named("Screen_Welcome")->FindDescendant("Tap To Start Button"));
    EXPECT_EQ(m_Game->GameState, eGameState::Idle) << "the settings screen covers the start screen";

    Tap(settings->FindDescendant("CloseButton"));
    Frames(20);
    EXPECT_FALSE(Shown("Screen_Settings"));
    EXPECT_TRUE(Menu().IsScreenOpened("Screen_Welcome"));
}

TEST_F(ScreenTemplatesTest, TheConsentScreenShowsTheConfiguredTextsAndStoresTheAcceptance) {
    // Only the title is overridden, before the screen is built; the accept label below must still
    // show its own configured text.
    GameConfig::Instance()->Menus.GDPR.Text.TitleText = "Fresh terms";
    Load();
    Menu().OpenMenuScreen("Screen_GDPR");
    Frames(20);
    GameObject* consent = Named("Screen_GDPR");
    EXPECT_EQ(consent->FindDescendant("Title")->GetComponent<Text>()->GetText(), "Fresh terms");
    EXPECT_EQ(consent->FindDescendant("Accept")->GetComponent<Text>()->GetText(), "Accept");
    Tap(Named("Tap To Start Button"));
    EXPECT_EQ(m_Game->GameState, eGameState::Idle) << "the consent screen covers the start screen";
    // The consent is stored at the tap itself, while the screen needs the following frames to go
    // away.
    Tap(consent->FindDescendant("AcceptButton"));
    EXPECT_TRUE(StorageManager::Instance()->IsGDPRConsentGiven());
    Frames(20);
    EXPECT_FALSE(Shown("Screen_GDPR"));
}

// The shipped button greys out when disabled (its material desaturates) and darkens while pressed.
TEST_F(ScreenTemplatesTest, AButtonLooksPressedAndGreyedOutOnScreen) {
    // The window is half the reference size. The scaler matches height, so the scale is 960 / 1920
    // = 0.5 and the button keeps its proportions.
    Window* window = test::OpenOffscreen(Scene(), 540, 960);
    ASSERT_NE(window, nullptr);
    Scene().Module<Input>().SetTouchSupported(true); // a phone: nothing hovers once the finger is up
    GameObject* canvas = InstantiateJson(Scene(), R"({"name": "UI", "components": [{"type": "Canvas"},
        {"type": "CanvasScaler", "ReferenceResolution": [1080, 1920], "MatchWidthOrHeight": 1}],
        "children": [{"template": "ui/widgets/PrimaryButton.json", "name": "Play"}]})",
                                         "button");
    auto* button = canvas->FindDescendant("Play")->GetComponent<ExtendedButton>();
    button->Setup([] {});
    // The same point is pressed and sampled, so every colour below comes from one pixel of the
    // button.
    const Vector2 centre = Centre(button);
    test::Frame frame;
    auto sample = [&] {
        // The looks get 12 frames to settle before the window is read back; a sample taken at once
        // could catch a colour halfway.
        Frames(12);
        EXPECT_TRUE(frame.Read(*window));
        return frame.At(int(centre.x), int(centre.y));
    };
    const Color normal = sample();
    EXPECT_GT(normal.r - normal.b, 0.5f) << "orange";

    Scene().Module<EventSystem>().Press(centre);
    const Color pressed = sample();
    EXPECT_LT(pressed.r, normal.r - 0.1f) << "darker while held";
    Scene().Module<EventSystem>().Release(centre);

    button->SetInteractable(false);
    const Color disabled = sample();
    // In a grey the channels are equal, so red and blue may differ by 0.05 at most, where the
    // normal orange has them more than 0.5 apart.
    EXPECT_LT(std::fabs(disabled.r - disabled.b), 0.05f) << "grey";
    EXPECT_LT(disabled.r, normal.r);
    button->SetInteractable(true);
    EXPECT_TRUE(test::Near(sample(), normal)) << "back to normal";
}

// The house ad the local network shows: its countdown runs, a rewarded ad closed early pays nothing and one closed
// after the countdown pays; an interstitial offers its close only at the end.
TEST_F(ScreenTemplatesTest, AHouseAdCountsDownAndARewardedOnePaysOnlyWhenItRanToItsEnd) {
    Load();
    AdNetwork& network = Scene().Module<AdNetwork>();
    AdNetworkSettings settings;
    // No start-up delay and short loads keep the test quick: 0.1 s is 6 frames at 60 a second,
    // well within the 15 that show waits.
    settings.InitDelaySeconds = 0.0f;
    settings.Rewarded.LoadLatencySeconds = settings.Interstitial.LoadLatencySeconds = 0.1f;
    settings.Rewarded.AdSeconds = settings.Interstitial.AdSeconds = 3.0f;
    settings.AdUnits = {{"rv", eAdFormat::Rewarded}, {"int", eAdFormat::Interstitial}};
    // The units and timings, then the key, are in place before Initialize, and the first load
    // comes after it.
    network.Configure(settings);
    network.SetSdkKey("test-account");
    network.Initialize({});
    GameObject* ads = Instantiate(TemplateRef{"ui/HouseAd.json"});
    Frames(2);
    int rewards = 0, hidden = 0;
    AdNetwork::FormatCallbacks callbacks;
    callbacks.OnRewardReceived = [&](const std::string&) { ++rewards; };
    callbacks.OnHidden = [&](const std::string&) { ++hidden; };
    // The listener covers the rewarded format only, so closing the interstitial later does not
    // move these counters. It holds references to local variables and is removed before the test
    // ends.
    const int listener = network.AddListener(eAdFormat::Rewarded, callbacks);
    // A shown ad is used up, so every showing loads the unit again first. ASSERT_TRUE returns from
    // this lambda, not from the test.
    auto show = [&](const char* i_Unit) {
        network.LoadAd(i_Unit);
        Frames(15);
        ASSERT_TRUE(network.IsAdReady(i_Unit));
        network.ShowAd(i_Unit, "test");
        Frames(3);
    };
    GameObject* close = ads->FindDescendant("Ad Close Button");
    auto countdown = [&] { return ads->FindDescendant("Ad Countdown")->GetComponent<Text>()->GetText(); };

    show("rv");
    ASSERT_TRUE(ads->FindDescendant("Ad Root")->ActiveSelf());
    // Three frames, about 0.05 s, have passed since the ad was shown, and the label still gives
    // the full 3 seconds.
    EXPECT_EQ(countdown(), "Reward in 3 s");
    EXPECT_FALSE(ads->FindDescendant("Ad Headline")->GetComponent<Text>()->GetText().empty());
    ASSERT_TRUE(close->ActiveInHierarchy()) << "a rewarded ad may be closed at any time";
    Tap(close);
    Frames(3);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(rewards, 0) << "closed early";
    EXPECT_FALSE(ads->FindDescendant("Ad Root")->ActiveSelf());

    show("rv");
    // 3.2 × 60 = 192 frames, a little more than the ad's 3 seconds, so the countdown has surely
    // ended.
    Frames(int(3.2f * 60.0f));
    EXPECT_EQ(countdown(), "Reward earned!");
    Tap(close);
    Frames(3);
    // Both closings are reported as hidden, but only the second, after the full countdown, adds a
    // reward.
    EXPECT_EQ(hidden, 2);
    EXPECT_EQ(rewards, 1);

    show("int");
    // The same close button is checked here, so its visibility depends on the format of the ad now
    // showing.
    EXPECT_FALSE(close->ActiveInHierarchy()) << "an interstitial runs before it can be closed";
    Frames(int(3.2f * 60.0f));
    EXPECT_TRUE(close->ActiveInHierarchy());
    Tap(close);
    Frames(3);
    EXPECT_FALSE(network.IsShowingFullScreenAd());
    network.RemoveListener(listener);
}
