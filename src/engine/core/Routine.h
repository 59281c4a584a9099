// Multi-frame routines as C++20 coroutines: `co_await` the next frame, game seconds, real seconds, the fixed step,
// a condition, or another routine.
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

/// Waits until the next frame's routine pass.
struct WaitForNextFrame {};
/// Waits a number of seconds of game time (scaled; stops while the time scale is 0). 0 waits one frame.
struct WaitForSeconds {
    float Seconds = 0;
};
/// Waits a number of seconds of real time, unaffected by the time scale.
struct WaitForSecondsRealtime {
    float Seconds = 0;
};
/// Waits until after the next fixed step's physics callbacks.
struct WaitForFixedUpdate {};
/// Waits until the condition holds, tested once a frame.
struct WaitUntil {
    std::function<bool()> Condition;
};

enum class eRoutineWait : uint8_t { None, NextFrame, Seconds, Realtime, Fixed, Until, Child };

/// The return type of a routine coroutine. Started with Behaviour::StartRoutine, or awaited from another routine.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    template <class W> struct WaitAwaiter {
        W Wait;
        bool await_ready() noexcept { return false; }
        void await_suspend(Handle h) noexcept { h.promise().BeginWait(Wait); }
        void await_resume() noexcept {}
    };

    struct promise_type {
        eRoutineWait Wait = eRoutineWait::None;
        int WaitFrame = 0;   // frame count when the wait began
        double WakeTime = 0; // game or real time at which a timed wait ends
        std::function<bool()> Until;
        Handle Parent; // the routine awaiting this one
        Handle Child;  // the routine this one awaits

        Routine get_return_object() { return Routine{Handle::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        void BeginWait(const WaitForNextFrame&);
        void BeginWait(const WaitForSeconds& w);
        void BeginWait(const WaitForSecondsRealtime& w);
        void BeginWait(const WaitForFixedUpdate&);
        void BeginWait(const WaitUntil& w);

        template <class W> WaitAwaiter<W> await_transform(W w) { return WaitAwaiter<W>{std::move(w)}; }
        Routine&& await_transform(Routine&& r) { return std::move(r); }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : m_Handle(std::exchange(o.m_Handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (m_Handle) m_Handle.destroy();
            m_Handle = std::exchange(o.m_Handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (m_Handle) m_Handle.destroy();
    }

    /// Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(m_Handle, {}); }

    // Awaiting a routine from another runs it at once, and the caller goes on when it has finished.
    bool await_ready() const noexcept { return !m_Handle || m_Handle.done(); }
    std::coroutine_handle<> await_suspend(Handle i_Parent) noexcept {
        i_Parent.promise().Wait = eRoutineWait::Child;
        i_Parent.promise().Child = m_Handle;
        m_Handle.promise().Parent = i_Parent;
        return m_Handle;
    }
    void await_resume() noexcept {}

private:
    explicit Routine(Handle h) : m_Handle(h) {}
    Handle m_Handle;
};

/// Identifies a started routine; stale once it has ended.
struct RoutineHandle {
    uint32_t Id = 0;
    bool IsValid() const { return Id != 0; }
};

} // namespace engine
