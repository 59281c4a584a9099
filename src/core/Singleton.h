// Scene singletons: one live instance per manager type, found in the scene or created on demand by Instance().
//
// How game code reaches a service, everywhere the same way: through the service class's own accessor.
// - `T::Instance()` for a manager the game always has: the live one, found in the scene or created on demand.
// - `T::Existing()` for an optional one (ads, analytics): the live one, or null when the scene has none; the caller
//   skips its call then.
// - A folder that must call a service of a folder above it (the level flow opening a screen, the settings closing
//   the HUD) declares what it needs as an interface in its own folder, `ServiceSlot<I>` (core/ServiceSlot.h); the
//   service registers itself there when it wakes, and callers use `I::Current()`, null while none is registered.
// The `Managers` registry holds references to the core services for the scene's authoring and the developer tools;
// gameplay code does not look services up through it.
#pragma once
#include <string>
#include <typeinfo>

#include "core/SingletonBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SetRefs.h"

template <class T> class Singleton : public SingletonBase<T> {
public:
    /// The live instance: the stored one, else the first active one in the scene, else a new object named
    /// "[Singleton] " and the type's full name carrying a fresh component. Null only when there is no scene.
    static T* Instance() {
        if (Singleton* live = s_Instance.Get()) return static_cast<T*>(live);
        engine::Scene* scene = engine::Scene::Current();
        if (!scene) return nullptr;
        if (T* found = scene->FindObjectOfType<T>()) {
            s_Instance = found;
            return found;
        }
        engine::GameObject* go = scene->CreateGameObject("[Singleton] " + engine::TypeName(typeid(T)));
        T* created = go->template AddComponent<T>(); // its wake runs now and stores it
        if (!s_Instance) s_Instance = created;
        return static_cast<T*>(s_Instance.Get());
    }
    /// The live instance without creating one: the stored one, else the first active one in the scene; null when
    /// the scene has none (or there is no scene).
    static T* Existing() {
        if (Singleton* live = s_Instance.Get()) return static_cast<T*>(live);
        engine::Scene* scene = engine::Scene::Current();
        if (!scene) return nullptr;
        T* found = scene->FindObjectOfType<T>();
        if (found) s_Instance = found;
        return found;
    }
    /// True when no live instance is stored; neither searches nor creates.
    static bool IsInstanceNull() { return !s_Instance; }

    /// Set in the scene: the instance survives scene changes.
    bool DontDestroyLoad = false;

    /// Keeps the first instance; a later one is removed with its whole object before its OnAwakeEvent runs.
    void Awake() final {
        if (!s_Instance) s_Instance = this;
        if (s_Instance.Get() != this) {
            m_IsDestroyed = true;
            // At once rather than at the frame's end, so no other callback of the duplicate runs.
            engine::DestroyImmediate(this->GetGameObject());
            return;
        }
        if (DontDestroyLoad) setDontDestroyOnLoad();
        this->OnAwakeEvent();
    }

    /// Marks the instance to survive scene changes; a surviving object must be a root, so it is detached.
    void setDontDestroyOnLoad() {
        DontDestroyLoad = true;
        this->GetTransform()->SetParent(nullptr, true);
    }

    /// True on a duplicate that is being removed.
    bool IsDestroyed() const { return m_IsDestroyed; }

protected:
    // Held as the base so that wake needs no complete T; only T itself derives from Singleton<T>.
    static inline engine::Ref<Singleton> s_Instance;
    bool m_IsDestroyed = false;
};
