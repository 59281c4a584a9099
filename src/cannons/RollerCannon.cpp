/*
 * Fires pooled balls: each shot hands back the previous ball if it is inactive, dequeues one at
 * the muzzle, resets its motion and pushes it along the fire point's up axis. SetRefs must have
 * bound the fire point first, as a shot without one does nothing.
 */
#include "cannons/RollerCannon.h"

#include "cannons/CannonManager.h"
#include "cannons/CanoonBall2.h"
#include "core/ConfigFields.h"
#include "core/ZellStaticFunctions.h"
#include "engine/core/SetRefs.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animation.h"
#include "engine/render/ParticleSystem.h"
#include "game/PoolManager.h"

engine::Transform* RollerCannon::FirePoint() const { return m_FirePoint ? m_FirePoint->GetTransform() : nullptr; }

void RollerCannon::Fire(float i_Force) {
    engine::Transform* muzzle = FirePoint();
    if (!muzzle) return;
    // A ball that has already exploded goes back to its pool, so a level's volleys reuse the same few balls.
    if (CanoonBall2* previous = m_CannonBall.Get(); previous && !previous->GetGameObject()->ActiveSelf())
        PoolManager::Instance()->Queue(ePoolType::RollerCannonBall, previous->GetGameObject());
    // Cleared before the dequeue, so LastBall is null rather than the previous ball when a shot
    // gets no usable ball.
    m_CannonBall = nullptr;
    engine::GameObject* ball = PoolManager::Instance()->Dequeue(ePoolType::RollerCannonBall, muzzle->Position());
    // Animation and effect play even when the pool yields no ball.
    if (engine::Animation* animation = m_Animation.Get()) animation->Play();
    if (engine::ParticleSystem* vfx = m_FireVFX.Get()) vfx->Play();
    if (!ball) return;
    CanoonBall2* roller = ZellStaticFunctions::GetComponentNoAlloc<CanoonBall2>(ball);
    if (!roller) return;
    m_CannonBall = roller;
    if (engine::Rigidbody* body = roller->Body()) {
        body->SetPosition(muzzle->Position());
        // The ball's own Fire resets only linear velocity, so spin left from an earlier roll is
        // cleared here.
        body->SetAngularVelocity(engine::Vector3::Zero());
    }
    roller->Fire(muzzle->Up(), i_Force);
}

void RollerCannon::SetRefs(engine::SetRefsContext& i_Context) {
    m_FirePoint = i_Context.Require(GetGameObject(), "FirePoint");
    m_Animation = GetComponent<engine::Animation>();
    m_FireVFX = GetComponentInChildren<engine::ParticleSystem>(true);
    m_CannonManager = GetComponentInParent<CannonManager>(true);
}

void RollerCannon::Reflect(engine::FieldList<RollerCannon>& f) {
    Fields(f)("m_CannonIndex", &RollerCannon::m_CannonIndex);
}
