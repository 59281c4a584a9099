// Queries: ray casts, sphere casts and sphere overlaps against each shape, their layer masks, trigger options and
// buffer caps; closest points and bounds of colliders.
#include <algorithm>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using Queries = PhysicsFixture;

std::string Names(std::span<Collider* const> i_Colliders) {
    std::vector<std::string> names;
    for (Collider* c : i_Colliders) names.push_back(c->GetGameObject()->Name());
    std::sort(names.begin(), names.end());
    std::string s;
    for (auto& n : names) s += (s.empty() ? "" : " ") + n;
    return s;
}

std::string Names(std::span<const RaycastHit> i_Hits) {
    std::string s;
    for (const RaycastHit& h : i_Hits) s += (s.empty() ? "" : " ") + h.HitCollider->GetGameObject()->Name();
    return s;
}

TEST_F(Queries, EveryQueryRespectsItsMaskAndTriggerOption) {
    // Along +z from z = -10: a trigger (layer 4), a wall (layer 3), an orb (layer 5).
    GameObject* mist = Object("Mist", {0, 0, -2});
    mist->SetLayer(4);
    Box(mist, {1, 1, 1}, true);
    GameObject* wall = Object("Wall", {0, 0, 2});
    wall->SetLayer(3);
    Box(wall, {1, 1, 1});
    GameObject* orb = Object("Orb", {0, 0, 6});
    orb->SetLayer(5);
    Sphere(orb, 0.5f);
    Step();

    using Q = eQueryTriggerInteraction;
    struct Case {
        uint32_t mask;
        Q triggers;
        const char* all; // nearest first; the first is what the single casts hit
    };
    for (Case c : {Case{kAllLayers, Q::UseGlobal, "Mist Wall Orb"}, Case{kAllLayers, Q::Collide, "Mist Wall Orb"},
                   Case{kAllLayers, Q::Ignore, "Wall Orb"}, Case{1u << 3 | 1u << 5, Q::Collide, "Wall Orb"},
                   Case{1u << 5, Q::UseGlobal, "Orb"}, Case{1u << 4, Q::Ignore, ""}, Case{1u << 4, Q::Collide, "Mist"},
                   Case{0, Q::Collide, ""}}) {
        SCOPED_TRACE(std::string("mask ") + std::to_string(c.mask) + " triggers " + std::to_string(int(c.triggers)));
        const std::string all = c.all;
        const std::string first = all.substr(0, all.find(' '));
        RaycastHit hit;
        const bool rayHit = world.Raycast({0, 0, -10}, Vector3::Forward(), hit, 100, c.mask, c.triggers);
        EXPECT_EQ(rayHit ? hit.HitCollider->GetGameObject()->Name() : "", first);
        const bool sphereHit = world.SphereCast({0, 0, -10}, 0.3f, Vector3::Forward(), hit, 100, c.mask, c.triggers);
        EXPECT_EQ(sphereHit ? hit.HitCollider->GetGameObject()->Name() : "", first);
        RaycastHit hits[8];
        const int n = world.RaycastAll({0, 0, -10}, Vector3::Forward(), hits, 100, c.mask, c.triggers);
        EXPECT_EQ(Names(std::span<const RaycastHit>(hits, size_t(n))), all);
        Collider* found[8];
        const int m = world.OverlapSphere({0, 0, 2}, 4.5f, found, c.mask, c.triggers);
        std::string sorted = all;
        if (all == "Mist Wall Orb") sorted = "Mist Orb Wall";
        if (all == "Wall Orb") sorted = "Orb Wall";
        EXPECT_EQ(Names(std::span<Collider* const>(found, size_t(m))), sorted);
    }

    // The global option decides for queries that do not say.
    PhysicsSettings settings = world.Settings();
    settings.QueriesHitTriggers = false;
    world.ApplySettings(settings);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, -10}, Vector3::Forward(), hit));
    EXPECT_EQ(hit.HitCollider->GetGameObject()->Name(), "Wall");
}

TEST_F(Queries, RayHitsReportPointNormalDistanceColliderAndBody) {
    GameObject* crate = Object("Crate", {0, 0, 0});
    BoxCollider* box = Box(crate, {2, 2, 2});
    Rigidbody* rb = Body(crate, 1.0f, true);
    crate->GetTransform()->SetRotation(Quaternion::Euler(0, 45, 0));
    Step();
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 10, 0.2f}, Vector3::Down() * 3.0f, hit, 20));
    EXPECT_EQ(hit.HitCollider, box);
    EXPECT_EQ(hit.HitBody, rb);
    EXPECT_EQ(hit.HitTransform(), crate->GetTransform());
    EXPECT_NEAR(hit.Distance, 9.0f, 1e-4f);
    EXPECT_TRUE(Near(hit.Point, {0, 1, 0.2f}, 1e-4f));
    EXPECT_TRUE(Near(hit.Normal, Vector3::Up(), 1e-4f));
    // Along x the turned box is met at its edge, sqrt(2) from its centre.
    ASSERT_TRUE(world.Raycast({-10, 0, 0}, Vector3::Right(), hit));
    EXPECT_NEAR(hit.Distance, 10.0f - std::sqrt(2.0f), 1e-4f);
    EXPECT_FALSE(world.Raycast({-10, 0, 0}, Vector3::Right(), hit, 8.0f)) << "beyond the distance";
    EXPECT_FALSE(world.Raycast({0, 0, 0}, Vector3::Right(), hit)) << "a ray from inside does not hit";
}

TEST_F(Queries, SphereCastHitPointAndDistance) {
    struct Case {
        const char* shape;
        Vector3 from;
        Vector3 direction;
        float radius;
        float distance;
        Vector3 point;
        float tolerance;
    };
    const float edge = 0.5f + std::sqrt(0.25f - 0.04f);       // centre height touching the box edge 0.2 off
    const float cap = std::sqrt(0.75f * 0.75f - 0.2f * 0.2f); // centre height touching the capsule's end cap
    const Vector3 capNormal = Vector3{0.2f, cap, 0}.Normalized();
    for (Case c : {
             Case{"box", {0, 5, 0}, Vector3::Down(), 0.5f, 4.0f, {0, 0.5f, 0}, 1e-4f},
             Case{"box", {0.7f, 5, 0}, Vector3::Down(), 0.5f, 5.0f - edge, {0.5f, 0.5f, 0}, 1e-4f},
             Case{"box", {0, 5, 0}, Vector3::Down(), 0.0f, 4.5f, {0, 0.5f, 0}, 1e-4f},
             Case{"sphere", {0, 0, -5}, Vector3::Forward(), 0.5f, 3.5f, {0, 0, -1}, 1e-4f},
             Case{"sphere", {0, 0, -5}, Vector3::Forward(), 0.0f, 4.0f, {0, 0, -1}, 1e-4f},
             Case{"capsule", {0, 5, 0}, Vector3::Down(), 0.25f, 4.25f, {0, 0.5f, 0}, 1e-4f},
             Case{"capsule",
                  {1.2f, 5, 0},
                  Vector3::Down(),
                  0.25f,
                  5.0f - cap,
                  Vector3{1, 0, 0} + capNormal * 0.5f,
                  1e-4f},
             Case{"mesh", {0, 5, 0}, Vector3::Down(), 0.5f, 4.0f, {0, 0.5f, 0}, 0.02f},
             Case{"mesh", {0, 5, 0}, Vector3::Down(), 0.0f, 4.5f, {0, 0.5f, 0}, 0.02f},
         }) {
        SCOPED_TRACE(std::string(c.shape) + " radius " + std::to_string(c.radius) + " from x " +
                     std::to_string(c.from.x));
        GameObject* target = Object("Target", Vector3::Zero());
        const std::string shape = c.shape;
        if (shape == "box") Box(target, {1, 1, 1});
        if (shape == "sphere") Sphere(target, 1.0f);
        if (shape == "capsule") {
            auto* capsule = target->AddComponent<CapsuleCollider>();
            capsule->SetDirection(eCapsuleDirection::X);
            capsule->SetHeight(3.0f);
        }
        if (shape == "mesh") {
            std::vector<Vector3> corners;
            for (int i = 0; i < 8; ++i)
                corners.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
            target->AddComponent<MeshCollider>()->SetVertices(corners);
        }
        Step();
        RaycastHit hit;
        ASSERT_TRUE(world.SphereCast(c.from, c.radius, c.direction, hit, 20));
        EXPECT_NEAR(hit.Distance, c.distance, c.tolerance);
        EXPECT_TRUE(Near(hit.Point, c.point, c.tolerance));
        // The normal points from the surface point to the sphere's centre at the hit.
        const Vector3 centre = c.from + c.direction * hit.Distance;
        if (c.radius > 0.0f) {
            EXPECT_TRUE(Near(hit.Normal, (centre - hit.Point).Normalized(), 0.02f));
        }
        DestroyImmediate(target);
    }
}

TEST_F(Queries, SphereCastIgnoresWhatItStartsIn) {
    Box(Object("Floor", {0, -0.5f, 0}), {10, 1, 10});
    Box(Object("Roof", {0, 3, 0}), {10, 1, 10});
    RaycastHit hit;
    // Starting 0.2 above the floor with a radius of 0.3, the floor is overlapped at the start.
    EXPECT_FALSE(world.SphereCast({0, 0.2f, 0}, 0.3f, Vector3::Down(), hit, 10));
    ASSERT_TRUE(world.SphereCast({0, 0.2f, 0}, 0.3f, Vector3::Up(), hit, 10));
    EXPECT_EQ(hit.HitCollider->GetGameObject()->Name(), "Roof");
    EXPECT_NEAR(hit.Distance, 2.0f, 1e-4f);
}

TEST_F(Queries, ShortCastsHitExactlyWhatLongCastsHit) {
    // Short casts look for candidates another way than long ones; over a floor of equal tiles (ties on every seam),
    // tilted crates and moving balls, the first hit within the short reach must be the same to the last bit, and
    // so must the order of all hits.
    for (int x = 0; x < 8; ++x)
        for (int z = 0; z < 8; ++z) {
            GameObject* tile = Object("Tile", {float(x) - 3.5f, -0.5f, float(z) - 3.5f});
            tile->SetName("Tile" + std::to_string(x) + "_" + std::to_string(z));
            Box(tile, {1, 1, 1});
        }
    for (int i = 0; i < 6; ++i) {
        GameObject* crate = Object(("Crate" + std::to_string(i)).c_str(), {float(i) - 2.6f, 0.45f, 0.3f * float(i)});
        crate->GetTransform()->SetRotation(Quaternion::Euler(7.0f * float(i), 20.0f * float(i), 3.0f));
        Box(crate, {0.6f, 0.5f, 0.7f});
        GameObject* ball = Object(("Ball" + std::to_string(i)).c_str(), {1.5f - float(i), 0.3f, -1.7f + 0.5f * i});
        Sphere(ball, 0.3f);
        Body(ball, 1.0f, false, false)->SetVelocity({0.5f, 0, 0.25f});
    }
    Step(3);
    RandomSource random(7);
    int hits = 0;
    for (int i = 0; i < 400; ++i) {
        SCOPED_TRACE("cast " + std::to_string(i));
        // Every fourth cast starts over a seam or a corner of the tiles, where two or four tiles are equally near.
        Vector3 from{random.Range(-4.0f, 4.0f), random.Range(0.2f, 1.6f), random.Range(-4.0f, 4.0f)};
        if (i % 4 == 0) from.x = std::round(from.x);
        if (i % 8 == 0) from.z = std::round(from.z);
        Vector3 direction =
            i % 3 == 0 ? Vector3::Down() : Vector3{random.Range(-0.5f, 0.5f), -1.0f, random.Range(-0.5f, 0.5f)};
        direction = direction.Normalized();
        const float radius = i % 5 == 0 ? 0.0f : random.Range(0.05f, 0.4f);
        const float reach = 1.2f;
        RaycastHit shortHit, longHit;
        const bool shortFound = world.SphereCast(from, radius, direction, shortHit, reach);
        const bool longFound = world.SphereCast(from, radius, direction, longHit, 60.0f);
        ASSERT_EQ(shortFound, longFound && longHit.Distance <= reach);
        if (!shortFound) continue;
        ++hits;
        EXPECT_EQ(shortHit.HitCollider, longHit.HitCollider);
        EXPECT_EQ(shortHit.Distance, longHit.Distance);
        EXPECT_EQ(shortHit.Point.x, longHit.Point.x);
        EXPECT_EQ(shortHit.Point.y, longHit.Point.y);
        EXPECT_EQ(shortHit.Point.z, longHit.Point.z);
        RaycastHit shortAll[8], longAll[8];
        const int n = world.RaycastAll(from, direction, shortAll, reach);
        const int m = world.RaycastAll(from, direction, longAll, 60.0f);
        int within = 0;
        while (within < m && longAll[within].Distance <= reach) ++within;
        ASSERT_EQ(n, within);
        for (int k = 0; k < n; ++k) EXPECT_EQ(shortAll[k].HitCollider, longAll[k].HitCollider);
    }
    EXPECT_GT(hits, 300);
}

TEST_F(Queries, CastsMeetAStaticColliderAsItIsTurnedNow) {
    // A long plank turned between casts: each cast finds it where it lies after the turn, with its sloped face's
    // normal, never as it lay when the cast before looked at it.
    GameObject* plank = Object("Plank", {0, 0, 0});
    Box(plank, {6, 0.2f, 1});
    for (const float yaw : {0.0f, 90.0f, 90.0f, 45.0f, 0.0f}) {
        SCOPED_TRACE("yaw " + std::to_string(yaw));
        plank->GetTransform()->SetRotation(Quaternion::Euler(0, yaw, 10));
        Step();
        const Quaternion turn = Quaternion::Euler(0, yaw, 10);
        const Vector3 along = turn * Vector3::Right(), up = turn * Vector3::Up();
        for (const float radius : {0.0f, 0.2f}) {
            RaycastHit hit;
            const Vector3 from = along * 2.5f + Vector3{0, 3, 0};
            ASSERT_TRUE(world.SphereCast(from, radius, Vector3::Down(), hit, 2.9f));
            EXPECT_TRUE(Near(hit.Normal, up, 1e-3f));
            // Off the plank's end where it lay before: nothing.
            const Vector3 across = turn * Vector3::Forward();
            EXPECT_FALSE(world.SphereCast(across * 2.5f + Vector3{0, 3, 0}, radius, Vector3::Down(), hit, 2.9f));
        }
    }
}

TEST_F(Queries, OverlapFillsAtMostTheBufferWithDistinctColliders) {
    for (int i = 0; i < 10; ++i) {
        const float a = float(i) * 0.6283f;
        Sphere(Object("Pebble", {std::cos(a), 0, std::sin(a)}), 0.2f);
    }
    Sphere(Object("Far", {0, 0, 3.5f}), 0.2f);
    Box(Object("Edge", {0, 0, -3.0f}), {1, 1, 1}); // its face at z = -2.5 is 0.5 inside the radius
    Step();
    Collider* small[4] = {};
    EXPECT_EQ(world.OverlapSphere(Vector3::Zero(), 3.0f, small), 4);
    std::sort(std::begin(small), std::end(small));
    EXPECT_EQ(std::unique(std::begin(small), std::end(small)), std::end(small));
    Collider* big[30] = {};
    EXPECT_EQ(world.OverlapSphere(Vector3::Zero(), 3.0f, big), 11);
    EXPECT_EQ(world.OverlapSphere(Vector3::Zero(), 3.0f, std::span<Collider*>()), 0);
}

TEST_F(Queries, RaycastAllKeepsTheNearestHitsInOrderWhenCapped) {
    for (int i = 0; i < 5; ++i) Box(Object(("Box" + std::to_string(i)).c_str(), {0, 0, 10.0f - 2 * i}), {1, 1, 1});
    Step();
    RaycastHit two[2];
    ASSERT_EQ(world.RaycastAll(Vector3::Zero() - Vector3{0, 0, 5}, Vector3::Forward(), two), 2);
    EXPECT_EQ(Names(two), "Box4 Box3");
    EXPECT_NEAR(two[0].Distance, 6.5f, 1e-4f);
    EXPECT_NEAR(two[1].Distance, 8.5f, 1e-4f);
}

TEST_F(Queries, ClosestPointsAndBoundsFollowTheTransform) {
    GameObject* go = Object("Crate", {1, 2, 3});
    go->GetTransform()->SetRotation(Quaternion::Euler(0, 90, 0));
    go->GetTransform()->SetLocalScale({2, 1, 1});
    BoxCollider* box = Box(go, {1, 1, 1});
    box->SetCenter({0.5f, 0, 0}); // local x is world -z after the turn, and scaled by 2
    EXPECT_TRUE(Near(box->ClosestPoint({1, 2, -10}), {1, 2, 1}, 1e-4f));
    EXPECT_TRUE(Near(box->ClosestPoint({1.2f, 2.1f, 2}), {1.2f, 2.1f, 2}, 1e-6f)) << "inside";
    const Bounds b = box->WorldBounds();
    EXPECT_TRUE(Near(b.center, {1, 2, 2}, 1e-4f));
    EXPECT_TRUE(Near(b.Size(), {1, 1, 2}, 1e-4f));

    auto* capsule = Object("Pill", {0, 0, 0})->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(3.0f);
    EXPECT_TRUE(Near(capsule->ClosestPoint({0, 10, 0}), {0, 1.5f, 0}, 1e-4f));
    EXPECT_TRUE(Near(capsule->ClosestPoint({3, 0.5f, 0}), {0.5f, 0.5f, 0}, 1e-4f));
    EXPECT_TRUE(Near(capsule->WorldBounds().Size(), {1, 3, 1}, 1e-4f));
    auto* ball = Object("Ball", {0, 5, 0})->AddComponent<SphereCollider>();
    EXPECT_TRUE(Near(ball->ClosestPoint({0, 5, 4}), {0, 5, 0.5f}, 1e-4f));
}

TEST_F(Queries, ARestingColliderKeepsNoStaleAnswerAfterAnyMove) {
    // A collider queried while it rests keeps its shape's pose for the next query; every way of moving it or its
    // shape must show in the next answer, whether asked at once or only after a step has lowered its changed flag.
    // A box and a ball share the crate's transform, so one flag stands for both.
    struct Case {
        const char* name;
        void (*change)(Transform& rig, Transform& crate, BoxCollider& box, Transform& elsewhere);
        Vector3 center; // of the box, in the rig's frame (the rig stands at the case's origin)
        Vector3 size;
        Vector3 ball; // the ball's centre, same frame
        float radius;
    };
    const Case cases[] = {
        {"moved itself",
         [](Transform&, Transform& c, BoxCollider&, Transform&) {
             c.SetLocalPosition({1, 0, 3});
         },
         {1, 0, 3},
         {1, 1, 1},
         {1, 0, 3},
         0.5f},
        {"carried by its parent",
         [](Transform& r, Transform&, BoxCollider&, Transform&) {
             r.Translate({0, 2, 0});
         },
         {1, 2, 0},
         {1, 1, 1},
         {1, 2, 0},
         0.5f},
        {"parent scaled",
         [](Transform& r, Transform&, BoxCollider&, Transform&) {
             r.SetLocalScale({2, 2, 2});
         },
         {2, 0, 0},
         {2, 2, 2},
         {2, 0, 0},
         1.0f},
        {"parent turned",
         [](Transform& r, Transform&, BoxCollider&, Transform&) { r.SetLocalRotation(Quaternion::Euler(0, 90, 0)); },
         {0, 0, -1},
         {1, 1, 1},
         {0, 0, -1},
         0.5f},
        {"centre moved",
         [](Transform&, Transform&, BoxCollider& b, Transform&) {
             b.SetCenter({0, 1, 0});
         },
         {1, 1, 0},
         {1, 1, 1},
         {1, 0, 0},
         0.5f},
        {"resized",
         [](Transform&, Transform&, BoxCollider& b, Transform&) {
             b.SetSize({3, 1, 1});
         },
         {1, 0, 0},
         {3, 1, 1},
         {1, 0, 0},
         0.5f},
        {"re-parented",
         [](Transform&, Transform& c, BoxCollider&, Transform& e) { c.SetParent(&e, false); },
         {1, 0, 5},
         {1, 1, 1},
         {1, 0, 5},
         0.5f},
        {"switched off, moved and on again",
         [](Transform&, Transform& c, BoxCollider& b, Transform&) {
             b.SetEnabled(false);
             c.SetLocalPosition({1, 4, 0});
             b.SetEnabled(true);
         },
         {1, 4, 0},
         {1, 1, 1},
         {1, 4, 0},
         0.5f},
    };
    float z = 0;
    for (const Case& c : cases) {
        for (const bool stepFirst : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (stepFirst ? ", after a step" : ", at once"));
            z += 50;
            const Vector3 origin{0, 0, z};
            GameObject* rig = Object("Rig", origin);
            GameObject* crate = Object("Crate", origin + Vector3{1, 0, 0}, rig->GetTransform());
            GameObject* elsewhere = Object("Elsewhere", origin + Vector3{0, 0, 5});
            BoxCollider* box = Box(crate, {1, 1, 1});
            SphereCollider* ball = Sphere(crate, 0.5f);
            Step();
            // Asked twice while resting: the second answer comes from what the first kept.
            for (int k = 0; k < 2; ++k) {
                ASSERT_TRUE(Near(box->WorldBounds().center, origin + Vector3{1, 0, 0}, 1e-5f));
                ASSERT_TRUE(Near(ball->ClosestPoint(origin + Vector3{1, 10, 0}), origin + Vector3{1, 0.5f, 0}, 1e-5f));
            }
            c.change(*rig->GetTransform(), *crate->GetTransform(), *box, *elsewhere->GetTransform());
            if (stepFirst) Step();
            const Bounds b = box->WorldBounds();
            EXPECT_TRUE(Near(b.center, origin + c.center, 1e-4f));
            EXPECT_TRUE(Near(b.Size(), c.size, 1e-4f));
            const Vector3 ballCentre = origin + c.ball;
            EXPECT_TRUE(
                Near(ball->ClosestPoint(ballCentre + Vector3{0, 10, 0}), ballCentre + Vector3{0, c.radius, 0}, 1e-4f));
            EXPECT_TRUE(Near(ball->WorldBounds().center, ballCentre, 1e-4f));
            // And once more after a quiet step, from what was kept at the new place.
            Step();
            EXPECT_TRUE(Near(box->WorldBounds().center, origin + c.center, 1e-4f));
            EXPECT_TRUE(Near(ball->WorldBounds().center, ballCentre, 1e-4f));
        }
    }
}

TEST_F(Queries, ARecordHandedOnKeepsNothingOfTheColliderBefore) {
    // Colliders that leave give their records to the next ones that join: what a resting one kept for queries
    // must not answer for its successor, however many times a record changes hands.
    Vector3 at{0, 0, 0};
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        GameObject* go = Object("Slab", at);
        BoxCollider* box = Box(go, {2, 1, 2});
        Step();
        ASSERT_TRUE(Near(box->WorldBounds().center, at, 1e-5f));
        ASSERT_TRUE(Near(box->WorldBounds().center, at, 1e-5f)) << "from what it kept";
        if (round % 2) {
            Destroy(go);
        } else {
            box->SetEnabled(false); // parked, then given up when destroyed
            Step();
            Destroy(go);
        }
        Step();
        at += Vector3{0, 3, 7};
    }
    GameObject* last = Object("Last", at);
    BoxCollider* box = Box(last, {2, 1, 2});
    Step();
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(Near(box->WorldBounds().center, at, 1e-5f));
        EXPECT_TRUE(Near(box->ClosestPoint(at + Vector3{0, 5, 0}), at + Vector3{0, 0.5f, 0}, 1e-5f));
        Step();
    }
}

TEST_F(Queries, ABodysColliderAnswersWhereTheBodyIsEachStep) {
    // Bodies move in the step itself: what a query kept must not outlive the write of the step's result.
    GameObject* crate = Object("Crate", {0, 5, 0});
    BoxCollider* box = Box(crate, {1, 1, 1});
    Body(crate);
    for (int i = 0; i < 20; ++i) {
        Step();
        const Vector3 at = crate->GetTransform()->Position();
        ASSERT_LT(at.y, 5.0f);
        EXPECT_TRUE(Near(box->WorldBounds().center, at, 1e-5f)) << "step " << i;
        EXPECT_TRUE(Near(box->ClosestPoint(at + Vector3{0, 9, 0}), at + Vector3{0, 0.5f, 0}, 1e-5f)) << "step " << i;
    }
}

} // namespace
} // namespace physics_test
