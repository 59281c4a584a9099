/*
 * Places a ring and its handle from the input manager's joystick values. Sizes are set in canvas
 * units on enabling and whenever the screen or the scaler's match value changes; each frame a
 * scale then brings the ring to its size in inches. Press and release only switch the ring object
 * on and off, and placement is skipped while it is hidden. References have to be bound before
 * enabling, or the sizes are not set.
 */
#include "input/JoystickUI.h"

#include "config/GameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/SetRefs.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/GameManagerBase.h"
#include "input/InputManager.h"

void JoystickUI::SetRefs(engine::SetRefsContext& i_Context) {
    engine::GameObject* go = GetGameObject();
    m_JoystickOutline = i_Context.Require<engine::Image>(go, "Joystick Outline");
    m_JoystickHandle = i_Context.Require<engine::Image>(go, "Joystick Handle");
    m_Canvas = go->GetComponentInParent<engine::Canvas>(true);
    m_CanvasScaler = go->GetComponentInParent<engine::CanvasScaler>(true);
    if (!m_Canvas || !m_CanvasScaler)
        i_Context.AddError("\"" + go->Name() + "\": the joystick needs a canvas with a canvas scaler above it");
}

bool JoystickUI::IsUsed() {
    const InputVariablesEditor& input = GameConfig::Instance()->Input;
    return input.IsUseJoystick && input.Joystick.IsShowVisuals;
}

void JoystickUI::OnEnable() {
    InputManager::OnInputDown.Subscribe(this, &JoystickUI::onInputDown);
    InputManager::OnInputUp.Subscribe(this, &JoystickUI::onInputUp);
    GameManagerBase::OnScreenChanged.Subscribe(this, &JoystickUI::onScreenChanged);
    // With the joystick or its visuals switched off in the config, the whole object is deactivated
    // and no sizes are set.
    if (!IsUsed()) {
        GetGameObject()->SetActive(false);
        return;
    }
    // Stored before SetSizes, which reads it; Update later compares the scaler against it.
    if (m_CanvasScaler) m_MatchWidthOrHeight = m_CanvasScaler->MatchWidthOrHeight;
    SetSizes();
}

void JoystickUI::OnDisable() {
    InputManager::OnInputDown.Unsubscribe(this, &JoystickUI::onInputDown);
    InputManager::OnInputUp.Unsubscribe(this, &JoystickUI::onInputUp);
    GameManagerBase::OnScreenChanged.Unsubscribe(this, &JoystickUI::onScreenChanged);
}

void JoystickUI::SetSizes() {
    engine::Image* ring = m_JoystickOutline.Get();
    engine::Image* handle = m_JoystickHandle.Get();
    if (!ring || !handle || !m_CanvasScaler) return;
    const engine::Vector2 reference = m_CanvasScaler->ReferenceResolution;
    // A reference resolution of 1080 by 1920 with a match value of 0.5 gives a side of 1500.
    const float side = engine::Mathf::Lerp(reference.x, reference.y, m_MatchWidthOrHeight);
    engine::RectTransform* ringRect = ring->GetRectTransform();
    // The ring is placed in canvas units from the bottom-left corner.
    if (!(ringRect->AnchorMin() == engine::Vector2::Zero()) || !(ringRect->AnchorMax() == engine::Vector2::Zero()))
        ringRect->SetAnchors(engine::Vector2::Zero(), engine::Vector2::Zero());
    ringRect->SetSizeDelta(engine::Vector2::One() * side);
    // The multiplier is relative to the ring: a side of 1500 and a multiplier of 0.4 give a handle
    // of 600.
    handle->GetRectTransform()->SetSizeDelta(engine::Vector2::One() * side *
                                             GameConfig::Instance()->Input.Joystick.HandleRadiusMultiplier);
}

bool JoystickUI::IsShown() const {
    const engine::Image* ring = m_JoystickOutline.Get();
    // The state in the hierarchy counts, so an inactive parent hides the ring too.
    return ring && ring->GetGameObject()->ActiveInHierarchy();
}

void JoystickUI::Update() {
    // Resizing comes before placement because the ring's side and the scale below have to mix
    // width and height by the same match value.
    if (m_CanvasScaler && m_CanvasScaler->MatchWidthOrHeight != m_MatchWidthOrHeight) {
        m_MatchWidthOrHeight = m_CanvasScaler->MatchWidthOrHeight;
        SetSizes();
    }
    if (!IsShown() || !m_Canvas) return;
    const InputManager* input = InputManager::Instance();
    const engine::Vector2 inches = input->ScreenData().ScreenSizeInch();
    const float s = engine::Mathf::Lerp(inches.x, inches.y, m_MatchWidthOrHeight);
    // The scale divides by this size, so a screen without a measured size is skipped.
    if (s <= 0.0f) return;
    // The ring's diameter on screen is 2 × Radius inches.
    const float scale = 1.0f / s * GameConfig::Instance()->Input.Joystick.Radius * 2.0f;
    engine::RectTransform* ringRect = m_JoystickOutline->GetRectTransform();
    ringRect->GetTransform()->SetLocalScale(engine::Vector3::One() * scale);
    // The joystick position is in pixels and the anchored position in canvas units: 300 pixels at
    // a scale factor of 2 become 150.
    ringRect->SetAnchoredPosition(input->JoystickPosition() / m_Canvas->ScaleFactor());
    // Half the side is the ring's radius, so a full deflection puts the handle's centre on the
    // rim: 750 units for a side of 1500.
    m_JoystickHandle->GetRectTransform()->SetAnchoredPosition(ringRect->SizeDelta().y *
                                                              input->JoystickHandleLocalPosition() * 0.5f);
}

void JoystickUI::onInputDown(engine::Vector2 i_Position) {
    (void)i_Position;
    // The config is read at each press, so the ring stays hidden if the joystick has been turned
    // off since.
    if (IsUsed() && m_JoystickOutline) m_JoystickOutline->GetGameObject()->SetActive(true);
}

void JoystickUI::onInputUp() {
    if (IsUsed() && m_JoystickOutline) m_JoystickOutline->GetGameObject()->SetActive(false);
}

void JoystickUI::onScreenChanged(int i_Width, int i_Height) {
    (void)i_Width, (void)i_Height;
    // This uses the match value stored last; if the scaler's value has changed as well, Update
    // sizes everything again.
    SetSizes();
}
