// The small animators: rotators turn by their rate in their loop, the UV scroller scales and then moves its own
// copy of the mesh's UVs, the texture scroller's applied offset trails its own by a frame, and the physics-timed
// particles advance by the fixed step only while playing.
#include <memory>

#include "destruction/FixedTimeParticleSystem.h"
#include "destruction/SimpleRotatorV2.h"
#include "destruction/UVPanner.h"
#include "destruction/UVPannerPerformance.h"
#include "engine/assets/Template.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "vehicles/VehicleTestSupport.h"

using namespace vehicletest;
using engine::Vector2;
using engine::Vector3;

namespace {

class AnimatorsTest : public VehicleTest {
protected:
    engine::GameObject* Make(const std::string& i_Json) { return engine::InstantiateJson(Scene(), i_Json, "test"); }
};

} // namespace

TEST_F(AnimatorsTest, RotatorV2TurnsByItsRateEveryFrame) {
    engine::GameObject* fan = Make(R"({"name": "Fan", "components": [
        {"type": "SimpleRotatorV2", "Speed": 2, "RotationVector": [0, 45, 0]}]})");
    Steps(50); // one second of frames
    EXPECT_LT(engine::Quaternion::Angle(fan->GetTransform()->Rotation(), engine::Quaternion::Euler(0, 90, 0)), 0.5f);
}

TEST_F(AnimatorsTest, UVPannerScalesThenScrollsItsOwnCopyOfTheMesh) {
    engine::GameObject* belt = Make(R"({"name": "Belt", "components": [
        {"type": "MeshFilter", "SharedMesh": {"shape": "quad"}}, {"type": "MeshRenderer"},
        {"type": "UVPanner", "AnimationSpeed": 2, "UVPanDirection": [0.5, 0], "UVScale": [2, 3]}]})");
    auto* filter = belt->GetComponent<engine::MeshFilter>();
    const std::shared_ptr<engine::Mesh> shared = filter->SharedMesh;
    const std::vector<Vector2> original = shared->UVs();
    ASSERT_FALSE(original.empty());
    Steps(1); // starts (scales) and scrolls one frame
    Steps(49);
    EXPECT_NE(filter->SharedMesh, shared) << "the object scrolls its own copy";
    EXPECT_EQ(shared->UVs(), original) << "the shared mesh stays still";
    const auto& uvs = filter->SharedMesh->UVs();
    for (size_t i = 0; i < uvs.size(); ++i) {
        // 50 frames of 0.02 s at 2 × 0.5 units per second: one unit along u.
        EXPECT_NEAR(uvs[i].x, original[i].x * 2 + 1.0f, 1e-3f) << i;
        EXPECT_NEAR(uvs[i].y, original[i].y * 3, 1e-3f) << i;
    }
}

TEST_F(AnimatorsTest, TextureScrollerAppliesTheOffsetOfThePreviousFrame) {
    engine::GameObject* sign = Make(R"({"name": "Sign", "components": [
        {"type": "UVPannerPerformance", "Material": {"shader": "Unlit"}, "TextureName": "_MainTex",
         "AnimationSpeed": 1, "AnimationDir": [0, 1]}]})");
    auto* scroller = sign->GetComponent<QuorvelSDKSlim::UVPannerPerformance>();
    Steps(1);
    EXPECT_EQ(scroller->Material->GetTextureOffset("_MainTex"), Vector2(0, 0));
    Steps(1);
    EXPECT_NEAR(scroller->Material->GetTextureOffset("_MainTex").y, 0.02f, 1e-5f);
    EXPECT_NEAR(scroller->TextureOffset().y, 0.04f, 1e-5f);
}

TEST_F(AnimatorsTest, PhysicsTimedParticlesAdvanceByTheFixedStepOnlyWhilePlaying) {
    engine::GameObject* smoke = Make(R"({"name": "Smoke", "components": [
        {"type": "ParticleSystem", "PlayOnAwake": false, "Duration": 10, "RateOverTime": 20},
        {"type": "FixedTimeParticleSystem"}]})");
    auto* fixed = smoke->GetComponent<QuorvelSDKSlim::FixedTimeParticleSystem>();
    auto* particles = smoke->GetComponent<engine::ParticleSystem>();
    Steps(5);
    EXPECT_FLOAT_EQ(particles->PlaybackTime(), 0.0f) << "nothing before Play";
    fixed->Play();
    EXPECT_TRUE(fixed->playing);
    Steps(25); // 25 fixed steps of 0.02 s
    EXPECT_NEAR(particles->PlaybackTime(), 0.5f, 1e-3f);
    EXPECT_GT(particles->ParticleCount(), 0);
    fixed->Stop();
    Steps(10);
    EXPECT_NEAR(particles->PlaybackTime(), 0.5f, 1e-3f) << "held while stopped";
    fixed->Play();
    Steps(1);
    EXPECT_NEAR(particles->PlaybackTime(), 0.02f, 1e-3f) << "Play starts over";
}
