#include "vehicles/CarParts.h"

#include <cmath>

#include "config/GameConfig.h"
#include "core/CombatEvents.h"
#include "core/ConfigFields.h"
#include "core/ZellStaticFunctions.h"
#include "engine/core/SetRefs.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "game/PoolManager.h"
#include "vehicles/CharacterBase.h"
#include "vehicles/PartsManager.h"
#include "vehicles/PhysicsLayers.h"
#include "vehicles/SliceDebris.h"
#include "vehicles/Wheels.h"
#include "vehicles/eTags.h"

using engine::Vector3;

namespace {

const GeneralParameter& General() { return GameConfig::Instance()->GamePlay.GeneralParameters; }

constexpr const char* kPaintColor = "_Color";
// Two unrelated rates (radians a second) so the shake wanders rather than swinging on one line.
constexpr float kShakeRateX = 71.0f, kShakeRateZ = 53.0f;

} // namespace

void CarParts::TakeDamage(Vector3 i_Pos, Vector3 i_Rot, bool i_IsPlayer, float i_Damage) {
    if (m_IsDestroyed) return;
    CharacterBase* car = m_Character.Get();
    // A car outside the fight (the welcome screen, the player's car after its win) is not hurt.
    if (!car || !car->CanBeDamaged()) return;
    car->SetIsAttackerPlayer(i_IsPlayer);
    if (m_CarPartType != CarPartType::Center) m_Health -= i_Damage;
    // May kill the car, which blows every surviving part off; the break-off below is checked regardless.
    car->ReceivingDamage(i_Damage);
    ShowBite();
    if (m_Health <= 0.0f) {
        car->NotRecievingDamage();
        DestroyPart(i_Pos, i_Rot, i_IsPlayer);
    }
}

void CarParts::StoppedTakingDamage() {
    if (CharacterBase* car = m_Character.Get()) car->NotRecievingDamage();
}

void CarParts::DestroyPart(Vector3 i_Pos, Vector3 i_Rot, bool i_IsPlayer) {
    if (i_IsPlayer) ImpactEvent::Trigger(eImpactKind::Kill);
    PartBrokenEvent::Trigger(i_IsPlayer, i_Pos);
    PlayVFX(ePoolType::CarPartExplosion, i_Pos + Vector3(0.0f, 0.5f, 0.0f), i_Rot);
    ThrowPart(i_Rot);
    // The pop: the drawn part swells as it leaves the car and settles back while it flies; its collider keeps its size.
    if (engine::Transform* mesh = m_Mesh.Get(); mesh && General().PartPopScale > 0.0f && General().PartPopTime > 0.0f)
        engine::DOPunchScale(mesh, Vector3::One() * General().PartPopScale, General().PartPopTime, 1, 0.5f);
    m_IsDestroyed = true;
    if (CharacterBase* car = m_Character.Get()) car->SetCarPartState(m_CarPartType);
}

void CarParts::DestroyPart(Vector3 i_Normal) {
    m_IsDestroyed = true;
    if (CharacterBase* car = m_Character.Get()) car->SetCarPartState(m_CarPartType);
    const Vector3 at = m_Body ? m_Body->Position() : GetTransform()->Position();
    PlayVFX(ePoolType::CarPartExplosion, at + Vector3(0.0f, 0.8f, 0.0f), Vector3::Zero());
    if (m_CarPartType == CarPartType::Center)
        GetGameObject()->SetActive(false);
    else
        ThrowPart(i_Normal);
}

void CarParts::ThrowPart(Vector3 i_Normal) {
    StopShaking();
    StopWheelParticle();
    if (engine::BoxCollider* contact = m_Collier.Get()) {
        engine::GameObject* go = contact->GetGameObject();
        go->SetTag(std::string(TagName(eTags::Debris)));
        // Off the car's part layer, onto the debris layer: the part lands on the ground and no saw meets it again.
        go->SetLayer(PhysicsLayers::Instance()->Layers.Debris);
        contact->SetIsTrigger(false);
    }
    engine::Rigidbody* body = m_Body.Get();
    if (body) {
        body->SetIsKinematic(false);
        body->SetInterpolation(engine::eRigidbodyInterpolation::Interpolate);
    }
    if (SliceDebris* debris = m_Debris.Get()) debris->SetEnabled(true);
    const Vector3 torque = ZellStaticFunctions::RandomVector3({0.7f, 0.7f, 0.7f}, {1.0f, 1.0f, 1.0f});
    if (body) {
        body->AddForce(-i_Normal.Normalized() * General().PartPushForce, engine::eForceMode::Impulse);
        body->AddTorque(torque * General().PartPushTorque, engine::eForceMode::Impulse);
    }
    engine::Transform* level = m_Character ? m_Character->GetTransform()->Parent() : nullptr;
    GetTransform()->SetParent(level, true);
    if (engine::BoxCollider* stopper = m_StopperCollider.Get()) stopper->SetEnabled(false);
}

void CarParts::PlayVFX(ePoolType i_PoolType, Vector3 i_Position, Vector3 i_Rotation) {
    PoolManager* pools = PoolManager::Instance();
    if (engine::GameObject* old = m_DummyParticle.Get()) pools->Queue(i_PoolType, old);
    engine::GameObject* effect = pools->Dequeue(i_PoolType, i_Position);
    m_DummyParticle = effect;
    if (!effect) return;
    effect->GetTransform()->SetRotation(engine::Quaternion::LookRotation(i_Rotation));
    if (auto* particles = ZellStaticFunctions::GetComponentNoAlloc<engine::ParticleSystem>(effect)) particles->Play();
}

void CarParts::ShowBite() {
    if (m_IsDestroyed) return;
    // No shake asked for (or no mesh of its own to shake), no shake frames: the mesh's pose is left alone.
    if (m_Mesh && General().PartHitShake > 0.0f) m_ShakeTimer = General().PartHitShakeTime;
    ShowDamage();
}

float CarParts::DamageShown() const {
    if (m_CarPartType != CarPartType::Center)
        return m_MaxHealth > 0.0f ? engine::Mathf::Clamp01(1.0f - m_Health / m_MaxHealth) : 0.0f;
    const CharacterBase* car = m_Character.Get();
    const PartsManager* parts = car ? car->Parts() : nullptr;
    const float total = parts ? parts->TotalPartHealth() : 0.0f;
    return total > 0.0f ? engine::Mathf::Clamp01(1.0f - car->CurrentHealth() / total) : 0.0f;
}

void CarParts::ShowDamage() {
    engine::Renderer* renderer = m_Renderer.Get();
    const engine::Color tint = General().PartDamageTint;
    if (!renderer || tint.a <= 0.0f || renderer->SharedMaterials().empty() || !renderer->SharedMaterials()[0]) return;
    // The paint is read from the shared material at every bite, so a skin chosen later is tinted from its own colour.
    const engine::Color paint = renderer->SharedMaterials()[0]->GetColor(kPaintColor);
    engine::Color shown = engine::Color::Lerp(paint, tint, tint.a * DamageShown());
    shown.a = paint.a;
    m_DummyTintBlock.SetColor(kPaintColor, shown);
    renderer->SetPropertyBlock(m_DummyTintBlock);
}

engine::Bounds CarParts::RestBounds() const {
    const engine::Renderer* renderer = m_Renderer.Get();
    if (!renderer) return {};
    engine::Bounds box = renderer->Bounds();
    const engine::Transform* mesh = m_Mesh.Get();
    if (mesh && m_ShakeTimer > 0.0f && mesh->Parent())
        box.center -= mesh->Position() - mesh->Parent()->TransformPoint(m_MeshRestPosition);
    return box;
}

void CarParts::StopShaking() {
    if (m_ShakeTimer <= 0.0f) return;
    m_ShakeTimer = 0.0f;
    if (engine::Transform* mesh = m_Mesh.Get()) mesh->SetLocalPosition(m_MeshRestPosition);
}

void CarParts::Update() {
    if (m_ShakeTimer <= 0.0f || m_IsDestroyed) return;
    const float dt = engine::Time::DeltaTime();
    if (m_ShakeTimer <= dt) {
        StopShaking();
        return;
    }
    m_ShakeTimer -= dt;
    m_ShakeClock += dt;
    const float a = General().PartHitShake;
    m_Mesh->SetLocalPosition(m_MeshRestPosition + Vector3(a * std::sin(m_ShakeClock * kShakeRateX), 0.0f,
                                                          a * std::sin(m_ShakeClock * kShakeRateZ)));
}

void CarParts::ResetPosition() {
    StopShaking();
    GetTransform()->SetLocalPosition(m_OriginalPosition);
    GetTransform()->SetLocalRotation(m_OriginalRotation);
}

bool CarParts::IsActive() const { return !m_IsDestroyed && GetGameObject()->ActiveInHierarchy(); }

engine::Renderer* CarParts::GetRenderer() const { return IsActive() ? m_Renderer.Get() : nullptr; }

void CarParts::RotateWheel() {
    if (m_IsDestroyed) return;
    if (Wheels* w = m_Wheel.Get()) w->RotateWheel();
}

void CarParts::PlayWheelParticle() {
    // A part thrown off the car leaves its tyre smoke where it was: only the wheels still on the car smoke.
    if (m_IsDestroyed) return;
    if (Wheels* w = m_Wheel.Get()) w->PlayParticle();
}

void CarParts::StopWheelParticle() {
    if (Wheels* w = m_Wheel.Get()) w->StopPartilce();
}

void CarParts::ResizeCapsule() {
    engine::BoxCollider* stopper = m_StopperCollider.Get();
    engine::Renderer* renderer = m_Renderer.Get();
    const engine::Mesh* mesh = renderer ? renderer->RenderMesh() : nullptr;
    if (!stopper || !mesh) return;
    // The mesh's box carried from the renderer's space into the stopper's, corner by corner.
    const engine::Bounds local = mesh->Bounds();
    engine::Transform* from = renderer->GetTransform();
    engine::Transform* to = stopper->GetTransform();
    engine::Bounds box;
    for (int k = 0; k < 8; ++k) {
        const Vector3 corner{(k & 1) ? local.Max().x : local.Min().x, (k & 2) ? local.Max().y : local.Min().y,
                             (k & 4) ? local.Max().z : local.Min().z};
        const Vector3 p = to->InverseTransformPoint(from->TransformPoint(corner));
        if (k == 0)
            box = engine::Bounds(p, Vector3::Zero());
        else
            box.Encapsulate(p);
    }
    stopper->SetCenter(box.center);
    stopper->SetSize(box.Size());
}

void CarParts::SetRefs(engine::SetRefsContext& i_Context) {
    engine::GameObject* go = GetGameObject();
    m_Character = GetComponentInParent<CharacterBase>(true);
    if (!m_Character) i_Context.AddError("car part \"" + go->Name() + "\" is not inside a car");
    m_Body = GetComponentInChildren<engine::Rigidbody>(true);
    if (!m_Body) {
        i_Context.AddError("car part \"" + go->Name() + "\" has no Rigidbody below it");
    } else {
        m_Collier = m_Body->GetComponent<engine::BoxCollider>();
        // The drawn mesh sits on the body's "Mesh" child, so it can shake and pop without its collider; a body that
        // draws itself is still sized and tinted, but not shaken.
        m_Renderer = m_Body->GetComponent<engine::Renderer>();
        if (!m_Renderer)
            if (engine::Transform* mesh = m_Body->GetTransform()->Find("Mesh"))
                if ((m_Renderer = mesh->GetGameObject()->GetComponent<engine::Renderer>())) {
                    m_Mesh = mesh;
                    m_MeshRestPosition = mesh->LocalPosition();
                }
        if (!m_Collier) i_Context.AddError("car part \"" + go->Name() + "\": its body has no BoxCollider");
        if (!m_Renderer) i_Context.AddError("car part \"" + go->Name() + "\": its body has no renderer");
    }
    m_StopperCollider = i_Context.Require<engine::BoxCollider>(go, "Stopper");
    m_Debris = GetComponent<SliceDebris>();
    if (!m_Debris && m_CarPartType != CarPartType::Center)
        i_Context.AddError("car part \"" + go->Name() + "\" has no SliceDebris");
    m_Wheel = GetComponentInChildren<Wheels>(true);
    m_OriginalPosition = GetTransform()->LocalPosition();
    m_OriginalRotation = GetTransform()->LocalRotation();
    m_MaxHealth = m_Health;
    ResizeCapsule();
    // The tint's storage is made now, in the renderer too, and left empty: the first bite in play allocates nothing.
    m_DummyTintBlock.SetColor(kPaintColor, engine::Color::White());
    if (engine::Renderer* renderer = m_Renderer.Get()) {
        renderer->SetPropertyBlock(m_DummyTintBlock);
        renderer->SetPropertyBlock(engine::MaterialPropertyBlock());
    }
}

void CarParts::Reflect(engine::FieldList<CarParts>& f) {
    Fields(f)("m_CarPartType", &CarParts::m_CarPartType)("m_Health", &CarParts::m_Health);
}
