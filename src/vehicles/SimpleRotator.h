// Spins its object about its own axes (a saw blade, a fan), in the frame, fixed-step or late loop.
#pragma once
#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace QuorvelSDKSlim {

enum class eUpdateType : int { Update = 0, FixedUpdate = 1, LateUpdate = 2 };

class SimpleRotator : public engine::Behaviour {
public:
    eUpdateType UpdateType = eUpdateType::Update;
    float Speed = 1.0f;
    /// Degrees per second about each local axis, times Speed.
    engine::Vector3 RotationVector;

    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    static void Reflect(engine::FieldList<SimpleRotator>& f);

private:
    void Turn(float i_Seconds);
    // The turn of the last call and the angles it was made from: the same angles (to the bit) give the same turn,
    // so a steady spin builds it once instead of every frame.
    engine::Vector3 m_TurnAngles;
    engine::Quaternion m_Turn;
    bool m_HasTurn = false;
};

} // namespace QuorvelSDKSlim
