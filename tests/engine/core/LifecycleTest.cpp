// Lifecycle order, activation cascades, Start before Update, destroy timing and handle emptiness.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"

using namespace engine;

namespace {

// Checks when and in what order a scene calls the callbacks of its components. Probes append lines
// such as "A.Start" to one shared log; a test builds objects, drops the lines its setup caused,
// then steps the scene or changes an object and compares what was logged since. The log is global,
// so the fixture empties it before a test body runs. Other tests skip the log and look at handles,
// component queries, parenting and scene modules directly.
std::vector<std::string> g_Log;

// Each override adds one line and does nothing else, so the log is the exact sequence of calls. A
// default-built probe has an empty Id and logs lines such as ".Awake".
class Probe : public Behaviour {
public:
    Probe() = default;
    Probe(std::string i_Id, int i_Order) : Id(std::move(i_Id)), Order(i_Order) {}
    std::string Id;
    int Order = 0;
    // Lower values come first: -95 wakes before -85, and both before 0.
    int ExecutionOrder() const override { return Order; }
    void Awake() override { g_Log.push_back(Id + ".Awake"); }
    void OnEnable() override { g_Log.push_back(Id + ".OnEnable"); }
    void Start() override { g_Log.push_back(Id + ".Start"); }
    void Update() override { g_Log.push_back(Id + ".Update"); }
    void FixedUpdate() override { g_Log.push_back(Id + ".FixedUpdate"); }
    void LateUpdate() override { g_Log.push_back(Id + ".LateUpdate"); }
    void OnDisable() override { g_Log.push_back(Id + ".OnDisable"); }
    void OnDestroy() override { g_Log.push_back(Id + ".OnDestroy"); }
};

// A probe without update callbacks, so it never enters the update lists.
class Quiet : public Behaviour {
public:
    int Starts = 0;
    void Start() override { ++Starts; }
};

// Switching the object off and on also reaches components already on it: adding "D" to an active
// object that holds "C" logs C.OnDisable and C.OnEnable too. Tests therefore empty the log after
// their setup.
Probe* AddProbe(GameObject* go, std::string id, int order = 0) {
    // Built inactive so the id and order are set before Awake.
    bool wasActive = go->ActiveSelf();
    go->SetActive(false);
    auto* p = go->AddComponent<Probe>(std::move(id), order);
    // Puts back the object's own flag instead of forcing it on, so a probe added to an object that
    // was off stays unawakened, as "H" does below.
    go->SetActive(wasActive);
    return p;
}

// Returns the lines logged since the last call and empties the log, so a line counts in one
// expectation only. Calling it without using the result discards setup noise.
std::vector<std::string> Take() {
    auto out = g_Log;
    g_Log.clear();
    return out;
}

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_Log.clear(); }
};

} // namespace

TEST_F(LifecycleTest, AwakeAndEnableFollowExecutionOrderThenCreationOrder) {
    Scene scene;
    // The root stays inactive until all five probes are on it; on an active object each would wake
    // as it was added and the orders could not be compared.
    GameObject* root = scene.CreateInactiveGameObject("Managers");
    for (auto [id, order] : {std::pair{"Game", 0}, {"Store", -95}, {"Pools", -85}, {"Camera", 100}, {"Late", 0}})
        root->AddComponent<Probe>(id, order);
    root->SetActive(true);
    // Awake and OnEnable come as a pair for each component, not as two passes. "Game" and "Late"
    // share order 0, so the one created first goes first.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Store.Awake", "Store.OnEnable", "Pools.Awake", "Pools.OnEnable",
                                                "Game.Awake", "Game.OnEnable", "Late.Awake", "Late.OnEnable",
                                                "Camera.Awake", "Camera.OnEnable"}));
    scene.Step(0.02f);
    auto frame = Take();
    // Only the first five lines are compared, because fixed and ordinary updates follow the Starts
    // within the same frame.
    std::vector<std::string> starts(frame.begin(), frame.begin() + 5);
    EXPECT_EQ(starts,
              (std::vector<std::string>{"Store.Start", "Pools.Start", "Game.Start", "Late.Start", "Camera.Start"}));
}

TEST_F(LifecycleTest, StartRunsBeforeTheFirstUpdateAndOnlyOnce) {
    Scene scene;
    GameObject* go = scene.CreateGameObject("A");
    AddProbe(go, "A");
    Take();
    scene.Step(0.005f); // shorter than a fixed step, so no FixedUpdate interleaves
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.Start", "A.Update", "A.LateUpdate"}));
    scene.Step(0.005f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, FixedStepsRunBeforeUpdateAndCountByGameTime) {
    Scene scene;
    AddProbe(scene.CreateGameObject("A"), "A");
    Take();
    scene.Step(0.05f); // 2 fixed steps of 0.02, 0.01 carried over
    // The pending Start comes ahead of the first FixedUpdate, not just ahead of Update.
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"A.Start", "A.FixedUpdate", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
    scene.Step(0.01f); // the carried 0.01 completes a third step
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.FixedUpdate", "A.Update", "A.LateUpdate"}));
    // At scale 0 game time stands still, so even half a real second yields no fixed step, while
    // Update and LateUpdate go on.
    Time::SetTimeScale(0.0f);
    scene.Step(0.5f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivationCascadesOnDisableAndReactivationAwakesOnce) {
    Scene scene;
    GameObject* parent = scene.CreateGameObject("Parent");
    GameObject* child = scene.CreateGameObject("Child", parent->GetTransform());
    GameObject* hidden = scene.CreateGameObject("Hidden", child->GetTransform());
    AddProbe(parent, "P");
    AddProbe(child, "C");
    Probe* disabled = AddProbe(child, "D");
    // A component disabled on its own takes no part in the cascade, so "D" is missing from both
    // the OnDisable and the OnEnable lists below.
    disabled->SetEnabled(false);
    hidden->SetActive(false);
    AddProbe(hidden, "H"); // never active: no Awake
    Take();

    parent->SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"P.OnDisable", "C.OnDisable"}));
    EXPECT_FALSE(child->ActiveInHierarchy());
    // The child's own flag is untouched by its parent; only its state in the hierarchy changes.
    // That is how it comes back by itself when the parent does.
    EXPECT_TRUE(child->ActiveSelf());

    parent->SetActive(true);
    // No Awake lines here: these probes woke during setup, and Awake is not repeated on
    // reactivation.
    EXPECT_EQ(Take(), (std::vector<std::string>{"P.OnEnable", "C.OnEnable"}));

    hidden->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"H.Awake", "H.OnEnable"}));
}

TEST_F(LifecycleTest, ComponentAddedToActiveObjectWakesAtOnceAndInactiveOneWaits) {
    Scene scene;
    GameObject* go = scene.CreateGameObject("A");
    go->AddComponent<Probe>();
    // Both callbacks ran inside AddComponent, before any step of the scene.
    EXPECT_EQ(Take(), (std::vector<std::string>{".Awake", ".OnEnable"}));
    GameObject* off = scene.CreateInactiveGameObject("B");
    off->AddComponent<Probe>();
    EXPECT_TRUE(Take().empty());
    off->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{".Awake", ".OnEnable"}));
}

TEST_F(LifecycleTest, DisabledBeforeStartStartsWhenEnabledAgain) {
    Scene scene;
    GameObject* go = scene.CreateGameObject("A");
    auto* q = go->AddComponent<Quiet>();
    // Disabled before the first step, so Start is still pending and has to be held back, not
    // dropped.
    q->SetEnabled(false);
    scene.Step(0.02f);
    EXPECT_EQ(q->Starts, 0);
    q->SetEnabled(true);
    scene.Step(0.02f);
    // The second enabled step would expose a Start that ran twice.
    scene.Step(0.02f);
    EXPECT_EQ(q->Starts, 1);
}

TEST_F(LifecycleTest, DestroyWaitsForTheFrameEndAndImmediateEmptiesHandlesAtOnce) {
    Scene scene;
    GameObject* go = scene.CreateGameObject("A");
    GameObject* child = scene.CreateGameObject("Child", go->GetTransform());
    AddProbe(go, "A");
    AddProbe(child, "C");
    // The handle turns false once its object is gone, which the raw pointer cannot show; after the
    // destroying step only the handles are examined.
    Ref<GameObject> ref(go);
    Ref<Probe> childProbe(child->GetComponent<Probe>());
    scene.Step(0.02f);
    Take();

    Destroy(go);
    EXPECT_TRUE(ref) << "Destroy takes effect at the end of the frame";
    scene.Step(0.02f);
    auto log = Take();
    // The frame still runs its updates, then tears the tree down.
    ASSERT_GE(log.size(), 4u);
    // The tail shows two passes over the tree, parent before child: OnDisable for all, then
    // OnDestroy for all. Earlier lines belong to the frame's updates and are not compared.
    EXPECT_EQ(std::vector<std::string>(log.end() - 4, log.end()),
              (std::vector<std::string>{"A.OnDisable", "C.OnDisable", "A.OnDestroy", "C.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childProbe);
    EXPECT_EQ(scene.RootCount(), 0);

    GameObject* other = scene.CreateGameObject("B");
    Ref<GameObject> otherRef(other);
    // No step follows, so the handle and the name lookup must change within this call.
    DestroyImmediate(other);
    EXPECT_FALSE(otherRef);
    EXPECT_EQ(scene.Find("B"), nullptr);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
    Scene scene;
    GameObject* go = scene.CreateGameObject("A");
    Probe* p = AddProbe(go, "A");
    Ref<Probe> ref(p);
    Take();
    // Passing the component instead of its object removes just that component, again at the end of
    // the frame, which is why a step follows.
    Destroy(p);
    scene.Step(0.02f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_NE(go->GetTransform(), nullptr);
}

TEST_F(LifecycleTest, DestroyingOneselfDuringUpdateIsSafe) {
    struct SelfDestroyer : Behaviour {
        int Updates = 0;
        void Update() override {
            ++Updates;
            // Destroys the object whose Update is still running. The count is raised first because
            // no member may be touched once the component is gone.
            DestroyImmediate(GetGameObject());
        }
    };
    Scene scene;
    GameObject* a = scene.CreateGameObject("A");
    auto* s = a->AddComponent<SelfDestroyer>();
    Ref<SelfDestroyer> ref(s);
    // A second self-destroyer shows that the walk still reaches the next component after the
    // current one has removed itself.
    GameObject* b = scene.CreateGameObject("B");
    auto* other = b->AddComponent<SelfDestroyer>();
    Ref<SelfDestroyer> otherRef(other);
    scene.Step(0.02f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(otherRef);
    // Another step checks that the update lists hold no entry for the destroyed components.
    scene.Step(0.02f);
    EXPECT_EQ(scene.RootCount(), 0);
}

TEST_F(LifecycleTest, DelayedDestroyFollowsGameTime) {
    Scene scene;
    GameObject* go = scene.CreateGameObject("A");
    Ref<GameObject> ref(go);
    Destroy(go, 0.5f);
    // 29 frames of 1/60 s make about 0.483 s, short of the 0.5 s delay.
    for (int i = 0; i < 29; ++i) scene.Step(1.0f / 60.0f);
    EXPECT_TRUE(ref);
    scene.Step(1.0f / 60.0f);
    // Thirty float additions of 1/60 may land just below 0.5, so one extra frame is allowed.
    scene.Step(1.0f / 60.0f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, ComponentQueriesRespectInactiveObjects) {
    Scene scene;
    GameObject* root = scene.CreateGameObject("Root");
    GameObject* off = scene.CreateGameObject("Off", root->GetTransform());
    GameObject* deep = scene.CreateGameObject("Deep", off->GetTransform());
    deep->AddComponent<Quiet>();
    off->SetActive(false);
    // "Deep" is on by its own flag but sits below an inactive parent, so a default query skips it;
    // passing true includes it.
    EXPECT_EQ(root->GetComponentInChildren<Quiet>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Quiet>(true), nullptr);
    std::vector<Quiet*> found;
    scene.FindObjectsOfType(found, true);
    EXPECT_EQ(found.size(), 1u);
    // The upward search begins with the object itself, so it finds Deep's own transform and not
    // that of "Off".
    EXPECT_EQ(deep->GetComponentInParent<Transform>(true), deep->GetTransform());
    EXPECT_EQ(root->GetTransform()->Find("Off/Deep"), deep->GetTransform());
    EXPECT_EQ(root->GetTransform()->Find("Off/Nope"), nullptr);
}

TEST_F(LifecycleTest, ReparentingKeepsOrResetsTheWorldPose) {
    Scene scene;
    GameObject* parent = scene.CreateGameObject("Parent");
    parent->GetTransform()->SetPosition({10, 0, 0});
    parent->GetTransform()->SetRotation(Quaternion::Euler(0, 90, 0));
    parent->GetTransform()->SetLocalScale({2, 2, 2});
    GameObject* a = scene.CreateGameObject("A");
    a->GetTransform()->SetPosition({1, 2, 3});
    // Passing true keeps the world pose: under a parent scaled by 2 the local scale must become
    // 0.5 for the world scale to stay 1.
    a->GetTransform()->SetParent(parent->GetTransform(), true);
    EXPECT_TRUE(a->GetTransform()->Position() == (Vector3{1, 2, 3}));
    EXPECT_TRUE(Vector3::Distance(a->GetTransform()->LossyScale(), Vector3::One()) < 1e-5f);

    GameObject* b = scene.CreateGameObject("B");
    b->GetTransform()->SetLocalPosition({0, 0, 1});
    b->GetTransform()->SetParent(parent->GetTransform(), false);
    // Local (0,0,1) scaled by 2 and turned 90 degrees about +Y ends up at +X 2 from the parent.
    EXPECT_LT(Vector3::Distance(b->GetTransform()->Position(), {12, 0, 0}), 1e-5f);
    // The way back: the offset of 2 along +X turns to +Z and is halved to 1.
    EXPECT_LT(Vector3::Distance(parent->GetTransform()->InverseTransformPoint({12, 0, 0}), {0, 0, 1}), 1e-5f);

    // A parent cannot move under its own child.
    parent->GetTransform()->SetParent(b->GetTransform());
    // The request is ignored and the parent stays a root, since accepting it would close a loop in
    // the hierarchy.
    EXPECT_EQ(parent->GetTransform()->Parent(), nullptr);
}

TEST_F(LifecycleTest, MovingUnderAnInactiveParentDeactivates) {
    Scene scene;
    GameObject* off = scene.CreateGameObject("Off");
    off->SetActive(false);
    GameObject* a = scene.CreateGameObject("A");
    AddProbe(a, "A");
    Take();
    // The object's own flag stays on, but its new parent is inactive, so it is disabled at once.
    a->GetTransform()->SetParent(off->GetTransform());
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.OnDisable"}));
    a->GetTransform()->SetParent(nullptr);
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.OnEnable"}));
}

TEST_F(LifecycleTest, ComponentEnabledDuringUpdateWaitsForItsStart) {
    struct Enabler : Behaviour {
        Behaviour* Target = nullptr;
        void Update() override {
            if (Target) Target->SetEnabled(true);
        }
    };
    Scene scene;
    GameObject* go = scene.CreateGameObject("A");
    auto* enabler = go->AddComponent<Enabler>();
    Probe* late = AddProbe(scene.CreateGameObject("B"), "B");
    late->SetEnabled(false);
    enabler->Target = late;
    Take();
    scene.Step(0.02f);
    // Enabling takes effect within the Enabler's Update, yet B gets neither Update nor LateUpdate
    // in that frame because its Start has not run.
    EXPECT_EQ(Take(), (std::vector<std::string>{"B.OnEnable"})) << "no updates before its Start";
    scene.Step(0.02f);
    auto next = Take();
    ASSERT_FALSE(next.empty());
    EXPECT_EQ(next.front(), "B.Start");
}

namespace {
// The priority of -5 sorts this module ahead of the spawner, so creating it shifts the list in
// front of the module being walked.
struct LateModule : SceneModule {
    explicit LateModule(Scene&) {}
    int Priority() const override { return -5; }
    int Renders = 0;
    void OnRender() override { ++Renders; }
};
struct SpawningModule : SceneModule {
    explicit SpawningModule(Scene& s) : Owner(s) {}
    Scene& Owner;
    int Renders = 0;
    void OnRender() override {
        ++Renders;
        Owner.Module<LateModule>(); // made in the middle of the render walk
    }
};
} // namespace

TEST(SceneModules, AModuleMadeDuringAWalkJoinsTheNextOne) {
    Scene scene;
    auto& spawner = scene.Module<SpawningModule>();
    scene.Step(0.02f);
    auto* late = scene.FindModule<LateModule>();
    ASSERT_NE(late, nullptr);
    // A walk that ignored the shift would reach the spawner a second time and count 2 here.
    EXPECT_EQ(spawner.Renders, 1);
    EXPECT_EQ(late->Renders, 0);
    scene.Step(0.02f);
    EXPECT_EQ(spawner.Renders, 2) << "an earlier-priority insertion does not make a module run twice";
    EXPECT_EQ(late->Renders, 1);
}
