// Registering component types with the template loader: RegisterComponent<T>() under the class name, or
// RegisterComponent<T>("Name"); fields from T::Reflect.
#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Template.h"
#include "engine/assets/detail/Json.h"

namespace engine {

void ReadValue(const Json& j, TemplateRef& o, ReadContext& c);

/// Registers T under a type name; its fields are those its `static void Reflect(FieldList<T>&)` lists.
template <class T> void RegisterComponent(const char* i_TypeName) {
    ComponentRegistry::Add(
        i_TypeName, [](GameObject* go) -> Component* { return go->AddComponent<T>(); },
        [](Component* c, const Json& j, ReadContext& ctx) {
            static const char* const skip[] = {"type", nullptr};
            FieldsOf<T>().Read(*static_cast<T*>(c), j, ctx, skip);
        },
        [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
}

/// Registers T under its class name without namespaces (ComponentRegistry::UnqualifiedName).
template <class T> void RegisterComponent() {
    RegisterComponent<T>(ComponentRegistry::UnqualifiedName(typeid(T)).c_str());
}

} // namespace engine
