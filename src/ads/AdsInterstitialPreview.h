// The short count-down overlay shown before a network interstitial ("3", "2", "1", "0"): the interstitial is
// requested as the count leaves 1, and the overlay closes one step after 0 shows. It counts in real time, so slow
// motion or a pause does not hold the ad back.
#pragma once
#include <cstdint>
#include <functional>

#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Text;
} // namespace engine

class AdsInterstitialPreview : public engine::Behaviour {
public:
    using Callback = std::function<void()>;

    /// Off: Show asks for the ad and reports the close at once, without an overlay.
    bool IsEnabled = true;
    /// The first number shown.
    int StepCount = 3;
    /// Seconds (real time) each number stays.
    float DelayPerStep = 0.5f;
    /// The overlay, the descendant "Root".
    engine::Ref<engine::GameObject> Root;
    /// The number, the text on the descendant "Count".
    engine::Ref<engine::Text> CountText;

    void Show() { Show({}, {}); }
    /// Starts the count-down afresh; `i_ShowAdCallback` runs once as the count leaves 1, `i_CloseCallback` once
    /// when the overlay closes.
    void Show(Callback i_ShowAdCallback, Callback i_CloseCallback);
    /// Reports the close (once), hides the overlay and stops the count-down.
    void Close();
    bool IsCounting() const { return m_IsCounting; }

    void SetRefs(engine::SetRefsContext& i_Context) override;
    void Awake() override;
    void OnDisable() override;

    static void Reflect(engine::FieldList<AdsInterstitialPreview>& f);

private:
    engine::Routine CountDown(uint32_t i_Run);
    void ShowStep(int i_Step);
    /// Hides the overlay and runs the close callback; the count-down itself is ended by the caller.
    void Finish();

    Callback m_ShowAdCallback;
    Callback m_CloseCallback;
    engine::RoutineHandle m_CountDown;
    bool m_IsCounting = false;
    /// Which Show the running count-down belongs to; a callback that shows or closes the overlay again ends the
    /// count-down it was called from.
    uint32_t m_Run = 0;
    bool m_InCountDown = false;
};
