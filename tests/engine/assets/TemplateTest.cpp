// Templates: building trees with fields, nesting with overrides, binding before waking, and clear errors.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ComponentTypes.h"
#include "engine/core/Core.h"

using namespace engine;

namespace {

// Templates write these values as text, so each enum needs its names registered before a template
// using it is read; SetUpTestSuite does that.
enum class eSpinMode { Scaled, Unscaled };
enum class ePart { Front, Back };

// A plain struct, not a component: it is read as an element of the Wheels list in Stats through
// its own Reflect and needs no registration.
struct Wheel {
    float Radius = 1.0f;
    bool Driven = false;
    static void Reflect(FieldList<Wheel>& f) { f.Field("Radius", &Wheel::Radius).Field("Driven", &Wheel::Driven); }
};

class Spinner : public Behaviour {
public:
    float Speed = 0;
    Vector3 Axis;
    // The default differs from the "Scaled" expected later, so the test can tell a value read from
    // the template from one never set.
    eSpinMode Mode = eSpinMode::Unscaled;
    static void Reflect(FieldList<Spinner>& f) {
        f.Field("Speed", &Spinner::Speed).Field("Axis", &Spinner::Axis).Field("Mode", &Spinner::Mode);
    }
};

// Covers the harder field kinds in one component: a colour, references to other templates, a list
// of structs and a map with an enum as its key.
class Stats : public Behaviour {
public:
    int Health = 0;
    Color Tint;
    std::vector<TemplateRef> Drops;
    std::vector<Wheel> Wheels;
    std::map<ePart, float> Damage;
    static void Reflect(FieldList<Stats>& f) {
        f.Field("Health", &Stats::Health)
            .Field("Tint", &Stats::Tint)
            .Field("Drops", &Stats::Drops)
            .Field("Wheels", &Stats::Wheels)
            .Field("Damage", &Stats::Damage);
    }
};

// Binds "Deep" in SetRefs and records whether it was bound before Awake.
class Binder : public Behaviour {
public:
    Ref<GameObject> Deep;
    bool BoundBeforeAwake = false;
    // Require treats a missing name as an error that fails the whole template, so Awake can count
    // on Deep being set.
    void SetRefs(SetRefsContext& c) override { Deep = c.Require(GetGameObject(), "Deep"); }
    void Awake() override { BoundBeforeAwake = bool(Deep); }
};

// Shared by all Managers and never emptied by them, so a test must clear it before loading what it
// wants to observe.
std::vector<std::string> g_Woken;
class Manager : public Behaviour {
public:
    int Order = 0;
    // The order comes from a template field, so fields have to be filled in before the objects are
    // sorted for waking.
    int ExecutionOrder() const override { return Order; }
    void Awake() override { g_Woken.push_back(Name()); }
    static void Reflect(FieldList<Manager>& f) { f.Field("Order", &Manager::Order); }
};

} // namespace

// Types registered by their class name alone, from inside namespaces, an enclosing class and a template.
namespace shop::look {
class Skin : public Behaviour {};
struct Garage {
    class Door : public Behaviour {};
};
template <class T> class Tinted : public Behaviour {};
} // namespace shop::look

namespace {

class TemplateTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite; the registered names and types then serve all
    // its tests.
    static void SetUpTestSuite() {
        EnumNames<eSpinMode>({{"Scaled", eSpinMode::Scaled}, {"Unscaled", eSpinMode::Unscaled}});
        EnumNames<ePart>({{"Front", ePart::Front}, {"Back", ePart::Back}});
        RegisterComponent<Spinner>();
        RegisterComponent<Stats>();
        RegisterComponent<Binder>();
        RegisterComponent<Manager>();
    }
    // Template names such as "prefabs/Car.json" are looked up under this root.
    void SetUp() override { Assets::SetRoot(std::string(GEARSAW_TEST_FIXTURES) + "/assets"); }
    Scene m_Scene;
};

// Returns the message of the AssetError, or "(no error)" if the text loads, in which case the
// built object stays in the scene. Other exception types are not caught and fail the calling test.
std::string ErrorOf(Scene& scene, const std::string& text) {
    try {
        InstantiateJson(scene, text, "test.json");
    } catch (const AssetError& e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace

TEST_F(TemplateTest, BuildsTheTreeWithFieldsAndNestedOverrides) {
    GameObject* car = Instantiate(TemplateRef{"prefabs/Car.json"});
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->Name(), "Car");
    EXPECT_EQ(car->Tag(), "Player");
    EXPECT_TRUE(car->ActiveInHierarchy());
    EXPECT_TRUE(car->GetTransform()->Position() == (Vector3{1, 0, 2}));

    auto* stats = car->GetComponent<Stats>();
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->Health, 100);
    EXPECT_TRUE(stats->Tint == Color(1, 128.0f / 255.0f, 0));
    ASSERT_EQ(stats->Drops.size(), 1u);
    EXPECT_EQ(stats->Drops[0].Name, "prefabs/Saw.json");
    ASSERT_EQ(stats->Wheels.size(), 2u);
    EXPECT_TRUE(stats->Wheels[0].Driven);
    EXPECT_FLOAT_EQ(stats->Wheels[1].Radius, 0.4f);
    EXPECT_FALSE(stats->Wheels[1].Driven) << "an absent field keeps its default";
    EXPECT_FLOAT_EQ(stats->Damage[ePart::Front], 3.5f);

    Transform* saw = car->GetTransform()->Find("Saw");
    ASSERT_NE(saw, nullptr);
    EXPECT_EQ(saw->GetGameObject()->Layer(), 9);
    EXPECT_TRUE(saw->LocalPosition() == (Vector3{0, 0, 1.5f}));
    auto* spinner = saw->GetComponent<Spinner>();
    std::vector<Spinner*> spinners;
    // Collects every Spinner because GetComponent returns just one and would hide a second
    // component added by the override.
    saw->GetComponents(spinners);
    EXPECT_EQ(spinners.size(), 1u) << "an override merges into the template's component";
    EXPECT_FLOAT_EQ(spinner->Speed, 720.0f);
    EXPECT_EQ(spinner->Mode, eSpinMode::Scaled) << "fields the override leaves out keep the template's values";
    EXPECT_EQ(saw->Find("Blade")->GetGameObject()->Tag(), "Sharp");
    EXPECT_TRUE(saw->Find("Blade")->LocalScale() == (Vector3{2, 0.1f, 2}));
    ASSERT_NE(saw->Find("Sparks"), nullptr) << "an override child that is not in the template is added";
    EXPECT_FALSE(saw->Find("Sparks")->GetGameObject()->ActiveSelf());
    // The angle passes through a quaternion and back, so it is compared with a tolerance, unlike
    // the positions above.
    EXPECT_NEAR(car->GetTransform()->Find("Body")->LocalEulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(TemplateTest, ReferencesAreBoundBeforeAnythingWakes) {
    GameObject* go = Instantiate(TemplateRef{"prefabs/Binder.json"}, Vector3{5, 0, 0}, Quaternion::Identity());
    auto* binder = go->GetComponent<Binder>();
    EXPECT_TRUE(binder->BoundBeforeAwake);
    EXPECT_TRUE(go->GetTransform()->Position() == (Vector3{5, 0, 0}));
}

TEST_F(TemplateTest, MissingBoundNameFailsTheTemplateAndLeavesNothing) {
    try {
        Instantiate(TemplateRef{"prefabs/BrokenBinder.json"});
        // FAIL returns from the test without throwing an AssetError, so the handler below cannot
        // swallow it.
        FAIL() << "expected an error";
    } catch (const AssetError& e) {
        EXPECT_EQ(e.File, "prefabs/BrokenBinder.json");
        EXPECT_NE(std::string(e.what()).find("\"Deep\""), std::string::npos) << e.what();
    }
    // Runs a frame before counting, so that any removal put off until then has happened.
    m_Scene.Step(0.02f);
    EXPECT_EQ(m_Scene.RootCount(), 0);
}

TEST_F(TemplateTest, BadDataNamesTheFileAndThePath) {
    struct Case {
        const char* json;
        const char* expected; // a part of the message
    };
    // Messages give the file and then the path to the value, with list entries by index:
    // /components/0/Sped is a key of the first component. The number cases fail at different
    // stages: 1e308 fits a double but not a float, so its field is named, while 1e400 does not
    // even fit a double and is reported for the whole text at "/". 99999999999 is too large for a
    // 32-bit int, and 18446744073709551615 is 2^64 - 1, beyond a signed 64-bit value too.
    for (auto c : {
             Case{R"({"name": "A", "colour": 1})", "test.json: /colour: unknown key"},
             Case{R"({"components": [{"type": "Spinner", "Sped": 1}]})",
                  "test.json: /components/0/Sped: unknown field"},
             Case{R"({"components": [{"type": "Spinner", "Speed": "fast"}]})",
                  "/components/0/Speed: expected a number"},
             Case{R"({"components": [{"type": "Spinner", "Mode": "Sideways"}]})", "unknown value \"Sideways\""},
             Case{R"({"components": [{"type": "Rocket"}]})", "/components/0/type: unknown component type \"Rocket\""},
             Case{R"({"components": [{"Speed": 1}]})", "component without a \"type\""},
             Case{R"({"children": [{"template": "prefabs/Nope.json"}]})", "/children/0/template: cannot load template"},
             Case{R"({"children": [{"template": "../secret.json"}]})", "may not leave the asset root"},
             Case{R"({"children": [{"template": "prefabs/Loop.json"}]})", "includes itself"},
             Case{R"({"components": [{"type": "Stats", "Drops": ["prefabs/None.json"]}]})",
                  "/components/0/Drops/0: no template"},
             Case{R"({"components": [{"type": "Stats", "Health": 1.5}]})", "expected a whole number"},
             Case{R"({"layer": 40})", "/layer: layer must be 0 to 31"},
             Case{"{\"name\": \"A\",\n \"scale\": [1, 2 3]}", "test.json: /: malformed JSON at line 2"},
             Case{R"({"name": "A", "name": "B"})", "test.json: /: key \"name\" appears twice in one object"},
             Case{R"({"position": [1e308, 0, 0]})", "/position/0: number out of range"},
             Case{R"({"position": [1e400, 0, 0]})", "test.json: /: number out of range"},
             Case{R"({"components": [{"type": "Stats", "Health": 99999999999}]})", "/Health: number out of range"},
             Case{R"({"components": [{"type": "Stats", "Health": 18446744073709551615}]})", "number out of range"},
         }) {
        // All cases share one scene, so the root count after the loop catches a leftover from any
        // of them.
        std::string message = ErrorOf(m_Scene, c.json);
        EXPECT_NE(message.find(c.expected), std::string::npos) << c.json << "\n  gave: " << message;
    }
    m_Scene.Step(0.02f);
    EXPECT_EQ(m_Scene.RootCount(), 0) << "failed templates leave nothing behind";
}

// Nesting is limited where the readers recurse: the JSON text (children within children, or bare lists) and the
// object tree built across templates; the limit's own depth still loads.
TEST_F(TemplateTest, NestingDeeperThanTheLimitIsRefusedNotACrash) {
    // Repeats the opening text, puts one empty object in the middle and closes as often: two
    // levels of "[" and "]" give "[[{}]]".
    auto nested = [](int i_Levels, const char* i_Open, const char* i_Close) {
        std::string text;
        for (int i = 0; i < i_Levels; ++i) text += i_Open;
        text += "{}";
        for (int i = 0; i < i_Levels; ++i) text += i_Close;
        return text;
    };
    EXPECT_NE(ErrorOf(m_Scene, nested(20000, "{\"children\": [", "]}")).find("test.json: /: nested deeper than 64"),
              std::string::npos);
    // Bare lists are no valid position either, but the depth must be what stops the reading,
    // before the type of the value is looked at.
    EXPECT_NE(ErrorOf(m_Scene, "{\"position\": " + nested(100000, "[", "]") + "}").find("nested deeper"),
              std::string::npos);
    // Each level opens an object and a list, so 31 levels make 62, and the innermost object makes
    // 63, within the limit of 64. One level more would make 65.
    EXPECT_EQ(ErrorOf(m_Scene, nested(31, "{\"children\": [", "]}")), "(no error)");
    m_Scene.Step(0.02f);
}

TEST_F(TemplateTest, SceneRootsWakeTogetherInExecutionOrder) {
    g_Woken.clear();
    LoadScene(m_Scene, "scenes/Managers.json");
    // The names must come in the order given by each Manager's Order field, which works only if
    // all roots are built before the first one wakes.
    EXPECT_EQ(g_Woken, (std::vector<std::string>{"Store", "Pools", "Game"}));
    // Four roots but three wakes: a root without a Manager is loaded like the others.
    EXPECT_EQ(m_Scene.RootCount(), 4);
}

// A type registered without a name goes by its class name: namespaces and enclosing classes dropped, template
// arguments kept whole.
TEST_F(TemplateTest, ATypeRegisteredWithoutANameGoesByItsUnqualifiedClassName) {
    struct Case {
        // A reference is enough, as the objects returned by typeid live until the program ends.
        const std::type_info& type;
        const char* name;
    };
    // The last case is the tricky one: cutting after the last "::" of the whole name would land
    // inside the template argument and leave "Skin>". Only the qualifiers before the "<" may be
    // dropped.
    for (auto c : {Case{typeid(shop::look::Skin), "Skin"}, Case{typeid(Spinner), "Spinner"},
                   Case{typeid(shop::look::Garage::Door), "Door"},
                   Case{typeid(shop::look::Tinted<shop::look::Skin>), "Tinted<shop::look::Skin>"}})
        EXPECT_EQ(ComponentRegistry::UnqualifiedName(c.type), c.name) << TypeName(c.type);
    // Registered here without a name, so the "Skin" in the JSON below can be found only under the
    // derived class name.
    RegisterComponent<shop::look::Skin>();
    GameObject* car = InstantiateJson(m_Scene, R"({"name": "Car", "components": [{"type": "Skin"}]})", "skin.json");
    EXPECT_NE(car->GetComponent<shop::look::Skin>(), nullptr);
}
