// The rate-us popup as the game ships it (its template and looks), offered by analytics at level load and level
// completion, answered by real taps: the levels and the moment, the blacklist after "later", never again after
// "no" or "rate", the stars counted in the answer, and the store page opened only for five stars.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "UiTestSupport.h"
#include "analytics/AnalyticsManager.h"
#include "app/RegisterUiTypes.h"
#include "config/GameSettings.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTypes.h"
#include "remote/RemoteSettingsManager.h"
#include "screens/InteractionManager.h"
#include "screens/RateUsPopUp.h"
#include "storage/ProgressStore.h"
#include "storage/StorageManager.h"

using namespace engine;

namespace {

// Drives the popup through the same calls the level flow makes: a level number goes into storage,
// analytics is told of the load and the win, and the popup either appears or stays hidden. Taps on
// its buttons then leave three traces the tests read back: keys in the progress store, rate_us
// events in the analytics file, and addresses handed to the URL launcher. Load must run before
// Play or Popup, since it creates the objects they use, and settings a test wants different are
// written before Load. This template selects look 1.
constexpr const char* kInteraction = R"({"name": "InteractionManager",
  "components": [{"type": "InteractionManager", "SelectedSchema": 1}],
  "children": [{"template": "ui/RateUsPopUp.json"}]})";

class RateUsTest : public uitest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // A function-local static runs its initialiser once per process, while SetUp runs for each
        // test and again inside the loop over cases; the component types are therefore registered
        // a single time.
        static const bool registered = [] {
            engine::RegisterEngineComponents();
            RegisterUiTypes();
            return true;
        }();
        (void)registered;
        const char* assets = std::getenv("GEARSAW_ASSETS");
        Assets::SetRoot(assets ? assets : GEARSAW_SOURCE_ASSETS);
        Assets::ClearCache();
        GameSettings::Instance()->General.StorePageUrl = "https://store.example/gearsaw";
        // The launcher is replaced by a recorder, so no browser starts. It keeps the last
        // argument, which the tests compare with the store address, and reports success.
        Scene().Module<UrlOpener>().SetLauncher([this](const std::vector<std::string>& i_Arguments) {
            m_Opened.push_back(i_Arguments.back());
            return true;
        });
    }
    void Load() {
        // The managers are built under an inactive parent, so the analytics field below is set
        // before Start brings them up. The popup comes last, when the managers it works with
        // exist.
        GameObject* managers = Scene().CreateInactiveGameObject("Managers");
        Scene().CreateGameObject("Storage", managers->GetTransform())->AddComponent<StorageManager>();
        Scene().CreateGameObject("Remote", managers->GetTransform())->AddComponent<RemoteSettingsManager>();
        m_Analytics = Scene().CreateGameObject("Analytics", managers->GetTransform())->AddComponent<AnalyticsManager>();
        m_Analytics->IsCurrentLevelZeroBased = false;
        Start({managers});
        m_Interaction = InstantiateJson(Scene(), kInteraction, "interaction");
        Frames(3);
    }
    RateUsPopUp& Popup() { return *m_Interaction->GetComponentInChildren<RateUsPopUp>(true); }
    GameObject* Named(const char* i_Name) { return m_Interaction->FindDescendant(i_Name); }
    /// The level `i_Level` as the level flow reports it: loaded, then (unless `i_Won` is false) won.
    void Play(int i_Level, bool i_Won = true) {
        // The level is stored first because neither analytics call takes a level number.
        StorageManager::Instance()->SetCurrentLevel(i_Level);
        m_Analytics->LevelLoaded();
        if (i_Won) m_Analytics->LevelCompleted();
        Frames(2);
    }
    /// The "rate_result" of every rate-us event written so far, as text.
    std::vector<std::string> RateResults() {
        std::vector<std::string> results;
        std::ifstream file(DataDir::Get() / "analytics" / "AppMetrica.jsonl");
        for (std::string line; std::getline(file, line);) {
            const auto event = nlohmann::json::parse(line);
            if (event["event"] == "rate_us") {
                const auto& r = event["params"]["rate_result"];
                // A result may be written as text or as a number; dump turns the number 4 into
                // "4", so both kinds compare as strings.
                results.push_back(r.is_string() ? r.get<std::string>() : r.dump());
            }
        }
        return results;
    }

    AnalyticsManager* m_Analytics = nullptr;
    GameObject* m_Interaction = nullptr;
    std::vector<std::string> m_Opened;
};

} // namespace

TEST_F(RateUsTest, ShowsOnceAtEachConfiguredLevelAndNeverAgainAfterNo) {
    Load();
    ASSERT_FALSE(Popup().IsShown());
    Play(5);
    EXPECT_FALSE(Popup().IsShown()) << "level 5 is not a rate-us level";
    Play(6, false);
    EXPECT_FALSE(Popup().IsShown()) << "the default moment is the completion, not the load";
    Play(6);
    ASSERT_TRUE(Popup().IsShown());
    Tap(Named("ButtonLater"));
    EXPECT_FALSE(Popup().IsShown());
    // Level 6 is won a second time. "Later" leaves other levels open, as level 15 shows below, so
    // it is the blacklist that keeps the popup away here.
    Play(6);
    EXPECT_FALSE(Popup().IsShown()) << "level 6 is blacklisted once shown, even after \"later\"";
    EXPECT_EQ(ProgressStore::Get().GetString(RateUsPopUp::kRateUsLevelsBlackListKey), "_6_");
    Play(15);
    ASSERT_TRUE(Popup().IsShown());
    EXPECT_EQ(Popup().NumberOfStars(), 0) << "a popup offered again starts with no star chosen";
    Tap(Named("ButtonNo"));
    EXPECT_EQ(ProgressStore::Get().GetInt(RateUsPopUp::kIsAllowedToShowKey, 1), 0);
    Play(25);
    EXPECT_FALSE(Popup().IsShown()) << "after \"no\" the popup never shows again";
    // Two answers and no third entry: the plays at levels 5 and 25 and the repeat of level 6 added
    // no result.
    EXPECT_EQ(RateResults(), (std::vector<std::string>{"Later", "No"}));
    EXPECT_TRUE(m_Opened.empty());
}

TEST_F(RateUsTest, RateCountsTheStarsAndOnlyFiveOpenTheStorePage) {
    struct Case {
        const char* star;
        const char* url;
        int stars;
        size_t opened;
    };
    // Only the second case opens the page, as it has both five stars and an https address. The
    // first lacks a star; the last two have five stars but a file address or none, and the rating
    // is still recorded.
    for (auto c : {Case{"Star4", "https://store.example/gearsaw", 4, 0},
                   {"Star5", "https://store.example/gearsaw", 5, 1},
                   {"Star5", "file:///etc/passwd", 5, 0},
                   {"Star5", "", 5, 0}}) {
        SetUp(); // a new run for each case, with a fresh install's rate-us keys and analytics files
        // The case before ended with this key at 0, which would keep the popup hidden for good,
        // and with level 6 already used up.
        ProgressStore::Get().SetInt(RateUsPopUp::kIsAllowedToShowKey, 1);
        ProgressStore::Get().SetString(RateUsPopUp::kRateUsLevelsBlackListKey, "");
        std::filesystem::remove_all(DataDir::Get() / "analytics");
        m_Opened.clear();
        // Set after SetUp, which writes the default address, and before Load.
        GameSettings::Instance()->General.StorePageUrl = c.url;
        Load();
        Play(6);
        ASSERT_TRUE(Popup().IsShown());
        Tap(Named("ButtonYes"));
        EXPECT_TRUE(Popup().IsShown()) << "rate waits for a star to be chosen";
        Tap(Named(c.star));
        EXPECT_EQ(Popup().NumberOfStars(), c.stars);
        EXPECT_EQ(Popup().IsFiveStars(), c.stars == 5);
        Tap(Named("ButtonYes"));
        EXPECT_FALSE(Popup().IsShown());
        // Exactly one result is expected, so the first tap on ButtonYes, made with no star chosen,
        // must not have written one.
        EXPECT_EQ(RateResults(), std::vector<std::string>{std::to_string(c.stars)}) << c.star << " " << c.url;
        EXPECT_EQ(m_Opened.size(), c.opened) << c.star << " " << c.url;
        if (c.opened) {
            EXPECT_EQ(m_Opened.front(), c.url);
        }
        EXPECT_EQ(ProgressStore::Get().GetInt(RateUsPopUp::kIsAllowedToShowKey, 1), 0);
        // Level 15 is a configured level not yet shown in this case, so the blacklist cannot be
        // what hides the popup.
        Play(15);
        EXPECT_FALSE(Popup().IsShown()) << "after rating the popup never shows again";
    }
}

TEST_F(RateUsTest, TheLoadModeShowsItWhenTheLevelLoadsAndTheRemoteSwitchStopsIt) {
    GameSettings::Instance()->RateUs.RateUsPopupMode = ePopupMode::LevelLoad;
    Load();
    // The win is never reported, so the popup can only come from the load.
    Play(6, false);
    EXPECT_TRUE(Popup().IsShown());
    Tap(Named("ButtonLater"));
    // "Later" keeps the popup allowed and level 15 is still unused, which leaves the remote switch
    // as the one thing that can stop the next offer.
    RemoteSettingsManager::Instance()->FirebaseRemoteConfig.IsRateUsEnabled.SetValue(false);
    Play(15, false);
    EXPECT_FALSE(Popup().IsShown());
}

TEST_F(RateUsTest, TheChosenLookDressesThePopup) {
    Load();
    RateUsPopUp& popup = Popup();
    ASSERT_EQ(popup.Schemas.size(), 2u);
    EXPECT_EQ(popup.SelectedSchema.StarOn, popup.Schemas[1].StarOn) << "the interaction manager chose look 1";
    // If both looks had the same panel, the sprite check below would pass whichever look was
    // applied.
    EXPECT_NE(popup.Schemas[0].PanelBg, popup.Schemas[1].PanelBg);
    EXPECT_EQ(Named("PanelBg")->GetComponent<Image>()->GetSprite(), popup.Schemas[1].PanelBg);
    Play(6);
    // Choosing the second star lights it and leaves the third one off, so both sprites of the look
    // are checked.
    Tap(Named("Star2"));
    EXPECT_EQ(Named("Star2")->GetComponent<Image>()->GetSprite(), popup.Schemas[1].StarOn);
    EXPECT_EQ(Named("Star3")->GetComponent<Image>()->GetSprite(), popup.Schemas[1].StarOff);
}
