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

namespace {

// Whether Play would leave the system as it is: emitting and not paused (an emitting system is never stopped).
bool EmittingUnpaused(const engine::ParticleSystem& i_System) { return i_System.IsEmitting() && !i_System.IsPaused(); }

} // namespace

// Called every frame the car turns or runs straight, so the effects already in the asked-for state are passed over
// with a look at their state instead of a call that would change nothing.
void Wheels::PlayParticle() {
    if (!m_IsBackWheel) return;
    m_SmokeStopped = false;
    for (const SmokeTrail& trail : m_SmokeTrail)
        if (engine::ParticleSystem* smoke = trail.System.Get(); smoke && !(trail.Alone && EmittingUnpaused(*smoke)))
            smoke->Play(!trail.Alone);
    if (!m_HasExhuast) return;
    for (auto& ref : m_ExhuastParticle)
        if (engine::ParticleSystem* exhaust = ref.Get();
            exhaust && !EmittingUnpaused(*exhaust) && !exhaust->IsPlaying())
            exhaust->Play();
}

void Wheels::StopPartilce() {
    if (!m_IsBackWheel) return;
    for (const SmokeTrail& trail : m_SmokeTrail)
        if (engine::ParticleSystem* smoke = trail.System.Get();
            smoke && !(m_SmokeStopped && trail.Alone && smoke->Looping && !smoke->IsEmitting()))
            smoke->Stop(!trail.Alone);
    m_SmokeStopped = true;
    if (!m_HasExhuast) return;
    // Nothing alive is not playing.
    for (auto& ref : m_ExhuastParticle)
        if (engine::ParticleSystem* exhaust = ref.Get(); exhaust && exhaust->IsEffectAlive() && exhaust->IsPlaying())
            exhaust->Stop();
}

void Wheels::SetRefs(engine::SetRefsContext& i_Context) {
    (void)i_Context;
    // The effects sit anywhere on the part that carries the wheels (exhausts on its body, smoke at the tyres).
    const CarParts* part = GetComponentInParent<CarParts>(true);
    const engine::GameObject* root = part ? part->GetGameObject() : GetGameObject();
    m_SmokeTrail.clear();
    m_ExhuastParticle.clear();
    m_SmokeStopped = false;
    std::vector<engine::Ref<engine::ParticleSystem>> trails;
    CollectNamed(root, "SmokeTrail", trails);
    std::vector<engine::ParticleSystem*> systems;
    for (engine::Ref<engine::ParticleSystem>& trail : trails) {
        systems.clear();
        trail->GetGameObject()->GetComponentsInChildren(systems, true);
        m_SmokeTrail.push_back({std::move(trail), systems.size() == 1});
    }
    CollectNamed(root, "Exhaust", m_ExhuastParticle);
}

void Wheels::Reflect(engine::FieldList<Wheels>& f) {
    Fields(f)("m_IsBackWheel", &Wheels::m_IsBackWheel)("m_HasExhuast", &Wheels::m_HasExhuast);
}
