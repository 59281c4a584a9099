// The scene's main-thread dispatcher: ad adapters post network callbacks here from any thread and the queue is
// drained once a frame, on the main thread, on real time.
#pragma once
#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "engine/platform/MainThreadDispatcher.h"

class MainThreadDispatcherBehaviour : public engine::Behaviour {
public:
    /// Queues an action for the next frame; safe from any thread.
    void Enqueue(engine::MainThreadDispatcher::Action i_Action) { m_Dispatcher.Post(std::move(i_Action)); }
    /// Queues an action for the first frame at least `i_DelaySeconds` real seconds later; safe from any thread.
    void Enqueue(engine::MainThreadDispatcher::Action i_Action, double i_DelaySeconds) {
        m_Dispatcher.Post(std::move(i_Action), i_DelaySeconds);
    }
    engine::MainThreadDispatcher& Dispatcher() { return m_Dispatcher; }

    /// Runs the actions that are due.
    void Update() override;

    static void Reflect(engine::FieldList<MainThreadDispatcherBehaviour>& f);

private:
    engine::MainThreadDispatcher m_Dispatcher;
};
