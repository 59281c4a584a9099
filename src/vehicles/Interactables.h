// A breakable pickup of the arena: the first saw to touch it breaks it into its fractured version, with an effect,
// a freeze frame, a camera shake and coins.
#pragma once
#include "engine/core/Component.h"

class FracturedObject;

class Interactables : public engine::Behaviour {
public:
    bool IsTriggered() const { return m_IsTriggered; }
    void OnTriggerEnter(engine::Collider* i_Other) override;
    /// Binds the fractured version below (inactive ones included).
    void SetRefs(engine::SetRefsContext& i_Context) override;

private:
    engine::Ref<FracturedObject> m_FracturedObj;
    bool m_IsTriggered = false;
    engine::Ref<engine::GameObject> m_Particle;
};
