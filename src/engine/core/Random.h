// Seeded random numbers: every piece of gameplay randomness draws from the current scene's source.
#pragma once
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

/// A small, fast generator (xoshiro128**) with the game's range conventions.
class RandomSource {
public:
    explicit RandomSource(uint32_t i_Seed = 1) { InitState(i_Seed); }
    void InitState(uint32_t i_Seed);
    uint32_t NextUInt();
    /// In [0, 1).
    float Value();
    /// In [min, max], both ends included; min when max < min.
    float Range(float i_Min, float i_Max);
    /// In [min, max), the maximum excluded; min when max <= min.
    int Range(int i_Min, int i_Max);
    /// A point inside (or on) the unit sphere.
    Vector3 InsideUnitSphere();
    /// A point on the unit sphere.
    Vector3 OnUnitSphere();
    /// A point inside (or on) the unit circle.
    Vector2 InsideUnitCircle();
    /// A uniformly random rotation.
    Quaternion Rotation();

private:
    uint32_t m_State[4];
};

/// The current scene's random source (a process-wide one when no scene exists).
namespace Random {
RandomSource& Source();
void InitState(uint32_t i_Seed);
inline float Value() { return Source().Value(); }
inline float Range(float i_Min, float i_Max) { return Source().Range(i_Min, i_Max); }
inline int Range(int i_Min, int i_Max) { return Source().Range(i_Min, i_Max); }
inline Vector3 InsideUnitSphere() { return Source().InsideUnitSphere(); }
inline Vector3 OnUnitSphere() { return Source().OnUnitSphere(); }
inline Vector2 InsideUnitCircle() { return Source().InsideUnitCircle(); }
inline Quaternion Rotation() { return Source().Rotation(); }
} // namespace Random

} // namespace engine
