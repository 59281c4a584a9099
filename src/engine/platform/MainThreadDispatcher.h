// Hands work from other threads (network and ad callbacks) to the main thread, which runs it once per frame.
#pragma once
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

/// Actions run on the main thread in the order they were posted, once due. Delays count on the drainer's clock:
/// the time last passed to Drain (0 before the first drain), so a delay posted between two frames starts at the
/// earlier frame's time and the schedule depends only on the times the main thread passes in.
class MainThreadDispatcher {
public:
    using Action = std::function<void()>;

    /// Queues an action for the next drain; safe from any thread.
    void Post(Action i_Action);
    /// Queues an action for the first drain at or after the clock plus the delay (seconds); safe from any thread.
    void Post(Action i_Action, double i_DelaySeconds);
    /// Sets the clock to now (seconds) and runs every due action in posting order; main thread only, once a frame.
    /// Actions posted while draining wait for the next drain; no lock is held while an action runs.
    void Drain(double i_NowSeconds);
    /// Number of actions waiting, due or not.
    std::size_t PendingCount() const;

private:
    struct Entry {
        Action Run;
        double DueSeconds;
    };

    mutable std::mutex m_Mutex;
    std::vector<Entry> m_Queue; // posting order
    double m_ClockSeconds = 0.0;
    bool m_Draining = false; // main thread only
    // Reused across drains so a steady frame allocates nothing.
    std::vector<Entry> m_DummyDue;
    std::vector<Entry> m_DummyWaiting;
};

} // namespace engine
