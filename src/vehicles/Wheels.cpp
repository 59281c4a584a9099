#include "vehicles/Wheels.h"

#include <cstring>
#include <string_view>

#include "config/GameConfig.h"
#include "core/ConfigFields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "vehicles/CarParts.h"

namespace {

void CollectNamed(const engine::GameObject* i_Root, std::string_view i_Name,
                  std::vector<engine::Ref<engine::ParticleSystem>>& o_Out) {
    for (int i = 0; i < i_Root->ChildCount(); ++i) {
        const engine::GameObject* child = i_Root->Child(i);
        if (child->Name() == i_Name)
            if (auto* ps = child->GetComponent<engine::ParticleSystem>()) o_Out.emplace_back(ps);
        CollectNamed(child, i_Name, o_Out);
    }
}

} // namespace

void Wheels::RotateWheel() {
    const float degrees =
        GameConfig::Instance()->GamePlay.GeneralParameters.WheelRotationSpeed * 30.0f * engine::Time::FixedDeltaTime();
    if (!m_HasTurn || std::memcmp(&degrees, &m_TurnDegrees, sizeof degrees) != 0) {
        m_Turn = engine::Quaternion::Euler(degrees, 0.0f, 0.0f);
        m_TurnDegrees = degrees;
        m_HasTurn = true;
    }
    // About the wheel's own X axis: the turn multiplies its local rotation on the right.
    engine::Transform* t = GetTransform();
    t->SetLocalRotation(t->LocalRotation() * m_Turn);
}

void Wheels::PlayParticle() {
    if (!m_IsBackWheel) return;
    for (size_t i = 0; i < m_SmokeTrail.size(); ++i)
        if (engine::ParticleSystem* smoke = m_SmokeTrail[i].Get()) smoke->Play(!m_SmokeAlone[i]);
    if (!m_HasExhuast) return;
    for (auto& exhaust : m_ExhuastParticle)
        if (exhaust && !exhaust->IsPlaying()) exhaust->Play();
}

void Wheels::StopPartilce() {
    if (!m_IsBackWheel) return;
    for (size_t i = 0; i < m_SmokeTrail.size(); ++i)
        if (engine::ParticleSystem* smoke = m_SmokeTrail[i].Get()) smoke->Stop(!m_SmokeAlone[i]);
    if (!m_HasExhuast) return;
    for (auto& exhaust : m_ExhuastParticle)
        if (exhaust && exhaust->IsPlaying()) exhaust->Stop();
}

void Wheels::SetRefs(engine::SetRefsContext& i_Context) {
    (void)i_Context;
    // The effects sit anywhere on the part that carries the wheels (exhausts on its body, smoke at the tyres).
    const CarParts* part = GetComponentInParent<CarParts>(true);
    const engine::GameObject* root = part ? part->GetGameObject() : GetGameObject();
    m_SmokeTrail.clear();
    m_ExhuastParticle.clear();
    CollectNamed(root, "SmokeTrail", m_SmokeTrail);
    m_SmokeAlone.assign(m_SmokeTrail.size(), false);
    std::vector<engine::ParticleSystem*> systems;
    for (size_t i = 0; i < m_SmokeTrail.size(); ++i) {
        systems.clear();
        m_SmokeTrail[i]->GetGameObject()->GetComponentsInChildren(systems, true);
        m_SmokeAlone[i] = systems.size() == 1;
    }
    CollectNamed(root, "Exhaust", m_ExhuastParticle);
}

void Wheels::Reflect(engine::FieldList<Wheels>& f) {
    Fields(f)("m_IsBackWheel", &Wheels::m_IsBackWheel)("m_HasExhuast", &Wheels::m_HasExhuast);
}
