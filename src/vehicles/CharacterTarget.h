// A car as a target for the bots: where it is and whether it is dead.
#pragma once
#include "engine/core/Component.h"

class CharacterTarget : public engine::Component {
public:
    bool IsDead() const { return m_IsDead; }
    void SetDeadState(bool i_Value) { m_IsDead = i_Value; }

private:
    bool m_IsDead = false;
};
