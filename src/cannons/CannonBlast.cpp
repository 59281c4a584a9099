#include "cannons/CannonBlast.h"

#include <string>

#include "config/GameConfig.h"
#include "core/CombatEvents.h"
#include "core/ZellStaticFunctions.h"
#include "destruction/ExplodingObjectBase.h"
#include "destruction/SliceableObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/PoolManager.h"
#include "vehicles/CharacterBase.h"
#include "vehicles/PhysicsLayers.h"
#include "vehicles/SliceDebris.h"
#include "vehicles/eTags.h"

using engine::Vector3;

int CannonBlast::Explode(Vector3 i_Center, Vector3 i_ContactPoint, std::span<engine::Collider*> o_Cols,
                         const BlastScatter& i_Scatter, engine::Ref<engine::GameObject>& io_Effect) {
    const GeneralParameter& general = GameConfig::Instance()->GamePlay.GeneralParameters;
    // The pool would otherwise grow by one effect per blast until the level ends. An effect still playing has been
    // handed to someone else since (the pools take everything back on a reset), so it is left alone.
    if (engine::GameObject* previous = io_Effect.Get()) {
        auto* particles = ZellStaticFunctions::GetComponentNoAlloc<engine::ParticleSystem>(previous);
        if (!particles || !particles->IsEffectAlive())
            PoolManager::Instance()->Queue(ePoolType::CannonExplode, previous);
    }
    engine::GameObject* effect = PoolManager::Instance()->Dequeue(ePoolType::CannonExplode, i_ContactPoint);
    io_Effect = effect;
    ImpactEvent::Trigger(eImpactKind::Blast);
    CannonBlastEvent::Trigger(i_Center);

    if (++s_BlastId <= 0) s_BlastId = 1;
    const uint32_t mask = 1u << (unsigned(general.ExplosionMask) % 32u);
    const int count = engine::Physics::OverlapSphere(i_Center, general.ExplosionRadius, o_Cols, mask);
    int killed = 0;
    for (int i = 0; i < count; ++i) {
        engine::Collider* col = o_Cols[size_t(i)];
        engine::GameObject* hit = col ? col->GetGameObject() : nullptr;
        if (!hit || !(hit->CompareTag(TagName(eTags::Player)) || hit->CompareTag(TagName(eTags::EnemyBP)))) continue;
        CharacterBase* car = hit->GetComponent<CharacterBase>();
        if (!car) continue;
        if (car->IsPlayer()) ImpactEvent::Trigger(eImpactKind::Kill);
        m_DummySliceables.clear();
        hit->GetComponentsInChildren(m_DummySliceables, false);
        car->CharacterDeath();
        SliceParts(i_Center, i_Scatter);
        ++killed;
    }
    for (int i = 0; i < count; ++i) o_Cols[size_t(i)] = nullptr;
    if (auto* particles = ZellStaticFunctions::GetComponentNoAlloc<engine::ParticleSystem>(effect)) particles->Play();
    // The ball's shell bursts into fragments when the effect carries them.
    if (auto* shell = effect ? effect->GetComponentInChildren<QuorvelSDKSlim::ExplodingObjectBase>() : nullptr)
        shell->Explode(i_ContactPoint);
    return killed;
}

engine::SlicePlane CannonBlast::CutThrough(Vector3 i_Part, Vector3 i_Center, Vector3 i_Side) {
    Vector3 away = i_Part - i_Center;
    away.y = 0.0f;
    // Across the blast's direction, so the halves open to either side of it; a part right on the blast is cut
    // along the car.
    Vector3 normal = away.SqrMagnitude() > 1e-4f ? Vector3::Cross(Vector3::Up(), away.Normalized()) : i_Side;
    normal.y += engine::Random::Range(-0.35f, 0.35f);
    return engine::SlicePlane::Through(i_Part, normal.Normalized());
}

void CannonBlast::SliceParts(Vector3 i_Center, const BlastScatter& i_Scatter) {
    for (SliceableObjectVehicle* part : m_DummySliceables) {
        if (!part) continue;
        const engine::Renderer* renderer = part->GetComponentInChildren<engine::Renderer>();
        const Vector3 at = renderer ? renderer->Bounds().center : part->GetTransform()->Position();
        const Vector3 side = part->Character() ? part->Character()->GetTransform()->Right() : Vector3::Right();
        const engine::SlicePlane plane = CutThrough(at, i_Center, side);
        // The callback carries only the number of its cut's record, small enough to live inside it, so asking
        // for the cut allocates nothing for it; the cuts of a frame run at its end, long before the ring wraps.
        const int slot = s_NextCut;
        s_NextCut = (s_NextCut + 1) % int(s_Cuts.size());
        s_Cuts[size_t(slot)] = {plane.Normal, i_Center, i_Scatter};
        part->Slice(plane, s_BlastId, [slot](const engine::SliceResult& i_Result) {
            const PendingCut& cut = s_Cuts[size_t(slot)];
            ScatterPieces(i_Result, cut.Normal, cut.Center, cut.Scatter);
        });
    }
    m_DummySliceables.clear();
}

void CannonBlast::ScatterPieces(const engine::SliceResult& i_Result, Vector3 i_CutNormal, Vector3 i_Center,
                                const BlastScatter& i_Scatter) {
    if (!i_Result.Sliced) return;
    // The halves take over the removal of the thrown part they were cut from.
    if (engine::GameObject* original = i_Result.Original.Get())
        if (SliceDebris* timer = original->GetComponentInParent<SliceDebris>(true)) timer->SetEnabled(false);
    const int debrisLayer = PhysicsLayers::Instance()->Layers.Debris;
    const std::string debrisTag(TagName(eTags::Debris));
    for (int side = 0; side < 2; ++side) {
        engine::GameObject* piece = side == 0 ? i_Result.Positive.Get() : i_Result.Negative.Get();
        if (!piece) continue;
        piece->SetTag(debrisTag);
        piece->SetLayer(debrisLayer);
        // A piece the slicer built again keeps its removal timer, switched off: switched on, it starts afresh.
        if (SliceDebris* timer = piece->GetComponent<SliceDebris>())
            timer->SetEnabled(true);
        else
            piece->AddComponent<SliceDebris>();
        auto* body = piece->GetComponent<engine::Rigidbody>();
        if (!body) continue;
        Vector3 away = piece->GetTransform()->Position() - i_Center;
        away.y = 0.0f;
        const Vector3 push = (side == 0 ? i_CutNormal : -i_CutNormal) * i_Scatter.Separation +
                             away.Normalized() * (0.5f * i_Scatter.Separation) + Vector3::Up() * i_Scatter.Lift;
        body->SetVelocity(body->Velocity() + push);
        body->SetAngularVelocity(body->AngularVelocity() + (side == 0 ? i_CutNormal : -i_CutNormal) * 4.0f);
    }
}
