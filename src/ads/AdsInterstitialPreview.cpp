/*
 * Runs the count-down as a routine: Show stores the two callbacks and starts it, the routine asks
 * for the ad on the way, and Finish hides the overlay and reports the close. Both callbacks may
 * call back into Show or Close, so each count-down carries the value m_Run had at its start and
 * gives up once that has changed.
 */
#include "ads/AdsInterstitialPreview.h"

#include <cstdio>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/SetRefs.h"
#include "engine/ui/Text.h"

void AdsInterstitialPreview::SetRefs(engine::SetRefsContext& i_Context) {
    Root = i_Context.Require(GetGameObject(), "Root");
    CountText = i_Context.Require<engine::Text>(GetGameObject(), "Count");
}

void AdsInterstitialPreview::Awake() {
    if (engine::GameObject* root = Root.Get()) root->SetActive(false);
}

void AdsInterstitialPreview::OnDisable() {
    // The engine ends the routine with the object; the overlay must not stay up half-counted.
    if (m_IsCounting) Close();
}

void AdsInterstitialPreview::Show(Callback i_ShowAdCallback, Callback i_CloseCallback) {
    if (!IsEnabled) {
        if (i_ShowAdCallback) i_ShowAdCallback();
        if (i_CloseCallback) i_CloseCallback();
        return;
    }
    m_ShowAdCallback = std::move(i_ShowAdCallback);
    m_CloseCallback = std::move(i_CloseCallback);
    ShowStep(StepCount);
    if (engine::GameObject* root = Root.Get()) root->SetActive(true);
    // When Show is called from inside the ad callback, the old routine is the one now running; it
    // is not stopped here but ends itself on the changed m_Run.
    if (m_IsCounting && !m_InCountDown) StopRoutine(m_CountDown);
    m_IsCounting = true;
    ++m_Run;
    m_CountDown = StartRoutine(CountDown(m_Run));
}

void AdsInterstitialPreview::Close() {
    const bool wasCounting = m_IsCounting;
    m_IsCounting = false;
    ++m_Run; // a count-down running the caller ends at its next step
    Finish();
    if (wasCounting && !m_InCountDown) StopRoutine(m_CountDown);
}

void AdsInterstitialPreview::Finish() {
    if (engine::GameObject* root = Root.Get()) root->SetActive(false);
    // The member is emptied before the call, so a nested Close cannot report twice and a callback
    // stored by a nested Show is kept.
    if (Callback close = std::exchange(m_CloseCallback, nullptr)) close();
}

void AdsInterstitialPreview::ShowStep(int i_Step) {
    engine::Text* text = CountText.Get();
    if (!text) return;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", i_Step);
    text->SetText(digits);
}

engine::Routine AdsInterstitialPreview::CountDown(uint32_t i_Run) {
    // With 3 steps of 0.5 seconds the ad is requested after 1.5 seconds and the overlay closes
    // after 2. A StepCount below 1 never passes 1, so the ad callback would not run.
    for (int step = StepCount;; --step) {
        if (step < 0) {
            m_IsCounting = false;
            Finish();
            co_return;
        }
        ShowStep(step);
        co_await engine::WaitForSecondsRealtime{DelayPerStep};
        if (step == 1) {
            if (Callback showAd = std::exchange(m_ShowAdCallback, nullptr)) {
                // The ad may answer at once and show or close this overlay from its callbacks.
                m_InCountDown = true;
                showAd();
                m_InCountDown = false;
                if (i_Run != m_Run) co_return;
            }
        }
    }
}
