// Developer shortcuts and the frame-rate overlay. Only made with --dev, or in a debug build; a release build run
// without --dev has none of it. The keys run the game manager's developer operations:
//   F1 complete the level, F2 fail it with a revive, F3 fail it, F4 previous level, F5 next level,
//   F6 reset the level, F7 reset the game, F8 show or hide the frame-rate counter.
#pragma once

namespace engine {
class Scene;
class GameObject;
class Text;
} // namespace engine

class DevTools {
public:
    /// Whether a run with or without --dev gets the developer tools in this build.
    static bool Enabled(bool i_DevFlag);

    /// Puts the overlay (ui/DevOverlay.json) into the scene.
    explicit DevTools(engine::Scene& i_Scene);
    DevTools(const DevTools&) = delete;
    DevTools& operator=(const DevTools&) = delete;

    /// Reads this frame's keys and updates the counter; call once per frame, after the scene stepped.
    void AfterFrame();

    /// Frames per real second over the last half second; 0 before the first half second is over.
    float FramesPerSecond() const { return m_Fps; }
    bool CounterVisible() const;

    static constexpr float kCounterPeriod = 0.5f;

private:
    engine::GameObject* m_Overlay = nullptr;
    engine::Text* m_FpsText = nullptr;
    float m_Elapsed = 0.0f;
    int m_Frames = 0;
    float m_Fps = 0.0f;
};
