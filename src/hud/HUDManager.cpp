/*
 * Binds the HUD's widgets and drives them from the game's level events. SetRefs fills the
 * references, OnEnable subscribes the private handlers and wires the input panel, and OnDisable
 * takes the subscriptions back. Presses and releases are passed on to InputManager, and a press
 * also hides the level 1 hint. Calls on the progress bar, arrows, hint and level text check the
 * reference first, so a HUD lacking one of them still runs.
 */
#include "hud/HUDManager.h"

#include "vehicles/Bot.h"
#include "vehicles/Level.h"

#include <string>

#include "animators/UiTweens.h"
#include "config/GameConfig.h"
#include "core/ConfigFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/SetRefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameManagerBase.h"
#include "hud/ProgressBar.h"
#include "input/InputManager.h"
#include "storage/StorageManager.h"
#include "widgets/ExtendedButton.h"

void HUDManager::SetRefs(engine::SetRefsContext& i_Context) {
    engine::GameObject* hud = GetGameObject();
    m_InputButton = i_Context.Require<ExtendedButton>(hud, "Input");
    m_LevelText = i_Context.Require<engine::Text>(hud, "Level ID");
    m_ProgressBar = i_Context.Optional<ProgressBar>(hud, "ProgressBar");
    m_Canvas = hud->GetComponent<engine::Canvas>();
    if (!m_Canvas) i_Context.AddError("\"" + hud->Name() + "\": the HUD manager needs a canvas on its own object");
    m_CanvasGroup = hud->GetComponentInChildren<engine::CanvasGroup>(true);
    m_IndicatorManager = hud->GetComponentInChildren<IndicatorManager>(true);
    m_HowToPlay = i_Context.Require(hud, "HowToPlay");
    if (engine::GameObject* target = i_Context.Optional(hud, "CoinMoveTarget"))
        m_CoinMoveTarget = engine::EnsureRectTransform(target);
}

void HUDManager::ListenToLevels() {
    // The initializer of a function-local static runs once, so repeated calls do not subscribe
    // twice. The address of `owner` serves as a subscriber key that outlives any HUD object.
    static const bool once = [] {
        static const char owner = 0;
        // The instance is looked up when the event fires, not when subscribing, so the HUD in
        // place at that moment gets the arrows.
        Level::OnBotsListed.Subscribe(
            &owner, [](const std::vector<Bot*>& i_Bots) { HUDManager::Instance()->SetIndicator(i_Bots); });
        return true;
    }();
    (void)once;
}

void HUDManager::OnAwakeEvent() { IHUDManager::Register(this, this); }

void HUDManager::OnDestroy() { IHUDManager::Unregister(this); }

void HUDManager::OnEnable() {
    GameManagerBase::OnGameReset.Subscribe(this, &HUDManager::onReset);
    GameManagerBase::OnLevelReset.Subscribe(this, &HUDManager::onReset);
    GameManagerBase::OnLevelStarted.Subscribe(this, &HUDManager::onLevelStarted);
    GameManagerBase::OnLevelCompleted.Subscribe(this, &HUDManager::onLevelFinished);
    GameManagerBase::OnLevelFailed.Subscribe(this, &HUDManager::onLevelFinished);
    GameManagerBase::OnLevelFailedNoContinue.Subscribe(this, &HUDManager::onLevelFinished);
    if (ExtendedButton* input = m_InputButton.Get())
        input->Setup(
            {}, [this](engine::PointerEventData& e) { InputDown(e); },
            [this](engine::PointerEventData& e) { InputUp(e); });
    // Reset events raised while the HUD was disabled were missed, so the level number, its
    // visibility and the arrows are brought up to date here.
    onReset();
}

void HUDManager::OnDisable() {
    GameManagerBase::OnGameReset.Unsubscribe(this, &HUDManager::onReset);
    GameManagerBase::OnLevelReset.Unsubscribe(this, &HUDManager::onReset);
    GameManagerBase::OnLevelStarted.Unsubscribe(this, &HUDManager::onLevelStarted);
    GameManagerBase::OnLevelCompleted.Unsubscribe(this, &HUDManager::onLevelFinished);
    GameManagerBase::OnLevelFailed.Unsubscribe(this, &HUDManager::onLevelFinished);
    GameManagerBase::OnLevelFailedNoContinue.Unsubscribe(this, &HUDManager::onLevelFinished);
}

void HUDManager::Update() {
    if (IndicatorManager* indicators = m_IndicatorManager.Get())
        if (!indicators->ActiveIndicators().empty()) indicators->Updater();
}

void HUDManager::Fade(float i_Alpha, float i_Seconds) {
    // Stops a fade still running under this target, as two tweens on one alpha would pull it both
    // ways; SetTarget below is what lets this call find it.
    engine::Tween::Kill(this);
    ui::DOFade(m_CanvasGroup.Get(), i_Alpha, i_Seconds).SetTarget(this);
}

void HUDManager::Open(bool i_Animate) {
    Fade(1.0f, i_Animate ? GameConfig::Instance()->Menus.ScreenFadeInDuration : 0.0f);
}

void HUDManager::Close(bool i_Animate) {
    Fade(0.0f, i_Animate ? GameConfig::Instance()->Menus.ScreenFadeOutDuration : 0.0f);
}

void HUDManager::InputDown(engine::PointerEventData& i_EventData) {
    (void)i_EventData;
    InputManager::Instance()->InputDown();
    if (m_TutorialActive) CloseTutorial();
}

void HUDManager::InputUp(engine::PointerEventData& i_EventData) {
    (void)i_EventData;
    InputManager::Instance()->InputUp();
}

void HUDManager::UpdateCurrentLevelText() {
    if (engine::Text* text = m_LevelText.Get())
        text->SetText("LEVEL " + std::to_string(StorageManager::Instance()->CurrentLevel()));
}

// Switches the text's object off rather than emptying the text, so UpdateCurrentLevelText can
// write to it while it is hidden.
void HUDManager::SetLevelTextVisibility(bool i_IsVisible) {
    if (m_LevelText) m_LevelText->GetGameObject()->SetActive(i_IsVisible);
}

void HUDManager::OpenTutorial() {
    if (m_HowToPlay) m_HowToPlay->SetActive(true);
}

void HUDManager::CloseTutorial() {
    if (m_HowToPlay) m_HowToPlay->SetActive(false);
}

void HUDManager::OpenIndicators() {
    if (m_IndicatorManager) m_IndicatorManager->OpenActiveIndicators();
}

void HUDManager::CloseIndicators() {
    if (m_IndicatorManager) m_IndicatorManager->CloseAllIndicators();
}

void HUDManager::OpenProgressBar() {
    if (m_ProgressBar) m_ProgressBar->Open();
}

void HUDManager::CloseProgressBar() {
    if (m_ProgressBar) m_ProgressBar->Close();
}

void HUDManager::SetProgressBarProgress(float i_Progress) {
    if (m_ProgressBar) m_ProgressBar->SetProgress(i_Progress);
}

void HUDManager::onReset() {
    // The number is written before the text is shown, so the previous level's number does not
    // reappear. The hint and the progress bar are left as they are.
    UpdateCurrentLevelText();
    SetLevelTextVisibility(true);
    CloseIndicators();
}

void HUDManager::onLevelStarted() {
    // Returns before the flag is set, so a player who starts at level 2 gets no hint and InputDown
    // has none to close.
    if (StorageManager::Instance()->CurrentLevel() != 1) return;
    OpenTutorial();
    m_TutorialActive = true;
}

// Shared by the completed, failed and failed-without-continue events; the next onReset brings the
// level number back.
void HUDManager::onLevelFinished() {
    SetLevelTextVisibility(false);
    CloseIndicators();
}

void HUDManager::Reflect(engine::FieldList<HUDManager>& f) {
    Fields(f)("DontDestroyLoad", &HUDManager::DontDestroyLoad);
}
