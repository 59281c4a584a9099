// The in-level HUD: one canvas with the level number, the first-level hint, an optional progress bar, the coin
// counter, the off-screen arrows and the full-screen input panel whose press and release drive the touch input.
// It follows the level loop: shown with the level number after a reset, the hint at the start of level 1, the level
// number and arrows hidden at the end of a level.
#pragma once

#include "core/ReflectFwd.h"
#include "core/Singleton.h"
#include "engine/core/Object.h"
#include "game/IHUDManager.h"
#include "hud/IndicatorManager.h"

namespace engine {
class Canvas;
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
struct PointerEventData;
} // namespace engine
class ExtendedButton;
class ProgressBar;

class HUDManager : public Singleton<HUDManager>, public IHUDManager {
public:
    /// Fades the whole HUD in over the menus' fade-in duration (at once without animation).
    void Open(bool i_Animate) override;
    /// Fades the whole HUD out over the menus' fade-out duration (at once without animation).
    void Close(bool i_Animate) override;
    /// The input panel's press: starts the touch input and hides the hint once it has been shown.
    void InputDown(engine::PointerEventData& i_EventData);
    /// The input panel's release: ends the touch input.
    void InputUp(engine::PointerEventData& i_EventData);
    /// Gives every loaded level's bots their off-screen arrows from now on (once is enough).
    static void ListenToLevels();
    /// Gives the level's enemies their off-screen arrows (see IndicatorManager::SetIndicators).
    template <class Enemies> void SetIndicator(const Enemies& i_Enemies) {
        if (IndicatorManager* indicators = m_IndicatorManager.Get()) indicators->SetIndicators(i_Enemies);
    }
    /// "LEVEL " and the stored current level.
    void UpdateCurrentLevelText();
    void SetLevelTextVisibility(bool i_IsVisible);
    void OpenTutorial();
    void CloseTutorial();
    void OpenIndicators();
    void CloseIndicators();
    void OpenProgressBar();
    void CloseProgressBar();
    void SetProgressBarProgress(float i_Progress);
    /// Where flying coins land: the coin counter's arrival point.
    engine::RectTransform* DefaultCoinsTarget() const { return m_CoinMoveTarget.Get(); }

    engine::Canvas* HUDCanvas() const { return m_Canvas.Get(); }
    engine::CanvasGroup* CanvasGroup() const { return m_CanvasGroup.Get(); }
    IndicatorManager* Indicators() const { return m_IndicatorManager.Get(); }
    engine::Text* LevelText() const { return m_LevelText.Get(); }
    engine::GameObject* HowToPlay() const { return m_HowToPlay.Get(); }
    ExtendedButton* InputButton() const { return m_InputButton.Get(); }
    bool TutorialActive() const { return m_TutorialActive; }

    /// Binds the input panel "Input", the texts and objects by name, the canvas, the first canvas group and
    /// indicator manager below, and the coin counter's arrival point "CoinMoveTarget".
    void SetRefs(engine::SetRefsContext& i_Context) override;
    void OnAwakeEvent() override;
    /// Follows the level loop, wires the input panel and resets once.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    /// The off-screen arrows.
    void Update() override;

    static void Reflect(engine::FieldList<HUDManager>& f);

private:
    void onReset();
    void onLevelStarted();
    void onLevelFinished();
    void Fade(float i_Alpha, float i_Seconds);

    engine::Ref<ExtendedButton> m_InputButton;
    engine::Ref<engine::Text> m_LevelText;
    engine::Ref<ProgressBar> m_ProgressBar;
    engine::Ref<engine::Canvas> m_Canvas;
    engine::Ref<engine::CanvasGroup> m_CanvasGroup;
    engine::Ref<IndicatorManager> m_IndicatorManager;
    engine::Ref<engine::GameObject> m_HowToPlay;
    /// The coin counter's arrival point; the counter itself sits on its parent, "CoinCounter".
    engine::Ref<engine::RectTransform> m_CoinMoveTarget;
    bool m_TutorialActive = false;
};
