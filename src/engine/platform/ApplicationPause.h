// The application's pause notification: the window was minimised or lost the focus (paused), or came back
// (resumed). The window module reports what SDL tells it; services that must react (analytics, the ad adapter)
// subscribe to the event of the current scene's module.
#pragma once
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

class ApplicationPause final : public SceneModule {
public:
    explicit ApplicationPause(Scene& i_Scene) { (void)i_Scene; }

    /// Raised with true when the application is paused and false when it resumes; only on a change, so a
    /// minimise that also loses the focus pauses once.
    Event<bool> OnApplicationPause;

    /// Sets the paused state and raises OnApplicationPause when it changed (the window module, and tests).
    void SetPaused(bool i_Paused) {
        if (i_Paused == m_Paused) return;
        m_Paused = i_Paused;
        OnApplicationPause.Raise(i_Paused);
    }
    bool IsPaused() const { return m_Paused; }

private:
    bool m_Paused = false;
};

} // namespace engine
