/*
 * Turns key presses and the application's pause event into pausing, going back or pressing a
 * button. Update reads the keys each frame and uses the game state to decide whether Back or
 * KeyButtons answers. PauseButton leads to the same Screen_Pause::PauseLevel from the HUD.
 */
#include "screens/PauseInput.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SetRefs.h"
#include "engine/platform/ApplicationPause.h"
#include "engine/platform/Input.h"
#include "game/GameManager.h"
#include "menus/MenuManager.h"
#include "screens/Screen_Pause.h"
#include "screens/Screen_Settings.h"
#include "widgets/ExtendedButton.h"
#include "widgets/KeyButtons.h"

namespace {

bool Paused() { return !GameManager::IsInstanceNull() && GameManager::Instance()->GameState == eGameState::Paused; }

/// A level being played or paused: Escape belongs to the pause overlay then.
bool InLevel() {
    if (GameManager::IsInstanceNull()) return false;
    const eGameState state = GameManager::Instance()->GameState;
    return state == eGameState::Playing || state == eGameState::Paused;
}

// The key and S must name the same screen: the key tells whether it is open, the type finds the
// object. Gives null when there is no menu manager, the screen is not open or the scene holds no
// S.
template <class S> S* OpenScreen(std::string_view i_Key) {
    if (MenuManager::IsInstanceNull() || !MenuManager::Instance()->IsScreenOpened(i_Key)) return nullptr;
    engine::Scene* scene = engine::Scene::Current();
    return scene ? scene->FindObjectOfType<S>() : nullptr;
}

} // namespace

void PauseInput::OnEnable() {
    // Kept so that OnDisable unsubscribes from the very scene subscribed to here.
    m_Subscribed = GetGameObject()->GetScene();
    if (m_Subscribed)
        m_Subscribed->Module<engine::ApplicationPause>().OnApplicationPause.Subscribe(this,
                                                                                      &PauseInput::OnApplicationPause);
}

void PauseInput::OnDisable() {
    if (auto* pause = m_Subscribed ? m_Subscribed->FindModule<engine::ApplicationPause>() : nullptr)
        pause->OnApplicationPause.Unsubscribe(this, &PauseInput::OnApplicationPause);
    m_Subscribed = nullptr;
}

void PauseInput::Update() {
    engine::Scene* scene = GetGameObject()->GetScene();
    if (!scene) return;
    const engine::Input& input = scene->Module<engine::Input>();
    const bool escape = input.GetKeyDown(engine::kKeyEscape), b = input.GetKeyDown(engine::kKeyGamepadB);
    if (InLevel()) {
        // A controller's Start pauses like Escape; its B only goes back while paused.
        if (escape || input.GetKeyDown(engine::kKeyGamepadStart) || (b && Paused())) Back();
    } else if (escape || b) {
        // Outside a level the open screen's own back or close button answers.
        KeyButtons::Press(*scene, KeyButtons::eKey::Back);
    }
    // Apart from the chain above, so these keys work inside a level as well as outside it.
    if (input.GetKeyDown(engine::kKeyReturn) || input.GetKeyDown(engine::kKeySpace) ||
        input.GetKeyDown(engine::kKeyGamepadA))
        KeyButtons::Press(*scene, KeyButtons::eKey::Default);
}

void PauseInput::Back() {
    if (!Paused()) {
        Screen_Pause::PauseLevel();
        return;
    }
    // Settings are asked first because they open from the pause overlay: one press closes them,
    // and the next one resumes the level.
    if (auto* settings = OpenScreen<Screen_Settings>("Screen_Settings")) {
        settings->Close();
        return;
    }
    if (auto* pause = OpenScreen<Screen_Pause>(Screen_Pause::kKey)) pause->Resume();
}

void PauseInput::OnApplicationPause(bool i_Paused) {
    // Only the start of an application pause acts; when the application comes back the level stays
    // paused until the player resumes.
    if (i_Paused) Screen_Pause::PauseLevel();
}

void PauseButton::SetRefs(engine::SetRefsContext& i_Context) {
    m_Button = GetGameObject()->GetComponentInChildren<ExtendedButton>(true);
    if (!m_Button) i_Context.AddError("\"" + Name() + "\" has no ExtendedButton below it");
}

void PauseButton::OnEnable() {
    if (ExtendedButton* button = m_Button.Get()) button->Setup([] { Screen_Pause::PauseLevel(); });
}

void PauseButton::Update() {
    ExtendedButton* button = m_Button.Get();
    if (!button) return;
    const bool playing = !GameManager::IsInstanceNull() && GameManager::Instance()->GameState == eGameState::Playing;
    engine::GameObject* go = button->GetGameObject();
    // Compared first, so SetActive is called only when the state changes and not every frame.
    if (go->ActiveSelf() != playing) go->SetActive(playing);
}
