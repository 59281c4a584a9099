#include "hud/Indicator.h"

#include <algorithm>
#include <cmath>

#include "ads/BannerHelpManager.h"
#include "config/GameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/SetRefs.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

void Indicator::SetRefs(engine::SetRefsContext& i_Context) {
    (void)i_Context;
    m_Pointer = engine::EnsureRectTransform(GetGameObject());
    m_Canvas = GetGameObject()->GetComponentInParent<engine::Canvas>(true);
}

void Indicator::ActivateIndicator() { m_IsActive = true; }

void Indicator::SetTarget(engine::Transform* i_TargetPosition) {
    m_TargetPosition = i_TargetPosition;
    m_TargetDead = false;
}

void Indicator::EnableIndicator() {
    if (!GetGameObject()->ActiveSelf()) GetGameObject()->SetActive(true);
}

void Indicator::DisableIndicator() {
    if (GetGameObject()->ActiveSelf()) GetGameObject()->SetActive(false);
}

void Indicator::KillIndicator() {
    DisableIndicator();
    m_IsActive = false;
}

engine::Camera* Indicator::GameCamera() {
    if (!m_GameCamera) m_GameCamera = engine::Camera::Main();
    return m_GameCamera.Get();
}

// Screen-space canvases have no camera: their world units are screen pixels.
engine::Camera* Indicator::UICamera() const { return m_Canvas ? m_Canvas->EventCamera() : nullptr; }

void Indicator::Updater() {
    const engine::Transform* target = m_TargetPosition.Get();
    if (!target || !m_IsActive) return;
    if (m_TargetDead) {
        KillIndicator();
        return;
    }
    engine::Camera* camera = GameCamera();
    if (!camera) return;
    m_TargetPosScreenPoint = camera->WorldToScreenPoint(target->Position());
    const IndicatorParamter& parameters = GameConfig::Instance()->GamePlay.IndicatorParameters;
    const float border = parameters.BoarderSize;
    const float width = float(engine::Screen::Width()), height = float(engine::Screen::Height());
    // The band under the level's title is kept clear, so arrows of enemies ahead stop below it instead of over it.
    const float scale = m_Canvas ? m_Canvas->ScaleFactor() : 1.0f;
    const float top = std::min(height * 0.5f, std::max(border, parameters.TopBoarderSize * scale));
    // A banner at the bottom hides what is under it: arrows stop above it.
    const BannerHelpManager* banner = BannerHelpManager::Live();
    const float bottom =
        std::min(height * 0.5f, border + (banner ? banner->GetBannerSize(m_Canvas.Get()) * scale : 0.0f));
    const engine::Vector3 p = m_TargetPosScreenPoint;
    m_IsTargetOffScreen = p.x <= border || p.x >= width - border || p.y <= bottom || p.y >= height - top;
    if (!m_IsTargetOffScreen) {
        DisableIndicator();
        return;
    }
    EnableIndicator();
    m_ClampedPosition = {engine::Mathf::Clamp(p.x, border, width - border),
                         engine::Mathf::Clamp(p.y, bottom, height - top), p.z};
    // The arrow points from the middle of the screen towards the enemy's screen point, so it always shows the way
    // to turn, whatever the camera's tilt.
    m_Angle = std::atan2(p.y - height * 0.5f, p.x - width * 0.5f) * 57.29578f;
    Place();
}

void Indicator::Place() {
    engine::RectTransform* pointer = m_Pointer.Get();
    if (!pointer) return;
    engine::Transform* t = GetTransform();
    engine::Vector3 world;
    if (pointer->ScreenPointToWorldPoint({m_ClampedPosition.x, m_ClampedPosition.y}, UICamera(), world))
        t->SetPosition(world);
    engine::Vector3 local = t->LocalPosition();
    local.z = 0.0f;
    t->SetLocalPosition(local);
    t->SetLocalEulerAngles({0.0f, 0.0f, m_Angle});
}
