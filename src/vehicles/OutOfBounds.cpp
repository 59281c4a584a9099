/*
 * Kills a car on contact: colliders whose object is tagged neither EnemyBP nor Player are ignored,
 * and the CharacterBase is looked up on that same object.
 */
#include "vehicles/OutOfBounds.h"

#include "engine/physics/Physics.h"
#include "vehicles/CharacterBase.h"
#include "vehicles/eTags.h"

void OutOfBounds::OnTriggerEnter(engine::Collider* i_Other) {
    engine::GameObject* other = i_Other->GetGameObject();
    if (!other->CompareTag(TagName(eTags::EnemyBP)) && !other->CompareTag(TagName(eTags::Player))) return;
    m_Character = other->GetComponent<CharacterBase>();
    if (m_Character) m_Character->CharacterDeath();
    m_Character = nullptr;
}
