// The start, settings and consent screens with their widgets: starting the level, the settings or vibration
// button, the switches and the stored settings, and the consent screen's texts, links and stored consent.
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "config/GameConfig.h"
#include "core/ConsentEvents.h"
#include "engine/platform/AudioSource.h"
#include "engine/platform/Synth.h"
#include "engine/platform/UrlOpener.h"
#include "feedback/SoundManager.h"
#include "game/GameManager.h"
#include "game/IHUDManager.h"
#include "screens/Screen_GDPR.h"
#include "screens/Screen_Settings.h"
#include "screens/Screen_Welcome.h"
#include "screens/SettingsButton.h"
#include "storage/StorageManager.h"
#include "widgets/ToggleButton2.h"
#include "widgets/VibrationButton.h"
#include "widgets/VolumeSlider.h"

using namespace engine;

namespace {

// Counts the starts it is asked for without starting anything.
class CountingGame : public GameManager {
public:
    int Starts = 0;
    // Does not call the base, so a tap is counted while the level stays unstarted. A test using
    // this game has to raise the level-started event itself.
    void StartGame() override { ++Starts; }
};

// Counts the mute changes the settings screen asks for.
class SpySound : public SoundManager {
public:
    std::vector<std::string> Calls;
    // Logs the request first and then passes it to the base, so the stored setting and the sources
    // still change. A test can check both the calls made and their effect. The SFX override works
    // the same way.
    void SetMusicMute(bool v) override {
        Calls.push_back(std::string("music ") + (v ? "muted" : "on"));
        SoundManager::SetMusicMute(v);
    }
    void SetSFXMute(bool v) override {
        Calls.push_back(std::string("sfx ") + (v ? "muted" : "on"));
        SoundManager::SetSFXMute(v);
    }
};

// Keeps the HUD calls in order, with the animate flag folded into the text: Close(true) is logged
// as "close animated" and Close(false) as "close". It takes part only after a test registers
// m_Hud.
class FakeHud : public IHUDManager {
public:
    std::vector<std::string> Calls;
    void Open(bool i_Animate) override { Calls.push_back(i_Animate ? "open animated" : "open"); }
    void Close(bool i_Animate) override { Calls.push_back(i_Animate ? "close animated" : "close"); }
};

// Each test first builds its objects with the Add helpers, which fill the button and toggle
// members, and then calls Go(). Members of a screen that was not added stay null or empty.
class ScreensTest : public uitest::MenuTest {
protected:
    // The base set-up runs first because the scene objects below are built on it. Managers is
    // created inactive, and the storage, game and sound objects go under it, so they wait there
    // until Go() hands it to Start().
    void SetUp() override {
        MenuTest::SetUp();
        MakeCanvas();
        MakeMenuManager();
        m_Managers = Scene().CreateInactiveGameObject("Managers");
        Scene().CreateGameObject("Storage", m_Managers->GetTransform())->AddComponent<StorageManager>();
    }
    void TearDown() override {
        // The HUD is a member of the fixture, so it is taken out of the registry before it is
        // destroyed. This runs after each test, including those that did not register it, so
        // Unregister has to accept an unknown HUD.
        IHUDManager::Unregister(&m_Hud);
        MenuTest::TearDown();
    }
    // Adds the real GameManager unless a test names another class. CountingGame is passed where
    // the tap has to be told apart from the level starting.
    template <class G = GameManager> G* AddGame() {
        return Scene().CreateGameObject("Game", m_Managers->GetTransform())->AddComponent<G>();
    }
    SpySound* AddSound() {
        GameObject* go = Scene().CreateGameObject("Sound", m_Managers->GetTransform());
        auto* sound = go->AddComponent<SpySound>();
        // The child names match the SoundManager fields that the tests read later, such as
        // MusicSource. A renamed child would leave its field unbound.
        for (const char* name : {"MusicSource", "SFXGameAudioSource", "SFXUIAudioSource"})
            Scene().CreateGameObject(name, go->GetTransform())->AddComponent<AudioSource>();
        return sound;
    }

    Screen_Welcome* AddWelcome() {
        auto* welcome = AddScreen<Screen_Welcome>("Welcome");
        GameObject* g = Group(welcome);
        // This button covers the whole canvas and is added before the small ones. Where they
        // overlap a tap has to reach the small button, which the vibration test checks.
        m_TapToStart = AddButton("Tap To Start Button", g, {0, 0}, {float(kWidth), float(kHeight)});
        GameObject* settings = Place("SettingsButton", g, {380, 800}, {180, 180});
        settings->AddComponent<SettingsButton>();
        m_SettingsButton = AddButton("Button", settings, {0, 0}, {180, 180});
        // Takes the same place and size as the settings button. That works because one of the two
        // is hidden, depending on UseScreenSettings.
        GameObject* vibration = Place("VibrationButton", g, {380, 800}, {180, 180});
        vibration->AddComponent<VibrationButton>();
        m_VibrationButton = AddButton("Button", vibration, {0, 0}, {180, 180});
        m_VibrationToggle = AddImageToggle("Icon", m_VibrationButton->GetGameObject());
        return welcome;
    }
    Screen_Settings* AddSettings(int i_Switches = 3) {
        auto* settings = AddScreen<Screen_Settings>("Settings");
        GameObject* g = Group(settings);
        for (int i = 0; i < i_Switches; ++i) {
            // Rows are 180 high and 220 apart, which leaves gaps of 40: four switches stand at y =
            // 500, 280, 60 and -160.
            GameObject* row = Place("Row " + std::to_string(i), g, {0, 500.0f - 220.0f * float(i)}, {800, 180});
            m_Toggles.push_back(row->AddComponent<ToggleButton2>());
            // Placeholder text. The screen replaces it on the rows it has a setting for, so an
            // extra row can be recognised by still reading "row 3".
            AddText("Title", row, "row " + std::to_string(i));
            auto* button = AddButton("Switch", row, {250, 0}, {220, 120});
            m_Switches.push_back(button);
            AddImageToggle("Knob", button->GetGameObject());
        }
        m_CloseButton = AddButton("CloseButton", g, {0, -700});
        return settings;
    }
    // The texts are created without content, so what a test reads from them was set by the screen.
    // A label drops the "Button" of its parent's name, and the tests look labels up by that
    // shorter name.
    Screen_GDPR* AddConsent() {
        auto* consent = AddScreen<Screen_GDPR>("Consent");
        GameObject* g = Group(consent);
        AddText("Title", g);
        m_Terms = AddButton("TermsOfServiceButton", g, {-250, 0});
        AddText("TermsOfService", m_Terms->GetGameObject());
        m_Privacy = AddButton("PrivacyPolicyButton", g, {250, 0});
        AddText("PrivacyPolicy", m_Privacy->GetGameObject());
        AddText("AgreeCondition", g);
        m_Accept = AddButton("AcceptButton", g, {0, -500});
        AddText("Accept", m_Accept->GetGameObject());
        return consent;
    }
    // Call this once everything the test needs has been added. The managers stand first in the
    // list, ahead of the menus and of the canvas that holds the screens.
    void Go() { Start({m_Managers, m_Menus, m_Canvas}); }
    // Reads the object's own active flag, which differs from the manager's IsScreenOpened(). It
    // stays true during a fade-out, and after a reset it is true although the manager does not
    // count the screen as opened.
    bool Shown(MenuScreenBase* i_Screen) const { return i_Screen->GetGameObject()->ActiveSelf(); }

    GameObject* m_Managers = nullptr;
    ExtendedButton *m_TapToStart = nullptr, *m_SettingsButton = nullptr, *m_VibrationButton = nullptr;
    ImageToggle* m_VibrationToggle = nullptr;
    // Filled row by row together with m_Switches, so the same index gives a row's toggle and the
    // button that flips it.
    std::vector<ToggleButton2*> m_Toggles;
    std::vector<ExtendedButton*> m_Switches;
    ExtendedButton* m_CloseButton = nullptr;
    ExtendedButton *m_Terms = nullptr, *m_Privacy = nullptr, *m_Accept = nullptr;
    FakeHud m_Hud;
};

} // namespace

TEST_F(ScreensTest, TheTapStartsTheLevelAndTheScreenClosesOnlyWhenTheLevelHasStarted) {
    auto* game = AddGame<CountingGame>();
    auto* welcome = AddWelcome();
    Go();
    // Twenty frames let a transition finish before the next tap or check. The consent test shows
    // the difference: a closing screen is still shown after two frames and gone after twenty more.
    Frames(20);
    ASSERT_TRUE(Menu().IsScreenOpened("Screen_Welcome")) << "the manager opens it when it starts";

    Tap(m_TapToStart);
    EXPECT_EQ(game->Starts, 1);
    Frames(20);
    EXPECT_TRUE(Menu().IsScreenOpened("Screen_Welcome")) << "asking to start is not the level starting";

    // CountingGame starts nothing, so the event is raised here by hand. The screen closes on this
    // event and not on the tap.
    GameManagerBase::OnLevelStarted.Raise();
    Frames(20);
    EXPECT_FALSE(Shown(welcome));
    EXPECT_FALSE(Menu().IsScreenOpened("Screen_Welcome"));
}

TEST_F(ScreensTest, TheWelcomeTapPlaysTheLevelAndAResetShowsTheWelcomeAgain) {
    auto* game = AddGame();
    auto* welcome = AddWelcome();
    Go();
    Frames(20);
    Tap(m_TapToStart);
    EXPECT_EQ(game->GameState, eGameState::Playing);
    Frames(20);
    EXPECT_FALSE(Shown(welcome));

    // The reset shows the screen's object directly, without going through the manager. That is why
    // Shown() is true at once, with no frame in between, while IsScreenOpened() is false.
    game->ResetGame();
    EXPECT_TRUE(Shown(welcome)) << "its reset state is shown";
    EXPECT_FALSE(Menu().IsScreenOpened("Screen_Welcome"));
    Frames(5);
    Tap(m_TapToStart);
    EXPECT_EQ(game->GameState, eGameState::Playing) << "set up again by the reset";
}

TEST_F(ScreensTest, TheWelcomeOffersTheSettingsOrTheVibrationButtonAsConfigured) {
    AddGame();
    AddWelcome();
    Go();
    // The second false checks the way back, so a choice that could be made just once would fail.
    for (bool useSettings : {false, true, false}) {
        GameConfig::Instance()->Menus.UseScreenSettings = useSettings;
        // The configuration is changed after the start, so the reset has to read it again for the
        // buttons to follow.
        GameManager::Instance()->ResetGame();
        // The member points to the inner "Button", but the object that is switched on or off is
        // its parent, which carries the SettingsButton component.
        EXPECT_EQ(m_SettingsButton->GetGameObject()->Parent()->ActiveSelf(), useSettings) << useSettings;
        EXPECT_EQ(m_VibrationButton->GetGameObject()->Parent()->ActiveSelf(), !useSettings) << useSettings;
    }
}

TEST_F(ScreensTest, TheVibrationButtonFlipsTheStoredSettingAndShowsIt) {
    AddGame();
    AddWelcome();
    // UseScreenSettings is not set here, so the test relies on the vibration button being the one
    // offered.
    Go();
    Frames(20);
    EXPECT_TRUE(m_VibrationToggle->State()) << "vibration is on by default";
    Tap(m_VibrationButton);
    EXPECT_FALSE(StorageManager::Instance()->IsVibrationOn());
    EXPECT_FALSE(m_VibrationToggle->State());
    EXPECT_FALSE(m_VibrationToggle->OnImage->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(m_VibrationToggle->OffImage->GetGameObject()->ActiveSelf());
    Tap(m_VibrationButton);
    EXPECT_TRUE(StorageManager::Instance()->IsVibrationOn());
    EXPECT_TRUE(Menu().IsScreenOpened("Screen_Welcome")) << "the tap is taken by the button, not the screen";
}

TEST_F(ScreensTest, TheSettingsButtonSwapsTheScreensAndTheirCloseSwapsThemBack) {
    IHUDManager::Register(&m_Hud, m_Managers);
    GameConfig::Instance()->Menus.UseScreenSettings = true;
    AddGame();
    auto* welcome = AddWelcome();
    auto* settings = AddSettings();
    Go();
    Frames(20);
    Tap(m_SettingsButton);
    Frames(20);
    EXPECT_FALSE(Shown(welcome));
    EXPECT_TRUE(Menu().IsScreenOpened("Screen_Settings"));
    // The HUD is closed together with the welcome screen. The comparison is with the whole log, so
    // an extra call would fail too.
    EXPECT_EQ(m_Hud.Calls, std::vector<std::string>{"close animated"});

    Tap(m_CloseButton);
    Frames(20);
    EXPECT_FALSE(Shown(settings));
    EXPECT_TRUE(Menu().IsScreenOpened("Screen_Welcome"));
    // The log is not cleared between the two swaps, so it holds both calls in order. The extra
    // parentheses are needed because the macro would otherwise split its arguments at the comma
    // inside the braces.
    EXPECT_EQ(m_Hud.Calls, (std::vector<std::string>{"close animated", "open animated"}));
    Tap(m_SettingsButton);
    Frames(20);
    EXPECT_TRUE(Menu().IsScreenOpened("Screen_Settings")) << "the welcome screen's buttons work again";
}

TEST_F(ScreensTest, SwitchesTakeTheStoredStatesWithoutCallingTheirHandlersOnFirstShow) {
    StorageManager::Instance()->SetIsMusicMuted(true);
    GameConfig::Instance()->Menus.UseScreenSettings = true;
    AddGame();
    AddWelcome();
    auto* sound = AddSound();
    // Four rows for three settings: the extra one checks that a switch without a setting is left
    // alone.
    auto* settings = AddSettings(4);
    Go();
    EXPECT_TRUE(sound->MusicSource->Mute()) << "the stored setting is applied at wake";
    Menu().OpenMenuScreen("Screen_Settings");
    Frames(20);
    EXPECT_TRUE(sound->Calls.empty()) << "installed, not called";
    ASSERT_EQ(settings->Toggles().size(), 4u);
    const char* titles[] = {"MUSIC", "SFX", "VIBRATION", "row 3"};
    // A switch that is on means sound is on, the reverse of the stored mute flag. Music was stored
    // as muted and gives false, SFX was not and gives true, and the fourth row keeps its initial
    // off.
    const bool states[] = {false, true, true, false};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m_Toggles[size_t(i)]->GetGameObject()->FindDescendant("Title")->GetComponent<Text>()->GetText(),
                  titles[i]);
        EXPECT_EQ(m_Toggles[size_t(i)]->IsOn(), states[i]) << "switch " << i;
    }

    // Goes from off to on, which asks for SetMusicMute(false) and is logged as "music on".
    Tap(m_Switches[0]);
    EXPECT_EQ(sound->Calls, std::vector<std::string>{"music on"});
    EXPECT_FALSE(StorageManager::Instance()->IsMusicMuted());
    EXPECT_FALSE(sound->MusicSource->Mute());
    Tap(m_Switches[1]);
    EXPECT_TRUE(StorageManager::Instance()->IsSFXMuted());
    EXPECT_TRUE(sound->SFXUIAudioSource->Mute());
    EXPECT_TRUE(sound->SFXGameAudioSource->Mute());
    Tap(m_Switches[2]);
    EXPECT_FALSE(StorageManager::Instance()->IsVibrationOn());
    Tap(m_Switches[3]);
    EXPECT_TRUE(m_Toggles[3]->IsOn()) << "the fourth switch flips but has no handler";
    // The two calls are "music on" and "sfx muted". The vibration switch writes to the storage
    // without involving the sound manager, and the fourth does nothing.
    EXPECT_EQ(sound->Calls.size(), 2u);

    // A second showing keeps the switches' own states and sends them again, which changes nothing.
    StorageManager::Instance()->SetIsMusicMuted(true); // behind the screen's back
    Menu().CloseMenuScreen("Screen_Settings", false);
    Frames(2);
    // Cleared after the close, so the log holds just what the second showing sends.
    sound->Calls.clear();
    Menu().OpenMenuScreen("Screen_Settings", false);
    EXPECT_EQ(sound->Calls, (std::vector<std::string>{"music on", "sfx muted"}));
    EXPECT_TRUE(m_Toggles[0]->IsOn());
    // The flag was set to true while the screen was open, but switch 0 still stood at on. Sending
    // that state again unmutes the music, so the switch wins over the stored value.
    EXPECT_FALSE(StorageManager::Instance()->IsMusicMuted());
    EXPECT_TRUE(StorageManager::Instance()->IsSFXMuted());
    EXPECT_FALSE(StorageManager::Instance()->IsVibrationOn());
}

TEST_F(ScreensTest, ConsentTextsComeFromTheConfigurationAndTheLinksOpenSafely) {
    // A reference into the live configuration, so the lines below change what the screen will
    // read. They have to run before the screen is opened.
    GDPRData& gdpr = GameConfig::Instance()->Menus.GDPR;
    gdpr.TermsOfServiceURL = "https://example.com/terms";
    // Not a web address, so a tap on this link must leave the launcher uncalled.
    gdpr.PrivacyPolicyURL = "file:///etc/passwd";
    gdpr.Text.TitleText = "New terms";
    gdpr.Text.AcceptButtonText = "OK";
    std::vector<std::vector<std::string>> launched;
    // Stands in for the system's opener: it records the argument list and returns true as if the
    // launch had worked, so no browser is started.
    Scene().Module<UrlOpener>().SetLauncher([&](const std::vector<std::string>& a) {
        launched.push_back(a);
        return true;
    });
    AddGame();
    auto* consent = AddConsent();
    Go();
    Menu().OpenMenuScreen("Screen_GDPR");
    Frames(20);
    auto text = [&](const char* i_Name) {
        return consent->GetGameObject()->FindDescendant(i_Name)->GetComponent<Text>()->GetText();
    };
    EXPECT_EQ(text("Title"), "New terms");
    // This text and the next two were not configured above, so they show the defaults. The
    // condition keeps its own wording although the button now reads "OK".
    EXPECT_EQ(text("TermsOfService"), "Terms of Service");
    EXPECT_EQ(text("PrivacyPolicy"), "Privacy Policy");
    EXPECT_EQ(text("AgreeCondition"), "By tapping \"Accept\" you agree to them");
    EXPECT_EQ(text("Accept"), "OK");

    Tap(m_Terms);
    Tap(m_Privacy);
    EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{{"xdg-open", "https://example.com/terms"}}))
        << "only the web address reaches the opener";
    EXPECT_TRUE(Menu().IsScreenOpened("Screen_GDPR"));
}

TEST_F(ScreensTest, AcceptingStoresTheConsentBeforeTheScreenFadesOut) {
    AddGame();
    auto* consent = AddConsent();
    Go();
    Menu().OpenMenuScreen("Screen_GDPR");
    Frames(20);
    int accepted = 0;
    // The check inside the handler runs at the moment the event is raised, which proves the order
    // of storing and announcing. The counter proves that the handler ran at all, and just once.
    gametest::Listener<> listener(Screen_GDPR::OnAcceptButtonPressed, [&] {
        ++accepted;
        EXPECT_TRUE(StorageManager::Instance()->IsGDPRConsentGiven()) << "stored before anyone hears of it";
    });
    // Sent straight to the event system so that the test counts the frames itself: two are enough
    // for the click but too few for the fade-out.
    Scene().Module<EventSystem>().Tap(Centre(m_Accept));
    Frames(2); // press, then the release that clicks
    EXPECT_EQ(accepted, 1);
    EXPECT_TRUE(StorageManager::Instance()->IsGDPRConsentGiven());
    EXPECT_TRUE(Shown(consent)) << "still fading out";
    Frames(20);
    EXPECT_FALSE(Shown(consent));

    NewRun();
    EXPECT_TRUE(StorageManager::Instance()->IsGDPRConsentGiven()) << "kept for the next launch";
}

TEST_F(ScreensTest, TheAdNetworksConsentRequestOpensTheScreenAndHearsTheAcceptAfterItIsStored) {
    AddGame();
    AddConsent();
    Go();
    // The listener has to be in place before the trigger below, or the request would reach nobody.
    Screen_GDPR::ListenToConsentRequests();
    ConsentScreenRequestEvent::Trigger();
    Frames(20);
    ASSERT_TRUE(Menu().IsScreenOpened("Screen_GDPR"));
    int accepted = 0;
    // Only the address matters, as the key for registering and unregistering. The value is not
    // read.
    const int owner = 0;
    ConsentAcceptedEvent::Register(&owner, [&] {
        ++accepted;
        EXPECT_TRUE(StorageManager::Instance()->IsGDPRConsentGiven());
    });
    Scene().Module<EventSystem>().Tap(Centre(m_Accept));
    Frames(2);
    // The handler captures a local variable by reference, so it must be removed before the test
    // returns.
    ConsentAcceptedEvent::UnRegister(&owner);
    EXPECT_EQ(accepted, 1);
}

TEST_F(ScreensTest, VolumeSlidersShowTheStoredVolumesAndDraggingAlongTheTrackSetsAndStoresThem) {
    StorageManager::Instance()->SetMusicVolume(0.4f);
    AddGame();
    auto* sound = AddSound();
    // The template's full level for music.
    sound->GetGameObject()->FindDescendant("MusicSource")->GetComponent<AudioSource>()->SetVolume(0.5f);
    auto* settings = AddSettings();
    std::vector<GameObject*> tracks;
    for (int i = 0; i < 3; ++i) {
        GameObject* row =
            Place("Slider " + std::to_string(i), Group(settings), {0, -300.0f - 150.0f * float(i)}, {800, 120});
        row->AddComponent<VolumeSlider>();
        GameObject* track = Place("Track", row, {0, 0}, {600, 100});
        track->AddComponent<Image>();
        AddText("Value", row);
        tracks.push_back(track);
    }
    Go();
    Menu().OpenMenuScreen("Screen_Settings");
    Frames(20);
    ASSERT_EQ(settings->Sliders().size(), 3u);
    // The sliders take their meaning from their order: 0 is master, 1 is music and 2 is SFX.
    VolumeSlider* music = settings->Sliders()[1].Get();
    EXPECT_FLOAT_EQ(settings->Sliders()[0]->Value(), 1.0f) << "master defaults to full";
    EXPECT_FLOAT_EQ(music->Value(), 0.4f);
    EXPECT_EQ(tracks[1]->Parent()->FindDescendant("Value")->GetComponent<Text>()->GetText(), "40%");
    EXPECT_FLOAT_EQ(sound->MusicSource->Volume(), 0.2f) << "the stored volume scales the template's level";

    // Press a quarter along the music track, then drag past its right end.
    auto& events = Scene().Module<EventSystem>();
    const Vector2 centre = Centre(tracks[1]);
    // The track is 600 wide, from -300 to 300 around its centre. A press at -150 is 150 along it,
    // and 150 / 600 = 0.25.
    events.Press(centre + Vector2(-150.0f, 0.0f));
    Frames(2);
    EXPECT_NEAR(music->Value(), 0.25f, 0.011f);
    // These points stand for 0.5, about 0.83 and, 100 past the end, a value held at 1. The offset
    // of 10 in y stays inside the track's height of 100, and the frames after each move let it
    // take effect.
    for (float x : {0.0f, 200.0f, 400.0f}) {
        events.Move(centre + Vector2(x, 10.0f));
        Frames(2);
    }
    events.Release(centre + Vector2(400.0f, 10.0f));
    Frames(2);
    EXPECT_FLOAT_EQ(music->Value(), 1.0f) << "held at the end";
    EXPECT_FLOAT_EQ(StorageManager::Instance()->MusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(sound->MusicSource->Volume(), 0.5f);
    EXPECT_FLOAT_EQ(StorageManager::Instance()->SFXVolume(), 1.0f) << "the other sliders are untouched";

    NewRun();
    EXPECT_FLOAT_EQ(StorageManager::Instance()->MusicVolume(), 1.0f) << "kept for the next launch";
}
