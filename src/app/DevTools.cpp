/*
 * Measures the real frame rate and turns key presses into calls on the game manager. The
 * constructor puts up the overlay and finds its text, which the other methods then use without
 * testing it. AfterFrame does the rest: it adds the frame to a running sum, refreshes the text
 * when a period is full, then reads the keys.
 */
#include "app/DevTools.h"

#include <cstdio>

#include "engine/assets/AssetError.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"

namespace {
constexpr const char* kOverlayTemplate = "ui/DevOverlay.json";
} // namespace

bool DevTools::Enabled(bool i_DevFlag) {
#ifdef NDEBUG
    return i_DevFlag;
#else
    (void)i_DevFlag;
    return true;
#endif
}

DevTools::DevTools(engine::Scene& i_Scene) {
    (void)i_Scene;
    m_Overlay = engine::Instantiate(engine::TemplateRef{kOverlayTemplate});
    if (engine::GameObject* fps = m_Overlay->FindDescendant("FPS Text")) m_FpsText = fps->GetComponent<engine::Text>();
    // Reached both when the object is absent and when it has no Text. Throwing here guarantees
    // that a constructed DevTools has a text to write to.
    if (!m_FpsText) throw engine::AssetError(kOverlayTemplate, "FPS Text", "needs an object \"FPS Text\" with a Text");
}

bool DevTools::CounterVisible() const { return m_FpsText->GetGameObject()->ActiveSelf(); }

void DevTools::AfterFrame() {
    // The counter measures real frames, whatever the game's time scale.
    m_Elapsed += engine::Time::UnscaledDeltaTime();
    ++m_Frames;
    if (m_Elapsed >= kCounterPeriod) {
        // Divides by the time that really passed, not by the period: 30 frames in 0.5 s give 60,
        // and a single frame of 0.8 s gives 1.25, shown as 1.
        m_Fps = float(m_Frames) / m_Elapsed;
        m_Elapsed = 0.0f;
        m_Frames = 0;
        char text[32];
        std::snprintf(text, sizeof text, "FPS %.0f", double(m_Fps));
        m_FpsText->SetText(text);
    }

    const engine::Input& input = engine::Input::Current();
    // Handled before the game manager is looked up, so the counter can be toggled even while there
    // is none. Hiding it does not stop the measuring above.
    if (input.GetKeyDown(engine::kKeyF8)) m_FpsText->GetGameObject()->SetActive(!CounterVisible());
    GameManager* game = GameManager::Instance();
    if (!game) return;
    if (input.GetKeyDown(engine::kKeyF1)) game->SimulateLevelCompleted();
    if (input.GetKeyDown(engine::kKeyF2)) game->SimulateLevelFailedWithRevive();
    if (input.GetKeyDown(engine::kKeyF3)) game->SimulateLevelFailed();
    if (input.GetKeyDown(engine::kKeyF4)) game->SimulatePrevLevel();
    if (input.GetKeyDown(engine::kKeyF5)) game->SimulateNextLevel();
    if (input.GetKeyDown(engine::kKeyF6)) game->SimulateResetLevel();
    if (input.GetKeyDown(engine::kKeyF7)) game->SimulateResetGame();
}
