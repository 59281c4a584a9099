// Components: Component is anything attached to a scene object; Behaviour adds enabling, the lifecycle callbacks,
// delayed calls by name and routines.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class SetRefsContext;
class Collider;
struct Collision;

class Component : public Object {
public:
    GameObject* GetGameObject() const { return m_GameObject; }
    Transform* GetTransform() const;
    const std::string& Name() const;
    bool CompareTag(std::string_view i_Tag) const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool i_IncludeInactive = false) const;
    template <class T> T* GetComponentInParent(bool i_IncludeInactive = false) const;
    template <class T> void GetComponents(std::vector<T*>& o_Out) const;
    template <class T> void GetComponentsInChildren(std::vector<T*>& o_Out, bool i_IncludeInactive = false) const;

    /// Authoring step run once when a template is instantiated, before activation: binds references to
    /// descendants by object name. Missing required names are reported through the context.
    virtual void SetRefs(SetRefsContext& i_Context) { (void)i_Context; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Scene;
    GameObject* m_GameObject = nullptr;
};

/// Which lifecycle callbacks a type overrides, found at compile time so the scene calls only those.
enum eCallback : unsigned {
    kCallbackUpdate = 1u << 0,
    kCallbackFixedUpdate = 1u << 1,
    kCallbackLateUpdate = 1u << 2,
    /// Any of the trigger or collision callbacks: the physics delivers contacts only to these.
    kCallbackContacts = 1u << 3,
};

/// A component with an enabled flag and the lifecycle. Lifecycle callbacks are public so the scene can tell at
/// compile time which ones a type overrides; keep overrides public. Game code never calls them directly.
class Behaviour : public Component {
public:
    bool Enabled() const { return m_Enabled; }
    /// Enabling runs OnEnable at once when the object is active in the hierarchy; disabling runs OnDisable.
    void SetEnabled(bool i_Enabled);
    bool IsActiveAndEnabled() const;

    /// Lower runs first among Awake, OnEnable, Start and the updates; ties go by creation order.
    virtual int ExecutionOrder() const { return 0; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider* i_Other) { (void)i_Other; }
    virtual void OnTriggerStay(Collider* i_Other) { (void)i_Other; }
    virtual void OnTriggerExit(Collider* i_Other) { (void)i_Other; }
    virtual void OnCollisionEnter(const Collision& i_Collision) { (void)i_Collision; }
    virtual void OnCollisionExit(const Collision& i_Collision) { (void)i_Collision; }

    /// Calls `i_Action` after `i_Delay` seconds of game time, under the operation's name.
    void Invoke(std::string_view i_Name, float i_Delay, std::function<void()> i_Action);
    /// As Invoke, then again every `i_Rate` seconds until cancelled.
    void InvokeRepeating(std::string_view i_Name, float i_Delay, float i_Rate, std::function<void()> i_Action);
    /// Cancels every pending call of that name on this behaviour.
    void CancelInvoke(std::string_view i_Name);
    /// Cancels every pending call on this behaviour.
    void CancelInvoke();
    bool IsInvoking(std::string_view i_Name) const;
    bool IsInvoking() const;

    /// Runs the routine now up to its first wait; it ends when it returns, is stopped, or this object is
    /// deactivated or destroyed.
    RoutineHandle StartRoutine(Routine i_Routine);
    void StopRoutine(RoutineHandle i_Handle);
    void StopAllRoutines();

    unsigned CallbackMask() const { return m_CallbackMask; }
    bool IsStarted() const { return m_Started; }
    bool IsAwake() const { return m_Awoken; }

private:
    friend class GameObject;
    friend class Scene;
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_InScene = false; // OnEnable has run and no OnDisable since
    bool m_StartQueued = false;
    unsigned m_CallbackMask = 0;
    int m_Order = 0;
    uint64_t m_Sequence = 0;
};

/// The callbacks `T` overrides (a member pointer typed by `Behaviour` means "not overridden").
template <class T> constexpr unsigned CallbacksOf() {
    unsigned mask = 0;
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Behaviour::Update)>) mask |= kCallbackUpdate;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Behaviour::FixedUpdate)>)
            mask |= kCallbackFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Behaviour::LateUpdate)>)
            mask |= kCallbackLateUpdate;
        if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), decltype(&Behaviour::OnTriggerEnter)> ||
                      !std::is_same_v<decltype(&T::OnTriggerStay), decltype(&Behaviour::OnTriggerStay)> ||
                      !std::is_same_v<decltype(&T::OnTriggerExit), decltype(&Behaviour::OnTriggerExit)> ||
                      !std::is_same_v<decltype(&T::OnCollisionEnter), decltype(&Behaviour::OnCollisionEnter)> ||
                      !std::is_same_v<decltype(&T::OnCollisionExit), decltype(&Behaviour::OnCollisionExit)>)
            mask |= kCallbackContacts;
    }
    return mask;
}

} // namespace engine
