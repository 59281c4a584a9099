#include "camera/ArenaFraming.h"

#include "engine/core/Math.h"

#include <cmath>

#include "camera/FollowCamera.h"
#include "core/ConfigFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SetRefs.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/GameManagerBase.h"
#include "vehicles/Arena.h"

float ArenaFraming::FieldOfViewFor(float i_HalfWidth, float i_Distance, float i_Aspect, float i_Authored, float i_Max) {
    if (i_HalfWidth <= 0.0f || i_Distance <= 0.0f || i_Aspect <= 0.0f) return i_Authored;
    const float needed = 2.0f * std::atan(i_HalfWidth / i_Distance / i_Aspect) * engine::Mathf::Rad2Deg;
    return engine::Mathf::Clamp(needed, i_Authored, i_Max < i_Authored ? i_Authored : i_Max);
}

void ArenaFraming::SetRefs(engine::SetRefsContext& i_Context) {
    m_Camera = GetComponent<engine::Camera>();
    if (!m_Camera) i_Context.AddError("\"" + Name() + "\": the arena framing needs a Camera on its object");
    m_Follow = GetComponentInParent<FollowCamera>(true);
    if (m_Camera) m_AuthoredFieldOfView = m_Camera->FieldOfView;
}

void ArenaFraming::OnEnable() {
    GameManagerBase::OnLevelLoaded.Subscribe(this, &ArenaFraming::onLevelLoaded);
    m_LookForArena = true;
}

void ArenaFraming::OnDisable() { GameManagerBase::OnLevelLoaded.Unsubscribe(this, &ArenaFraming::onLevelLoaded); }

void ArenaFraming::onLevelLoaded() { m_LookForArena = true; }

void ArenaFraming::FindArena() {
    // Looked up on the first frame after a load, since the rig may be enabled before or after the level.
    const Arena* arena = GetGameObject()->GetScene()->FindObjectOfType<Arena>();
    m_HasArena = arena && arena->PlatformXRange(m_ArenaMinX, m_ArenaMaxX);
    m_LookForArena = !m_HasArena;
    if (!m_HasArena)
        if (FollowCamera* follow = m_Follow.Get()) follow->ClearXRange();
}

void ArenaFraming::LateUpdate() {
    engine::Camera* camera = m_Camera.Get();
    FollowCamera* follow = m_Follow.Get();
    if (m_LookForArena) FindArena();
    if (!camera || !follow || !m_HasArena) return;
    // The width is measured at the rig, the point the view looks at, which the arena's middle rows pass through.
    const float distance = (GetTransform()->Position() - follow->GetTransform()->Position()).Magnitude();
    const float aspect = camera->Aspect();
    const float halfWidth = (m_ArenaMaxX - m_ArenaMinX) * 0.5f + Margin;
    camera->FieldOfView = FieldOfViewFor(halfWidth, distance, aspect, m_AuthoredFieldOfView, MaxFieldOfView);
    const float halfView = distance * std::tan(camera->FieldOfView * 0.5f * engine::Mathf::Deg2Rad) * aspect;
    // The rig may slide sideways only as far as the arena's far side stays in view.
    const float middle = (m_ArenaMinX + m_ArenaMaxX) * 0.5f;
    const float slack = halfView < halfWidth ? halfWidth - halfView : 0.0f;
    follow->SetXRange(middle - slack, middle + slack);
}

void ArenaFraming::Reflect(engine::FieldList<ArenaFraming>& f) {
    Fields(f)("Margin", &ArenaFraming::Margin)("MaxFieldOfView", &ArenaFraming::MaxFieldOfView);
}
