// The mortar's ball: explodes on its first collision after it was fired, destroying every car in the blast.
#pragma once
#include <array>

#include "cannons/CannonBlast.h"
#include "core/ReflectFwd.h"
#include "engine/core/Component.h"

namespace engine {
class Collider;
class Rigidbody;
} // namespace engine

class CharacterBase;

class CannonBall : public engine::Behaviour {
public:
    BlastScatter Scatter;

    engine::Rigidbody* Body() const { return m_Body.Get(); }
    bool IsTriggered() const { return m_IsTriggered; }
    void SetTriggered(bool i_Value) { m_IsTriggered = i_Value; }

    void OnDisable() override;
    /// Tells the fight's listeners where the ball is while it is on its way.
    void Update() override;
    void OnCollisionEnter(const engine::Collision& i_Collision) override;
    void SetRefs(engine::SetRefsContext& i_Context) override;
    static void Reflect(engine::FieldList<CannonBall>& f);

protected:
    /// Whether the ball rolls over the ground (a roller cannon's) rather than flying (a mortar's).
    virtual bool Rolls() const { return false; }
    /// Effect, shake, blast, then the ball is deactivated.
    void Explode(const engine::Collision& i_Collision);

    engine::Ref<engine::Rigidbody> m_Body;
    bool m_IsTriggered = false;
    std::array<engine::Collider*, 30> m_Cols{};
    engine::Ref<CharacterBase> m_DummyCharacter;
    /// The effect of this ball's last blast.
    engine::Ref<engine::GameObject> m_DummyEffect;
};
