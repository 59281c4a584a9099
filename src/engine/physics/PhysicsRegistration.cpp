/*
 * Connects the physics components to the component registry, so that each can be created, filled
 * from JSON and recognised by a type name. RegisterPhysicsComponents names the enum values, then
 * calls RegisterWith once per component type with a function that describes its fields. That
 * description lives in a static list per type, which the registered read callback uses later. Most
 * fields go through Setter, so JSON values reach a component by its own setters; constraints and
 * mesh vertices have readers of their own.
 */
#include "engine/physics/PhysicsRegistration.h"

#include <string>
#include <vector>

#include "engine/assets/ComponentTypes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// A field read into a value, then handed to the component's setter.
template <class T, class V> auto Setter(void (T::*i_Set)(V)) {
    // Captures the member pointer by value, because the reader is kept and called long after
    // Setter has returned.
    return [i_Set](T& o, const Json& j, ReadContext& c) {
        // decay_t turns a const reference parameter into a plain local that can be written. The
        // braces zero a number, so the setter never gets an uninitialised one.
        std::decay_t<V> v{};
        ReadValue(j, v, c);
        (o.*i_Set)(v);
    };
}

// Constraints as a list of names: ["FreezeRotationX", "FreezePositionY", ...].
void ReadConstraints(Rigidbody& o, const Json& j, ReadContext& c) {
    static const std::pair<const char*, unsigned> names[] = {{"FreezePositionX", kFreezePositionX},
                                                             {"FreezePositionY", kFreezePositionY},
                                                             {"FreezePositionZ", kFreezePositionZ},
                                                             {"FreezeRotationX", kFreezeRotationX},
                                                             {"FreezeRotationY", kFreezeRotationY},
                                                             {"FreezeRotationZ", kFreezeRotationZ},
                                                             {"FreezePosition", kFreezePosition},
                                                             {"FreezeRotation", kFreezeRotation},
                                                             {"FreezeAll", kFreezeAll}};
    std::vector<std::string> list;
    ReadValue(j, list, c);
    // Starts from nothing, so the list replaces earlier constraints and an empty list clears them.
    // Example: "FreezePositionY" (2) with "FreezeRotation" (8+16+32 = 56) gives 58; repeated names
    // change nothing.
    unsigned mask = kFreezeNone;
    for (size_t i = 0; i < list.size(); ++i) {
        bool known = false;
        for (auto& [name, bit] : names)
            if (list[i] == name) mask |= bit, known = true;
        if (!known) {
            // The scope must be open while Fail runs, to tie the message to entry i. It closes
            // before the next name is checked.
            ReadContext::Scope s(c, i);
            c.Fail("unknown constraint \"" + list[i] +
                   "\" (expected FreezePositionX..Z, FreezeRotationX..Z, "
                   "FreezePosition, FreezeRotation or FreezeAll)");
        }
    }
    o.SetConstraints(mask);
}

// The readers take Collider& or Behaviour&, so T must derive from both; one set then serves every
// shape.
template <class T> void ColliderFields(FieldList<T>& f) {
    f.Custom("IsTrigger", Setter<Collider, bool>(&Collider::SetIsTrigger))
        .Custom("Center", Setter<Collider, Vector3>(&Collider::SetCenter))
        .Custom("Friction", Setter<Collider, float>(&Collider::SetFriction))
        .Custom("Bounciness", Setter<Collider, float>(&Collider::SetBounciness))
        .Custom("Enabled", Setter<Behaviour, bool>(&Behaviour::SetEnabled));
}

struct RigidbodyFields {
    static void Reflect(FieldList<Rigidbody>& f) {
        f.Custom("Mass", Setter(&Rigidbody::SetMass))
            .Custom("Drag", Setter(&Rigidbody::SetDrag))
            .Custom("AngularDrag", Setter(&Rigidbody::SetAngularDrag))
            .Custom("UseGravity", Setter(&Rigidbody::SetUseGravity))
            .Custom("IsKinematic", Setter(&Rigidbody::SetIsKinematic))
            .Custom("Interpolation", Setter(&Rigidbody::SetInterpolation))
            .Custom("CenterOfMass", Setter(&Rigidbody::SetCenterOfMass))
            .Custom("Constraints", ReadConstraints);
    }
};

// The statics exist once per T, not per name. They outlive the call, which lets the captureless
// callbacks below use the list.
template <class T> void RegisterWith(const char* i_Name, void (*i_Describe)(FieldList<T>&)) {
    static FieldList<T> fields;
    static bool described = false;
    // Keeps a repeated call from adding the same fields to the list twice.
    if (!described) {
        i_Describe(fields);
        described = true;
    }
    ComponentRegistry::Add(
        i_Name, [](GameObject* go) -> Component* { return go->AddComponent<T>(); },
        [](Component* c, const Json& j, ReadContext& ctx) {
            // "type" is not among the described fields, so Read is told to pass over it; the null
            // ends the array.
            static const char* const skip[] = {"type", nullptr};
            fields.Read(*static_cast<T*>(c), j, ctx, skip);
        },
        [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
}

} // namespace

void RegisterPhysicsComponents() {
    EnumNames<eRigidbodyInterpolation>({{"None", eRigidbodyInterpolation::None},
                                        {"Interpolate", eRigidbodyInterpolation::Interpolate},
                                        {"Extrapolate", eRigidbodyInterpolation::Extrapolate}});
    EnumNames<eCapsuleDirection>(
        {{"X", eCapsuleDirection::X}, {"Y", eCapsuleDirection::Y}, {"Z", eCapsuleDirection::Z}});

    RegisterWith<Rigidbody>("Rigidbody", &RigidbodyFields::Reflect);
    RegisterWith<BoxCollider>("BoxCollider", [](FieldList<BoxCollider>& f) {
        ColliderFields(f);
        f.Custom("Size", Setter(&BoxCollider::SetSize));
    });
    RegisterWith<SphereCollider>("SphereCollider", [](FieldList<SphereCollider>& f) {
        ColliderFields(f);
        f.Custom("Radius", Setter(&SphereCollider::SetRadius));
    });
    RegisterWith<CapsuleCollider>("CapsuleCollider", [](FieldList<CapsuleCollider>& f) {
        ColliderFields(f);
        f.Custom("Radius", Setter(&CapsuleCollider::SetRadius))
            .Custom("Height", Setter(&CapsuleCollider::SetHeight))
            .Custom("Direction", Setter(&CapsuleCollider::SetDirection));
    });
    RegisterWith<MeshCollider>("MeshCollider", [](FieldList<MeshCollider>& f) {
        ColliderFields(f);
        f.Custom("Vertices", [](MeshCollider& o, const Json& j, ReadContext& c) {
            std::vector<Vector3> v;
            ReadValue(j, v, c);
            // Four points are the fewest that can enclose a volume, as a tetrahedron; three span
            // only a triangle.
            if (v.size() < 4) c.Fail("a convex mesh needs at least 4 points");
            o.SetVertices(v);
        });
    });
}

} // namespace engine
