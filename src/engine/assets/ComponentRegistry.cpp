/*
 * Maps type names to plain function pointers in one table for the whole program, so components can
 * be built, filled and tested from a name alone. Add has to come first: to the lookups an unknown
 * name is not an error but yields null, false or no action.
 */
#include "engine/assets/ComponentRegistry.h"

#include <map>

#include "engine/core/SetRefs.h"

namespace engine {

namespace {
struct Entry {
    ComponentRegistry::Factory Create;
    ComponentRegistry::Reader Read;
    bool (*IsType)(const Component*);
};
// Built on the first call, so Add may run from static initialisers of other files whatever their
// order. The std::less<> lets find take a string_view without making a string.
std::map<std::string, Entry, std::less<>>& Types() {
    static std::map<std::string, Entry, std::less<>> types;
    return types;
}
} // namespace

void ComponentRegistry::Add(std::string i_TypeName, Factory i_Create, Reader i_Read,
                            bool (*i_IsType)(const Component*)) {
    // Adding a name again replaces its entry.
    Types()[std::move(i_TypeName)] = Entry{i_Create, i_Read, i_IsType};
}

Component* ComponentRegistry::Create(std::string_view i_TypeName, GameObject* i_Object) {
    auto it = Types().find(i_TypeName);
    return it == Types().end() ? nullptr : it->second.Create(i_Object);
}

// The component must already be of the named type, which IsType can tell.
void ComponentRegistry::ReadFields(std::string_view i_TypeName, Component* i_Component, const nlohmann::json& i_Json,
                                   ReadContext& i_Context) {
    auto it = Types().find(i_TypeName);
    if (it != Types().end()) it->second.Read(i_Component, i_Json, i_Context);
}

bool ComponentRegistry::IsType(std::string_view i_TypeName, const Component* i_Component) {
    auto it = Types().find(i_TypeName);
    return it != Types().end() && it->second.IsType(i_Component);
}

bool ComponentRegistry::Has(std::string_view i_TypeName) { return Types().count(i_TypeName) != 0; }

std::string ComponentRegistry::Names() {
    std::string names;
    for (auto& [name, e] : Types()) names += (names.empty() ? "" : ", ") + name;
    return names;
}

std::string ComponentRegistry::UnqualifiedName(const std::type_info& i_Type) {
    const std::string name = TypeName(i_Type);
    // The last "::" outside template arguments ends the qualification.
    size_t start = 0;
    // For a::B<c::D> start becomes 3, and the inner :: is passed over at depth 1, which gives
    // B<c::D>.
    int depth = 0;
    for (size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] == '<') ++depth;
        if (name[i] == '>') --depth;
        if (depth == 0 && name[i] == ':' && name[i + 1] == ':') start = i + 2;
    }
    return name.substr(start);
}

} // namespace engine
