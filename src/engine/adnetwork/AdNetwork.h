// The local ad network: a small ad service the game talks to as it would to a mediation service. It serves the ad
// units its settings list, answers loads after a latency with a seeded fill, fails loads and displays at the
// configured rates, and reports everything through callbacks that run on the network's own worker thread, never on
// the main thread. Full-screen ads and the banner are drawn by a presenter the game provides.
//
// Its clock is the scene's real-time clock, handed over at the start of each frame; with Lockstep the frame waits
// until the worker has answered everything due by then, so a headless run with a fixed frame replays exactly.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/adnetwork/AdNetworkSettings.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

namespace engine {

/// Error codes the network reports.
enum eAdNetworkError : int {
    kAdErrorNoFill = 204,
    kAdErrorNetwork = -1009,
    kAdErrorNotReady = -24,
    kAdErrorDisplay = -4205,
    kAdErrorUnknownUnit = -5001,
};

enum class eBannerPosition : int { BottomCenter = 0, TopCenter = 1 };

/// A full-screen ad to draw. `Creative` picks the house ad (any number; the presenter takes it modulo its list).
struct FullScreenAd {
    std::string AdUnitId;
    std::string Placement;
    eAdFormat Format = eAdFormat::Rewarded;
    float Seconds = 15.0f;
    uint32_t Creative = 0;
};

/// The banner as it should look now.
struct BannerView {
    bool Visible = false;
    eBannerPosition Position = eBannerPosition::BottomCenter;
    Color Background = Color::White();
    uint32_t Creative = 0;
};

/// Draws the network's ads; main thread only. When the player dismisses a full-screen ad the presenter calls
/// AdNetwork::DismissFullScreenAd with whether the ad ran to its end.
class IAdPresenter {
public:
    virtual ~IAdPresenter() = default;
    virtual void PresentFullScreenAd(const FullScreenAd& i_Ad) = 0;
    virtual void ShowBannerView(const BannerView& i_View) = 0;
};

class AdNetwork final : public SceneModule {
public:
    /// What the initialised callback carries: the consent dialog's state (0 unknown, 1 applies, 2 does not apply).
    struct SdkConfiguration {
        int ConsentDialogState = 0;
    };
    using UnitCallback = std::function<void(const std::string& i_AdUnitId)>;
    using ErrorCallback = std::function<void(const std::string& i_AdUnitId, int i_ErrorCode)>;
    /// One listener's callbacks for one ad format; absent ones are skipped. All run on the network's thread.
    struct FormatCallbacks {
        UnitCallback OnLoaded;
        ErrorCallback OnLoadFailed;
        UnitCallback OnDisplayed;
        ErrorCallback OnDisplayFailed;
        UnitCallback OnClicked;
        UnitCallback OnHidden;
        UnitCallback OnRewardReceived;
    };
    /// One entry of the network's request log (for the operator's debugger and tests).
    struct LogEntry {
        double Seconds;
        std::string What;
        std::string AdUnitId;
    };

    explicit AdNetwork(Scene& i_Scene);
    ~AdNetwork() override;

    /// Replaces the settings (before Initialize; by default they are loaded from the assets then).
    void Configure(const AdNetworkSettings& i_Settings);
    void SetSdkKey(std::string i_Key);
    /// The player's consent to personalised ads, as the game reports it.
    void SetHasUserConsent(bool i_Consent);
    bool HasUserConsent() const;
    /// Starts the network; `i_OnInitialized` runs on the network's thread after the start-up delay. Without an
    /// account key the network never initialises.
    void Initialize(std::function<void(const SdkConfiguration&)> i_OnInitialized);
    bool IsInitialized() const;

    /// Adds a listener for one format; the id removes it. Removing waits for a callback that is running.
    int AddListener(eAdFormat i_Format, FormatCallbacks i_Callbacks);
    void RemoveListener(int i_Id);

    void LoadAd(const std::string& i_AdUnitId);
    bool IsAdReady(const std::string& i_AdUnitId) const;
    /// Shows a loaded interstitial or rewarded ad; one that is not ready fails to display.
    void ShowAd(const std::string& i_AdUnitId, const std::string& i_Placement);
    /// The player closed the full-screen ad on show; `i_WatchedToEnd` pays a rewarded ad. Main thread.
    void DismissFullScreenAd(bool i_WatchedToEnd);
    bool IsShowingFullScreenAd() const;

    void CreateBanner(const std::string& i_AdUnitId, eBannerPosition i_Position);
    void SetBannerBackgroundColor(const std::string& i_AdUnitId, Color i_Color);
    void SetBannerPlacement(const std::string& i_AdUnitId, const std::string& i_Placement);
    void ShowBanner(const std::string& i_AdUnitId);
    void HideBanner(const std::string& i_AdUnitId);
    void DestroyBanner(const std::string& i_AdUnitId);
    /// How many banners were created since the start (for the debugger and tests).
    int BannersCreated() const;
    bool HasBanner(const std::string& i_AdUnitId) const;

    /// Main thread; null takes the presenter away. Without one, full-screen ads run to their end unseen.
    void SetPresenter(IAdPresenter* i_Presenter);
    /// Writes the ad units' states to the log (never the account key).
    void ShowMediationDebugger();
    /// The requests and answers so far, in order.
    std::vector<LogEntry> RequestLog() const;
    double Clock() const;

    /// Phase 1 of the frame: hands the scene's real-time clock to the worker and runs the presenter's work.
    void OnPlatformEvents() override;
    /// Moves the clock to `i_Seconds` and, with Lockstep, waits until everything due by then is answered.
    void Advance(double i_Seconds);

private:
    struct Task {
        double Due;
        uint64_t Sequence;
        bool FromWorker;
        std::function<void()> Run;
    };
    enum class eUnitState { Idle, Loading, Ready, Showing };
    struct Unit {
        eUnitState State = eUnitState::Idle;
        uint64_t LoadTicket = 0;
    };
    struct Banner {
        bool Exists = false;
        bool Loaded = false;
        bool Visible = false;
        BannerView View;
        std::string Placement;
    };
    struct Listener {
        int Id;
        eAdFormat Format;
        FormatCallbacks Callbacks;
    };

    void EnsureWorker();
    void WorkerLoop();
    /// Queues work for the worker at the clock plus `i_Delay`; lock held.
    void PostLocked(double i_Delay, std::function<void()> i_Run);
    void PostToMainLocked(std::function<void()> i_Run);
    void LogLocked(const char* i_What, const std::string& i_Unit);
    /// Runs every listener's callback of that format, on the worker, without the lock.
    template <class F> void Notify(eAdFormat i_Format, F&& i_Call);
    eAdFormat FormatOf(const std::string& i_Unit) const; // lock held
    void FinishLoad(const std::string& i_Unit, uint64_t i_Ticket);
    void StartShow(const std::string& i_Unit, const std::string& i_Placement);
    /// The ad on show ends (`i_Ticket` 0: whichever is on show); a rewarded one pays when watched to the end.
    void FinishShow(bool i_WatchedToEnd, uint64_t i_Ticket);
    void LoadBanner(const std::string& i_Unit);
    void PushBannerViewLocked(const std::string& i_Unit);

    Scene& m_Scene;
    mutable std::mutex m_Mutex;
    std::condition_variable m_WorkerWake;
    std::condition_variable m_Idle;
    std::thread m_Worker;
    bool m_Stop = false;
    bool m_WorkerBusy = false;
    std::thread::id m_WorkerId;
    int m_CallbackDepth = 0;

    AdNetworkSettings m_Settings;
    bool m_Configured = false;
    RandomSource m_Random;
    double m_Clock = 0.0;
    uint64_t m_NextSequence = 1;
    /// Main-thread requests posted before this sequence number may run (they wait for the next frame's clock).
    uint64_t m_ReleasedSequence = 1;
    std::vector<Task> m_Tasks;
    std::vector<std::function<void()>> m_MainQueue;
    std::vector<std::function<void()>> m_DummyMainBatch;

    std::string m_SdkKey;
    bool m_HasUserConsent = false;
    bool m_InitStarted = false;
    bool m_Initialized = false;
    std::map<std::string, Unit> m_Units;
    std::map<std::string, Banner> m_Banners;
    int m_BannersCreated = 0;
    std::string m_ShowingUnit;
    uint64_t m_ShowTicket = 0;
    std::vector<Listener> m_Listeners;
    int m_NextListenerId = 1;
    std::vector<LogEntry> m_Log;
    IAdPresenter* m_Presenter = nullptr; // main thread only
};

} // namespace engine
