// Shared pure helpers: the projectile arithmetic the cannons aim with (angles in radians, gravity a positive
// magnitude, distances horizontal), vector helpers, a child search by name, a key-by-value lookup and an
// allocation-free component lookup for pooled effects.
#pragma once
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

class ZellStaticFunctions {
public:
    ZellStaticFunctions() = delete;

    /// Speed at which a projectile launched at `angle` from `yOffset` above the target lands `distance` away.
    static float LaunchSpeed(float distance, float yOffset, float gravity, float angle);
    /// The high (lob) and low (direct) launch angles that reach a target `distance` away and `yOffset` above the
    /// launch point at `speed`; false, with both angles 0, when it is out of reach.
    static bool LaunchAngle(float speed, float distance, float yOffset, float gravity, float& angle0, float& angle1);
    /// Seconds until a projectile launched `yOffset` above the target comes down to the target's height.
    static float TimeOfFlight(float speed, float angle, float yOffset, float gravity);
    /// `vector` minus its part along `planeNormal` (which must be of unit length).
    static engine::Vector3 ProjectVectorOnPlane(engine::Vector3 planeNormal, engine::Vector3 vector);
    /// atan2(y, x) in radians, in (-pi, pi].
    static float DirToAng(engine::Vector2 dir);
    /// The direction's angle in the x-y plane in degrees, in [0, 360); z takes no part, a zero vector gives 0.
    static float GetAngleFromVectorFloat(engine::Vector3 dir);
    /// Each component uniform between the matching components, both ends included; x, then y, then z.
    static engine::Vector3 RandomVector3(engine::Vector3 minimum, engine::Vector3 maximum);
    /// The transform itself and its active descendants, depth first, whose name is exactly `name`.
    static std::vector<engine::Transform*> FindChildren(engine::Transform* transform, std::string_view name);

    /// The key of the first entry, in enumeration order, whose value equals `Val`; the key type's default when none.
    template <class Dictionary, class V>
    static typename Dictionary::key_type GetDictionaryKeyByValue(const Dictionary& dict, const V& Val) {
        for (const auto& [key, value] : dict)
            if (value == Val) return key;
        return typename Dictionary::key_type{};
    }

    /// The first component of type T on the object, or null; allocates nothing. Not re-entrant.
    template <class T> static T* GetComponentNoAlloc(const engine::GameObject* i_Object) {
        if (!i_Object) return nullptr;
        for (const auto& c : i_Object->Components())
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->IsAlive()) m_ComponentCache.push_back(t);
        T* found = m_ComponentCache.empty() ? nullptr : static_cast<T*>(m_ComponentCache.front());
        m_ComponentCache.clear();
        return found;
    }

private:
    /// One reusable list shared by every lookup; it keeps its capacity, so lookups allocate nothing.
    static inline std::vector<engine::Component*> m_ComponentCache;
};
