// The volume below the arena: a car that touches it dies.
#pragma once
#include "engine/core/Component.h"

class CharacterBase;

class OutOfBounds : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider* i_Other) override;

private:
    CharacterBase* m_Character = nullptr;
};
