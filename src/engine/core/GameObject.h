// Scene objects: a name, tag, layer, active flag, a Transform, components, and owned children in order.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& Name() const { return m_Name; }
    /// Copied into the name's own room, so a name no longer than one before costs no allocation.
    void SetName(std::string_view i_Name) { m_Name.assign(i_Name); }
    const std::string& Tag() const { return m_Tag; }
    void SetTag(std::string i_Tag) { m_Tag = std::move(i_Tag); }
    bool CompareTag(std::string_view i_Tag) const { return m_Tag == i_Tag; }
    /// Physics and rendering layer, 0-31.
    int Layer() const { return m_Layer; }
    void SetLayer(int i_Layer);

    bool ActiveSelf() const { return m_ActiveSelf; }
    /// Active itself and every ancestor active.
    bool ActiveInHierarchy() const { return m_ActiveInHierarchy; }
    /// Activation runs Awake (first time) and OnEnable below in execution order; deactivation runs OnDisable
    /// on every enabled component below and stops their routines.
    void SetActive(bool i_Active);

    Transform* GetTransform() const { return m_Transform; }
    Scene* GetScene() const { return m_Scene; }
    GameObject* Parent() const { return m_Parent; }
    int ChildCount() const { return int(m_Children.size()); }
    GameObject* Child(int i_Index) const { return m_Children[size_t(i_Index)].get(); }
    /// Room for this many children, so that objects moved or made under this one up to that count do not allocate.
    void ReserveChildren(int i_Count) { m_Children.reserve(size_t(i_Count > 0 ? i_Count : 0)); }

    /// Adds a component; on an object active in the hierarchy its Awake and OnEnable run at once.
    template <class T, class... A> T* AddComponent(A&&... a) {
        auto c = std::make_unique<T>(static_cast<A&&>(a)...);
        T* raw = c.get();
        Attach(std::move(c), CallbacksOf<T>());
        return raw;
    }
    /// Adds an already built component (the template loader's path); `i_CallbackMask` from CallbacksOf<T>().
    Component* Attach(std::unique_ptr<Component> i_Component, unsigned i_CallbackMask);

    template <class T> T* GetComponent() const {
        for (auto& c : m_Components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->IsAlive()) return t;
        return nullptr;
    }
    template <class T> void GetComponents(std::vector<T*>& o_Out) const {
        for (auto& c : m_Components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->IsAlive()) o_Out.push_back(t);
    }
    /// This object first, then descendants depth first; inactive ones only when asked.
    template <class T> T* GetComponentInChildren(bool i_IncludeInactive = false) const {
        if (!i_IncludeInactive && !m_ActiveInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& ch : m_Children)
            if (T* t = ch->GetComponentInChildren<T>(i_IncludeInactive)) return t;
        return nullptr;
    }
    template <class T> void GetComponentsInChildren(std::vector<T*>& o_Out, bool i_IncludeInactive = false) const {
        if (!i_IncludeInactive && !m_ActiveInHierarchy) return;
        GetComponents(o_Out);
        for (auto& ch : m_Children) ch->GetComponentsInChildren(o_Out, i_IncludeInactive);
    }
    /// This object first, then ancestors.
    template <class T> T* GetComponentInParent(bool i_IncludeInactive = false) const {
        for (const GameObject* g = this; g; g = g->m_Parent)
            if (i_IncludeInactive || g->m_ActiveInHierarchy)
                if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_Components; }
    /// The behaviours that handle trigger or collision callbacks, in the order they were added; kept up to date
    /// as components come and go (a destroyed one stays, not alive, until it is removed). Whether each is enabled
    /// is for the caller to check at the time of the call.
    const std::vector<Behaviour*>& ContactReceivers() const { return m_ContactReceivers; }

    /// Depth-first search below this object (not itself) for an object with that name, inactive ones included.
    GameObject* FindDescendant(std::string_view i_Name) const;

private:
    friend class Scene;
    friend class Transform;
    GameObject(Scene* i_Scene, std::string i_Name);

    Scene* m_Scene;
    std::string m_Name;
    std::string m_Tag = "Untagged";
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = false;
    bool m_Destroying = false;
    Transform* m_Transform = nullptr;
    GameObject* m_Parent = nullptr;
    std::vector<std::unique_ptr<Component>> m_Components; // the Transform first
    std::vector<Behaviour*> m_ContactReceivers;           // a subset of m_Components, in the same order
    std::vector<std::unique_ptr<GameObject>> m_Children;
};

template <class T> T* Component::GetComponent() const { return m_GameObject->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool i_IncludeInactive) const {
    return m_GameObject->GetComponentInChildren<T>(i_IncludeInactive);
}
template <class T> T* Component::GetComponentInParent(bool i_IncludeInactive) const {
    return m_GameObject->GetComponentInParent<T>(i_IncludeInactive);
}
template <class T> void Component::GetComponents(std::vector<T*>& o_Out) const { m_GameObject->GetComponents(o_Out); }
template <class T> void Component::GetComponentsInChildren(std::vector<T*>& o_Out, bool i_IncludeInactive) const {
    m_GameObject->GetComponentsInChildren(o_Out, i_IncludeInactive);
}

} // namespace engine
