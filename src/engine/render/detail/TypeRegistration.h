// Internal to the engine: helpers for making engine components usable from templates when their fields sit behind
// accessors: a registration with its own field list and a final check across fields, setters, range-checked
// values, layer masks and the enabled flag. Include only in the .cpp files that register component types (it pulls
// in the JSON library).
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/ComponentTypes.h"

namespace engine::fields {

template <class T> struct Registration {
    static FieldList<T>& Fields() {
        static FieldList<T> fields;
        return fields;
    }
    static inline void (*Finish)(T&, const Json&, ReadContext&) = nullptr;
    static inline Component* (*Create)(GameObject*) = [](GameObject* i_Object) -> Component* {
        return i_Object->AddComponent<T>();
    };
};

/// Registers T under a type name with the fields `i_Describe` lists (described once); `i_Finish` runs after each
/// read with the component's JSON, for checks that span fields; `i_Create` replaces the plain AddComponent.
template <class T>
void Register(const char* i_TypeName, void (*i_Describe)(FieldList<T>&),
              void (*i_Finish)(T&, const Json&, ReadContext&) = nullptr,
              Component* (*i_Create)(GameObject*) = nullptr) {
    static const bool described = (i_Describe(Registration<T>::Fields()), true);
    (void)described;
    Registration<T>::Finish = i_Finish;
    if (i_Create) Registration<T>::Create = i_Create;
    ComponentRegistry::Add(
        i_TypeName, [](GameObject* i_Object) { return Registration<T>::Create(i_Object); },
        [](Component* i_Component, const Json& i_Json, ReadContext& i_Context) {
            static const char* const skip[] = {"type", nullptr};
            T& o = *static_cast<T*>(i_Component);
            Registration<T>::Fields().Read(o, i_Json, i_Context, skip);
            if (Registration<T>::Finish) Registration<T>::Finish(o, i_Json, i_Context);
        },
        [](const Component* i_Component) { return dynamic_cast<const T*>(i_Component) != nullptr; });
}

/// A number as a designer wrote it ("0.5", "1e+06").
inline std::string NumberText(double i_Value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", i_Value);
    return text;
}

template <class V> void CheckRange(V i_Value, V i_Min, V i_Max, ReadContext& c) {
    if (i_Value < i_Min || i_Value > i_Max)
        c.Fail("must be from " + NumberText(double(i_Min)) + " to " + NumberText(double(i_Max)));
}

/// A field read into a value, then handed to the component's setter.
template <class T, class V> auto Setter(void (T::*i_Set)(V)) {
    return [i_Set](T& o, const Json& j, ReadContext& c) {
        std::decay_t<V> v{};
        ReadValue(j, v, c);
        (o.*i_Set)(std::move(v));
    };
}

/// As Setter, refusing values outside [i_Min, i_Max].
template <class T, class V> auto Setter(void (T::*i_Set)(V), std::decay_t<V> i_Min, std::decay_t<V> i_Max) {
    return [i_Set, i_Min, i_Max](T& o, const Json& j, ReadContext& c) {
        std::decay_t<V> v{};
        ReadValue(j, v, c);
        CheckRange(v, i_Min, i_Max, c);
        (o.*i_Set)(v);
    };
}

/// A public member of a base class (FieldList::Field wants the listed type's own members).
template <class B, class V> auto Member(V B::*i_Member) {
    return [i_Member](B& o, const Json& j, ReadContext& c) { ReadValue(j, o.*i_Member, c); };
}

/// A public member refusing values outside [i_Min, i_Max].
template <class T, class V> auto Ranged(V T::*i_Member, V i_Min, V i_Max) {
    return [i_Member, i_Min, i_Max](T& o, const Json& j, ReadContext& c) {
        V v{};
        ReadValue(j, v, c);
        CheckRange(v, i_Min, i_Max, c);
        o.*i_Member = v;
    };
}

/// A layer mask: a whole number (bit n for layer n) or a list of layer numbers, [0, 9].
inline void ReadLayerMask(const Json& j, uint32_t& o, ReadContext& c) {
    if (j.is_array()) {
        std::vector<int> layers;
        ReadValue(j, layers, c);
        o = 0;
        for (size_t i = 0; i < layers.size(); ++i) {
            ReadContext::Scope s(c, i);
            CheckRange(layers[i], 0, 31, c);
            o |= 1u << unsigned(layers[i]);
        }
        return;
    }
    int64_t mask = 0;
    if (!j.is_number_integer()) c.Fail("expected a layer mask: a whole number or a list of layers [0, 9]");
    ReadValue(j, mask, c);
    CheckRange<int64_t>(mask, 0, 0xFFFFFFFFll, c);
    o = uint32_t(mask);
}

template <class T> auto LayerMask(uint32_t T::*i_Member) {
    return [i_Member](T& o, const Json& j, ReadContext& c) { ReadLayerMask(j, o.*i_Member, c); };
}

/// The "Enabled" flag every behaviour has.
template <class T> void EnabledField(FieldList<T>& f) {
    f.Custom("Enabled", [](Behaviour& o, const Json& j, ReadContext& c) {
        bool enabled = true;
        ReadValue(j, enabled, c);
        o.SetEnabled(enabled);
    });
}

/// Fails at the key when the component's JSON holds both.
inline void Exclusive(const Json& j, const char* i_A, const char* i_B, ReadContext& c) {
    if (j.contains(i_A) && j.contains(i_B)) {
        ReadContext::Scope s(c, i_B);
        c.Fail(std::string("give either ") + i_A + " or " + i_B + ", not both");
    }
}

} // namespace engine::fields
