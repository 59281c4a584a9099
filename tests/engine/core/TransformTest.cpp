// Re-parenting that would make a cycle: the hierarchy and world poses stay as they were, and a development build
// warns once per call site while a release build stays quiet. World poses kept between reads follow every change
// above them.
#include <cmath>
#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "engine/DevelopmentBuildScope.h"
#include "engine/core/Core.h"
#include "engine/core/Log.h"

using namespace engine;

TEST(TransformParent, ACycleIsIgnoredAndWarnedOncePerCallSite) {
    Scene scene;
    Transform* root = scene.CreateGameObject("Root")->GetTransform();
    Transform* child = scene.CreateGameObject("Child", root)->GetTransform();
    Transform* grandchild = scene.CreateGameObject("Grandchild", child)->GetTransform();
    root->SetPosition({1, 2, 3});
    child->SetLocalPosition({0, 1, 0});
    const auto unchanged = [&] {
        return root->Parent() == nullptr && child->Parent() == root && grandchild->Parent() == child &&
               root->Position() == Vector3{1, 2, 3} && child->Position() == Vector3{1, 3, 3} && scene.RootCount() == 1;
    };
    const auto reparentRoot = [&](Transform* i_Parent) { root->SetParent(i_Parent); }; // one call site

    DevelopmentBuildScope development(true);
    const int warnings = Log::WarningCount();
    struct Case {
        const char* name;
        Transform* parent;
    };
    for (Case c : {Case{"itself", root}, {"its child", child}, {"its grandchild", grandchild}, {"itself", root}}) {
        reparentRoot(c.parent);
        EXPECT_TRUE(unchanged()) << "the root under " << c.name;
    }
    EXPECT_EQ(Log::WarningCount(), warnings + 1) << "every case came from one call site";
    child->SetParent(grandchild, false);
    EXPECT_TRUE(unchanged()) << "the child under its own child";
    EXPECT_EQ(Log::WarningCount(), warnings + 2) << "a second call site has its own warning";

    DevelopmentBuildScope release(false);
    grandchild->SetParent(grandchild);
    EXPECT_TRUE(unchanged()) << "the grandchild under itself";
    EXPECT_EQ(Log::WarningCount(), warnings + 2) << "a release build stays quiet";
}

namespace {
// The world pose rebuilt from the local values alone, without anything a transform keeps between reads.
struct FreshPose {
    Vector3 Position;
    Quaternion Rotation;
    Matrix4x4 Matrix;
};
FreshPose Fresh(const Transform* i_Transform) {
    FreshPose pose{
        i_Transform->LocalPosition(), i_Transform->LocalRotation(),
        Matrix4x4::TRS(i_Transform->LocalPosition(), i_Transform->LocalRotation(), i_Transform->LocalScale())};
    for (const Transform* t = i_Transform->Parent(); t; t = t->Parent()) {
        pose.Position = t->LocalPosition() + t->LocalRotation() * Vector3::Scale(t->LocalScale(), pose.Position);
        pose.Rotation = t->LocalRotation() * pose.Rotation;
        pose.Matrix = Matrix4x4::TRS(t->LocalPosition(), t->LocalRotation(), t->LocalScale()) * pose.Matrix;
    }
    return pose;
}
void ExpectFresh(const Transform* i_Transform, const char* i_Case) {
    const FreshPose fresh = Fresh(i_Transform);
    EXPECT_EQ(i_Transform->Position(), fresh.Position) << i_Case << ": " << i_Transform->Name();
    EXPECT_NEAR(std::fabs(Quaternion::Dot(i_Transform->Rotation(), fresh.Rotation)), 1.0f, 1e-5f)
        << i_Case << ": " << i_Transform->Name();
    const Vector3 probe{0.3f, -1.2f, 2.5f};
    EXPECT_EQ(i_Transform->LocalToWorldMatrix().MultiplyPoint3x4(probe), fresh.Matrix.MultiplyPoint3x4(probe))
        << i_Case << ": " << i_Transform->Name();
}
} // namespace

TEST(TransformWorldPose, AKeptPoseFollowsEveryChangeAboveIt) {
    Scene scene;
    Transform* car = scene.CreateGameObject("Car")->GetTransform();
    Transform* arm = scene.CreateGameObject("Arm", car)->GetTransform();
    Transform* saw = scene.CreateGameObject("Saw", arm)->GetTransform();
    Transform* other = scene.CreateGameObject("Other")->GetTransform();
    arm->SetLocalPosition({1, 0, 2});
    saw->SetLocalPosition({0, 0.5f, 1});
    other->SetPosition({-4, 0, 3});
    other->SetEulerAngles({0, 45, 0});

    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"the car moves",
         [&] {
             car->SetPosition({5, 0, -3});
         }},
        {"the car turns",
         [&] {
             car->Rotate({0, 30, 0});
         }},
        {"the car moves and turns at once",
         [&] {
             car->SetPositionAndRotation({2, 1, 0}, Quaternion::Euler({0, -60, 10}));
         }},
        {"the arm is scaled",
         [&] {
             arm->SetLocalScale({2, 2, 2});
         }},
        {"the arm goes under another object", [&] { arm->SetParent(other, false); }},
        {"the car moves while the arm is inactive",
         [&] {
             arm->GetGameObject()->SetActive(false);
             ExpectFresh(saw, "inactive");
             other->SetPosition({7, 0, 7});
             ExpectFresh(saw, "inactive, after the move");
             arm->GetGameObject()->SetActive(true);
         }},
    };
    for (const Case& c : cases) {
        // Read first, so every pose below is kept, then change something above it.
        for (const Transform* t : {car, arm, saw}) ExpectFresh(t, "before");
        c.change();
        for (const Transform* t : {car, arm, saw}) ExpectFresh(t, c.name);
    }
}

TEST(TransformWorldPose, SettingPositionAndRotationTogetherMatchesSettingThemOneAfterTheOther) {
    Scene scene;
    Transform* parent = scene.CreateGameObject("Parent")->GetTransform();
    parent->SetPositionAndRotation({3, -1, 2}, Quaternion::Euler({10, 70, -20}));
    parent->SetLocalScale({1.5f, 0.5f, 2});
    Transform* together = scene.CreateGameObject("Together", parent)->GetTransform();
    Transform* apart = scene.CreateGameObject("Apart", parent)->GetTransform();
    Transform* below = scene.CreateGameObject("Below", together)->GetTransform();
    below->SetLocalPosition({0, 1, 0});
    below->SetHasChanged(false);
    const Vector3 position{-2, 4, 9};
    const Quaternion rotation = Quaternion::Euler({-35, 120, 5});
    together->SetPositionAndRotation(position, rotation);
    apart->SetPosition(position);
    apart->SetRotation(rotation);
    const Vector3 a = together->LocalPosition(), b = apart->LocalPosition();
    EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z) << "the same local position, to the bit";
    const Quaternion p = together->LocalRotation(), q = apart->LocalRotation();
    EXPECT_TRUE(p.x == q.x && p.y == q.y && p.z == q.z && p.w == q.w) << "the same local rotation, to the bit";
    EXPECT_TRUE(below->HasChanged()) << "the child is marked moved";
    ExpectFresh(below, "after the write");
}

namespace {
// InverseTransformPoint of the chain's last transform, bit for bit (the sign of a zero included) as the operators
// of Math.h bring the point down from the root, a zero scale giving zero.
void ExpectInverseAsTheOperators(const std::vector<Transform*>& i_Chain, Vector3 i_World) {
    Vector3 expected = i_World;
    for (const Transform* level : i_Chain) {
        const Vector3 turned = Quaternion::Inverse(level->LocalRotation()) * (expected - level->LocalPosition());
        const Vector3 s = level->LocalScale();
        expected = {s.x != 0 ? turned.x / s.x : 0.0f, s.y != 0 ? turned.y / s.y : 0.0f,
                    s.z != 0 ? turned.z / s.z : 0.0f};
    }
    const Vector3 got = i_Chain.back()->InverseTransformPoint(i_World);
    EXPECT_EQ(0, std::memcmp(&got, &expected, sizeof got))
        << got.x << " " << got.y << " " << got.z << " against " << expected.x << " " << expected.y << " " << expected.z;
}
} // namespace

TEST(TransformWorldPose, WorldPosesAreTheSumsOfTheLocalOnesToTheLastBit) {
    // Game replays depend on world poses rounding exactly as the operators of Math.h compose the local ones: the
    // position through each parent's point transform, the rotation multiplied up from the object itself.
    Scene scene;
    RandomSource random(11);
    for (int tree = 0; tree < 20; ++tree) {
        Transform* t = nullptr;
        std::vector<Transform*> chain;
        const int depth = 1 + tree % 7;
        for (int level = 0; level < depth; ++level) {
            t = scene.CreateGameObject("Part", t)->GetTransform();
            t->SetLocalPosition({random.Range(-30.0f, 30.0f), random.Range(-3.0f, 3.0f), random.Range(-30.0f, 30.0f)});
            t->SetLocalRotation(random.Rotation());
            if (level % 3 == 1) t->SetLocalScale({random.Range(0.5f, 2.0f), 1.0f, random.Range(-2.0f, -0.5f)});
            chain.push_back(t);
        }
        Vector3 position = chain.back()->LocalPosition();
        Quaternion rotation = chain.back()->LocalRotation();
        for (int i = depth - 2; i >= 0; --i) {
            const Transform* parent = chain[size_t(i)];
            position =
                parent->LocalPosition() + parent->LocalRotation() * Vector3::Scale(parent->LocalScale(), position);
            rotation = parent->LocalRotation() * rotation;
        }
        const Vector3 p = t->Position();
        const Quaternion r = t->Rotation();
        SCOPED_TRACE("depth " + std::to_string(depth));
        EXPECT_EQ(p.x, position.x);
        EXPECT_EQ(p.y, position.y);
        EXPECT_EQ(p.z, position.z);
        EXPECT_EQ(r.x, rotation.x);
        EXPECT_EQ(r.y, rotation.y);
        EXPECT_EQ(r.z, rotation.z);
        EXPECT_EQ(r.w, rotation.w);
        // A point through the whole chain, and back.
        const Vector3 local{random.Range(-2.0f, 2.0f), random.Range(-2.0f, 2.0f), random.Range(-2.0f, 2.0f)};
        Vector3 world = local;
        for (int i = depth - 1; i >= 0; --i) {
            const Transform* level = chain[size_t(i)];
            world = level->LocalPosition() + level->LocalRotation() * Vector3::Scale(level->LocalScale(), world);
        }
        const Vector3 w = t->TransformPoint(local);
        EXPECT_EQ(w.x, world.x);
        EXPECT_EQ(w.y, world.y);
        EXPECT_EQ(w.z, world.z);
        ExpectInverseAsTheOperators(chain, world);
        ExpectInverseAsTheOperators(chain, {random.Range(-40.0f, 40.0f), -0.0f, random.Range(-40.0f, 40.0f)});
    }
}

TEST(TransformWorldPose, PointsBroughtDownIntoAChainRoundAsTheOperators) {
    // Flattened and squashed levels (a zero scale gives zero), negative scales, a negative zero coming in, and a
    // chain deeper than the walk's room.
    Scene scene;
    RandomSource random(5);
    std::vector<Transform*> chain;
    Transform* t = nullptr;
    for (int level = 0; level < 40; ++level) {
        t = scene.CreateGameObject("Level", t)->GetTransform();
        t->SetLocalPosition({random.Range(-3.0f, 3.0f), random.Range(-3.0f, 3.0f), random.Range(-3.0f, 3.0f)});
        t->SetLocalRotation(random.Rotation());
        const float squash = level % 4 == 1 ? 0.0f : level % 4 == 2 ? -0.0f : random.Range(0.8f, 1.25f);
        t->SetLocalScale({random.Range(-1.25f, -0.8f), squash, random.Range(0.8f, 1.25f)});
        chain.push_back(t);
        for (const Vector3 world : {Vector3{random.Range(-9.0f, 9.0f), random.Range(-9.0f, 9.0f), 0.0f},
                                    Vector3{-0.0f, random.Range(-9.0f, 9.0f), -0.0f}}) {
            SCOPED_TRACE("level " + std::to_string(level));
            ExpectInverseAsTheOperators(chain, world);
        }
    }
}

namespace {
// Bitwise equality of two world poses; the kept and carried walks must round exactly as the whole walk.
bool SameBits(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool SameBits(Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// A car-like tree: a car with a part, a bracket under it and a saw at the end, a wheel beside them, and a spare
// part switched off. Every transform's world pose and HasChanged are checked against a plain model after each step.
struct Rig {
    Scene scene;
    std::vector<Transform*> all;
    // What HasChanged must say: set when the transform or one above it moves while it is active, or it is switched
    // on; cleared only by its reader.
    std::vector<bool> changed;
    Transform* Make(const char* i_Name, Transform* i_Parent) {
        Transform* t = scene.CreateGameObject(i_Name, i_Parent)->GetTransform();
        all.push_back(t);
        changed.push_back(true);
        return t;
    }
    int IndexOf(const Transform* i_T) const {
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i] == i_T) return int(i);
        return -1;
    }
    /// The model's side of a move of `i_T`: it and its active descendants are changed.
    void Moved(const Transform* i_T) {
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i]->IsChildOf(i_T) && all[i]->GetGameObject()->ActiveInHierarchy()) changed[i] = true;
    }
    void Check(const char* i_Case) {
        for (size_t i = 0; i < all.size(); ++i) {
            const Transform* t = all[i];
            const FreshPose fresh = Fresh(t);
            SCOPED_TRACE(std::string(i_Case) + ": " + t->Name());
            // Both at once before either alone, after the position alone, or after the rotation alone.
            Vector3 p;
            Quaternion r;
            if (i % 3 == 1) {
                EXPECT_TRUE(SameBits(t->Position(), fresh.Position));
            } else if (i % 3 == 2) {
                EXPECT_TRUE(SameBits(t->Rotation(), fresh.Rotation));
            }
            t->GetPositionAndRotation(p, r);
            EXPECT_TRUE(SameBits(p, fresh.Position) && SameBits(r, fresh.Rotation)) << "both at once";
            EXPECT_TRUE(SameBits(t->Position(), fresh.Position));
            EXPECT_TRUE(SameBits(t->Rotation(), fresh.Rotation));
            // The matrix is built from the root down, each level on its parent's.
            std::vector<const Transform*> chain;
            for (const Transform* up = t; up; up = up->Parent()) chain.push_back(up);
            Matrix4x4 matrix = Matrix4x4::TRS(chain.back()->LocalPosition(), chain.back()->LocalRotation(),
                                              chain.back()->LocalScale());
            for (size_t k = chain.size() - 1; k-- > 0;)
                matrix = matrix *
                         Matrix4x4::TRS(chain[k]->LocalPosition(), chain[k]->LocalRotation(), chain[k]->LocalScale());
            const Vector3 probe{0.3f, -1.2f, 2.5f};
            EXPECT_TRUE(SameBits(t->LocalToWorldMatrix().MultiplyPoint3x4(probe), matrix.MultiplyPoint3x4(probe)));
            if (t->GetGameObject()->ActiveInHierarchy()) {
                EXPECT_EQ(t->HasChanged(), changed[i]);
            }
        }
    }
};
} // namespace

TEST(TransformWorldPose, RepeatedMarksStopEarlyButEveryKeptPoseAndFlagStaysRight) {
    // A car is written back every physics step and marked moved each time; the marking stops below where the last
    // one left everything marked. Whatever is read, cleared, set, re-parented or switched on in between, every
    // world pose must be the whole walk's and every HasChanged what a full marking would leave.
    Rig rig;
    Transform* level = rig.Make("Level", nullptr);
    Transform* car = rig.Make("Car", level);
    Transform* part = rig.Make("Part", car);
    Transform* bracket = rig.Make("Bracket", part);
    Transform* saw = rig.Make("Saw", bracket);
    Transform* wheel = rig.Make("Wheel", car);
    Transform* spare = rig.Make("Spare", car);
    Transform* other = rig.Make("Other", level);
    spare->GetGameObject()->SetActive(false);
    level->SetLocalPosition({0.5f, 0, -1});
    part->SetLocalPosition({0, 0.4f, 1.1f});
    bracket->SetLocalRotation(Quaternion::Euler({0, 30, 10}));
    bracket->SetLocalScale({1, 1.5f, 1});
    saw->SetLocalPosition({0.2f, 0, 0.7f});
    wheel->SetLocalPosition({0.6f, -0.2f, 0});
    other->SetPosition({4, 0, 4});
    saw->SetCarrier(car);
    bracket->SetCarrier(car);
    RandomSource random(5);
    int step = 0;
    const auto writeBack = [&] {
        ++step;
        car->SetPositionAndRotation({random.Range(-5.0f, 5.0f), random.Range(0.0f, 1.0f), random.Range(-5.0f, 5.0f)},
                                    Quaternion::Euler({random.Range(-10.0f, 10.0f), random.Range(0.0f, 360.0f), 0}));
        rig.Moved(car);
    };
    const auto clear = [&](Transform* i_T) {
        i_T->SetHasChanged(false);
        rig.changed[size_t(rig.IndexOf(i_T))] = false;
    };
    struct Case {
        const char* name;
        std::function<void()> between;
    };
    const Case cases[] = {
        {"nothing read between two marks", [] {}},
        {"a child read between two marks", [&] { (void)saw->Position(); }},
        {"a child's rotation and matrix read", [&] { (void)bracket->Rotation(), (void)wheel->LocalToWorldMatrix(); }},
        {"colliders cleared by their reader",
         [&] {
             clear(saw);
             clear(part);
         }},
        {"a child set directly",
         [&] {
             wheel->SetLocalRotation(Quaternion::Euler({float(step) * 7.0f, 0, 0}));
             rig.Moved(wheel);
         }},
        {"a part between the carrier and the saw set directly",
         [&] {
             bracket->SetLocalPosition({0, 0.1f * float(step % 5), 0.3f});
             rig.Moved(bracket);
         }},
        {"a kept pose under a moved parent",
         [&] {
             (void)part->Position();
             part->SetLocalRotation(Quaternion::Euler({0, float(step), 0}));
             rig.Moved(part);
         }},
        {"a reparent under the marked car",
         [&] {
             (void)other->Position();
             other->SetParent(other->Parent() == car ? level : car);
             rig.Moved(other);
         }},
        {"the saw's bracket taken out from under the carrier",
         [&] {
             bracket->SetParent(bracket->Parent() == part ? other : part);
             rig.Moved(bracket);
         }},
        {"a spare part switched on under the marked car",
         [&] {
             const bool on = !spare->GetGameObject()->ActiveSelf();
             spare->GetGameObject()->SetActive(on);
             if (on) rig.changed[size_t(rig.IndexOf(spare))] = true;
             (void)spare->Rotation();
         }},
        {"a new child made under the marked car",
         [&] {
             if (rig.all.size() < 12) (void)rig.Make("New", step % 2 ? car : saw);
             (void)rig.all.back()->Position(); // read alone, before anything else below the car
         }},
    };
    // Each case runs between two write-backs of a car whose poses were all read before (the check reads them), and
    // once more after a write-back that nothing was read after; the check comes after a further plain write-back.
    for (int round = 0; round < 3; ++round)
        for (const Case& c : cases) {
            writeBack();
            c.between();
            writeBack();
            c.between();
            writeBack();
            rig.Check(c.name);
            if (round == 1) clear(car); // the car's own reader
        }
}
