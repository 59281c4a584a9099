/*
 * Generates gameplay randomness from four words of state, filled by stretching one 32-bit seed.
 * NextUInt advances that state and the other draws are built on it, so the same seed and the same
 * sequence of calls give the same results. The sphere and circle functions redraw points that
 * miss, so they use up a varying number of values.
 */
#include "engine/core/Random.h"

#include "engine/core/Scene.h"

namespace engine {

namespace {
uint32_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 16);
}
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
} // namespace

void RandomSource::InitState(uint32_t i_Seed) {
    uint64_t x = i_Seed;
    for (auto& s : m_State) s = SplitMix(x);
    // A state of four zeros would stay zero forever, since a step only xors, shifts and rotates
    // it.
    if ((m_State[0] | m_State[1] | m_State[2] | m_State[3]) == 0) m_State[0] = 1;
}

uint32_t RandomSource::NextUInt() {
    const uint32_t result = Rotl(m_State[1] * 5, 7) * 9;
    const uint32_t t = m_State[1] << 9;
    m_State[2] ^= m_State[0];
    m_State[3] ^= m_State[1];
    m_State[1] ^= m_State[2];
    m_State[0] ^= m_State[3];
    m_State[2] ^= t;
    m_State[3] = Rotl(m_State[3], 11);
    return result;
}

float RandomSource::Value() { return float(NextUInt() >> 8) * (1.0f / 16777216.0f); }

float RandomSource::Range(float i_Min, float i_Max) {
    if (i_Max < i_Min) return i_Min;
    // 24 random bits over 2^24 - 1 steps so both ends can come up.
    float u = float(NextUInt() >> 8) * (1.0f / 16777215.0f);
    return i_Min + (i_Max - i_Min) * u;
}

int RandomSource::Range(int i_Min, int i_Max) {
    if (i_Max <= i_Min) return i_Min;
    // Widened to 64 bits because the distance between two ints can exceed an int; the check above
    // keeps it from being 0.
    uint32_t span = uint32_t(int64_t(i_Max) - int64_t(i_Min));
    // Lemire's multiply-and-reject keeps every value equally likely.
    uint64_t m = uint64_t(NextUInt()) * span;
    uint32_t low = uint32_t(m);
    if (low < span) {
        // This is 2^32 mod span, the count of surplus low values to redraw. For span 3 it is 1, so
        // only a low of 0 is rejected.
        uint32_t threshold = uint32_t(-span) % span;
        while (low < threshold) {
            m = uint64_t(NextUInt()) * span;
            low = uint32_t(m);
        }
    }
    return int(int64_t(i_Min) + int64_t(m >> 32));
}

Vector3 RandomSource::InsideUnitSphere() {
    for (;;) {
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 RandomSource::OnUnitSphere() {
    for (;;) {
        Vector3 p = InsideUnitSphere();
        float sq = p.SqrMagnitude();
        // A point almost at the centre is redrawn, as it has no usable length to divide by.
        if (sq > 1e-6f) return p / std::sqrt(sq);
    }
}

Vector2 RandomSource::InsideUnitCircle() {
    for (;;) {
        Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Quaternion RandomSource::Rotation() {
    float u1 = Value(), u2 = Value() * 2.0f * Mathf::PI, u3 = Value() * 2.0f * Mathf::PI;
    float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return Quaternion{a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)}.Normalized();
}

namespace Random {
RandomSource& Source() {
    if (Scene* s = Scene::Current()) return s->Rng();
    static RandomSource fallback;
    return fallback;
}
void InitState(uint32_t i_Seed) { Source().InitState(i_Seed); }
} // namespace Random

} // namespace engine
