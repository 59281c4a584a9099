/*
 * Builds and tears down scene objects, attaches their components, and finds descendants by name
 * for the reference binding step. An object owns its children and components, while the transform
 * pointer and the contact receivers merely point into the component list. Changes of activation
 * and new components are reported to the scene, which carries out what follows from them.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"
#include "engine/core/SetRefs.h"

#include <cstdlib>
#include <cxxabi.h>

namespace engine {

GameObject::GameObject(Scene* i_Scene, std::string i_Name) : m_Scene(i_Scene), m_Name(std::move(i_Name)) {
    auto transform = std::make_unique<Transform>();
    transform->m_GameObject = this;
    m_Transform = transform.get();
    // Added directly rather than through Attach, so the Transform comes first and the scene gets
    // no attach call for it.
    m_Components.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Children first, so every object below is gone before this one's components.
    m_Children.clear();
    // These raw pointers refer to components, so they go before their owners do.
    m_ContactReceivers.clear();
    m_Components.clear();
}

void GameObject::SetLayer(int i_Layer) {
    const int layer = i_Layer < 0 ? 0 : (i_Layer > 31 ? 31 : i_Layer);
    // Compared after clamping: 40 becomes 31, so on layer 31 it changes nothing and the version
    // stays put.
    if (layer == m_Layer) return;
    m_Layer = layer;
    if (m_Scene) ++m_Scene->m_LayerVersion;
}

void GameObject::SetActive(bool i_Active) {
    if (m_ActiveSelf == i_Active || m_Destroying) return;
    m_ActiveSelf = i_Active;
    bool parentActive = m_Parent ? m_Parent->m_ActiveInHierarchy : true;
    bool nowActive = i_Active && parentActive;
    // Under an inactive parent only the object's own flag changes, and the scene is not told.
    if (nowActive != m_ActiveInHierarchy) m_Scene->OnActivationChanged(this, nowActive);
}

Component* GameObject::Attach(std::unique_ptr<Component> i_Component, unsigned i_CallbackMask) {
    Component* c = i_Component.get();
    c->m_GameObject = this;
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        b->m_CallbackMask = i_CallbackMask;
        if (i_CallbackMask & kCallbackContacts) m_ContactReceivers.push_back(b);
    }
    m_Components.push_back(std::move(i_Component));
    // Comes last, when owner, mask and lists are already in place for the scene to use.
    m_Scene->OnComponentAttached(this, c);
    return c;
}

GameObject* GameObject::FindDescendant(std::string_view i_Name) const {
    for (auto& ch : m_Children) {
        if (ch->m_Name == i_Name) return ch.get();
        // A child's whole subtree is searched before its next sibling, so the first match in
        // depth-first order wins.
        if (GameObject* g = ch->FindDescendant(i_Name)) return g;
    }
    return nullptr;
}

GameObject* SetRefsContext::Require(const GameObject* i_Root, std::string_view i_Name) {
    GameObject* g = i_Root ? i_Root->FindDescendant(i_Name) : nullptr;
    if (!g) AddError("missing object \"" + std::string(i_Name) + "\" under \"" + (i_Root ? i_Root->Name() : "") + "\"");
    return g;
}

GameObject* SetRefsContext::Optional(const GameObject* i_Root, std::string_view i_Name) const {
    return i_Root ? i_Root->FindDescendant(i_Name) : nullptr;
}

void SetRefsContext::MissingComponent(const GameObject* i_Root, std::string_view i_Name, const std::type_info& i_Type) {
    AddError("object \"" + std::string(i_Name) + "\" under \"" + (i_Root ? i_Root->Name() : "") + "\" has no " +
             TypeName(i_Type));
}

std::string TypeName(const std::type_info& i_Type) {
    int status = 0;
    char* name = abi::__cxa_demangle(i_Type.name(), nullptr, nullptr, &status);
    std::string result = status == 0 && name ? name : i_Type.name();
    // The demangler allocates with malloc; the text is copied before this, and freeing null is
    // harmless.
    std::free(name);
    return result;
}

} // namespace engine
