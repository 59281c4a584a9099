/*
 * Builds each transform tween from a getter and a setter that capture the bare pointer, so the
 * tween reads where it starts from the transform itself. The lambdas do not check that pointer
 * when they run; binding the transform with SetTarget is what ends the tween once the transform is
 * destroyed, so a new shortcut needs it too.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/core/Transform.h"

namespace engine {

namespace {
bool Usable(const Transform* t) { return t && t->IsAlive(); }
} // namespace

TweenHandle DOMove(Transform* t, Vector3 i_End, float i_Seconds) {
    if (!Usable(t)) return {};
    return Tween::To([t] { return t->Position(); }, [t](Vector3 v) { t->SetPosition(v); }, i_End, i_Seconds)
        .SetTarget(t);
}

TweenHandle DOLocalMove(Transform* t, Vector3 i_End, float i_Seconds) {
    if (!Usable(t)) return {};
    return Tween::To([t] { return t->LocalPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, i_End, i_Seconds)
        .SetTarget(t);
}

TweenHandle DOScale(Transform* t, Vector3 i_End, float i_Seconds) {
    if (!Usable(t)) return {};
    return Tween::To([t] { return t->LocalScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, i_End, i_Seconds)
        .SetTarget(t);
}

TweenHandle DOScale(Transform* t, float i_End, float i_Seconds) {
    // No check is needed here: the vector overload it forwards to makes it.
    return DOScale(t, Vector3{i_End, i_End, i_End}, i_Seconds);
}

TweenHandle DORotate(Transform* t, Vector3 i_EndEuler, float i_Seconds) {
    if (!Usable(t)) return {};
    // The end stays in Euler degrees while the getter and setter work in quaternions, so a full
    // turn of 360 degrees is not lost before Tween::Rotate sees it.
    return Tween::Rotate([t] { return t->Rotation(); }, [t](Quaternion q) { t->SetRotation(q); }, i_EndEuler, i_Seconds)
        .SetTarget(t);
}

TweenHandle DOLocalRotate(Transform* t, Vector3 i_EndEuler, float i_Seconds) {
    if (!Usable(t)) return {};
    return Tween::Rotate([t] { return t->LocalRotation(); }, [t](Quaternion q) { t->SetLocalRotation(q); }, i_EndEuler,
                         i_Seconds)
        .SetTarget(t);
}

TweenHandle DOPunchScale(Transform* t, Vector3 i_Punch, float i_Seconds, int i_Vibrato, float i_Elasticity) {
    if (!Usable(t)) return {};
    return Tween::Punch([t] { return t->LocalScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, i_Punch, i_Seconds,
                        i_Vibrato, i_Elasticity)
        .SetTarget(t);
}

} // namespace engine
