/*
 * Simulates an ad service whose loads, failures and fills are decided by configured rates and a
 * seeded random generator. Requests such as LoadAd and ShowAd take m_Mutex and queue tasks with
 * PostLocked; one worker thread runs them once the clock, moved by Advance, reaches their due
 * time. Results reach the listeners through Notify on that worker, while presenter calls go
 * through m_MainQueue and run in OnPlatformEvents. Methods ending in Locked expect the caller to
 * hold m_Mutex; tasks start without it and lock for themselves. A full-screen unit goes from idle
 * to loading, ready, showing and back to idle.
 */
#include "engine/adnetwork/AdNetwork.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {

// The names are indexed by the numeric value of eUnitState, so their order must follow the enum
// and i_State must lie within 0 to 3.
const char* StateName(int i_State) {
    static const char* const names[] = {"idle", "loading", "ready", "showing"};
    return names[i_State];
}

} // namespace

AdNetwork::AdNetwork(Scene& i_Scene) : m_Scene(i_Scene) {}

AdNetwork::~AdNetwork() {
    {
        std::lock_guard lock(m_Mutex);
        // Set under the lock so that the worker cannot check m_Stop, miss the change and then
        // sleep through the notification.
        m_Stop = true;
    }
    m_WorkerWake.notify_all();
    // A task already running is finished first; tasks still queued are dropped. The join must come
    // before the members go, since the tasks use them through this.
    if (m_Worker.joinable()) m_Worker.join();
}

void AdNetwork::Configure(const AdNetworkSettings& i_Settings) {
    std::lock_guard lock(m_Mutex);
    m_Settings = i_Settings;
    // Seeding here makes the sequence of draws repeatable for the same settings and the same order
    // of tasks.
    m_Random.InitState(uint32_t(i_Settings.Seed));
    m_Configured = true;
}

void AdNetwork::SetSdkKey(std::string i_Key) {
    std::lock_guard lock(m_Mutex);
    m_SdkKey = std::move(i_Key);
}

void AdNetwork::SetHasUserConsent(bool i_Consent) {
    std::lock_guard lock(m_Mutex);
    m_HasUserConsent = i_Consent;
    LogLocked(i_Consent ? "consent granted" : "consent not granted", "");
}

bool AdNetwork::HasUserConsent() const {
    std::lock_guard lock(m_Mutex);
    return m_HasUserConsent;
}

void AdNetwork::Initialize(std::function<void(const SdkConfiguration&)> i_OnInitialized) {
    // Done before the lock is taken, because Configure locks m_Mutex itself.
    if (!m_Configured) Configure(AdNetworkSettings::Load());
    std::lock_guard lock(m_Mutex);
    // The first call alone counts; the callback of a later one is dropped without being called.
    if (m_InitStarted) return;
    m_InitStarted = true;
    LogLocked("initialise", "");
    if (m_SdkKey.empty()) {
        // The key is a setting; without one the network stays silent, as a service refusing the account would.
        Log::Warning("ad network: no account key is set; the network does not start");
        return;
    }
    PostLocked(m_Settings.InitDelaySeconds, [this, cb = std::move(i_OnInitialized)] {
        SdkConfiguration configuration;
        {
            std::lock_guard inner(m_Mutex);
            m_Initialized = true;
            configuration.ConsentDialogState = m_Settings.ConsentDialogState;
            LogLocked("initialised", "");
        }
        // Runs on the worker after the inner lock is released, so the callback may call back into
        // the network.
        if (cb) cb(configuration);
    });
}

bool AdNetwork::IsInitialized() const {
    std::lock_guard lock(m_Mutex);
    return m_Initialized;
}

int AdNetwork::AddListener(eAdFormat i_Format, FormatCallbacks i_Callbacks) {
    std::lock_guard lock(m_Mutex);
    const int id = m_NextListenerId++;
    m_Listeners.push_back({id, i_Format, std::move(i_Callbacks)});
    return id;
}

// Once this returns on a thread other than the worker, no callback of the removed listener is
// running or will start.
void AdNetwork::RemoveListener(int i_Id) {
    std::unique_lock lock(m_Mutex);
    std::erase_if(m_Listeners, [i_Id](const Listener& l) { return l.Id == i_Id; });
    // A callback running on the worker may still hold the listener's copy: wait it out, unless this is that callback.
    if (std::this_thread::get_id() != m_WorkerId) m_Idle.wait(lock, [this] { return m_CallbackDepth == 0; });
}

// Calls the listeners of one format from copies and without the lock, so a callback may add or
// remove listeners or make new requests. A listener removed during the round by another callback
// can still be called from its copy.
template <class F> void AdNetwork::Notify(eAdFormat i_Format, F&& i_Call) {
    std::vector<FormatCallbacks> targets;
    {
        std::lock_guard lock(m_Mutex);
        for (const Listener& l : m_Listeners)
            if (l.Format == i_Format) targets.push_back(l.Callbacks);
        // Raised in the same locked section that takes the copies: RemoveListener either erases
        // the listener before it is copied or sees a depth above 0 and waits.
        ++m_CallbackDepth;
    }
    for (const FormatCallbacks& callbacks : targets) i_Call(callbacks);
    {
        std::lock_guard lock(m_Mutex);
        --m_CallbackDepth;
    }
    m_Idle.notify_all();
}

// Reads m_Settings, so the caller holds m_Mutex. A unit missing from the settings counts as
// Rewarded.
eAdFormat AdNetwork::FormatOf(const std::string& i_Unit) const {
    const AdUnitSettings* unit = m_Settings.Unit(i_Unit);
    return unit ? unit->Format : eAdFormat::Rewarded;
}

// ----- full-screen ads -----

void AdNetwork::LoadAd(const std::string& i_AdUnitId) {
    std::lock_guard lock(m_Mutex);
    LogLocked("load", i_AdUnitId);
    // The checks are made on the worker, not here, so errors also arrive through the listeners and
    // never from inside LoadAd.
    PostLocked(0.0, [this, unitId = i_AdUnitId] {
        eAdFormat format = eAdFormat::Rewarded;
        int error = 0;
        {
            std::lock_guard inner(m_Mutex);
            const AdUnitSettings* settings = m_Settings.Unit(unitId);
            if (!settings || settings->Format == eAdFormat::Banner) {
                error = kAdErrorUnknownUnit;
            } else if (!m_Initialized) {
                error = kAdErrorNotReady;
            } else {
                format = settings->Format;
                Unit& unit = m_Units[unitId];
                // A repeated request ends here without any callback; the listeners hear only of
                // the load already under way or done.
                if (unit.State != eUnitState::Idle) return; // already loading, loaded or on show
                unit.State = eUnitState::Loading;
                // The ticket ties the delayed FinishLoad to this load; a completion carrying an
                // older number is ignored.
                const uint64_t ticket = ++unit.LoadTicket;
                PostLocked(m_Settings.Format(format).LoadLatencySeconds,
                           [this, unitId, ticket] { FinishLoad(unitId, ticket); });
                return;
            }
            LogLocked("load failed", unitId);
        }
        Notify(format, [&](const FormatCallbacks& c) {
            if (c.OnLoadFailed) c.OnLoadFailed(unitId, error);
        });
    });
}

void AdNetwork::FinishLoad(const std::string& i_Unit, uint64_t i_Ticket) {
    eAdFormat format;
    int error = 0;
    {
        std::lock_guard lock(m_Mutex);
        Unit& unit = m_Units[i_Unit];
        if (unit.State != eUnitState::Loading || unit.LoadTicket != i_Ticket) return;
        format = FormatOf(i_Unit);
        const AdFormatSettings& settings = m_Settings.Format(format);
        // Both draws are made on every load, so one format's outcome never shifts another's.
        const float failure = m_Random.Value();
        const float fill = m_Random.Value();
        // Failure is tested before fill. With a failure rate of 0.1 and a fill rate of 0.8, draws
        // of 0.05 and 0.3 give a network error, 0.5 and 0.85 give no fill, and 0.5 and 0.3 make
        // the ad ready.
        if (failure < settings.LoadFailureRate)
            error = kAdErrorNetwork;
        else if (fill >= settings.FillRate)
            error = kAdErrorNoFill;
        // The state is settled before the listeners are told, so OnLoaded may call ShowAd and
        // OnLoadFailed may call LoadAd at once.
        unit.State = error ? eUnitState::Idle : eUnitState::Ready;
        LogLocked(error ? "load failed" : "loaded", i_Unit);
    }
    Notify(format, [&](const FormatCallbacks& c) {
        if (error) {
            if (c.OnLoadFailed) c.OnLoadFailed(i_Unit, error);
        } else if (c.OnLoaded) {
            c.OnLoaded(i_Unit);
        }
    });
}

bool AdNetwork::IsAdReady(const std::string& i_AdUnitId) const {
    std::lock_guard lock(m_Mutex);
    auto it = m_Units.find(i_AdUnitId);
    return it != m_Units.end() && it->second.State == eUnitState::Ready;
}

void AdNetwork::ShowAd(const std::string& i_AdUnitId, const std::string& i_Placement) {
    std::lock_guard lock(m_Mutex);
    LogLocked("show", i_AdUnitId);
    // Both strings are copied into the task, since it runs after the caller's references may have
    // gone.
    PostLocked(0.0, [this, unit = i_AdUnitId, placement = i_Placement] { StartShow(unit, placement); });
}

void AdNetwork::StartShow(const std::string& i_Unit, const std::string& i_Placement) {
    eAdFormat format;
    int error = 0;
    {
        std::lock_guard lock(m_Mutex);
        format = FormatOf(i_Unit);
        Unit& unit = m_Units[i_Unit];
        // One full-screen ad at a time across all units: a ready unit is refused while another is
        // on show, and it stays ready for a later attempt.
        if (unit.State != eUnitState::Ready || !m_ShowingUnit.empty()) {
            error = kAdErrorNotReady;
        } else if (m_Random.Value() < m_Settings.Format(format).DisplayFailureRate) {
            error = kAdErrorDisplay;
            unit.State = eUnitState::Idle; // the ad is spent
        } else {
            unit.State = eUnitState::Showing;
            m_ShowingUnit = i_Unit;
            // Numbers each show, so that the timer of an earlier ad cannot close a later one.
            const uint64_t ticket = ++m_ShowTicket;
            FullScreenAd ad{i_Unit, i_Placement, format, m_Settings.Format(format).AdSeconds, m_Random.NextUInt()};
            // The presenter is called on the thread that runs OnPlatformEvents. With a presenter
            // no timer is set, and the ad stays on show until DismissFullScreenAd is called.
            PostToMainLocked([this, ad, ticket] {
                if (m_Presenter) {
                    m_Presenter->PresentFullScreenAd(ad);
                    return;
                }
                // Nobody to draw it: the ad runs its length unseen and counts as watched.
                std::lock_guard inner(m_Mutex);
                PostLocked(ad.Seconds, [this, ticket] { FinishShow(true, ticket); });
            });
        }
        LogLocked(error ? "display failed" : "displayed", i_Unit);
    }
    Notify(format, [&](const FormatCallbacks& c) {
        if (error) {
            if (c.OnDisplayFailed) c.OnDisplayFailed(i_Unit, error);
        } else if (c.OnDisplayed) {
            c.OnDisplayed(i_Unit);
        }
    });
}

void AdNetwork::DismissFullScreenAd(bool i_WatchedToEnd) {
    std::lock_guard lock(m_Mutex);
    // Ticket 0 stands for whichever ad is on show when the task runs; with none showing,
    // FinishShow does nothing.
    PostLocked(0.0, [this, i_WatchedToEnd] { FinishShow(i_WatchedToEnd, 0); });
}

void AdNetwork::FinishShow(bool i_WatchedToEnd, uint64_t i_Ticket) {
    std::string unitId;
    eAdFormat format;
    {
        std::lock_guard lock(m_Mutex);
        if (m_ShowingUnit.empty() || (i_Ticket && i_Ticket != m_ShowTicket)) return;
        unitId = std::move(m_ShowingUnit);
        // A moved-from string has an unspecified value, and an empty m_ShowingUnit is what marks
        // that no ad is on show, so it is cleared explicitly.
        m_ShowingUnit.clear();
        // A shown ad is used up: the unit needs another LoadAd before it can be shown again.
        m_Units[unitId].State = eUnitState::Idle;
        format = FormatOf(unitId);
        LogLocked(i_WatchedToEnd ? "watched" : "closed early", unitId);
    }
    const bool pays = i_WatchedToEnd && format == eAdFormat::Rewarded;
    // The reward has a round of its own before the hidden round, so every listener has received it
    // before any is told that the ad closed.
    Notify(format, [&](const FormatCallbacks& c) {
        if (pays && c.OnRewardReceived) c.OnRewardReceived(unitId);
    });
    Notify(format, [&](const FormatCallbacks& c) {
        if (c.OnHidden) c.OnHidden(unitId);
    });
}

bool AdNetwork::IsShowingFullScreenAd() const {
    std::lock_guard lock(m_Mutex);
    return !m_ShowingUnit.empty();
}

// ----- banners -----

void AdNetwork::CreateBanner(const std::string& i_AdUnitId, eBannerPosition i_Position) {
    std::lock_guard lock(m_Mutex);
    Banner& banner = m_Banners[i_AdUnitId];
    // Creating a banner again for the same unit discards its earlier state, including placement
    // and load result, and starts a new load.
    banner = Banner{};
    banner.Exists = true;
    banner.View.Position = i_Position;
    ++m_BannersCreated;
    LogLocked("create banner", i_AdUnitId);
    PostLocked(0.0, [this, unit = i_AdUnitId] { LoadBanner(unit); });
}

void AdNetwork::LoadBanner(const std::string& i_Unit) {
    int error = 0;
    {
        std::lock_guard lock(m_Mutex);
        const AdUnitSettings* settings = m_Settings.Unit(i_Unit);
        if (!settings || settings->Format != eAdFormat::Banner) {
            error = kAdErrorUnknownUnit;
        } else if (!m_Initialized) {
            error = kAdErrorNotReady;
        } else {
            // The load result is decided when the latency has passed, not now, so a banner
            // destroyed in between uses no random draws and causes no callback.
            PostLocked(m_Settings.Banner.LoadLatencySeconds, [this, i_Unit] {
                int failed = 0;
                {
                    std::lock_guard inner(m_Mutex);
                    auto it = m_Banners.find(i_Unit);
                    if (it == m_Banners.end()) return; // destroyed meanwhile
                    const float failure = m_Random.Value();
                    const float fill = m_Random.Value();
                    if (failure < m_Settings.Banner.LoadFailureRate)
                        failed = kAdErrorNetwork;
                    else if (fill >= m_Settings.Banner.FillRate)
                        failed = kAdErrorNoFill;
                    it->second.Loaded = !failed;
                    // Drawn even after a failed load, so each completed banner load uses three
                    // draws whatever its outcome.
                    it->second.View.Creative = m_Random.NextUInt();
                    LogLocked(failed ? "banner load failed" : "banner loaded", i_Unit);
                    PushBannerViewLocked(i_Unit);
                }
                Notify(eAdFormat::Banner, [&](const FormatCallbacks& c) {
                    if (failed) {
                        if (c.OnLoadFailed) c.OnLoadFailed(i_Unit, failed);
                    } else if (c.OnLoaded) {
                        c.OnLoaded(i_Unit);
                    }
                });
            });
            return;
        }
        LogLocked("banner load failed", i_Unit);
    }
    Notify(eAdFormat::Banner, [&](const FormatCallbacks& c) {
        if (c.OnLoadFailed) c.OnLoadFailed(i_Unit, error);
    });
}

void AdNetwork::SetBannerBackgroundColor(const std::string& i_AdUnitId, Color i_Color) {
    std::lock_guard lock(m_Mutex);
    if (auto it = m_Banners.find(i_AdUnitId); it != m_Banners.end()) it->second.View.Background = i_Color;
    // Posts a fresh view even though the banner may not be visible yet; the presenter gets the
    // current state either way.
    PushBannerViewLocked(i_AdUnitId);
}

void AdNetwork::SetBannerPlacement(const std::string& i_AdUnitId, const std::string& i_Placement) {
    std::lock_guard lock(m_Mutex);
    // No view is pushed, because the placement is kept in Banner and not in the view the presenter
    // receives.
    if (auto it = m_Banners.find(i_AdUnitId); it != m_Banners.end()) it->second.Placement = i_Placement;
}

void AdNetwork::ShowBanner(const std::string& i_AdUnitId) {
    std::lock_guard lock(m_Mutex);
    // Only the wish to be seen is stored. A banner shown before its load ends appears when
    // LoadBanner pushes the view again.
    if (auto it = m_Banners.find(i_AdUnitId); it != m_Banners.end()) it->second.Visible = true;
    LogLocked("show banner", i_AdUnitId);
    PushBannerViewLocked(i_AdUnitId);
}

void AdNetwork::HideBanner(const std::string& i_AdUnitId) {
    std::lock_guard lock(m_Mutex);
    if (auto it = m_Banners.find(i_AdUnitId); it != m_Banners.end()) it->second.Visible = false;
    LogLocked("hide banner", i_AdUnitId);
    PushBannerViewLocked(i_AdUnitId);
}

void AdNetwork::DestroyBanner(const std::string& i_AdUnitId) {
    std::lock_guard lock(m_Mutex);
    if (m_Banners.erase(i_AdUnitId)) LogLocked("destroy banner", i_AdUnitId);
    PushBannerViewLocked(i_AdUnitId);
}

// Sends the presenter a snapshot taken under the lock, so later changes to the banner do not alter
// a view already queued. For a unit without a banner, as after DestroyBanner, a default view is
// sent.
void AdNetwork::PushBannerViewLocked(const std::string& i_Unit) {
    BannerView view;
    if (auto it = m_Banners.find(i_Unit); it != m_Banners.end()) {
        view = it->second.View;
        // Both conditions must hold: a loaded banner that is hidden and a shown banner that failed
        // to load are both reported as not visible.
        view.Visible = it->second.Loaded && it->second.Visible;
    }
    PostToMainLocked([this, view] {
        if (m_Presenter) m_Presenter->ShowBannerView(view);
    });
}

int AdNetwork::BannersCreated() const {
    std::lock_guard lock(m_Mutex);
    return m_BannersCreated;
}

bool AdNetwork::HasBanner(const std::string& i_AdUnitId) const {
    std::lock_guard lock(m_Mutex);
    return m_Banners.count(i_AdUnitId) > 0;
}

// ----- presenter, debugger, log -----

void AdNetwork::SetPresenter(IAdPresenter* i_Presenter) { m_Presenter = i_Presenter; }

void AdNetwork::ShowMediationDebugger() {
    std::lock_guard lock(m_Mutex);
    Log::Info("ad network: {}, consent {}, {} ad units", m_Initialized ? "initialised" : "not initialised",
              m_HasUserConsent ? "granted" : "not granted", m_Settings.AdUnits.size());
    for (const auto& [id, unit] : m_Units) Log::Info("ad network: unit {}: {}", id, StateName(int(unit.State)));
}

std::vector<AdNetwork::LogEntry> AdNetwork::RequestLog() const {
    std::lock_guard lock(m_Mutex);
    return m_Log;
}

double AdNetwork::Clock() const {
    std::lock_guard lock(m_Mutex);
    return m_Clock;
}

void AdNetwork::LogLocked(const char* i_What, const std::string& i_Unit) {
    // A bounded record: a long soak keeps the most recent requests only.
    constexpr size_t kMaxLog = 4096;
    // Dropping half at once keeps the costly removal from the front rare: at 4096 entries the
    // oldest 2048 go, and the new one makes 2049.
    if (m_Log.size() >= kMaxLog) m_Log.erase(m_Log.begin(), m_Log.begin() + kMaxLog / 2);
    m_Log.push_back({m_Clock, i_What, i_Unit});
}

// ----- the worker and the clock -----

void AdNetwork::PostLocked(double i_Delay, std::function<void()> i_Run) {
    // The thread is started by the first task. It blocks on m_Mutex, held by the caller, until
    // that task is in the list.
    if (!m_Worker.joinable()) {
        m_Worker = std::thread([this] { WorkerLoop(); });
    }
    // Work posted from inside a running task may run within the same Advance if it is due; work
    // from other threads has to be released by the next Advance.
    const bool fromWorker = std::this_thread::get_id() == m_WorkerId && m_WorkerBusy;
    // The due time is in clock seconds: posted at 12.0 with a delay of 1.5, a task is due at 13.5.
    // Negative delays count as 0.
    m_Tasks.push_back({m_Clock + std::max(0.0, i_Delay), m_NextSequence++, fromWorker, std::move(i_Run)});
    m_WorkerWake.notify_one();
}

void AdNetwork::PostToMainLocked(std::function<void()> i_Run) { m_MainQueue.push_back(std::move(i_Run)); }

void AdNetwork::WorkerLoop() {
    std::unique_lock lock(m_Mutex);
    m_WorkerId = std::this_thread::get_id();
    while (!m_Stop) {
        // The next task due by the clock: earliest due time first, then posting order. Requests from the main
        // thread wait for the clock of the frame after the one that made them.
        auto next = m_Tasks.end();
        for (auto it = m_Tasks.begin(); it != m_Tasks.end(); ++it) {
            // If Advance set m_ReleasedSequence to 5, a main-thread task numbered 5 is skipped
            // even when due; the next Advance raises the limit to at least 6 and lets it run.
            if (it->Due > m_Clock || (!it->FromWorker && it->Sequence >= m_ReleasedSequence)) continue;
            if (next == m_Tasks.end() || it->Due < next->Due || (it->Due == next->Due && it->Sequence < next->Sequence))
                next = it;
        }
        if (next == m_Tasks.end()) {
            m_WorkerBusy = false;
            m_Idle.notify_all();
            // There is no timed wait, because due times depend on m_Clock, which moves only in
            // Advance. Each wake-up searches the list again, so a needless one does no harm.
            m_WorkerWake.wait(lock);
            continue;
        }
        m_WorkerBusy = true;
        std::function<void()> run = std::move(next->Run);
        // The task leaves the list before the lock is released; other threads may add tasks while
        // it runs, and the iterator could not be relied on afterwards.
        m_Tasks.erase(next);
        lock.unlock();
        run();
        lock.lock();
    }
    m_WorkerBusy = false;
    m_Idle.notify_all();
}

void AdNetwork::Advance(double i_Seconds) {
    std::unique_lock lock(m_Mutex);
    // The clock never runs backwards, even if a smaller time is passed in.
    m_Clock = std::max(m_Clock, i_Seconds);
    // Releases everything posted up to now from other threads; requests made after this line wait
    // for the next call.
    m_ReleasedSequence = m_NextSequence;
    if (!m_Worker.joinable()) return;
    m_WorkerWake.notify_one();
    if (!m_Settings.Lockstep) return;
    // In lockstep the caller waits until no released task is due, including follow-up tasks posted
    // by the worker, so results do not depend on thread timing. The wait gives up m_Mutex, which
    // the worker needs to proceed.
    m_Idle.wait(lock, [this] {
        if (m_WorkerBusy) return false;
        for (const Task& t : m_Tasks)
            if (t.Due <= m_Clock && (t.FromWorker || t.Sequence < m_ReleasedSequence)) return false;
        return true;
    });
}

void AdNetwork::OnPlatformEvents() {
    // Advancing first lets main-thread work queued by the worker in lockstep run in this same
    // call.
    Advance(m_Scene.Clock().UnscaledTime);
    {
        std::lock_guard lock(m_Mutex);
        // Swapped out under the lock but run without it, because the queued functions may lock
        // m_Mutex themselves. What they post goes to m_MainQueue and waits for the next call, so
        // the loop below never sees its vector change.
        m_DummyMainBatch.swap(m_MainQueue);
    }
    for (auto& run : m_DummyMainBatch) run();
    m_DummyMainBatch.clear();
}

} // namespace engine
