/*
 * Solves drag-free projectile motion in closed form and adds small vector, angle, random and
 * hierarchy helpers. The functions keep no state of their own and none calls another. LaunchAngle
 * counts yOffset upwards to the target, whereas LaunchSpeed and TimeOfFlight count it downwards,
 * so a height passed from one to the other changes sign.
 */
#include "core/ZellStaticFunctions.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace {
constexpr float kRadToDeg = 57.29578f;
}

// Solves the trajectory equation for speed: distance 10, yOffset 0, gravity 10 and 45 degrees give
// 10. Both cos(angle) and yOffset * c + distance * s must be positive.
float ZellStaticFunctions::LaunchSpeed(float distance, float yOffset, float gravity, float angle) {
    float s = 0, c = 0;
    sincosf(angle, &s, &c);
    return std::sqrt(gravity) * distance * std::sqrt(1.0f / c) / std::sqrt(2.0f * yOffset * c + 2.0f * distance * s);
}

bool ZellStaticFunctions::LaunchAngle(float speed, float distance, float yOffset, float gravity, float& angle0,
                                      float& angle1) {
    angle0 = angle1 = 0.0f;
    const float speedSq = speed * speed;
    const float speedQuad = std::pow(speed, 4.0f);
    const float d = gravity * (gravity * distance * distance + 2.0f * yOffset * speedSq);
    // Beyond this the square root has no real value. Equality passes and merges both angles: speed
    // 10, distance 10, yOffset 0, gravity 10 give 45 degrees twice.
    if (d > speedQuad) return false;
    const float root = std::sqrt(speedQuad - d);
    angle0 = std::atan((speedSq + root) / (distance * gravity));
    angle1 = std::atan((speedSq - root) / (distance * gravity));
    return true;
}

// Takes the later root of the height equation: a level shot from 5 up under gravity 10 lands after
// 1 second.
float ZellStaticFunctions::TimeOfFlight(float speed, float angle, float yOffset, float gravity) {
    const float s = speed * std::sin(angle);
    return (s + std::sqrt(2.0f * gravity * yOffset + s * s)) / gravity;
}

engine::Vector3 ZellStaticFunctions::ProjectVectorOnPlane(engine::Vector3 planeNormal, engine::Vector3 vector) {
    return vector - planeNormal * engine::Vector3::Dot(planeNormal, vector);
}

float ZellStaticFunctions::DirToAng(engine::Vector2 dir) { return std::atan2(dir.y, dir.x); }

float ZellStaticFunctions::GetAngleFromVectorFloat(engine::Vector3 dir) {
    const engine::Vector3 n = dir.Normalized();
    float a = std::atan2(n.y, n.x) * kRadToDeg;
    if (a < 0.0f) a += 360.0f;
    return a;
}

engine::Vector3 ZellStaticFunctions::RandomVector3(engine::Vector3 minimum, engine::Vector3 maximum) {
    const float x = engine::Random::Range(minimum.x, maximum.x);
    const float y = engine::Random::Range(minimum.y, maximum.y);
    const float z = engine::Random::Range(minimum.z, maximum.z);
    return {x, y, z};
}

std::vector<engine::Transform*> ZellStaticFunctions::FindChildren(engine::Transform* transform, std::string_view name) {
    std::vector<engine::Transform*> all, found;
    if (!transform) return found;
    transform->GetComponentsInChildren(all);
    for (engine::Transform* t : all)
        if (t->Name() == name) found.push_back(t);
    return found;
}
