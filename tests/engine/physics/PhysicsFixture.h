// A scene with a physics world, helpers that build bodies and colliders in code, and a behaviour that logs the
// contact callbacks it receives.
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"

namespace physics_test {

using namespace engine;

/// Logs each contact callback as "<kind> <other object>", e.g. "TriggerEnter Ball".
class ContactLog : public Behaviour {
public:
    void OnTriggerEnter(Collider* i_Other) override { Add("TriggerEnter", i_Other); }
    void OnTriggerStay(Collider* i_Other) override { Add("TriggerStay", i_Other); }
    void OnTriggerExit(Collider* i_Other) override { Add("TriggerExit", i_Other); }
    void OnCollisionEnter(const Collision& i_Collision) override {
        Add("CollisionEnter", i_Collision.OtherCollider);
        // Take() clears Entries but not this copy, so it holds the latest enter until another one
        // overwrites it.
        LastEnter = i_Collision;
    }
    void OnCollisionExit(const Collision& i_Collision) override { Add("CollisionExit", i_Collision.OtherCollider); }

    /// The entries logged since the last call, joined by ", ".
    std::string Take() {
        std::string s;
        // The separator goes before each entry except the first, so two entries give "TriggerEnter
        // Ball, TriggerExit Ball" and an empty log gives "".
        for (size_t i = 0; i < Entries.size(); ++i) s += (i ? ", " : "") + Entries[i];
        Entries.clear();
        return s;
    }
    std::vector<std::string> Entries;
    Collision LastEnter;

private:
    void Add(const char* i_Kind, Collider* i_Other) {
        // A null collider is logged as "?" instead of being dereferenced.
        Entries.push_back(std::string(i_Kind) + " " + (i_Other ? i_Other->GetGameObject()->Name() : "?"));
    }
};

// googletest constructs a new fixture for each test, so no object or setting carries over from one
// test to the next.
class PhysicsFixture : public ::testing::Test {
protected:
    // Seconds per step: 50 steps simulate one second.
    static constexpr float kDt = 0.02f;

    void Step(int i_Steps = 1) {
        for (int i = 0; i < i_Steps; ++i) scene.Step(kDt);
    }

    GameObject* Object(const char* i_Name, Vector3 i_Position, Transform* i_Parent = nullptr) {
        GameObject* go = scene.CreateGameObject(i_Name, i_Parent);
        // The position is in world space even under a parent, since it is set after parenting.
        go->GetTransform()->SetPosition(i_Position);
        return go;
    }
    BoxCollider* Box(GameObject* i_Object, Vector3 i_Size, bool i_Trigger = false) {
        auto* box = i_Object->AddComponent<BoxCollider>();
        // The size is local and the transform's scale multiplies it: size 1 under an x scale of 2
        // spans 2.
        box->SetSize(i_Size);
        box->SetIsTrigger(i_Trigger);
        return box;
    }
    SphereCollider* Sphere(GameObject* i_Object, float i_Radius, bool i_Trigger = false) {
        auto* sphere = i_Object->AddComponent<SphereCollider>();
        sphere->SetRadius(i_Radius);
        sphere->SetIsTrigger(i_Trigger);
        return sphere;
    }
    Rigidbody* Body(GameObject* i_Object, float i_Mass = 1.0f, bool i_Kinematic = false, bool i_Gravity = true) {
        auto* rb = i_Object->AddComponent<Rigidbody>();
        rb->SetMass(i_Mass);
        rb->SetIsKinematic(i_Kinematic);
        rb->SetUseGravity(i_Gravity);
        // Without angular drag, spin is not damped, so tests see only the effects they set up.
        rb->SetAngularDrag(0.0f);
        return rb;
    }
    /// A static ground slab whose top is at y = 0.
    BoxCollider* Ground() { return Box(Object("Ground", {0, -0.5f, 0}), {40, 1, 40}); }

    Scene scene{1};
    // Must stay declared after scene: members initialise in declaration order, and this reference
    // is obtained from it.
    PhysicsWorld& world = scene.Module<PhysicsWorld>();
};

inline ::testing::AssertionResult Near(Vector3 i_Actual, Vector3 i_Expected, float i_Tolerance) {
    const float d = Vector3::Distance(i_Actual, i_Expected);
    // The tolerance bounds the straight-line distance, not each axis: 0.1 off on all three axes is
    // about 0.173 and fails a tolerance of 0.1. A NaN distance fails too, as the comparison is
    // false.
    if (d <= i_Tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << i_Actual.x << ", " << i_Actual.y << ", " << i_Actual.z << ") is "
                                         << d << " from (" << i_Expected.x << ", " << i_Expected.y << ", "
                                         << i_Expected.z << ")";
}

} // namespace physics_test
