/*
 * Moves the rig towards a goal made of the target's position, the offset and the optional x range.
 * The smoothing velocity is carried from frame to frame, and a snap clears it.
 */
#include "camera/FollowCamera.h"

#include "engine/assets/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void FollowCamera::SetFollow(engine::Transform* i_Target) {
    const bool changed = m_Follow.Get() != i_Target;
    m_Follow = i_Target;
    // Setting the same target again does not snap, so the glide goes on undisturbed.
    if (changed && SnapOnNewTarget) SnapToTarget();
}

void FollowCamera::SnapToTarget() {
    m_Velocity = engine::Vector3::Zero();
    if (m_Follow) GetTransform()->SetPosition(Goal());
}

void FollowCamera::SetXRange(float i_Min, float i_Max) {
    m_XMin = i_Min;
    // Reversed bounds collapse to the first: (3, 1) holds x at 3.
    m_XMax = i_Max < i_Min ? i_Min : i_Max;
    m_HasXRange = true;
}

// Reads the target unchecked, so callers test m_Follow first.
engine::Vector3 FollowCamera::Goal() const {
    engine::Vector3 goal = m_Follow->Position() + FollowOffset;
    if (m_HasXRange) goal.x = engine::Mathf::Clamp(goal.x, m_XMin, m_XMax);
    return goal;
}

void FollowCamera::LateUpdate() {
    if (!m_Follow) return;
    const float dt = engine::Time::DeltaTime();
    // While time stands still, position and velocity are both kept, and the glide resumes where it
    // left off.
    if (dt <= 0.0f) return;
    const engine::Vector3 goal = Goal();
    engine::Vector3 p = GetTransform()->Position();
    for (int axis = 0; axis < 3; ++axis) {
        if (Damping[axis] <= 0.0f) {
            p[axis] = goal[axis];
            // Cleared so that damping turned on later starts from rest.
            m_Velocity[axis] = 0.0f;
        } else {
            p[axis] = engine::Mathf::SmoothDamp(p[axis], goal[axis], m_Velocity[axis], Damping[axis],
                                                engine::Mathf::Infinity, dt);
        }
    }
    GetTransform()->SetPosition(p);
}

void FollowCamera::Reflect(engine::FieldList<FollowCamera>& f) {
    f.Field("FollowOffset", &FollowCamera::FollowOffset)
        .Field("Damping", &FollowCamera::Damping)
        .Field("SnapOnNewTarget", &FollowCamera::SnapOnNewTarget);
}
