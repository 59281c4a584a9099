// A breakable pickup of the arena: the first saw to touch it once the level has started breaks it into its fractured
// version, with an effect, a freeze frame, a camera shake and coins.
#pragma once
#include "engine/core/Component.h"

class FracturedObject;

class Interactables : public engine::Behaviour {
public:
    bool IsTriggered() const { return m_IsTriggered; }
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider* i_Other) override;
    /// A saw already resting in the pickup when the level starts breaks it on the first step of play.
    void OnTriggerStay(engine::Collider* i_Other) override;
    /// Binds the fractured version below (inactive ones included).
    void SetRefs(engine::SetRefsContext& i_Context) override;

private:
    void onLevelStarted() { m_IsLevelStarted = true; }
    void BreakBy(engine::Collider* i_Saw);

    engine::Ref<FracturedObject> m_FracturedObj;
    bool m_IsTriggered = false;
    // Nothing breaks or pays on the welcome screen: a saw touching the pickup then is ignored.
    bool m_IsLevelStarted = false;
    engine::Ref<engine::GameObject> m_Particle;
};
