// Tween shortcuts on a Transform: position, local position, scale, rotation (world and local) and a punch of the
// scale. Each binds the transform as the tween's target: the tween dies with it and Tween::Kill(transform) finds it.
// A null or destroyed transform gives an empty handle.
//
// Rotations take Euler degrees (applied z, x, y). An absolute end turns by the shortest arc from the current
// rotation (spherical interpolation: an end of (0, 360, 0) from identity does not turn). With SetRelative the
// angles are a turn about the object's own axes made progressively, start × Euler(angles × progress), so
// (0, 360, 0) is one full turn, (0, 0, -120) swings a needle by 120 degrees however it is already turned, and
// incremental loops keep turning. A relative turn is the same motion whether started from DORotate or
// DOLocalRotate.
#pragma once
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

/// World position to `i_End` over `i_Seconds`.
TweenHandle DOMove(Transform* i_Transform, Vector3 i_End, float i_Seconds);
/// Position in the parent's space.
TweenHandle DOLocalMove(Transform* i_Transform, Vector3 i_End, float i_Seconds);
/// Local scale.
TweenHandle DOScale(Transform* i_Transform, Vector3 i_End, float i_Seconds);
/// Local scale to the same value on every axis.
TweenHandle DOScale(Transform* i_Transform, float i_End, float i_Seconds);
/// World rotation to Euler angles in degrees (see above for relative turns).
TweenHandle DORotate(Transform* i_Transform, Vector3 i_EndEuler, float i_Seconds);
/// Local rotation to Euler angles in degrees.
TweenHandle DOLocalRotate(Transform* i_Transform, Vector3 i_EndEuler, float i_Seconds);
/// Punches the local scale by `i_Punch` and back to where it was: `i_Vibrato` swings alternating in direction and
/// shrinking, the swings below the start scaled by `i_Elasticity` (0 to 1); see Tween::Punch.
TweenHandle DOPunchScale(Transform* i_Transform, Vector3 i_Punch, float i_Seconds, int i_Vibrato = 10,
                         float i_Elasticity = 1.0f);

} // namespace engine
