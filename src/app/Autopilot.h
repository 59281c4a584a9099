// The autopilot of headless runs: plays the game through the same path a person does. It taps the start screen's
// button with a synthetic pointer, drives the player's car by dragging a synthetic finger over the HUD's input
// panel (towards the nearest live enemy, away from edges, holes and spikes), taps through the end screens, and
// keeps a record of every level it played.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/eCollectableType.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/platform/TempDir.h"

namespace engine {
class Scene;
}
class Player;
class Level;
namespace QuorvelSDKSlim::Shop {
struct ItemData;
}
struct IAdNetworkError;

/// The autopilot's own data folder: a fresh temporary one, made on request and removed with the object, so that a
/// run replays from level 1 and never touches the player's progress.
class AutoplayDataDir {
public:
    /// Makes the folder; throws std::runtime_error when it cannot be made.
    std::filesystem::path Create();

private:
    std::optional<engine::TempDir> m_Folder;
};

/// What happened in one level.
struct AutopilotLevelResult {
    int Level = 0;
    bool Won = false;
    /// Simulated seconds from the start tap to the end of the level.
    float Seconds = 0.0f;
    int EnemiesKilled = 0;
    int Enemies = 0;
    /// The level ran past the time limit and was given up.
    bool TimedOut = false;
    /// Resident memory of the process when the level ended, in kilobytes (0 where the system cannot tell).
    long ResidentKB = 0;
    /// Objects the pools hold (handed out or parked) when the level ended.
    int PooledObjects = 0;
    /// Coins paid and spent from the level's start to the next level's start (the end screens pay after the end).
    int CoinsEarned = 0;
    int CoinsSpent = 0;
    /// Name of the colour theme the level was played in (empty when none was applied).
    std::string Theme;
    /// Coins stored once the level's end screens and any shopping after it were done.
    int Coins = 0;
    /// Items unlocked after the level ("Skin Blaze", "Front Plough"), in order.
    std::vector<std::string> Unlocked;
    /// The car's stored look once the level and its shopping were done: skin, front and rear names.
    std::string Car;
    /// Ads shown from the level's start to the next level's start, by format, and the coins rewarded videos paid.
    int BannersShown = 0;
    int InterstitialsShown = 0;
    int RewardedShown = 0;
    int AdCoins = 0;
};

/// The rewarded videos of a whole run, as the player met them.
struct AutopilotAdTotals {
    /// Screens that offered a video the player could have watched (claim or revive usable).
    int Offered = 0;
    /// Closed with their reward.
    int Watched = 0;
    /// Closed before the end, paying nothing.
    int ClosedEarly = 0;
    /// The network failed to display them.
    int Failed = 0;
};

/// A screen the autopilot taps through and the name of the object it taps on it (when that object is active and
/// can be pressed).
struct AutopilotTap {
    const char* Screen;
    const char* Button;
};

class Autopilot {
public:
    /// Stops once this many levels have ended.
    explicit Autopilot(int i_Levels);
    ~Autopilot();
    Autopilot(const Autopilot&) = delete;
    Autopilot& operator=(const Autopilot&) = delete;

    /// Looks at the game and moves the finger; call before each frame is stepped.
    void BeforeFrame(engine::Scene& i_Scene);
    bool Done() const { return int(m_Results.size()) >= m_Levels || m_StoppedAfterAd; }
    /// Prints "coins N" each time the stored coins (which the HUD counter shows) change, for scripts that watch a
    /// run from outside.
    void TraceCoins(bool i_Trace) { m_TraceCoins = i_Trace; }
    /// No screen on show is fading in or out or still animating its content or the entrance of its buttons: what
    /// the game shows now is whole (for a last picture of a run, which would otherwise catch the end screen of the
    /// last level coming in over the level).
    bool ScreensAtRest() const;
    /// Nothing to tap and no level running for kStuckTime seconds: the game cannot be played on.
    bool Stuck() const { return m_Stuck; }
    static constexpr float kStuckTime = 30.0f;
    const std::vector<AutopilotLevelResult>& Results() const { return m_Results; }
    const AutopilotAdTotals& AdTotals() const { return m_AdTotals; }
    /// Seeds the player's choices about ads: the multiplier it claims at and which videos it closes early.
    void SeedAds(uint32_t i_Seed);
    /// Prints a line with the frame number as each ad opens and closes.
    void TraceAds(bool i_Trace) { m_TraceAds = i_Trace; }
    /// Ends the run `i_Seconds` real seconds after the first ad event of that kind: "opened" (any full-screen ad),
    /// "rewarded" (a rewarded video closed with its reward) or "interstitial"; for screenshots of ads. False when
    /// the kind is unknown.
    bool StopAfterAd(const std::string& i_Event, float i_Seconds);
    /// Share of rewarded videos the autopilot closes before their end.
    static constexpr float kCloseEarlyShare = 0.15f;

    /// One line per level, as the command line prints them.
    static std::string Line(const AutopilotLevelResult& i_Result);
    /// The whole run as JSON: the seed, every level and the totals.
    std::string ReportJson(uint32_t i_Seed) const;

    /// Simulated seconds a level may last before the autopilot gives it up (and reports it lost).
    static constexpr float kLevelTimeLimit = 240.0f;
    /// The screens the autopilot taps through, in the order it looks for them.
    static const std::vector<AutopilotTap>& Taps();

private:
    enum class ePhase { WaitStart, Driving, Ended };
    /// Shopping between levels: open a shop, pay a random unlock, wait for it, close the shop.
    enum class eShopStep { None, Open, Buy, Wait, Close };

    void onLevelStarted();
    void onLevelCompleted();
    void onLevelFailedForGood();
    void onCoinsChanged(QuorvelSDKSlim::Collectable::eCollectableType i_Type, int i_Change, int i_Amount);
    void finishLevel(bool i_Won, bool i_TimedOut);
    /// Taps the first known button that is on screen and can be pressed; true when it tapped.
    bool tapThroughScreens(engine::Scene& i_Scene);
    void drive(engine::Scene& i_Scene);
    /// The ground-plane direction to steer in, scored over a fan of candidates.
    engine::Vector3 chooseDirection(engine::Scene& i_Scene, const Player& i_Player, const Level& i_Level);
    void releaseFinger(engine::Scene& i_Scene);
    /// After a won level, on the start screen: when a shop has something to buy, buys one random unlock there
    /// (the skins shop and the car shop in turn) with synthetic taps. True while it is busy shopping.
    bool shop(engine::Scene& i_Scene);
    /// Taps a UI object by name when it is on screen and can be pressed; true when it tapped.
    bool tap(engine::Scene& i_Scene, const char* i_Name);
    void onItemUnlocked(const QuorvelSDKSlim::Shop::ItemData& i_Item);
    /// Brings the last level's coins and car look up to date.
    void recordShopping();

    // Ads, as a player meets them (AutopilotAds.cpp).
    /// Watches an ad on show, or asks for a rewarded video on the reward and revive screens; true when the frame
    /// was spent on ads and nothing else should be tapped.
    bool handleAds(engine::Scene& i_Scene);
    bool watchAd(engine::Scene& i_Scene);
    bool offerRewardedVideos(engine::Scene& i_Scene);
    void subscribeAds(bool i_Subscribe);
    AutopilotLevelResult* adLevel();
    void onRewardedOpened(const std::string& i_Placement);
    void onRewardedClosed(const std::string& i_Placement, bool i_IsRVSuccess);
    void onRewardedFailed(const std::string& i_Placement, const IAdNetworkError& i_Error);
    void onInterstitialShown(const std::string& i_Placement);
    void onBannerShown(const std::string& i_Placement);

    int m_Levels;
    bool m_TraceCoins = false;
    int m_TracedCoins = -1;
    ePhase m_Phase = ePhase::WaitStart;
    std::vector<AutopilotLevelResult> m_Results;
    AutopilotLevelResult m_Current;
    float m_LevelTime = 0.0f;
    /// Real seconds spent waiting in the current phase (taps are spaced, fall-backs wait).
    float m_PhaseTime = 0.0f;
    float m_SinceTap = 0.0f;
    float m_SincePress = 0.0f;
    bool m_FingerDown = false;
    bool m_Stuck = false;
    engine::Vector2 m_FingerOrigin;
    engine::Vector3 m_LastDirection{0.0f, 0.0f, 1.0f};
    std::vector<engine::Vector3> m_Spikes;
    eShopStep m_ShopStep = eShopStep::None;
    bool m_ShopAfterLevel = false;
    bool m_NextShopIsCars = false;
    bool m_ShopUseCars = false;
    bool m_ShopUnlocked = false;
    float m_ShopTime = 0.0f;

    engine::RandomSource m_AdRandom{1};
    bool m_TraceAds = false;
    std::string m_StopEvent;
    float m_StopAfter = 0.0f;
    float m_StopCountdown = -1.0f;
    bool m_StoppedAfterAd = false;
    void adEvent(const char* i_Kind);
    void countDownToStop();
    void traceAd(const char* i_What, const std::string& i_Detail);
    AutopilotAdTotals m_AdTotals;
    bool m_AdDecided = false;
    bool m_CloseEarly = false;
    float m_CloseEarlyAfter = 0.0f;
    float m_AdWatchTime = 0.0f;
    float m_AdEndedFor = 0.0f;
    bool m_AwaitingVideo = false;
    float m_SinceVideoRequest = 0.0f;
    bool m_OfferSeen = false;
    bool m_OfferCounted = false;
    float m_OfferTime = 0.0f;
    int m_ClaimTarget = 3;
    bool m_AdPaying = false;
};
