// Shakes: the hit shake's impulse swings the camera and fades out (also through a freeze of game time), a zero
// strength moves nothing, and noise shakes of objects follow their strength curve and return the object to rest.
#include <gtest/gtest.h>

#include <cmath>

#include "camera/CameraImpulseListener.h"
#include "camera/CameraImpulses.h"
#include "camera/CameraShake.h"
#include "camera/FaceCamera.h"
#include "camera/ShakeTransform.h"
#include "core/GameTestSupport.h"
#include "engine/render/Camera.h"

using engine::Vector3;

namespace {

// The fixture sets up a camera that listens to impulses under a tilted dolly, and a CameraShake
// that raises them. Tests start a shake, then let LargestOffset advance the scene and measure how
// far the camera strays from kRest. Because each LargestOffset call runs frames, consecutive calls
// measure consecutive stretches of the same shake. The later tests leave the impulses aside and
// check the strength curve, the noise shake of a single object and the label that copies the
// camera's rotation.
class CameraShakeTest : public gametest::GameTest {
protected:
    // A camera at rest 20 units behind its parent, listening to impulses, and the hit shake.
    void SetUp() override {
        GameTest::SetUp();
        engine::GameObject* dolly = Scene().CreateGameObject("Dolly");
        dolly->GetTransform()->SetLocalEulerAngles({50, 0, 0});
        m_Camera = Scene().CreateGameObject("Main Camera", dolly->GetTransform());
        m_Camera->GetTransform()->SetLocalPosition(kRest);
        m_Camera->AddComponent<CameraImpulseListener>();
        m_Shake = Scene().CreateGameObject("CameraShake")->AddComponent<CameraShake>();
        // The length is 0.5 (from 0.3 and 0.4), which is the factor 0.5 in the reach checked by
        // the hit shake test.
        m_Shake->Velocity = {0.3f, 0.4f, 0.0f};
    }
    /// Largest distance from rest over frames of 1/60 s.
    float LargestOffset(int i_Frames) {
        float largest = 0.0f;
        for (int i = 0; i < i_Frames; ++i) {
            Frames(1);
            // Measured in the dolly's space, so the dolly's tilt of 50 degrees does not enter the
            // distance.
            largest = std::max(largest, Vector3::Distance(m_Camera->GetTransform()->LocalPosition(), kRest));
        }
        return largest;
    }
    static constexpr Vector3 kRest{0, 0, -20};
    engine::GameObject* m_Camera = nullptr;
    CameraShake* m_Shake = nullptr;
};

} // namespace

TEST_F(CameraShakeTest, HitShakeSwingsTheCameraAndFadesOut) {
    // Half a second is 30 frames, so the two calls of 15 frames below cover the first and the
    // second half of the shake.
    m_Shake->Impulse.Duration = 0.5f;
    GameConfig::Instance()->GamePlay.GeneralParameters.CameraShakeIntensity = 2.0f;
    // Without an argument the strength comes from CameraShakeIntensity in the game config, here 2.
    m_Shake->PlayCamShake();
    const float early = LargestOffset(15);
    const float late = LargestOffset(15);
    EXPECT_GT(early, 0.2f) << "a shake of strength 2 moves the camera visibly";
    EXPECT_LT(early, 2.0f * 0.5f * m_Shake->Impulse.AmplitudeGain + 1e-4f) << "never beyond the impulse's reach";
    EXPECT_LT(late, early * 0.5f) << "the second half is weaker";
    // Exactly zero: the listener has to put the camera back at its rest position, without leaving
    // a remainder that would add up over many hits.
    EXPECT_EQ(LargestOffset(30), 0.0f) << "after its duration the camera rests";
    EXPECT_EQ(Scene().Module<CameraImpulses>().ActiveCount(), 0);
}

TEST_F(CameraShakeTest, StrengthScalesTheShakeAndZeroMovesNothing) {
    m_Shake->PlayCamShake(1.0f);
    const float one = LargestOffset(30);
    // The first shake has to be over by now, or its remainder would add to this one and spoil the
    // ratio of 3.
    m_Shake->PlayCamShake(3.0f);
    const float three = LargestOffset(30);
    EXPECT_NEAR(three, one * 3.0f, one * 0.05f);
    m_Shake->PlayCamShake(0.0f);
    // A count of 1 also shows that the two earlier impulses have been removed.
    EXPECT_EQ(Scene().Module<CameraImpulses>().ActiveCount(), 1) << "the impulse is raised";
    EXPECT_EQ(LargestOffset(30), 0.0f) << "with zero velocity";
}

TEST_F(CameraShakeTest, ShakePlaysThroughFrozenGameTime) {
    engine::Time::SetTimeScale(0.0f);
    m_Shake->PlayCamShake(1.0f);
    EXPECT_GT(LargestOffset(10), 0.05f);
    LargestOffset(30);
    EXPECT_EQ(Scene().Module<CameraImpulses>().ActiveCount(), 0) << "real time ends it";
    // The time scale is global, so it is restored here for the tests that follow; the EXPECT
    // checks above do not leave the test early.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(CameraShakeTest, DefaultStrengthCurveRisesFastAndFades) {
    const FloatCurve& curve = ShakeTransformEventData{}.blendOverLifetime;
    EXPECT_FLOAT_EQ(curve.Evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.2f), 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 0.0f);
    EXPECT_NEAR(curve.Evaluate(0.01f), 0.01f * 12.566371f, 0.02f) << "leaves 0 with slope 4 pi";
    // Starts from the peak value reached at 0.2, so the first sample at 0.25 may not rise above
    // it.
    float previous = 1.0f;
    for (float t = 0.25f; t <= 1.0f; t += 0.05f) {
        EXPECT_LE(curve.Evaluate(t), previous) << "fades without bouncing, at " << t;
        previous = curve.Evaluate(t);
    }
}

TEST_F(CameraShakeTest, ShakeTransformMovesItsTargetAndReturnsToRest) {
    engine::GameObject* crate = Scene().CreateGameObject("Crate");
    // A position away from the origin makes it visible that the shake owns the local position:
    // after one frame it is zero. An object that must stand elsewhere needs a parent to carry its
    // place.
    crate->GetTransform()->SetLocalPosition({1, 2, 3});
    auto* shake = crate->AddComponent<ShakeTransform>();
    shake->AddShakeEvent(2.0f, 10.0f, 1.0f, ShakeTransformEventData{}.blendOverLifetime,
                         ShakeTransformEventData::eTarget::Rotation);
    Frames(1);
    EXPECT_EQ(crate->GetTransform()->LocalPosition(), Vector3::Zero()) << "rests at the parent's origin";
    float largest = 0.0f;
    for (int i = 0; i < 50; ++i) {
        Frames(1);
        largest = std::max(
            largest, engine::Quaternion::Angle(crate->GetTransform()->LocalRotation(), engine::Quaternion::Identity()));
    }
    EXPECT_GT(largest, 0.05f) << "a rotation shake turns the object";
    // Half of amplitude 2 is 1 degree per axis; three axes at their limit together give the square
    // root of 3, about 1.73 degrees.
    EXPECT_LT(largest, 2.0f * 0.5f * std::sqrt(3.0f) + 1e-3f) << "by at most half the amplitude per axis";
    EXPECT_EQ(crate->GetTransform()->LocalPosition(), Vector3::Zero()) << "and does not move it";
    // 1 + 50 + 20 frames make 71, past the event's lifetime of one second or 60 frames.
    Frames(20);
    EXPECT_TRUE(shake->shakeEvents.empty()) << "the event ends after its duration";
    EXPECT_EQ(crate->GetTransform()->LocalRotation(), engine::Quaternion::Identity());
}

TEST_F(CameraShakeTest, FaceCameraTakesTheMainCameraRotation) {
    // The camera is tagged and added before the label, because the label takes the rotation as
    // soon as FaceCamera is added.
    m_Camera->SetTag("MainCamera");
    m_Camera->AddComponent<engine::Camera>();
    engine::GameObject* label = Scene().CreateGameObject("Label");
    label->GetTransform()->SetEulerAngles({0, 90, 0});
    label->AddComponent<FaceCamera>();
    EXPECT_EQ(label->GetTransform()->Rotation(), m_Camera->GetTransform()->Rotation()) << "at once when enabled";
    // Turning the parent changes only the camera's world rotation, so the label has to follow that
    // and not the local one.
    m_Camera->GetTransform()->Parent()->SetEulerAngles({30, 45, 0});
    Frames(2); // at least one physics step
    EXPECT_EQ(label->GetTransform()->Rotation(), m_Camera->GetTransform()->Rotation()) << "and at each physics step";
}
