#include "engine/platform/MainThreadDispatcher.h"

#include "engine/platform/PlatformLog.h"

#include <exception>
#include <string>
#include <utility>

namespace engine {

void MainThreadDispatcher::Post(Action i_Action) { Post(std::move(i_Action), 0.0); }

void MainThreadDispatcher::Post(Action i_Action, double i_DelaySeconds) {
    if (!i_Action) return;
    // Negative and NaN delays mean "as soon as possible" rather than never.
    double delay = i_DelaySeconds > 0.0 ? i_DelaySeconds : 0.0;
    std::lock_guard lock(m_Mutex);
    m_Queue.push_back({std::move(i_Action), m_ClockSeconds + delay});
}

void MainThreadDispatcher::Drain(double i_NowSeconds) {
    // An action that drains again would walk the batch being run.
    if (m_Draining) return;
    {
        std::lock_guard lock(m_Mutex);
        m_ClockSeconds = i_NowSeconds;
        if (m_Queue.empty()) return;
        // Split into the due batch and the rest, both in posting order; later posts land in the emptied queue.
        for (Entry& entry : m_Queue) {
            if (i_NowSeconds >= entry.DueSeconds)
                m_DummyDue.push_back(std::move(entry));
            else
                m_DummyWaiting.push_back(std::move(entry));
        }
        m_Queue.clear();
        m_Queue.swap(m_DummyWaiting);
    }
    m_Draining = true;
    for (Entry& entry : m_DummyDue) {
        // One failing callback must not drop the ones queued behind it.
        try {
            entry.Run();
        } catch (const std::exception& error) {
            PlatformLog::Warning(std::string("Main-thread action failed: ") + error.what());
        } catch (...) {
            PlatformLog::Warning("Main-thread action failed");
        }
    }
    // Captured state is released here too, outside the lock, since it may post.
    m_DummyDue.clear();
    m_Draining = false;
}

std::size_t MainThreadDispatcher::PendingCount() const {
    std::lock_guard lock(m_Mutex);
    return m_Queue.size();
}

} // namespace engine
