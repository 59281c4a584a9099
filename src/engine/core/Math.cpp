/*
 * Implements the scalar, vector, quaternion, colour, box and matrix maths that is too long to sit
 * inline in the header. The scalar helpers are the base: blends clamp their factor through
 * Clamp01, and angle and hue code wraps through Repeat. Rotations are built from half angles or
 * from three basis vectors, and Matrix4x4 turns them into columns, with translation in column 3.
 * No function keeps state of its own, so SmoothDamp needs the caller to pass back the same
 * velocity each time. Many degenerate inputs, such as zero-length vectors or singular matrices,
 * give a fixed fallback value instead of a division by zero.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace Mathf {

// The tolerance grows with the larger magnitude but has a floor of 1e-6, so values near zero can
// still match: around 1000 it is about 0.001, while 0 and 5e-7 count as equal.
bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}

float MoveTowards(float current, float target, float maxDelta) {
    // Landing on the target when it is within reach prevents overshoot: from 2 to 5 in steps of 2
    // gives 4, then 5. A negative maxDelta never passes this test and moves away from the target.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

// Using floor makes negative input wrap upwards: -30 over 360 gives -30 + 360 = 330. The clamp
// absorbs rounding at both ends. length must be positive.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

// Folds a sawtooth of period 2 * length into a triangle wave: with length 2, t = 3 stays 3 after
// Repeat and gives 2 - |3 - 2| = 1.
float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // A turn of more than half a circle is shorter the other way: 10 to 350 gives 340, which
    // becomes -20. Exactly 180 stays positive.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

// The result is not wrapped: halfway from 350 to 10 is 360, not 0.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    // Returns the target as it was given, so the result can jump by whole turns: 359 towards 1
    // with a step of 5 returns 1, not 361.
    if (-maxDelta < delta && delta < maxDelta) return target;
    // Aims at current + delta rather than target so the step takes the short way round: 350
    // towards 10 by 15 gives 365.
    return MoveTowards(current, current + delta, maxDelta);
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The cubic 3t² - 2t³ has zero slope at 0 and 1, so motion starts and stops gently; t = 0.25
    // becomes 0.15625. from and to are output values here, not the input edges of a shader's
    // smoothstep.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    // The floor keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    // Leaves velocity untouched when no time has passed and keeps the division by deltaTime below
    // valid.
    if (deltaTime <= 0.0f) return current;
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Rational approximation of e^-x that stays between 0 and 1 for positive x, so long frames
    // don't blow up. At x = 1 it gives 1 / 2.715 = 0.368.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the remaining distance limits the speed. target is then moved to match, so the
    // spring still starts exactly at current; originalTo keeps the real goal for the overshoot
    // test.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Both sides agree when the step has gone past the real target: starting below and ending
    // above, or starting above and ending at or below.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        // output has just been set to originalTo, so this makes velocity zero and the next call
        // starts from rest.
        velocity = (output - originalTo) / deltaTime;
    }
    return output;
}

namespace {
// Ken Perlin's reference permutation, doubled so lookups never wrap.
constexpr unsigned char kPermutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// The mask keeps the index inside the table, for negative cells too: -1 reads entry 255. As a
// result the noise repeats every 256 units along both axes.
int Perm(int i) { return kPermutation[i & 255]; }
// The quintic 6t⁵ - 15t⁴ + 10t³ has zero first and second derivatives at 0 and 1, which hides the
// cell borders in the blended noise. It maps 0.5 to 0.5.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }
// Dot product of the offset (x, y) with a gradient picked by the low three bits of the hash: 0 to
// 3 are diagonals, 4 to 7 lie along the axes. Hash 2, for example, is the direction (1, -1).
float Grad(int hash, float x, float y) {
    // Eight unit-ish gradient directions.
    switch (hash & 7) {
    case 0:
        return x + y;
    case 1:
        return -x + y;
    case 2:
        return x - y;
    case 3:
        return -x - y;
    case 4:
        return x;
    case 5:
        return -x;
    case 6:
        return y;
    default:
        return -y;
    }
}
} // namespace

float PerlinNoise(float x, float y) {
    // floor, unlike a plain cast, rounds negative coordinates down, so -0.25 falls in cell -1 with
    // fraction 0.75 and the fractions stay in range.
    int xi = static_cast<int>(std::floor(x));
    int yi = static_cast<int>(std::floor(y));
    float xf = x - float(xi), yf = y - float(yi);
    float u = Fade(xf), v = Fade(yf);
    // Hashes the four corners of the cell; the first letter is the x side and the second the y
    // side. Adjacent cells get the same hash for a corner they share, which keeps the noise
    // continuous across the border.
    int aa = Perm(Perm(xi) + yi), ab = Perm(Perm(xi) + yi + 1);
    int ba = Perm(Perm(xi + 1) + yi), bb = Perm(Perm(xi + 1) + yi + 1);
    // Each gradient takes the offset measured from its own corner, hence the -1 on the far sides.
    float x1 = LerpUnclamped(Grad(aa, xf, yf), Grad(ba, xf - 1, yf), u);
    float x2 = LerpUnclamped(Grad(ab, xf, yf - 1), Grad(bb, xf - 1, yf - 1), u);
    // Moves the blend from [-1, 1] to [0, 1]. At whole-number coordinates the offset and both
    // fades are zero, so the result there is exactly 0.5; sample at fractional steps to see
    // variation.
    return Clamp01((LerpUnclamped(x1, x2, v) + 1.0f) * 0.5f);
}

} // namespace Mathf

Vector2 Vector2::Normalized() const {
    float m = Magnitude();
    // Vectors of length 1e-5 or less give zero, which avoids dividing by a vanishing length.
    return m > 1e-5f ? *this / m : Zero();
}
Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    float sq = v.SqrMagnitude();
    // Comparing squares saves a square root for vectors already short enough, but loses the sign
    // of maxLength, so pass a non-negative one.
    return sq > maxLength * maxLength ? v.Normalized() * maxLength : v;
}
float Vector2::Angle(Vector2 a, Vector2 b) {
    float denom = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the ratio just past 1 for parallel vectors, and acos would then return NaN
    // without the clamp.
    return std::acos(Mathf::Clamp(Dot(a, b) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}
float Vector2::SignedAngle(Vector2 a, Vector2 b) {
    // The sign is that of the 2D cross product: (1, 0) to (0, 1) gives +90, the reverse -90. A
    // zero cross product counts as positive, so opposite vectors give +180.
    float sign = (a.x * b.y - a.y * b.x) >= 0.0f ? 1.0f : -1.0f;
    return Angle(a, b) * sign;
}

Vector3 Vector3::Normalized() const {
    float m = Magnitude();
    // The fallback is an exact zero, which AngleAxis, LookRotation and FromToRotation test for to
    // detect an unusable direction.
    return m > 1e-5f ? *this / m : Zero();
}
float Vector3::Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
    Vector3 d = target - current;
    float sq = d.SqrMagnitude();
    // The zero test prevents 0 / 0 below. A negative maxDistance skips the snap and moves away:
    // from the origin towards (10, 0, 0) by -3 gives x = -3.
    if (sq == 0.0f || (maxDistance >= 0.0f && sq <= maxDistance * maxDistance)) return target;
    return current + d / std::sqrt(sq) * maxDistance;
}
Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    return v.SqrMagnitude() > maxLength * maxLength ? v.Normalized() * maxLength : v;
}
// Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) onto (2, 0,
// 0) is 6 / 4 = 1.5 times it, or (3, 0, 0).
Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    float sq = onNormal.SqrMagnitude();
    if (sq < Mathf::Epsilon) return Zero();
    return onNormal * (Dot(v, onNormal) / sq);
}
// With a zero normal the projection is zero and v comes back unchanged.
Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }
// normal must have unit length, as nothing here divides by it: (1, -1, 0) off (0, 1, 0) gives (1,
// 1, 0).
Vector3 Vector3::Reflect(Vector3 direction, Vector3 normal) {
    return direction - normal * (2.0f * Dot(normal, direction));
}
float Vector3::Angle(Vector3 from, Vector3 to) {
    float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}
float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    // The axis supplies only the sign; the size is the full angle between the vectors, not the
    // angle seen along the axis.
    float sign = Dot(axis, Cross(from, to)) >= 0.0f ? 1.0f : -1.0f;
    return Angle(from, to) * sign;
}
Vector3 Vector3::Min(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vector3 Vector3::Max(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    float la = a.Magnitude(), lb = b.Magnitude();
    // A near-zero vector has no direction to turn from or to, so blend in a straight line.
    if (la < 1e-6f || lb < 1e-6f) return Lerp(a, b, t);
    Vector3 na = a / la, nb = b / lb;
    float dot = Mathf::Clamp(Dot(na, nb), -1.0f, 1.0f);
    float theta = std::acos(dot) * t;
    // The part of nb perpendicular to na, scaled to unit length; na and rel then span the plane in
    // which the direction turns by theta.
    Vector3 rel = (nb - na * dot).Normalized();
    // Parallel or opposite inputs leave no perpendicular part and so no plane of rotation.
    // Opposite vectors therefore pass through a shorter middle instead of swinging round.
    if (rel.SqrMagnitude() < 1e-12f) return Lerp(a, b, t);
    Vector3 dir = na * std::cos(theta) + rel * std::sin(theta);
    // Length is blended apart from direction: (1, 0, 0) to (0, 3, 0) at 0.5 points 45 degrees
    // between them with length 2.
    return dir * Mathf::LerpUnclamped(la, lb, t);
}
Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
    // Each axis is damped on its own, so maxSpeed limits each component and not the length of the
    // combined velocity.
    return {Mathf::SmoothDamp(current.x, target.x, velocity.x, smoothTime, maxSpeed, deltaTime),
            Mathf::SmoothDamp(current.y, target.y, velocity.y, smoothTime, maxSpeed, deltaTime),
            Mathf::SmoothDamp(current.z, target.z, velocity.z, smoothTime, maxSpeed, deltaTime)};
}

bool Vector4::operator==(Vector4 o) const {
    Vector4 d = *this - o;
    return d.x * d.x + d.y * d.y + d.z * d.z + d.w * d.w < 1e-10f;
}
Vector4 Vector4::Lerp(Vector4 a, Vector4 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    float hx = xDeg * Mathf::Deg2Rad * 0.5f, hy = yDeg * Mathf::Deg2Rad * 0.5f, hz = zDeg * Mathf::Deg2Rad * 0.5f;
    Quaternion qx{std::sin(hx), 0, 0, std::cos(hx)};
    Quaternion qy{0, std::sin(hy), 0, std::cos(hy)};
    Quaternion qz{0, 0, std::sin(hz), std::cos(hz)};
    // The rightmost factor acts on a vector first. EulerAngles decomposes by this same order, so
    // the two must change together.
    return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
    Vector3 n = axis.Normalized();
    if (n.SqrMagnitude() == 0.0f) return Identity();
    // Quaternions hold the sine and cosine of half the angle: 90 degrees about +Y is roughly (0,
    // 0.707, 0, 0.707).
    float h = deg * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

namespace {
// Quaternion from the columns of a rotation matrix.
Quaternion FromBasis(Vector3 c0, Vector3 c1, Vector3 c2) {
    // Entries are named m, row, column, and each argument is one column: the image of +X, +Y or
    // +Z. The three must be orthonormal for the formulas below to hold.
    float m00 = c0.x, m10 = c0.y, m20 = c0.z;
    float m01 = c1.x, m11 = c1.y, m21 = c1.z;
    float m02 = c2.x, m12 = c2.y, m22 = c2.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // The branches pick a quaternion component that is well away from zero, because s is four
    // times that component and divides the others. A half turn about Y has diagonal (-1, 1, -1)
    // and trace -1, so it takes the m11 branch, where s = 4 and y = 1.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}
} // namespace

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 z = forward.Normalized();
    if (z.SqrMagnitude() == 0.0f) return Identity();
    // The order gives the right vector in this space: up (0, 1, 0) crossed with forward (0, 0, 1)
    // is (1, 0, 0). Swapping the operands would mirror it.
    Vector3 x = Vector3::Cross(up, z);
    // A zero up also ends here. The test on z.y keeps the substitute from being parallel to z as
    // well: looking straight up uses Forward.
    if (x.SqrMagnitude() < 1e-12f) {
        // Forward is parallel to up: pick any perpendicular right.
        x = Vector3::Cross(std::fabs(z.y) < 0.9f ? Vector3::Up() : Vector3::Forward(), z);
    }
    x = x.Normalized();
    // The up axis is rebuilt from z and x, so the given up is only a hint. z and x are
    // perpendicular unit vectors, so y needs no normalising.
    Vector3 y = Vector3::Cross(z, x);
    return FromBasis(x, y, z);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.Normalized(), b = to.Normalized();
    if (a.SqrMagnitude() == 0.0f || b.SqrMagnitude() == 0.0f) return Identity();
    float dot = Vector3::Dot(a, b);
    // For opposite directions the cross product and 1 + dot both vanish, so the general formula
    // has nothing to normalise. Any perpendicular axis works for the half turn; Up replaces Right
    // when a lies along X.
    if (dot < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::Right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // For angle θ the parts are sin θ along the axis and 1 + cos θ, which are in the same ratio as
    // sin(θ/2) and cos(θ/2). Normalising therefore gives the half-angle quaternion without
    // trigonometry.
    return Quaternion{c.x, c.y, c.z, 1.0f + dot}.Normalized();
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float dot = Dot(a, b);
    // q and -q are the same rotation; flipping b when the dot product is negative makes the blend
    // take the shorter arc.
    if (dot < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    // For rotations less than about 3.6 degrees apart sin(theta) nears zero and the weights below
    // lose precision, so a normalised linear blend is used.
    if (dot > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
            .Normalized();
    }
    float theta = std::acos(Mathf::Clamp(dot, -1.0f, 1.0f));
    float s = std::sin(theta);
    // The weights are 1 and 0 at t = 0 and 0 and 1 at t = 1; t outside that range carries on along
    // the same arc.
    float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}
Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }
// Blends the components in a straight line and normalises, which follows the same path as Slerp
// without trigonometry but at an uneven turning speed.
Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .Normalized();
}
float Quaternion::Angle(Quaternion a, Quaternion b) {
    // fabs treats q and -q as one rotation, and the cap keeps rounding from giving acos a value
    // above 1.
    float dot = std::min(std::fabs(Dot(a, b)), 1.0f);
    // Rotations within roughly 0.16 degrees count as identical and give an exact zero, which
    // RotateTowards relies on.
    return dot > 1.0f - 1e-6f ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}
Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // The cap at 1 stops the turn at the target. The unclamped blend lets a negative maxDegrees
    // turn away from it.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Quaternion Quaternion::Normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f) return Identity();
    return {x / m, y / m, z / m, w / m};
}

// Recovers angles that Euler turns back into the same rotation, though not always the ones it was
// given: x comes from asin and lies within 90 degrees of zero before wrapping, so Euler(100, 0, 0)
// reads back as about (80, 180, 180). Expects a unit quaternion.
Vector3 Quaternion::EulerAngles() const {
    // Rotation matrix entries needed for the y-x-z decomposition (R = Ry * Rx * Rz).
    float r02 = 2 * (x * z + w * y), r22 = 1 - 2 * (x * x + y * y);
    float r10 = 2 * (x * y + w * z), r11 = 1 - 2 * (x * x + z * z);
    float r12 = 2 * (y * z - w * x);
    float r00 = 1 - 2 * (y * y + z * z), r20 = 2 * (x * z - w * y);
    float sx = Mathf::Clamp(-r12, -1.0f, 1.0f);
    float ex, ey, ez;
    // Near 90 degrees of pitch the entries used by both atan2 calls shrink to zero and the y and z
    // turns share one axis. The other branch fixes z at 0 and gives the whole turn to y.
    if (std::fabs(sx) < 0.99999f) {
        ex = std::asin(sx);
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    } else {
        ex = std::asin(sx);
        ey = std::atan2(-r20, r00);
        ez = 0.0f;
    }
    auto wrap = [](float rad) {
        float d = Mathf::Repeat(rad * Mathf::Rad2Deg, 360.0f);
        // A tiny negative angle plus 360 can round to exactly 360; mapping it to 0 keeps the
        // result below 360.
        return d >= 360.0f ? 0.0f : d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

void Quaternion::ToAngleAxis(float& deg, Vector3& axis) const {
    Quaternion q = Normalized();
    // The angle runs from 0 to 360, because a negative w is kept: w = -0.5 gives 240 degrees.
    deg = 2.0f * std::acos(Mathf::Clamp(q.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    float s = std::sqrt(std::max(0.0f, 1.0f - q.w * q.w));
    // s is the sine of half the angle. When it vanishes there is no defined axis, so Right stands
    // in and the caller still gets a unit vector.
    axis = s < 1e-6f ? Vector3::Right() : Vector3{q.x / s, q.y / s, q.z / s};
}

bool Color::TryParseHex(const char* text, Color& out) {
    if (!text) return false;
    if (*text == '#') ++text;
    size_t n = std::strlen(text);
    if (n != 6 && n != 8) return false;
    // Alpha starts at 255, so six-digit text gives an opaque colour.
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < n / 2; ++i) {
        // Each pair is copied and terminated so that strtoul stops after two digits instead of
        // reading the rest of the text.
        char buf[3] = {text[2 * i], text[2 * i + 1], 0};
        char* end = nullptr;
        v[i] = static_cast<unsigned>(std::strtoul(buf, &end, 16));
        // Fails when strtoul stops early, as it does on "G0". out is written only after the last
        // pair, so a failed parse leaves the caller's colour as it was.
        if (end != buf + 2) return false;
    }
    out = FromBytes(int(v[0]), int(v[1]), int(v[2]), int(v[3]));
    return true;
}
Color Color::Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Color Color::LerpUnclamped(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color Color::HSVToRGB(float h, float s, float v) {
    h = Mathf::Repeat(h, 1.0f) * 6.0f;
    // The remainder covers a hue that Repeat rounds up to 1, which would otherwise give sector 6.
    int i = static_cast<int>(h) % 6;
    float f = h - std::floor(h);
    // p is the lowest channel, q falls and t rises across the sector. Hue 0.25 at full saturation
    // and value is sector 1 with f = 0.5, so q = 0.5 and the colour is (0.5, 1, 0).
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
    case 0:
        return {v, t, p};
    case 1:
        return {q, v, p};
    case 2:
        return {p, v, t};
    case 3:
        return {p, q, v};
    case 4:
        return {t, p, v};
    default:
        return {v, p, q};
    }
}
bool Color::operator==(Color o) const {
    return std::fabs(r - o.r) < 1e-4f && std::fabs(g - o.g) < 1e-4f && std::fabs(b - o.b) < 1e-4f &&
           std::fabs(a - o.a) < 1e-4f;
}

// min must not exceed max on any axis: negative extents would make Contains reject every point.
void Bounds::SetMinMax(Vector3 min, Vector3 max) {
    extents = (max - min) * 0.5f;
    center = min + extents;
}
// A default box is a point at the origin, so growing one keeps the origin inside. Start from the
// first point when that is not wanted.
void Bounds::Encapsulate(Vector3 point) { SetMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point)); }
void Bounds::Encapsulate(const Bounds& other) {
    // Two opposite corners are enough, since the box is aligned to the axes.
    Encapsulate(other.Min());
    Encapsulate(other.Max());
}
bool Bounds::Contains(Vector3 p) const {
    Vector3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}
// The boxes overlap when their ranges overlap on all three axes; touching faces count as an
// overlap.
bool Bounds::Intersects(const Bounds& o) const {
    Vector3 a0 = Min(), a1 = Max(), b0 = o.Min(), b1 = o.Max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}
// Clamps each coordinate to the box, so a point already inside comes back unchanged.
Vector3 Bounds::ClosestPoint(Vector3 p) const { return Vector3::Max(Min(), Vector3::Min(Max(), p)); }

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
    Matrix4x4 r;
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    return r;
}
Matrix4x4 Matrix4x4::Scale(Vector3 s) {
    Matrix4x4 r;
    r.m[0][0] = s.x;
    r.m[1][1] = s.y;
    r.m[2][2] = s.z;
    return r;
}
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    Matrix4x4 r;
    // The columns of a rotation matrix are the rotated unit axes.
    Vector3 c0 = q * Vector3::Right(), c1 = q * Vector3::Up(), c2 = q * Vector3::Forward();
    r.m[0][0] = c0.x, r.m[0][1] = c0.y, r.m[0][2] = c0.z;
    r.m[1][0] = c1.x, r.m[1][1] = c1.y, r.m[1][2] = c1.z;
    r.m[2][0] = c2.x, r.m[2][1] = c2.y, r.m[2][2] = c2.z;
    return r;
}
// Gives the same matrix as Translate * Rotate * Scale without the two products: scaling the
// columns applies the scale before the rotation, and the position comes last.
Matrix4x4 Matrix4x4::TRS(Vector3 p, Quaternion q, Vector3 s) {
    Matrix4x4 r = Rotate(q);
    for (int row = 0; row < 3; ++row) {
        r.m[0][row] *= s.x;
        r.m[1][row] *= s.y;
        r.m[2][row] *= s.z;
    }
    r.m[3][0] = p.x, r.m[3][1] = p.y, r.m[3][2] = p.z;
    return r;
}
// fovDeg is the vertical angle, since only the x scale is divided by aspect. n and f must differ,
// and depth from the near to the far plane maps to -1 to 1.
Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float n, float f) {
    Matrix4x4 r;
    float t = 1.0f / std::tan(fovDeg * Mathf::Deg2Rad * 0.5f);
    r.m[0][0] = t / aspect;
    r.m[1][1] = t;
    r.m[2][2] = -(f + n) / (f - n);
    // Copies -z into w for the later divide, so visible points need a negative z in view space.
    r.m[2][3] = -1.0f;
    r.m[3][2] = -2.0f * f * n / (f - n);
    // Clears the 1 left by the identity start; otherwise w would be 1 - z.
    r.m[3][3] = 0.0f;
    return r;
}
// Maps the box to -1 to 1 on each axis with w left at 1: with l = 0 and rt = 800, x = 800 becomes
// 2 - 1 = 1. Opposite sides must differ. As in Perspective, the view looks along -Z.
Matrix4x4 Matrix4x4::Ortho(float l, float rt, float b, float t, float n, float f) {
    Matrix4x4 r;
    r.m[0][0] = 2.0f / (rt - l);
    r.m[1][1] = 2.0f / (t - b);
    r.m[2][2] = -2.0f / (f - n);
    r.m[3][0] = -(rt + l) / (rt - l);
    r.m[3][1] = -(t + b) / (t - b);
    r.m[3][2] = -(f + n) / (f - n);
    return r;
}
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            // Row of this matrix times column of o, so the product applies o first and this matrix
            // second.
            for (int k = 0; k < 4; ++k) s += m[k][row] * o.m[c][k];
            r.m[c][row] = s;
        }
    return r;
}
Vector4 Matrix4x4::operator*(Vector4 v) const {
    float in[4] = {v.x, v.y, v.z, v.w}, out[4];
    for (int row = 0; row < 4; ++row)
        out[row] = m[0][row] * in[0] + m[1][row] * in[1] + m[2][row] * in[2] + m[3][row] * in[3];
    return {out[0], out[1], out[2], out[3]};
}
Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 r = *this * Vector4{p.x, p.y, p.z, 1.0f};
    // Performs the perspective divide; a w of zero is replaced by 1 so that the division stays
    // finite.
    float w = r.w != 0.0f ? r.w : 1.0f;
    return {r.x / w, r.y / w, r.z / w};
}
// Skips the divide, so it matches MultiplyPoint only when w comes out as 1, as with TRS matrices.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    Vector4 r = *this * Vector4{p.x, p.y, p.z, 1.0f};
    return {r.x, r.y, r.z};
}
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    // A w of 0 cancels the translation column, so directions are rotated and scaled but not moved.
    Vector4 r = *this * Vector4{v.x, v.y, v.z, 0.0f};
    return {r.x, r.y, r.z};
}
Matrix4x4 Matrix4x4::Transposed() const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) r.m[c][row] = m[row][c];
    return r;
}
// Builds the matrix of cofactors, already transposed, and divides it by the determinant. The flat
// index is column * 4 + row, so a[12] to a[14] hold the translation.
Matrix4x4 Matrix4x4::Inverse() const {
    const float* a = Data();
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
              a[8] * a[2] * a[5];
    // Reuses the finished cofactors: the first column of this matrix times the first row of the
    // unscaled inverse is the determinant.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 r;
    // A singular matrix gives identity, so callers get no failure signal. The limit is absolute: a
    // uniform scale of 1e-7 has determinant 1e-21 and is treated as singular too.
    if (std::fabs(det) < 1e-20f) return r;
    float invDet = 1.0f / det;
    float* out = &r.m[0][0];
    for (int i = 0; i < 16; ++i) out[i] = inv[i] * invDet;
    return r;
}

} // namespace engine
