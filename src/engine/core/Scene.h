// The scene: owns every root object, runs the frame in the order below, and holds the clock, the random source,
// delayed calls, routines, deferred destroys and the engine modules (tweens, physics, rendering, ...).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ModuleOrder.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace engine {

class Scene;

/// An engine module that takes part in the frame. Each hook runs at its place in Scene::Step.
class SceneModule {
public:
    virtual ~SceneModule() = default;
    /// Modules run each hook in ascending priority, equal priorities in creation order; engine modules take their
    /// value from eModuleOrder (ModuleOrder.h), which lists the frame's order.
    virtual int Priority() const { return int(eModuleOrder::Default); }
    /// Phase 1: window, touches, mouse, screen size.
    virtual void OnPlatformEvents() {}
    /// Phase 3, each fixed step after FixedUpdate: fixed-clock tweens.
    virtual void OnFixedTweens(float i_FixedDelta) { (void)i_FixedDelta; }
    /// Phase 3, each fixed step: the physics step itself.
    virtual void OnPhysicsStep(float i_FixedDelta) { (void)i_FixedDelta; }
    /// Phase 3, each fixed step after the physics step: trigger and collision callbacks.
    virtual void OnPhysicsCallbacks() {}
    /// Phase 4 after Update, routines and invokes: normal-clock tweens.
    virtual void OnUpdateTweens(float i_Delta, float i_UnscaledDelta) { (void)i_Delta, (void)i_UnscaledDelta; }
    /// Phase 4 after LateUpdate: late-clock tweens.
    virtual void OnLateTweens(float i_Delta, float i_UnscaledDelta) { (void)i_Delta, (void)i_UnscaledDelta; }
    /// Phase 6: draw world cameras, then canvases.
    virtual void OnRender() {}
    /// A scene object is about to be destroyed (its components still exist).
    virtual void OnObjectDestroyed(GameObject* i_Object) { (void)i_Object; }
};

class Scene {
public:
    /// The new scene becomes the current one.
    explicit Scene(uint32_t i_Seed = 1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The scene game code talks to (the latest one created and not yet destroyed).
    static Scene* Current();
    void MakeCurrent();

    /// A new active object at the root, or under the parent.
    GameObject* CreateGameObject(std::string i_Name, Transform* i_Parent = nullptr);
    /// Like CreateGameObject, but inactive, so nothing wakes until it is activated (the template loader's path).
    GameObject* CreateInactiveGameObject(std::string i_Name, Transform* i_Parent = nullptr);

    /// One frame of `i_UnscaledDelta` real (or, headless, fixed) seconds, in this order.
    void Step(float i_UnscaledDelta);
    /// Whether Step draws (phase 6). A headless run that only keeps its last picture turns drawing off while it
    /// plays and draws once at the end with DrawFrame: everything else, particles included, still advances every
    /// frame, so that picture is the one every-frame drawing would have left.
    void SetDrawing(bool i_Draw) { m_Drawing = i_Draw; }
    bool Drawing() const { return m_Drawing; }
    /// Phase 6 on its own: draws (and presents) the scene as it stands, advancing nothing.
    void DrawFrame();

    TimeState& Clock() { return m_Clock; }
    const TimeState& Clock() const { return m_Clock; }
    RandomSource& Rng() { return m_Random; }

    /// Destroys at the end of the frame (or after `i_Delay` seconds of game time).
    void Destroy(Object* i_Object, float i_Delay = 0.0f);
    /// Destroys now: OnDisable and OnDestroy run, handles read empty at once; memory is freed at the frame's end.
    void DestroyImmediate(Object* i_Object);
    /// Makes a switched-off object, taken back by its maker to be built again, look to everyone like one made
    /// now: the object and its components (and those below it) get new instance ids in the order a new object's
    /// would be given, every Ref to them reads empty, and it becomes the last child of its parent (or the last root).
    /// Ignored for an active object.
    void Renew(GameObject* i_Object);
    /// Destroys every object of the scene.
    void Clear();

    int RootCount() const { return int(m_Roots.size()); }
    GameObject* Root(int i_Index) const { return m_Roots[size_t(i_Index)].get(); }
    /// First active object with that name, searching depth first from the roots.
    GameObject* Find(std::string_view i_Name) const;
    template <class T> T* FindObjectOfType(bool i_IncludeInactive = false) const {
        for (auto& r : m_Roots)
            if (T* t = r->GetComponentInChildren<T>(i_IncludeInactive)) return t;
        return nullptr;
    }
    template <class T> void FindObjectsOfType(std::vector<T*>& o_Out, bool i_IncludeInactive = false) const {
        for (auto& r : m_Roots) r->GetComponentsInChildren(o_Out, i_IncludeInactive);
    }

    /// The module of that type, created on first use (T needs a constructor taking Scene&).
    template <class T> T& Module() {
        const size_t slot = ModuleSlot<T>();
        if (slot >= m_ModuleSlots.size()) m_ModuleSlots.resize(slot + 1, nullptr);
        if (!m_ModuleSlots[slot]) m_ModuleSlots[slot] = AddModule(std::make_unique<T>(*this));
        return *static_cast<T*>(m_ModuleSlots[slot]);
    }
    /// The module of that type if it exists.
    template <class T> T* FindModule() const {
        const size_t slot = ModuleSlot<T>();
        return slot < m_ModuleSlots.size() ? static_cast<T*>(m_ModuleSlots[slot]) : nullptr;
    }

    /// Runs `i_Action` once at the end of the current frame's updates (used by modules for safe clean-ups).
    void RunAtEndOfFrame(std::function<void()> i_Action);

    /// Changes whenever an object is created, destroyed, moved to another parent or among its siblings or
    /// (de)activated, or gains or loses a component: caches built from the shape of the hierarchy (the UI layout,
    /// the canvases' drawing lists, buttons' canvas groups) compare it to know they still hold.
    uint64_t HierarchyVersion() const { return m_HierarchyVersion; }
    /// Changes whenever an object's local scale is set or it moves to another parent, and whenever an object's
    /// layer changes: the physics world re-reads scales and layers only then.
    uint64_t ScaleVersion() const { return m_ScaleVersion; }
    uint64_t LayerVersion() const { return m_LayerVersion; }

    /// Activates several inactive objects as one batch: their components wake in one execution order across all
    /// of them (a scene's managers on separate roots).
    void ActivateTogether(const std::vector<GameObject*>& i_Objects);

    // Used by GameObject, Behaviour and the routine awaiters.
    void OnActivationChanged(GameObject* i_Object, bool i_NowActive);
    void OnBehaviourEnabledChanged(Behaviour* i_Behaviour);
    void OnComponentAttached(GameObject* i_Object, Component* i_Component);
    void AddInvoke(Behaviour* i_Owner, std::string_view i_Name, float i_Delay, float i_Rate,
                   std::function<void()> i_Action);
    void CancelInvokes(const Behaviour* i_Owner, std::string_view i_Name, bool i_AllNames);
    bool HasInvoke(const Behaviour* i_Owner, std::string_view i_Name, bool i_AnyName) const;
    RoutineHandle StartRoutine(Behaviour* i_Owner, Routine i_Routine);
    void StopRoutine(RoutineHandle i_Handle);
    void StopRoutines(const Behaviour* i_Owner);
    bool IsRoutineRunning(RoutineHandle i_Handle) const;
    /// Number of live routines, for tests and diagnostics.
    size_t RoutineCount() const;

private:
    friend class GameObject;
    friend class Transform;
    struct UpdateEntry {
        Behaviour* Target; // null once removed; compacted after the pass
        int Order;
        uint64_t Sequence;
    };
    struct UpdateList {
        std::vector<UpdateEntry> Entries;
        std::vector<UpdateEntry> Pending; // added while the list was being walked
        bool Walking = false;
        bool HasHoles = false;
    };
    struct InvokeEntry {
        Ref<Behaviour> Owner;
        std::string Name;
        double Due;
        float Rate;
        std::function<void()> Action;
        bool Live;
    };
    struct RoutineEntry {
        uint32_t Id;
        Ref<Behaviour> Owner;
        Routine::Handle Top;
        bool Stopped;
    };
    struct DelayedDestroy {
        Ref<Object> Target;
        double Due;
    };

    static size_t NextModuleSlot();
    template <class T> static size_t ModuleSlot() {
        static const size_t slot = NextModuleSlot();
        return slot;
    }
    SceneModule* AddModule(std::unique_ptr<SceneModule> i_Module);
    void RebuildModuleOrder();
    template <class F> void ForEachModule(F&& i_Call);

    // The frame's phases, in order.
    void PollPlatform();
    void AdvanceClock(float i_UnscaledDelta);
    void RunFixedSteps();
    void RunPendingStarts();
    void RunUpdates(UpdateList& i_List, unsigned i_Callback);
    void RunDueInvokes();
    void ResumeRoutines(bool i_FixedPass);
    void UpdateTweens(bool i_Late);
    void FlushDestroys();
    void Render();

    void Register(UpdateList& i_List, Behaviour* i_Behaviour);
    void Unregister(UpdateList& i_List, Behaviour* i_Behaviour);
    static void Compact(UpdateList& i_List);
    void EnableBehaviour(Behaviour* i_Behaviour);
    void DisableBehaviour(Behaviour* i_Behaviour);
    void CollectBehaviours(GameObject* i_Object, std::vector<Ref<Behaviour>>& o_Out);
    void SetHierarchyActive(GameObject* i_Object, bool i_Active);
    void WakeAndEnable(std::vector<Ref<Behaviour>>& i_List);
    void DestroyObjectNow(GameObject* i_Object);
    void DestroyComponentNow(Component* i_Component);
    void TearDown(GameObject* i_Object);
    std::vector<Ref<Behaviour>>& ScratchList();
    void ReleaseScratchList();

    TimeState m_Clock;
    RandomSource m_Random;
    uint64_t m_NextSequence = 1;
    uint64_t m_HierarchyVersion = 1;
    uint64_t m_ScaleVersion = 1;
    uint64_t m_LayerVersion = 1;
    uint32_t m_NextRoutineId = 1;
    std::vector<std::unique_ptr<GameObject>> m_Roots;
    UpdateList m_UpdateList, m_FixedList, m_LateList;
    std::vector<Ref<Behaviour>> m_StartQueue, m_DummyStartBatch;
    std::vector<InvokeEntry> m_PendingInvokes;
    bool m_RunningInvokes = false;
    std::vector<GameObject*> m_DummyObjects;
    std::vector<InvokeEntry> m_Invokes;
    std::vector<RoutineEntry> m_Routines;
    std::vector<uint32_t> m_RunningRoutines; // routines on the call stack now, innermost last
    std::vector<Ref<Object>> m_DestroyQueue;
    std::vector<DelayedDestroy> m_DelayedDestroys;
    std::vector<std::unique_ptr<Object>> m_Graveyard; // destroyed, memory freed at the end of the frame
    std::vector<std::function<void()>> m_EndOfFrame;
    std::vector<std::vector<Ref<Behaviour>>> m_ScratchLists;
    size_t m_ScratchDepth = 0;
    std::vector<std::unique_ptr<SceneModule>> m_Modules; // in creation order
    std::vector<SceneModule*> m_ModuleOrder;             // by priority, the order hooks run in
    int m_WalkingModules = 0;
    bool m_ModuleOrderDirty = false;
    std::vector<SceneModule*> m_ModuleSlots;
    bool m_Clearing = false;
    bool m_Drawing = true;
};

/// Destroys through the object's scene (see Scene::Destroy).
void Destroy(Object* i_Object, float i_Delay = 0.0f);
void DestroyImmediate(Object* i_Object);

} // namespace engine
