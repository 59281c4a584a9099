// The context of the authoring step that binds a component's references to descendants by object name.
#pragma once
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

/// Collects the names a template's components need and did not find; the instantiating code reports them.
class SetRefsContext {
public:
    explicit SetRefsContext(std::string i_TemplateName = {}) : m_TemplateName(std::move(i_TemplateName)) {}

    /// The descendant of `i_Root` with that name (depth first, inactive ones included); an error when missing.
    GameObject* Require(const GameObject* i_Root, std::string_view i_Name);
    /// As Require, and the object must carry a component of type T.
    template <class T> T* Require(const GameObject* i_Root, std::string_view i_Name) {
        GameObject* g = Require(i_Root, i_Name);
        if (!g) return nullptr;
        T* t = g->GetComponent<T>();
        if (!t) MissingComponent(i_Root, i_Name, typeid(T));
        return t;
    }
    /// The descendant with that name, or null without an error.
    GameObject* Optional(const GameObject* i_Root, std::string_view i_Name) const;
    template <class T> T* Optional(const GameObject* i_Root, std::string_view i_Name) const {
        GameObject* g = Optional(i_Root, i_Name);
        return g ? g->GetComponent<T>() : nullptr;
    }
    void AddError(std::string i_Message) { m_Errors.push_back(std::move(i_Message)); }
    const std::vector<std::string>& Errors() const { return m_Errors; }
    bool HasErrors() const { return !m_Errors.empty(); }
    const std::string& TemplateName() const { return m_TemplateName; }

private:
    void MissingComponent(const GameObject* i_Root, std::string_view i_Name, const std::type_info& i_Type);
    std::string m_TemplateName;
    std::vector<std::string> m_Errors;
};

/// Readable name of a C++ type, for messages.
std::string TypeName(const std::type_info& i_Type);

} // namespace engine
