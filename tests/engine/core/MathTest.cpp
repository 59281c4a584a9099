// Quaternion conventions the game relies on, Euler round trips, and the scalar helpers' edge values.
#include <gtest/gtest.h>

#include "engine/core/Math.h"

using namespace engine;

namespace {
// Pins the math types to known vectors, angles and edge values. Rotations are mostly checked by
// turning a vector and comparing the result here, because q and -q describe the same rotation and
// comparing components could mislead. The tolerance is an absolute distance, which suits the small
// vectors used and absorbs rounding in sines and cosines.
bool Near(Vector3 a, Vector3 b, float eps = 1e-4f) { return Vector3::Distance(a, b) < eps; }
} // namespace

TEST(Quaternion, EulerTurnsForwardTheGameWay) {
    struct Case {
        Vector3 euler, forward;
    };
    // Left-handed: +90 about Y turns forward to +X; +90 about X turns forward down.
    for (auto c : {Case{{0, 90, 0}, {1, 0, 0}},
                   {{0, -90, 0}, {-1, 0, 0}},
                   {{90, 0, 0}, {0, -1, 0}},
                   {{0, 180, 0}, {0, 0, -1}},
                   {{0, 0, 90}, {0, 0, 1}}}) {
        Vector3 f = Quaternion::Euler(c.euler) * Vector3::Forward();
        EXPECT_TRUE(Near(f, c.forward)) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    }
    // Roll applies first, then pitch, then yaw.
    Vector3 up = Quaternion::Euler(0, 90, 90) * Vector3::Up();
    // Traced: roll takes up to (-1,0,0), then yaw takes that to (0,0,1). With yaw first, the
    // result would be (-1,0,0).
    EXPECT_TRUE(Near(up, Quaternion::Euler(0, 90, 0) * (Quaternion::Euler(0, 0, 90) * Vector3::Up())));
}

TEST(Quaternion, EulerAnglesRoundTrip) {
    for (Vector3 e : {Vector3{10, 20, 30}, Vector3{-45, 170, 5}, Vector3{80, -30, -120}, Vector3{0, 359, 0}}) {
        Quaternion q = Quaternion::Euler(e);
        Quaternion back = Quaternion::Euler(q.EulerAngles());
        // Rotations are compared, not angles, since an input such as -45 lies outside the returned
        // range and comes back as an equivalent angle.
        EXPECT_TRUE(q == back) << e.x << "," << e.y << "," << e.z;
        Vector3 a = q.EulerAngles();
        EXPECT_TRUE(a.x >= 0 && a.x < 360 && a.y >= 0 && a.y < 360 && a.z >= 0 && a.z < 360);
    }
}

TEST(Quaternion, LookRotationAndSlerp) {
    Quaternion q = Quaternion::LookRotation({1, 0, 1}, Vector3::Up());
    EXPECT_TRUE(Near(q * Vector3::Forward(), Vector3{1, 0, 1}.Normalized()));
    EXPECT_TRUE(Near(q * Vector3::Up(), Vector3::Up()));
    // The direction is parallel to the usual up axis, so no sideways axis follows from the two.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Up()) * Vector3::Forward(), Vector3::Up()));
    // A zero direction has no heading and gives the identity.
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::Zero()) == Quaternion::Identity());

    Quaternion a = Quaternion::Euler(0, 0, 0), b = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.5f)), 45.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
    EXPECT_TRUE(Near(Quaternion::FromToRotation({1, 0, 0}, {0, 0, 1}) * Vector3{1, 0, 0}, {0, 0, 1}));
    // Opposite vectors leave the axis open, so only the turned vector is checked.
    EXPECT_TRUE(Near(Quaternion::FromToRotation({1, 0, 0}, {-1, 0, 0}) * Vector3{1, 0, 0}, {-1, 0, 0}));
}

TEST(Matrix, TrsInverseAndTransformAgree) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
    Vector3 p{0.5f, -1, 2};
    // The unequal scale matters: transposing the rotation part alone would not undo it.
    EXPECT_TRUE(Near(m.Inverse().MultiplyPoint(m.MultiplyPoint(p)), p));
}

TEST(Mathf, HelpersAtTheirEdges) {
    // Equal bounds would divide by zero; the answer is 0.
    EXPECT_EQ(Mathf::InverseLerp(2, 2, 5), 0.0f);
    // The factor 2 is clamped to 1, giving 10 and not 20.
    EXPECT_EQ(Mathf::Lerp(0, 10, 2), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20.0f);
    // Wraps upwards, where fmod would give -1.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 3), 2.0f);
    // Up to 3, then 1 back down.
    EXPECT_FLOAT_EQ(Mathf::PingPong(4, 3), 2.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    // A full step would reach 12, so it stops at the target.
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10.0f);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle({0, 0, 1}, {1, 0, 0}, Vector3::Up()), 90.0f);
}

TEST(Mathf, PerlinNoiseStaysInRangeAndIsSmooth) {
    float lo = 1, hi = 0;
    for (int i = 0; i < 200; ++i)
        for (int j = 0; j < 200; ++j) {
            // The offsets cover negative coordinates, and the uneven steps avoid sampling only
            // whole-number grid points, where Perlin noise is flat.
            float v = Mathf::PerlinNoise(i * 0.173f - 20.0f, j * 0.219f + 3.0f);
            lo = std::min(lo, v), hi = std::max(hi, v);
        }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);
    EXPECT_GT(hi - lo, 0.5f) << "noise should use most of its range";
    EXPECT_LT(std::fabs(Mathf::PerlinNoise(1.5f, 2.5f) - Mathf::PerlinNoise(1.501f, 2.5f)), 0.01f);
}

TEST(Color, HexParsing) {
    Color c;
    EXPECT_TRUE(Color::TryParseHex("#FF8000", c));
    EXPECT_TRUE(c == Color(1, 128.0f / 255.0f, 0, 1));
    EXPECT_TRUE(Color::TryParseHex("00000080", c));
    // With eight digits the last pair is alpha, and the leading # is optional.
    EXPECT_NEAR(c.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_FALSE(Color::TryParseHex("#FF80", c));
    EXPECT_FALSE(Color::TryParseHex("#GG0000", c));
}
