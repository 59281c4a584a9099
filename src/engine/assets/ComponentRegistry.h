// The registry of component types that templates can name: a factory and a field reader per type name.
#pragma once
#include <string>
#include <string_view>
#include <typeinfo>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/GameObject.h"

namespace engine {

class ReadContext;

class ComponentRegistry {
public:
    using Factory = Component* (*)(GameObject*);
    using Reader = void (*)(Component*, const nlohmann::json&, ReadContext&);

    /// Makes a type available to templates under its name. Use RegisterComponent<T>() from ComponentTypes.h.
    static void Add(std::string i_TypeName, Factory i_Create, Reader i_Read, bool (*i_IsType)(const Component*));
    /// Adds a component of the named type to the object; null when the name is unknown.
    static Component* Create(std::string_view i_TypeName, GameObject* i_Object);
    /// Reads fields into a component of the named type (the JSON object minus its "type" key).
    static void ReadFields(std::string_view i_TypeName, Component* i_Component, const nlohmann::json& i_Json,
                           ReadContext& i_Context);
    /// Whether the component is of the named type (used to apply overrides to an existing component).
    static bool IsType(std::string_view i_TypeName, const Component* i_Component);
    static bool Has(std::string_view i_TypeName);
    /// Every registered name, for error messages.
    static std::string Names();
    /// The class name of a type without its namespaces or enclosing classes ("Skin" for game::shop::Skin);
    /// template arguments are kept as written.
    static std::string UnqualifiedName(const std::type_info& i_Type);
};

} // namespace engine
