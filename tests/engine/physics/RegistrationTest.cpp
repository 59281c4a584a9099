// Physics components from templates: their fields arrive, the body falls, and bad values name the path.
#include <gtest/gtest.h>

#include "engine/assets/AssetError.h"
#include "engine/assets/Template.h"
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsRegistration.h"

using namespace engine;

namespace {
// Builds game objects from JSON text and checks what reached the physics components, or what the
// error says when a value is bad. ErrorOf turns a thrown AssetError into its message, so that a
// case can search it for the path and the reason; a template that loads without an error gives
// "(no error)", which contains none of the expected texts, so that case fails. Both tests register
// the physics components before they instantiate a template, since the templates name components
// by type.
std::string ErrorOf(Scene& scene, const char* text) {
    try {
        InstantiateJson(scene, text, "crate.json");
    } catch (const AssetError& e) {
        return e.what();
    }
    return "(no error)";
}
} // namespace

TEST(PhysicsTemplates, FieldsArriveAndTheBodySimulates) {
    RegisterPhysicsComponents();
    Scene scene;
    GameObject* crate = InstantiateJson(scene, R"({
        "name": "Crate", "position": [0, 5, 0],
        "components": [
          {"type": "Rigidbody", "Mass": 2.5, "Drag": 0.1, "Constraints": ["FreezeRotation"]},
          {"type": "BoxCollider", "Size": [1, 2, 1], "Center": [0, 0.5, 0], "Friction": 0.4}
        ],
        "children": [{"name": "Saw", "components": [{"type": "SphereCollider", "Radius": 0.7, "IsTrigger": true}]},
                     {"name": "Body", "components": [{"type": "CapsuleCollider", "Radius": 0.3, "Height": 1.5,
                                                      "Direction": "Z"}]}]
    })",
                                        "crate.json");
    // A missing body ends the test here, before the pointer is used below.
    auto* body = crate->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->Mass(), 2.5f);
    EXPECT_EQ(body->Constraints(), unsigned(kFreezeRotation));
    auto* box = crate->GetComponent<BoxCollider>();
    EXPECT_TRUE(box->Size() == (Vector3{1, 2, 1}));
    EXPECT_TRUE(box->Center() == (Vector3{0, 0.5f, 0}));
    auto* saw = crate->GetTransform()->Find("Saw")->GetComponent<SphereCollider>();
    EXPECT_TRUE(saw->IsTrigger());
    EXPECT_FLOAT_EQ(saw->Radius(), 0.7f);
    EXPECT_EQ(crate->GetTransform()->Find("Body")->GetComponent<CapsuleCollider>()->Direction(), eCapsuleDirection::Z);
    // Thirty steps of 0.02 s make 0.6 s of simulated time. Only the direction of the move is
    // checked, so drag and the strength of gravity do not matter.
    for (int i = 0; i < 30; ++i) scene.Step(0.02f);
    EXPECT_LT(crate->GetTransform()->Position().y, 5.0f) << "the body falls";
}

TEST(PhysicsTemplates, BadValuesNameTheirPath) {
    RegisterPhysicsComponents();
    Scene scene;
    struct Case {
        const char *json, *expected;
    };
    // The numbers in a path are array positions: /components/0/Constraints/0 is the first
    // constraint of the first component. Two cases look only for the reason, not for the path.
    for (auto c :
         {Case{R"({"components": [{"type": "Rigidbody", "Mass": "heavy"}]})", "/components/0/Mass: expected a number"},
          Case{R"({"components": [{"type": "Rigidbody", "Constraints": ["FreezeTime"]}]})",
               "/components/0/Constraints/0: unknown constraint"},
          Case{R"({"components": [{"type": "CapsuleCollider", "Direction": "W"}]})", "unknown value \"W\""},
          Case{R"({"components": [{"type": "MeshCollider", "Vertices": [[0,0,0]]}]})", "at least 4 points"},
          Case{R"({"components": [{"type": "BoxCollider", "Sise": [1,1,1]}]})", "/components/0/Sise: unknown field"}}) {
        std::string message = ErrorOf(scene, c.json);
        EXPECT_NE(message.find(c.expected), std::string::npos) << c.json << "\n  gave: " << message;
    }
}
