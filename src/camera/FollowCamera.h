// The rig's follow camera: moves its object (the rig root) after a target with critically damped smoothing per
// world axis, so the view trails a car softly instead of being glued to it. The rig's children give the angle
// and distance of the view.
#pragma once
#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

class FollowCamera : public engine::Behaviour {
public:
    /// World offset of the rig from the target.
    engine::Vector3 FollowOffset;
    /// Seconds the rig takes to catch up along x, y and z (roughly the time to cover most of a jump); 0 keeps up
    /// at once.
    engine::Vector3 Damping{0.3f, 0.3f, 0.3f};
    /// A new target is jumped to rather than glided to.
    bool SnapOnNewTarget = true;

    /// Follows the target (null: stays where it is).
    void SetFollow(engine::Transform* i_Target);
    engine::Transform* Follow() const { return m_Follow.Get(); }
    /// Puts the rig on its target now, with no motion left over.
    void SnapToTarget();
    /// Keeps the rig's x within [i_Min, i_Max] whatever the target does (the arena framing sets it).
    void SetXRange(float i_Min, float i_Max);
    void ClearXRange() { m_HasXRange = false; }

    void LateUpdate() override;

    static void Reflect(engine::FieldList<FollowCamera>& f);

private:
    engine::Vector3 Goal() const;
    engine::Ref<engine::Transform> m_Follow;
    engine::Vector3 m_Velocity;
    float m_XMin = 0.0f, m_XMax = 0.0f;
    bool m_HasXRange = false;
};
