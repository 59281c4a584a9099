// Destruction effects: the platform flicker and when it cannot run, the slice gate of sliceable objects and the
// request they build, and an exploding model that puts its pieces back before every explosion.
#include <memory>
#include <string>

#include "destruction/ExplodingObjectBase.h"
#include "destruction/SliceableObject.h"
#include "engine/assets/Template.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "vehicles/VehicleTestSupport.h"
#include "vehicles/Zell_MaterialFlicker.h"

using namespace vehicletest;
using engine::Vector3;

namespace {

class DestructionTest : public VehicleTest {
protected:
    // Lets one test run several cases, each starting from a new run and a prepared scene, so a
    // platform switched off in one case has no part in the next.
    void Fresh() {
        NewRun();
        PrepareScene();
    }
    engine::GameObject* Make(const std::string& i_Json) {
        return engine::InstantiateJson(Scene(), i_Json, "test object");
    }
};

} // namespace

TEST_F(DestructionTest, APlatformFlickersAndGoesUnlessItCannotFlash) {
    struct Case {
        const char* name;
        const char* mode;
        const char* property;
        const char* flash;
        bool flickers;
    };
    // The platform's own colour is #3366CC. The first two cases flash red through either mode; the
    // next two flash the colour it already has, which nobody could see; the last names a property
    // the material lacks. The final three must leave the platform standing.
    for (const Case& c : {Case{"main colour", "Color", "_Color", "#FF0000", true},
                          Case{"named property", "PropertyName", "_Color", "#FF0000", true},
                          Case{"flash of its own colour", "Color", "_Color", "#3366CC", false},
                          Case{"named property, same colour", "PropertyName", "_Color", "#3366CC", false},
                          Case{"missing property", "PropertyName", "_Glow", "#FF0000", false}}) {
        Fresh();
        // The raw string is closed and reopened around each value of the case, so the quotes of
        // the JSON sit in the pieces on both sides of `+`. An edit to one piece must keep its
        // neighbour matching.
        engine::GameObject* platform =
            Make(std::string(R"({"name": "Platform", "components": [
            {"type": "MeshFilter", "SharedMesh": {"shape": "box"}},
            {"type": "MeshRenderer", "SharedMaterial": {"shader": "Lit", "_Color": "#3366CC"}},
            {"type": "Zell_MaterialFlicker", "PropertyType": ")") +
                 c.mode + R"(", "PropertyName": ")" + c.property + R"(", "FlickerColor": ")" + c.flash +
                 R"(", "FlickerDuration": 0.3, "FlickerSpeed": 0.05}]})");
        auto* flicker = platform->GetComponent<Zell_MaterialFlicker>();
        Steps(1);
        // Depends on the property name alone: with the platform's own colour as the flash, the
        // property is still found although no flicker follows.
        EXPECT_EQ(flicker->IsPropertyFound(), std::string(c.property) == "_Color") << c.name;
        flicker->StartFlicker();
        // Two steps of 0.02 s stay well inside the flicker of 0.3 s, so a running flicker is
        // caught before it ends.
        Steps(2);
        EXPECT_EQ(flicker->IsFlickering(), c.flickers) << c.name;
        // Half a second more goes past the 0.3 s of the flicker, so its ending has been carried
        // out by now.
        Steps(int(0.5f / kStep));
        // A finished flicker switches the platform off; one that could not start leaves it active,
        // so the object does not vanish without a warning.
        EXPECT_EQ(platform->ActiveSelf(), !c.flickers) << c.name;
        // Whatever happened, the platform shows its own colour at the end.
        auto* renderer = platform->GetComponent<engine::MeshRenderer>();
        // The visible colour can come from two places: a property block on the renderer overrides
        // the material, but only for the properties it holds. Reading the material alone would
        // miss a flash colour left behind in the block.
        const engine::Color shown = renderer->HasPropertyBlock() && renderer->PropertyBlock().HasProperty("_Color")
                                        ? renderer->PropertyBlock().GetColor("_Color")
                                        : renderer->GetMaterial()->GetColor("_Color");
        engine::Color own;
        ASSERT_TRUE(engine::Color::TryParseHex("#3366CC", own));
        EXPECT_TRUE(shown == own) << c.name;
    }
}

TEST_F(DestructionTest, TheSliceGateRefusesARepeatedBlowAnEarlyAnonymousOneAndOneWhileACutRuns) {
    // The body is kinematic, so the crate stays at height 2 through the steps below and the plane
    // keeps passing through its middle. The handle brings a second collider on a child object.
    engine::GameObject* crate = Make(R"({"name": "Crate", "position": [0, 2, 0], "components": [
        {"type": "MeshFilter", "SharedMesh": {"shape": "box"}},
        {"type": "MeshRenderer", "SharedMaterial": {"shader": "Lit"}},
        {"type": "BoxCollider"}, {"type": "Rigidbody", "IsKinematic": true},
        {"type": "SliceableObjectInteractable", "m_DelayBetweenSlices": 1.0}],
        "children": [{"name": "Handle", "components": [{"type": "BoxCollider", "Size": [0.2, 0.2, 0.2]}]}]})");
    auto* target = crate->GetComponent<SliceableObjectInteractable>();
    const auto plane = engine::SlicePlane::Through({0, 2, 0}, {1, 0, 0});
    int finished = 0;
    // Captures `finished` by reference and is called during later steps, so the counter has to
    // outlive every cut that is still pending.
    const auto count = [&](const engine::SliceResult&) { ++finished; };

    // The request: a fresh result record, the object with both its colliders, and the plane.
    const engine::SliceRequest request = target->PrepareData(plane);
    EXPECT_NE(dynamic_cast<ResultData*>(request.AdditionalData.get()), nullptr);
    // Each request carries its own record, so results of one cut cannot end up in the record of
    // another.
    EXPECT_NE(request.AdditionalData, target->PrepareData(plane).AdditionalData) << "a fresh record each time";
    EXPECT_EQ(request.Components.Target.Get(), crate);
    // One collider is on the crate itself and one on its child "Handle", so the search goes down
    // the tree.
    EXPECT_EQ(request.Components.Colliders.size(), 2u);
    EXPECT_EQ(request.Plane.Normal, plane.Normal);

    struct Ask {
        const char* name;
        float after; // game seconds since the first accepted cut
        int id;
        bool accepted;
    };
    // Id 0 marks an anonymous blow, which has to wait the 1.0 s delay since the last accepted cut;
    // a blow with a new id need not. Cuts are accepted at 0, 0.5 and 1.6 s: the anonymous blow at
    // 1.6 comes 1.1 s after the last cut and passes, the one at 2.0 comes only 0.4 s after and is
    // refused.
    const Ask asks[] = {{"first blow", 0.0f, 7, true},
                        {"another blow while the cut runs", 0.0f, 8, false},
                        {"the same blow again", 0.1f, 7, false},
                        {"an anonymous blow too soon", 0.5f, 0, false},
                        {"a new blow at once", 0.5f, 9, true},
                        {"an anonymous blow, a second after the last cut", 1.6f, 0, true},
                        {"another anonymous blow too soon", 2.0f, 0, false}};
    const double start = engine::Time::CurrentTime();
    int accepted = 0;
    for (const Ask& a : asks) {
        while (engine::Time::CurrentTime() - start < a.after - 1e-4) Steps(1);
        const bool ok = target->Slice(plane, a.id, count);
        EXPECT_EQ(ok, a.accepted) << a.name;
        accepted += ok ? 1 : 0;
        if (ok) {
            // Slice only accepts the cut; the work and the callback come in a later step.
            EXPECT_TRUE(target->IsSlicePending()) << a.name;
        }
    }
    // Gives a cut that is still pending a step to finish before the totals are compared.
    Steps(1);
    // Both totals must be 3. A refused blow neither counts as a slice nor calls the callback.
    EXPECT_EQ(target->SliceCount(), accepted);
    EXPECT_EQ(finished, accepted);
}

TEST_F(DestructionTest, ExplodingTwicePutsEveryPieceBackBeforeTheNewBlast) {
    Ground();
    engine::GameObject* barrel = Make(R"({"name": "Barrel", "position": [0, 1, 0], "components": [
        {"type": "ExplodingObjectBase", "ExplosionForceRange": [4, 6], "ExplosionUpModifierRange": [0.5, 1],
         "HorizontalForce": 1, "Torque": 1, "ExplosionRadius": 4}],
        "children": [
          {"name": "Model", "components": [{"type": "MeshFilter", "SharedMesh": {"shape": "cylinder"}},
                                           {"type": "MeshRenderer"}]},
          {"name": "Exploded Model", "children": [
            {"name": "Piece 1", "position": [0.3, 0, 0], "components": [{"type": "BoxCollider", "Size": [0.3, 1, 0.3]}]},
            {"name": "Piece 2", "position": [-0.3, 0, 0], "components": [{"type": "BoxCollider", "Size": [0.3, 1, 0.3]}]},
            {"name": "Piece 3", "position": [0, 0, 0.3], "rotation": [0, 30, 0],
             "components": [{"type": "BoxCollider", "Size": [0.3, 1, 0.3]}]}]}]})");
    auto* model = barrel->GetComponent<QuorvelSDKSlim::ExplodingObjectBase>();
    // The template gives the pieces colliders but no Rigidbody, yet the list holds a body for each
    // of the three, kept kinematic until the blast.
    ASSERT_EQ(model->ExplodedModelPieces.size(), 3u);
    EXPECT_TRUE(model->Model->ActiveSelf());
    EXPECT_FALSE(model->ExplodedModel->ActiveSelf());
    for (auto& piece : model->ExplodedModelPieces) EXPECT_TRUE(piece->IsKinematic());

    // The second round matters most: it starts with the pieces scattered by the first, so the
    // checks right after Explode show that they were really put back.
    for (int blast = 0; blast < 2; ++blast) {
        model->Explode({0, 0.5f, -1});
        EXPECT_FALSE(model->Model->ActiveSelf()) << blast;
        EXPECT_TRUE(model->ExplodedModel->ActiveSelf()) << blast;
        for (size_t i = 0; i < 3; ++i) {
            engine::Rigidbody* piece = model->ExplodedModelPieces[i].Get();
            EXPECT_EQ(piece->GetTransform()->LocalPosition(), model->ExplodedModelPiecesPos[i]) << blast << " " << i;
            // Piece 3 is placed with a turn of 30 degrees, but Explode sets each piece to no
            // rotation rather than to the one in the template.
            EXPECT_EQ(piece->GetTransform()->LocalRotation(), engine::Quaternion::Identity()) << blast << " " << i;
            // The body must be moved along with its transform; if it kept the old place, the next
            // physics step could carry the piece back there.
            EXPECT_EQ(piece->Position(), piece->GetTransform()->Position()) << blast << " " << i;
            // The blast shows only once physics steps, so right after the call no speed is left
            // over from the last explosion and none has been gained from this one.
            EXPECT_EQ(piece->Velocity(), Vector3::Zero()) << blast << " " << i;
            EXPECT_FALSE(piece->IsKinematic()) << blast;
        }
        Steps(40);
        // After 40 steps, 0.8 s, each piece must be more than 0.3 from its stored place, so a
        // single piece left out of the blast fails the test.
        for (size_t i = 0; i < 3; ++i)
            EXPECT_GT(Vector3::Distance(model->ExplodedModelPieces[i]->GetTransform()->LocalPosition(),
                                        model->ExplodedModelPiecesPos[i]),
                      0.3f)
                << "piece " << i << " flew, blast " << blast;
    }
    barrel->SetActive(false);
    EXPECT_TRUE(model->Model->ActiveSelf()) << "disabling resets the model";
    EXPECT_FALSE(model->ExplodedModel->ActiveSelf());
}
