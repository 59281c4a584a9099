/*
 * Turns the first saw contact after the level start into a single break. Both trigger callbacks
 * lead to BreakBy, which brings out the fractured version, plays a pooled effect, raises the
 * events, pays the coins and switches this object off. The level start is heard only between
 * OnEnable and OnDisable, so a pickup that is disabled at that moment does not become breakable by
 * it.
 */
#include "vehicles/Interactables.h"

#include "config/GameConfig.h"
#include "core/CombatEvents.h"
#include "core/ZellStaticFunctions.h"
#include "engine/core/SetRefs.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "game/GameManagerBase.h"
#include "game/PoolManager.h"
#include "storage/StorageManager.h"
#include "vehicles/FracturedObject.h"
#include "vehicles/eTags.h"

void Interactables::OnEnable() { GameManagerBase::OnLevelStarted.Subscribe(this, &Interactables::onLevelStarted); }

void Interactables::OnDisable() { GameManagerBase::OnLevelStarted.Unsubscribe(this, &Interactables::onLevelStarted); }

void Interactables::OnTriggerEnter(engine::Collider* i_Other) { BreakBy(i_Other); }

void Interactables::OnTriggerStay(engine::Collider* i_Other) { BreakBy(i_Other); }

void Interactables::BreakBy(engine::Collider* i_Other) {
    if (m_IsTriggered || !m_IsLevelStarted || !i_Other->GetGameObject()->CompareTag(TagName(eTags::Saw))) return;
    // The point of the saw's bounding box nearest to the pickup: bounds from x = 0 to 2 and a
    // pickup at x = 3 give x = 2. The effect and the events use it as their position.
    const engine::Vector3 point = i_Other->WorldBounds().ClosestPoint(GetTransform()->Position());
    if (FracturedObject* fractured = m_FracturedObj.Get()) {
        fractured->GetGameObject()->SetActive(true);
        // The fractured version sits below this object, so it has to move up to the parent before
        // this object is switched off, or its pieces would disappear with it.
        fractured->GetTransform()->SetParent(GetTransform()->Parent(), true);
    }
    engine::GameObject* effect = PoolManager::Instance()->Dequeue(ePoolType::InteractableVFX, point);
    m_Particle = effect;
    if (auto* particles = ZellStaticFunctions::GetComponentNoAlloc<engine::ParticleSystem>(effect)) particles->Play();
    ImpactEvent::Trigger(eImpactKind::Break);
    PickupBrokenEvent::Trigger(point);
    // The coins go to the player whoever's saw broke it.
    StorageManager::Instance()->AddCollectable(QuorvelSDKSlim::Collectable::eCollectableType::Coin,
                                               GameConfig::Instance()->GamePlay.GeneralParameters.CollectibleAmount);
    CoinsEarnedEvent::Trigger(GameConfig::Instance()->GamePlay.GeneralParameters.CollectibleAmount, point);
    if (FracturedObject* fractured = m_FracturedObj.Get()) fractured->ExlodeParts(point);
    GetGameObject()->SetActive(false);
    // Never cleared here, so enabling the object again does not let it break or pay twice.
    m_IsTriggered = true;
}

void Interactables::SetRefs(engine::SetRefsContext& i_Context) {
    m_FracturedObj = GetComponentInChildren<FracturedObject>(true);
    if (!m_FracturedObj) i_Context.AddError("pickup \"" + Name() + "\" has no FracturedObject below it");
}
