// The ads' own layer from the shipped template under the ads manager: the banner height rule, the strip behind a
// shown banner as the window changes, the count-down before a network interstitial on the real-time clock, and the
// dummy ad screens with their buttons, switched by the dummy-ads flag.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FakeMediationNetwork.h"
#include "ads/AdsBannerBgPanel.h"
#include "ads/AdsInterstitialPreview.h"
#include "ads/AdsManager.h"
#include "ads/AdsScreensDummy.h"
#include "ads/BannerHelpManager.h"
#include "ads/IAdParts.h"
#include "app/UiActions.h"
#include "config/GameConfig.h"
#include "core/GameTestSupport.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UI.h"
#include "remote/RemoteSettingsManager.h"
#include "storage/StorageManager.h"

namespace {

/// Parts that only count what the dummy screens ask of them.
struct CountingInterstitial : IInterstitial {
    int Closed = 0;
    void Initialize() override {}
    bool IsInterstitialAvailable() override { return true; }
    void ShowInterstitial(InterstitialEvents&, bool) override {}
    void LoadInterstitial() override {}
    void SimulateShownSuccessAndClose() override { ++Closed; }
    void SimulateFailedInterstitialLoad() override {}
};

struct CountingRewardVideo : IRewardVideo {
    int Rewarded = 0, Failed = 0;
    void Initialize() override {}
    bool IsRewardVideoAvailable() override { return true; }
    void ShowRewardVideo(RewardVideoEvents&, bool) override {}
    void SimulateShownSuccessAndClose() override { ++Rewarded; }
    void SimulateFailedRewardVideoLoad() override { ++Failed; }
};

/// The scripted adapter with parts the dummy screens can reach.
class FakeAdapterWithParts : public FakeMediationNetwork {
public:
    CountingInterstitial InterstitialPart;
    CountingRewardVideo RewardVideoPart;
    IInterstitial* Interstitial() override { return &InterstitialPart; }
    IRewardVideo* RewardVideo() override { return &RewardVideoPart; }
};

class AdsPanelsTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        const char* assets = std::getenv("GEARSAW_ASSETS");
        engine::Assets::SetRoot(assets ? assets : GEARSAW_SOURCE_ASSETS);
        engine::Assets::ClearCache();
        engine::Screen::SetSize(1080, 1920);
        engine::Screen::SetDpi(0.0f);
        engine::Time::SetTimeScale(1.0f);
        m_Managers = Scene().CreateGameObject("Managers");
        Scene().CreateGameObject("Storage", m_Managers->GetTransform())->AddComponent<StorageManager>();
        Scene().CreateGameObject("Remote", m_Managers->GetTransform())->AddComponent<RemoteSettingsManager>();
        Scene().CreateGameObject("Banner", m_Managers->GetTransform())->AddComponent<BannerHelpManager>();
        Scene().CreateGameObject("Camera")->AddComponent<engine::Camera>()->GetGameObject()->SetTag("MainCamera");
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        engine::Screen::SetSize(1280, 720);
        engine::Screen::SetDpi(0.0f);
        GameTest::TearDown();
    }
    /// The ads manager with the shipped ads canvas below it, initialised with the fake adapter; `i_Dummy` overrides
    /// the dummy screens' field.
    AdsManager& Ads(const std::string& i_DummyOverride = "false") {
        engine::GameObject* go = engine::InstantiateJson(Scene(),
                                                         R"({"name": "AdsManager", "active": false,
            "components": [{"type": "AdsManager"}],
            "children": [{"template": "ui/AdsCanvas.json", "children": [{"name": "AdsScreensDummy", "components":
                [{"type": "AdsScreensDummy", "m_IsAdsScreensDummyEnabledEditor": )" +
                                                             i_DummyOverride + "}]}]}]}",
                                                         "ads");
        AdsManager* ads = go->GetComponent<AdsManager>();
        ads->MediationNetwork = m_Network;
        go->SetActive(true);
        m_Network->Dispatcher = ads->Dispatcher();
        Frames(3);
        m_Ads = go;
        return *ads;
    }
    template <class T> T* Find() const { return m_Ads->GetComponentInChildren<T>(true); }
    engine::GameObject* Named(const char* i_Name) const { return m_Ads->FindDescendant(i_Name); }
    FirebaseRemoteConfig& Remote() { return RemoteSettingsManager::Instance()->FirebaseRemoteConfig; }
    void Tap(const char* i_Name) {
        engine::Vector2 point;
        ASSERT_TRUE(UiObjectCentre(Scene(), i_Name, point)) << i_Name;
        Scene().Module<engine::EventSystem>().Tap(point);
        Frames(2);
    }

    engine::GameObject* m_Managers = nullptr;
    engine::GameObject* m_Ads = nullptr;
    std::shared_ptr<FakeAdapterWithParts> m_Network = std::make_shared<FakeAdapterWithParts>();
};

// ----- the banner -----

// 90, 50 or 32 density-independent pixels by the display's height in those units; an unknown density counts as
// the base one. The helper answers in a canvas's units, 0 while no banner shows.
TEST_F(AdsPanelsTest, TheBannerHeightFollowsTheDisplaysDensityAndHeight) {
    struct Case {
        float dpi;
        int height;
        float pixels;
    };
    AdsManager& ads = Ads();
    (void)ads;
    engine::GameObject* canvasObject = Scene().CreateGameObject("Canvas");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    BannerHelpManager* helper = BannerHelpManager::Instance();
    EXPECT_EQ(helper->GetBannerSize(canvas), 0.0f) << "no banner yet";
    AdsManagerBase::BannerEventsGlobal.OnShown();
    for (auto c : {Case{480, 1920, 150},
                   {480, 2161, 270},
                   {480, 2160, 150},
                   {480, 1200, 96},
                   {480, 1201, 150},
                   {160, 721, 90},
                   {160, 720, 50},
                   {160, 401, 50},
                   {160, 400, 32},
                   {240, 1000, 75},
                   {0, 1920, 90},
                   {0, 720, 50}}) {
        engine::Screen::SetSize(1080, c.height);
        engine::Screen::SetDpi(c.dpi);
        AdsManagerBase::BannerEventsGlobal.OnShown(); // a banner shown on this display
        Frames(1);
        canvasObject->GetTransform()->SetLocalScale({1, 1, 1});
        EXPECT_FLOAT_EQ(helper->GetBannerSize(canvas), c.pixels) << c.dpi << " dpi, " << c.height << " px";
        canvasObject->GetTransform()->SetLocalScale({2, 2, 2});
        EXPECT_FLOAT_EQ(helper->GetBannerSize(canvas), c.pixels / 2) << "in canvas units, " << c.dpi << " dpi";
        // The strip follows the same rule, in screen pixels.
        auto* strip = Find<AdsBannerBgPanel>();
        const float stripPixels = strip->GetComponent<engine::RectTransform>()->GetRect().height *
                                  strip->GetGameObject()->GetComponentInParent<engine::Canvas>()->ScaleFactor();
        EXPECT_NEAR(stripPixels, c.pixels, 0.01f) << "strip, " << c.dpi << " dpi, " << c.height << " px";
    }
    AdsManagerBase::BannerEventsGlobal.OnHidden();
    EXPECT_EQ(helper->GetBannerSize(canvas), 0.0f) << "hidden";
}

// The strip is drawn only while a banner shows, keeps its height in pixels as the window changes size, and tells
// its listeners each time.
TEST_F(AdsPanelsTest, TheStripShowsWithTheBannerAndFollowsTheWindowSize) {
    Ads();
    auto* strip = Find<AdsBannerBgPanel>();
    engine::Image* image = strip->BannerBgPanelImage.Get();
    ASSERT_NE(image, nullptr);
    int updates = 0;
    gametest::Listener<AdsBannerBgPanel*> listener(AdsBannerBgPanel::StateUpdatedListeners,
                                                   [&](AdsBannerBgPanel*) { ++updates; });
    auto pixels = [&] {
        Scene().Module<engine::EventSystem>().UpdateLayouts();
        return strip->GetComponent<engine::RectTransform>()->GetRect().height *
               strip->GetGameObject()->GetComponentInParent<engine::Canvas>()->ScaleFactor();
    };
    EXPECT_FALSE(image->Enabled()) << "no banner at start";
    EXPECT_EQ(strip->GetHeight(), 0.0f);

    AdsManagerBase::BannerEventsGlobal.OnShown();
    EXPECT_TRUE(image->Enabled());
    EXPECT_NEAR(pixels(), 90.0f, 0.01f);
    EXPECT_GT(strip->GetHeight(), 0.0f);
    EXPECT_EQ(updates, 1);

    engine::Screen::SetSize(1280, 720);
    Frames(2);
    EXPECT_NEAR(pixels(), 50.0f, 0.01f) << "a landscape window has the middle banner";
    EXPECT_EQ(updates, 2);
    Frames(5);
    EXPECT_EQ(updates, 2) << "nothing more while the size stays";

    AdsManagerBase::BannerEventsGlobal.OnHidden();
    EXPECT_FALSE(image->Enabled());
    EXPECT_EQ(strip->GetHeight(), 0.0f);
    engine::Screen::SetSize(1080, 1920);
    Frames(2);
    EXPECT_EQ(updates, 3) << "a size change with no banner shown leaves the strip alone";
    EXPECT_FALSE(image->Enabled());
}

// ----- the interstitial count-down -----

struct CountDownRecord {
    std::vector<std::string> Texts; // the overlay's number at each frame it showed (changes only)
    float AdAt = -1, CloseAt = -1;
};

TEST_F(AdsPanelsTest, TheCountDownRunsOnRealTimeAndAsksForTheAdAsOneEnds) {
    struct Case {
        int steps;
        bool enabled;
        std::vector<std::string> texts;
        float adAt, closeAt; // seconds after Show, -1: never
    };
    Ads();
    AdsInterstitialPreview* preview = Find<AdsInterstitialPreview>();
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(preview->Root->ActiveSelf()) << "hidden until shown";
    // The game stands still (a pause, a freeze frame): the count-down goes on.
    engine::Time::SetTimeScale(0.0f);
    for (const Case& c : {Case{3, true, {"3", "2", "1", "0"}, 1.5f, 2.0f}, Case{0, true, {"0"}, -1, 0.5f},
                          Case{1, true, {"1", "0"}, 0.5f, 1.0f}, Case{3, false, {}, 0.0f, 0.0f}}) {
        preview->StepCount = c.steps;
        preview->IsEnabled = c.enabled;
        float clock = 0;
        CountDownRecord record;
        std::vector<std::string> order;
        preview->Show(
            [&] {
                record.AdAt = clock;
                order.push_back("ad");
            },
            [&] {
                record.CloseAt = clock;
                order.push_back("close");
            });
        // Frames of 0.1 s, noting the number each time it changes.
        for (int i = 0; i < 30; ++i) {
            if (preview->Root->ActiveSelf() &&
                (record.Texts.empty() || record.Texts.back() != preview->CountText->GetText()))
                record.Texts.push_back(preview->CountText->GetText());
            clock += 0.1f; // the time at the end of the frame about to run
            Scene().Step(0.1f);
        }
        EXPECT_EQ(record.Texts, c.texts) << c.steps << " steps, enabled " << c.enabled;
        EXPECT_NEAR(record.AdAt, c.adAt, 0.051f) << c.steps << " steps, enabled " << c.enabled;
        EXPECT_NEAR(record.CloseAt, c.closeAt, 0.051f) << c.steps << " steps, enabled " << c.enabled;
        EXPECT_EQ(order.back(), "close") << "the close comes last";
        EXPECT_EQ(std::count(order.begin(), order.end(), "close"), 1) << "once";
        EXPECT_FALSE(preview->Root->ActiveSelf());
    }
}

// Showing again restarts the count; closing early reports the close once and never asks for the ad.
TEST_F(AdsPanelsTest, AShowAgainRestartsAndACloseEndsTheCountDown) {
    Ads();
    AdsInterstitialPreview* preview = Find<AdsInterstitialPreview>();
    int ads = 0, closes = 0;
    preview->Show([&] { ++ads; }, [&] { ++closes; });
    Frames(40); // 0.67 s: "2"
    preview->Show([&] { ++ads; }, [&] { ++closes; });
    EXPECT_EQ(preview->CountText->GetText(), "3");
    Frames(80); // 1.33 s into the second count: "1"
    EXPECT_EQ(ads, 0);
    preview->Close();
    preview->Close();
    Frames(120);
    EXPECT_EQ(ads, 0);
    EXPECT_EQ(closes, 1) << "the first Show's close was replaced by the second's";
    EXPECT_FALSE(preview->Root->ActiveSelf());
}

// The ads manager's interstitial waits for the count-down unless the preview is switched off; dummy ads skip it.
TEST_F(AdsPanelsTest, ANetworkInterstitialWaitsForTheCountDown) {
    AdsManager& ads = Ads();
    Remote().IsInterstitialEnabled.SetValue(true);
    ads.ShowInterstitial({}, "LevelEnd");
    AdsInterstitialPreview* preview = Find<AdsInterstitialPreview>();
    EXPECT_TRUE(preview->Root->ActiveSelf());
    Frames(85); // 1.42 s: "1" still shows
    EXPECT_TRUE(m_Network->InterstitialsShown.empty());
    Frames(10);
    EXPECT_EQ(m_Network->InterstitialsShown, (std::vector<std::string>{"LevelEnd"}));
    Frames(60);
    EXPECT_FALSE(preview->Root->ActiveSelf());

    ads.ShowInterstitialPreview = false;
    ads.ShowInterstitial({}, "LevelEnd2");
    EXPECT_EQ(m_Network->InterstitialsShown.size(), 2u) << "at once without the preview";
    EXPECT_FALSE(preview->Root->ActiveSelf());
}

// ----- the dummy ad screens -----

TEST_F(AdsPanelsTest, TheDummyScreensOpenOnRequestsAndTheirButtonsFinishTheAd) {
    Ads("true");
    engine::GameObject* interstitial = Named("InterstitialScreen");
    engine::GameObject* video = Named("RewardVideoScreen");
    EXPECT_FALSE(interstitial->ActiveSelf());
    EXPECT_FALSE(video->ActiveSelf());

    AdsManagerBase::InterstitialEventsGlobal.OnOpened();
    EXPECT_TRUE(interstitial->ActiveSelf());
    EXPECT_FALSE(video->ActiveSelf());
    Tap("InterstitialCloseButton");
    EXPECT_FALSE(interstitial->ActiveSelf());
    EXPECT_EQ(m_Network->InterstitialPart.Closed, 1);

    AdsManagerBase::RewardVideoEventsGlobal.OnOpened();
    EXPECT_TRUE(video->ActiveSelf());
    Tap("RewardVideoCloseButton");
    EXPECT_FALSE(video->ActiveSelf());
    AdsManagerBase::RewardVideoEventsGlobal.OnOpened();
    Tap("RewardVideoFailButton");
    EXPECT_FALSE(video->ActiveSelf());
    EXPECT_EQ(m_Network->RewardVideoPart.Rewarded, 1);
    EXPECT_EQ(m_Network->RewardVideoPart.Failed, 1);
}

TEST_F(AdsPanelsTest, DummyAdsSwitchedOffStopTheScreensAndTheFlagIsRestoredOnDestroy) {
    AdsMediationVariablesEditor& config = GameConfig::Instance()->AdsMediation;
    config.SetForceUseDummyAdsOnDevice(true);
    Ads("true");
    auto* screens = Find<AdsScreensDummy>();
    ASSERT_TRUE(screens->IsRegistered());

    config.SetForceUseDummyAdsOnDevice(false);
    EXPECT_FALSE(screens->IsRegistered());
    AdsManagerBase::RewardVideoEventsGlobal.OnOpened();
    AdsManagerBase::InterstitialEventsGlobal.OnOpened();
    EXPECT_FALSE(Named("RewardVideoScreen")->ActiveSelf()) << "switched off: later requests are not answered";
    EXPECT_FALSE(Named("InterstitialScreen")->ActiveSelf());

    config.SetForceUseDummyAdsOnDevice(true);
    EXPECT_TRUE(screens->IsRegistered()) << "switched on again";
    config.SetForceUseDummyAdsOnDevice(false);

    std::vector<bool> raised;
    gametest::Listener<bool> listener(AdsMediationVariablesEditor::OnUseDummyAdsOnDeviceFromTestSuiteChangeEvent,
                                      [&](bool v) { raised.push_back(v); });
    engine::Destroy(m_Ads);
    Frames(1);
    EXPECT_TRUE(config.ForceUseDummyAdsOnDevice()) << "the value from before the screens woke";
    EXPECT_EQ(raised, std::vector<bool>{true});
}

// Without the override the screens follow whether dummy ads are in use, which only a development build allows.
TEST_F(AdsPanelsTest, WithoutTheOverrideTheScreensFollowTheBuildsDummyAds) {
    GameConfig::Instance()->AdsMediation.SetForceUseDummyAdsOnDevice(true);
    Ads("false");
    EXPECT_EQ(Find<AdsScreensDummy>()->IsRegistered(), GameConfig::Instance()->AdsMediation.UseDummyAdsOnDevice());
}

} // namespace
