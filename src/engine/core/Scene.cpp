/*
 * Owns a scene's objects, modules, routines and invokes, and drives them through each frame. Step
 * runs the phases in a set order; changes that callbacks make during a phase go into queues,
 * pending lists and holes, so the walk in progress can finish. Behaviours come in through
 * activation (Awake, OnEnable, then Start before their first update) and leave through
 * DisableBehaviour. Destroyed objects read empty once torn down, but their memory waits in the
 * graveyard until FlushDestroys or Clear, so code still running inside them can return.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// Live scenes, latest last; game code talks to the latest.
std::vector<Scene*>& LiveScenes() {
    static std::vector<Scene*> scenes;
    return scenes;
}

// Orders by execution order first and by attach sequence second. Sequence numbers are handed out
// once per behaviour, so two behaviours never tie and a binary search can find one exact entry.
bool EarlierThan(int orderA, uint64_t seqA, int orderB, uint64_t seqB) {
    return orderA != orderB ? orderA < orderB : seqA < seqB;
}
} // namespace

Scene::Scene(uint32_t i_Seed) : m_Random(i_Seed) {
    LiveScenes().push_back(this);
    m_StartQueue.reserve(64);
    m_DummyStartBatch.reserve(64);
}

Scene::~Scene() {
    // The callbacks that Clear triggers may ask for Scene::Current, for random numbers or the
    // clock, and must reach this scene rather than a later one.
    MakeCurrent();
    Clear();
    // A coroutine handle does not free its frame by itself, so a frame still held here has to be
    // destroyed by hand.
    for (auto& r : m_Routines)
        if (r.Top) r.Top.destroy();
    m_Routines.clear();
    m_Invokes.clear();
    m_PendingInvokes.clear();
    m_EndOfFrame.clear();
    // Slots first, so a module's destructor never finds another module that is already gone.
    std::fill(m_ModuleSlots.begin(), m_ModuleSlots.end(), nullptr);
    // With the order emptied, ForEachModule reaches nobody while the modules go, the last made
    // first.
    m_ModuleOrder.clear();
    while (!m_Modules.empty()) m_Modules.pop_back();
    auto& live = LiveScenes();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

Scene* Scene::Current() {
    auto& live = LiveScenes();
    return live.empty() ? nullptr : live.back();
}

void Scene::MakeCurrent() {
    auto& live = LiveScenes();
    // Removing the scene before adding it again keeps one entry per scene, so the destructor
    // leaves no stale pointer and the previous scene becomes current again.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    live.push_back(this);
}

size_t Scene::NextModuleSlot() {
    // The counter is shared by all scenes in the process, so a slot number means the same in each
    // of them.
    static size_t next = 0;
    return next++;
}

SceneModule* Scene::AddModule(std::unique_ptr<SceneModule> i_Module) {
    SceneModule* raw = i_Module.get();
    m_Modules.push_back(std::move(i_Module));
    // A module made while a phase walks the modules joins the order after that walk, never in the middle of it.
    if (m_WalkingModules == 0)
        RebuildModuleOrder();
    else
        m_ModuleOrderDirty = true;
    return raw;
}

void Scene::RebuildModuleOrder() {
    m_ModuleOrder.clear();
    for (auto& m : m_Modules) m_ModuleOrder.push_back(m.get());
    // The sort has to be stable: modules of equal priority keep the order of m_Modules, which is
    // the order they were made in.
    std::stable_sort(m_ModuleOrder.begin(), m_ModuleOrder.end(),
                     [](SceneModule* a, SceneModule* b) { return a->Priority() < b->Priority(); });
    m_ModuleOrderDirty = false;
}

template <class F> void Scene::ForEachModule(F&& i_Call) {
    // A depth rather than a flag, because walks nest: a hook that destroys an object starts
    // another walk for OnObjectDestroyed. Only the outermost walk may rebuild the order, or the
    // inner one would shift entries under it.
    ++m_WalkingModules;
    const size_t count = m_ModuleOrder.size();
    for (size_t i = 0; i < count; ++i) i_Call(m_ModuleOrder[i]);
    if (--m_WalkingModules == 0 && m_ModuleOrderDirty) RebuildModuleOrder();
}

// ---- Objects -------------------------------------------------------------------------------------------------

GameObject* Scene::CreateGameObject(std::string i_Name, Transform* i_Parent) {
    GameObject* go = CreateInactiveGameObject(std::move(i_Name), i_Parent);
    go->SetActive(true);
    return go;
}

GameObject* Scene::CreateInactiveGameObject(std::string i_Name, Transform* i_Parent) {
    std::unique_ptr<GameObject> owned(new GameObject(this, std::move(i_Name)));
    GameObject* go = owned.get();
    // While the object is inactive, components attached to it are not woken. Their Awake comes
    // with the activation, when the whole object has been put together.
    go->m_ActiveSelf = false;
    GameObject* parent = i_Parent ? i_Parent->GetGameObject() : nullptr;
    // TearDown lists a subtree before it runs any callback, so a child added to a dying parent
    // would miss its own teardown. Such an object becomes a root instead.
    if (parent && parent->m_Destroying) parent = nullptr;
    go->m_Parent = parent;
    (parent ? parent->m_Children : m_Roots).push_back(std::move(owned));
    ++m_HierarchyVersion;
    return go;
}

namespace {
// Depth first through active objects only, so an inactive namesake earlier in the tree does not hide an active one.
GameObject* FindActive(GameObject* i_Object, std::string_view i_Name) {
    if (!i_Object->ActiveSelf()) return nullptr;
    if (i_Object->Name() == i_Name) return i_Object;
    for (int i = 0; i < i_Object->ChildCount(); ++i)
        if (GameObject* g = FindActive(i_Object->Child(i), i_Name)) return g;
    return nullptr;
}
} // namespace

GameObject* Scene::Find(std::string_view i_Name) const {
    for (auto& r : m_Roots)
        if (GameObject* g = FindActive(r.get(), i_Name)) return g;
    return nullptr;
}

// ---- Lifecycle -----------------------------------------------------------------------------------------------

void Scene::OnComponentAttached(GameObject* i_Object, Component* i_Component) {
    ++m_HierarchyVersion;
    auto* b = dynamic_cast<Behaviour*>(i_Component);
    if (!b) return;
    // Read here for a component attached to an active object. For one that wakes later,
    // WakeAndEnable reads it again.
    b->m_Order = b->ExecutionOrder();
    b->m_Sequence = m_NextSequence++;
    if (!i_Object->ActiveInHierarchy()) return;
    // Awake may destroy or disable the component or deactivate its object, so all three are
    // checked again before it is enabled.
    Ref<Behaviour> alive(b);
    b->m_Awoken = true;
    b->Awake();
    if (alive && b->m_Enabled && i_Object->ActiveInHierarchy()) EnableBehaviour(b);
}

void Scene::OnBehaviourEnabledChanged(Behaviour* i_Behaviour) {
    GameObject* go = i_Behaviour->GetGameObject();
    if (i_Behaviour->m_Enabled) {
        if (!go->ActiveInHierarchy()) return;
        if (!i_Behaviour->m_Awoken) {
            Ref<Behaviour> alive(i_Behaviour);
            // Set before the call, so that an activation or enabling from within Awake does not
            // wake the component a second time.
            i_Behaviour->m_Awoken = true;
            i_Behaviour->Awake();
            if (!alive || !i_Behaviour->m_Enabled || !go->ActiveInHierarchy()) return;
        }
        EnableBehaviour(i_Behaviour);
    } else {
        DisableBehaviour(i_Behaviour);
    }
}

void Scene::EnableBehaviour(Behaviour* b) {
    // Several paths can lead here for the same behaviour, for example one that enables itself in
    // Awake and is then enabled by the caller. The m_InScene check makes the second call do
    // nothing.
    if (b->m_InScene || !b->IsAlive()) return;
    b->m_InScene = true;
    if (b->m_CallbackMask & kCallbackUpdate) Register(m_UpdateList, b);
    if (b->m_CallbackMask & kCallbackFixedUpdate) Register(m_FixedList, b);
    if (b->m_CallbackMask & kCallbackLateUpdate) Register(m_LateList, b);
    // m_StartQueued keeps a component that is toggled off and on before its Start from entering
    // the queue twice.
    if (!b->m_Started && !b->m_StartQueued) {
        b->m_StartQueued = true;
        m_StartQueue.emplace_back(b);
    }
    // Called last, when the lists already hold the behaviour, so an OnEnable that disables it
    // again finds its entries and removes them.
    b->OnEnable();
}

// Takes the behaviour out of the update lists and calls OnDisable, once per enabling. Its routines
// and invokes are left running; callers that want them ended do that themselves. A queued Start
// stays queued and is dropped by RunPendingStarts if the behaviour is still disabled by then.
void Scene::DisableBehaviour(Behaviour* b) {
    if (!b->m_InScene) return;
    b->m_InScene = false;
    if (b->m_CallbackMask & kCallbackUpdate) Unregister(m_UpdateList, b);
    if (b->m_CallbackMask & kCallbackFixedUpdate) Unregister(m_FixedList, b);
    if (b->m_CallbackMask & kCallbackLateUpdate) Unregister(m_LateList, b);
    b->OnDisable();
}

std::vector<Ref<Behaviour>>& Scene::ScratchList() {
    // Activation can nest (an Awake activates another object), so each depth has its own reusable list.
    if (m_ScratchDepth == m_ScratchLists.size()) m_ScratchLists.emplace_back();
    auto& list = m_ScratchLists[m_ScratchDepth++];
    list.clear();
    return list;
}

void Scene::ReleaseScratchList() { m_ScratchLists[--m_ScratchDepth].clear(); }

void Scene::SetHierarchyActive(GameObject* i_Object, bool i_Active) {
    i_Object->m_ActiveInHierarchy = i_Active;
    // Moves of its parents while it was inactive did not mark it; it may stand elsewhere now. Nor do they reach
    // a kept world pose, which is dropped both ways.
    i_Object->GetTransform()->ForgetWorldPose();
    if (i_Active) i_Object->GetTransform()->SetHasChanged(true);
    // A child switched off by itself is inactive whatever its parents do, so the walk leaves it
    // and its subtree alone.
    for (auto& ch : i_Object->m_Children)
        if (ch->m_ActiveSelf) SetHierarchyActive(ch.get(), i_Active);
}

void Scene::CollectBehaviours(GameObject* i_Object, std::vector<Ref<Behaviour>>& o_Out) {
    // Parents before children, components in the order they were added.
    for (auto& c : i_Object->m_Components)
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->IsAlive()) o_Out.emplace_back(b);
    for (auto& ch : i_Object->m_Children)
        if (ch->m_ActiveSelf) CollectBehaviours(ch.get(), o_Out);
}

// Runs Awake and OnEnable for a collected batch, sorted by execution order across all its objects.
// For each entry OnEnable follows directly on Awake, so a later component's Awake comes after an
// earlier one's OnEnable.
void Scene::WakeAndEnable(std::vector<Ref<Behaviour>>& i_List) {
    // A component's order is read when it first wakes, after its template fields are in.
    for (auto& ref : i_List)
        if (!ref->m_Awoken) ref->m_Order = ref->ExecutionOrder();
    std::sort(i_List.begin(), i_List.end(), [](const Ref<Behaviour>& a, const Ref<Behaviour>& b) {
        return EarlierThan(a->m_Order, a->m_Sequence, b->m_Order, b->m_Sequence);
    });
    // Each callback may change the scene; every entry is checked again before it is called.
    for (auto& ref : i_List) {
        Behaviour* b = ref.Get();
        if (!b || !b->GetGameObject()->ActiveInHierarchy()) continue;
        if (!b->m_Awoken) {
            b->m_Awoken = true;
            b->Awake();
        }
        // The Ref is tested before the raw pointer is used again, because Awake may have destroyed
        // the component.
        if (ref && b->m_Enabled && b->GetGameObject()->ActiveInHierarchy()) EnableBehaviour(b);
    }
}

void Scene::OnActivationChanged(GameObject* i_Object, bool i_NowActive) {
    ++m_HierarchyVersion;
    // The subtree is listed before any callback runs, so callbacks may add, move or destroy
    // objects without disturbing the walk. The entries are Refs, which read empty if their
    // component is destroyed meanwhile.
    auto& list = ScratchList();
    SetHierarchyActive(i_Object, i_NowActive);
    CollectBehaviours(i_Object, list);
    if (i_NowActive) {
        WakeAndEnable(list);
    } else {
        for (auto& ref : list) {
            Behaviour* b = ref.Get();
            // An earlier OnDisable may have switched the object on again, in which case the
            // behaviour stays enabled.
            if (!b || b->GetGameObject()->ActiveInHierarchy()) continue;
            DisableBehaviour(b);
            // Deactivating an object ends the routines of its behaviours, whereas disabling just
            // the component lets them go on.
            if (ref) StopRoutines(b);
        }
    }
    ReleaseScratchList();
}

// Activates several objects as one batch. All flags are set before the first Awake, so each Awake
// finds the others already active, and execution order holds across the whole batch instead of
// object by object.
void Scene::ActivateTogether(const std::vector<GameObject*>& i_Objects) {
    ++m_HierarchyVersion;
    auto& list = ScratchList();
    for (GameObject* go : i_Objects) {
        if (!go || go->m_ActiveSelf || go->m_Destroying) continue;
        go->m_ActiveSelf = true;
        bool parentActive = go->m_Parent ? go->m_Parent->m_ActiveInHierarchy : true;
        // Keeps a behaviour from being collected twice. If a child is listed before its inactive
        // parent, only its own flag is set here and the parent's turn collects it; if the parent
        // comes first, its turn skips the child, which is then collected by itself.
        if (parentActive && !go->m_ActiveInHierarchy) {
            SetHierarchyActive(go, true);
            CollectBehaviours(go, list);
        }
    }
    WakeAndEnable(list);
    ReleaseScratchList();
}

// ---- Update lists ----------------------------------------------------------------------------------------------

void Scene::Register(UpdateList& i_List, Behaviour* b) {
    UpdateEntry e{b, b->m_Order, b->m_Sequence};
    // An entry added during a walk waits for Compact, so it is first called in the next walk of
    // this list. Inserting it now could shift entries and make the walk repeat or skip one.
    if (i_List.Walking) {
        i_List.Pending.push_back(e);
        return;
    }
    auto it = std::upper_bound(i_List.Entries.begin(), i_List.Entries.end(), e,
                               [](const UpdateEntry& a, const UpdateEntry& x) {
                                   return EarlierThan(a.Order, a.Sequence, x.Order, x.Sequence);
                               });
    i_List.Entries.insert(it, e);
}

void Scene::Unregister(UpdateList& i_List, Behaviour* b) {
    // Pending is searched first: a behaviour disabled and enabled again during one walk has a hole
    // in Entries and its live entry in Pending.
    for (auto it = i_List.Pending.begin(); it != i_List.Pending.end(); ++it)
        if (it->Target == b) {
            i_List.Pending.erase(it);
            return;
        }
    UpdateEntry key{b, b->m_Order, b->m_Sequence};
    // Finding the entry by order and sequence relies on m_Order staying the same while the
    // behaviour is registered; it is only rewritten before the first Awake.
    auto it = std::lower_bound(i_List.Entries.begin(), i_List.Entries.end(), key,
                               [](const UpdateEntry& a, const UpdateEntry& x) {
                                   return EarlierThan(a.Order, a.Sequence, x.Order, x.Sequence);
                               });
    if (it == i_List.Entries.end() || it->Target != b) return;
    if (i_List.Walking) {
        // The hole keeps its order and sequence, so the list remains sorted and later binary
        // searches during the walk still work.
        it->Target = nullptr;
        i_List.HasHoles = true;
    } else {
        i_List.Entries.erase(it);
    }
}

void Scene::Compact(UpdateList& i_List) {
    if (i_List.HasHoles) {
        std::erase_if(i_List.Entries, [](const UpdateEntry& e) { return e.Target == nullptr; });
        i_List.HasHoles = false;
    }
    for (auto& e : i_List.Pending) {
        auto it = std::upper_bound(i_List.Entries.begin(), i_List.Entries.end(), e,
                                   [](const UpdateEntry& a, const UpdateEntry& x) {
                                       return EarlierThan(a.Order, a.Sequence, x.Order, x.Sequence);
                                   });
        i_List.Entries.insert(it, e);
    }
    i_List.Pending.clear();
}

void Scene::RunUpdates(UpdateList& i_List, unsigned i_Callback) {
    // The list is not changed while it is walked: removals leave holes, additions wait in Pending.
    i_List.Walking = true;
    for (size_t i = 0; i < i_List.Entries.size(); ++i) {
        Behaviour* b = i_List.Entries[i].Target;
        // A behaviour enabled but not yet started is passed over, which keeps Start ahead of its
        // first update of any kind.
        if (!b || !b->m_Started) continue;
        if (i_Callback == kCallbackUpdate)
            b->Update();
        else if (i_Callback == kCallbackFixedUpdate)
            b->FixedUpdate();
        else
            b->LateUpdate();
    }
    i_List.Walking = false;
    Compact(i_List);
}

void Scene::RunPendingStarts() {
    // Components enabled by a Start are started in the same pass.
    while (!m_StartQueue.empty()) {
        // Swapping moves the queue into a batch that can be sorted and walked while Start calls
        // add to the emptied queue. The two vectors trade storage, so their capacity is used
        // again.
        m_DummyStartBatch.swap(m_StartQueue);
        m_StartQueue.clear();
        std::sort(m_DummyStartBatch.begin(), m_DummyStartBatch.end(),
                  [](const Ref<Behaviour>& a, const Ref<Behaviour>& b) {
                      // Destroyed entries sort to the end. Two empty ones compare as equal, which
                      // std::sort needs for a consistent order.
                      if (!a || !b) return bool(a) && !b;
                      return EarlierThan(a->m_Order, a->m_Sequence, b->m_Order, b->m_Sequence);
                  });
        for (auto& ref : m_DummyStartBatch) {
            Behaviour* b = ref.Get();
            if (!b) continue;
            // Cleared before the checks below, so a behaviour skipped for being disabled can enter
            // the queue again when it is next enabled.
            b->m_StartQueued = false;
            // A component disabled before its turn starts when it is next enabled.
            if (b->m_Started || !b->m_InScene) continue;
            b->m_Started = true;
            b->Start();
        }
        m_DummyStartBatch.clear();
    }
}

// ---- The frame -----------------------------------------------------------------------------------------------

void Scene::Step(float i_UnscaledDelta) {
    MakeCurrent();
    PollPlatform();                // 1. platform events
    AdvanceClock(i_UnscaledDelta); // 2. time
    RunPendingStarts();            //    (so a first FixedUpdate also follows Start)
    RunFixedSteps();               // 3. fixed steps: FixedUpdate, tweens, physics, contacts, routines
    // Starts what the fixed steps enabled, so those behaviours also get their Update in this
    // frame.
    RunPendingStarts();            // 4. Start, Update, routines and invokes, tweens, LateUpdate, late tweens
    RunUpdates(m_UpdateList, kCallbackUpdate);
    ResumeRoutines(false);
    RunDueInvokes();
    UpdateTweens(false);
    RunUpdates(m_LateList, kCallbackLateUpdate);
    UpdateTweens(true);
    // Comes before rendering, so objects destroyed during the frame are not drawn in it.
    FlushDestroys();         // 5. deferred destroys
    if (m_Drawing) Render(); // 6. world cameras, then canvases
}

void Scene::DrawFrame() {
    MakeCurrent();
    Render();
}

void Scene::PollPlatform() {
    ForEachModule([](SceneModule* m) { m->OnPlatformEvents(); });
}

void Scene::AdvanceClock(float i_UnscaledDelta) {
    TimeState& c = m_Clock;
    if (i_UnscaledDelta < 0.0f) i_UnscaledDelta = 0.0f;
    c.UnscaledDeltaTime = i_UnscaledDelta;
    c.UnscaledTime += i_UnscaledDelta;
    // Only game time is capped and scaled. With a delta of 0.5, a MaximumDeltaTime of 0.1 and a
    // TimeScale of 2, DeltaTime is 0.2 while UnscaledTime still grows by 0.5.
    c.DeltaTime = std::min(i_UnscaledDelta, c.MaximumDeltaTime) * c.TimeScale;
    c.Time += c.DeltaTime;
    ++c.FrameCount;
}

void Scene::RunFixedSteps() {
    TimeState& c = m_Clock;
    // Carries the unused remainder from frame to frame. With a FixedDeltaTime of 0.02, a frame of
    // 0.05 runs two steps and leaves 0.01 for the next one; a frame of 0.005 may run none.
    c.FixedAccumulator += c.DeltaTime;
    // A tiny tolerance keeps float round-off from dropping a step (50 frames of 0.02 s make 50 steps).
    while (c.FixedAccumulator + 1e-7 >= double(c.FixedDeltaTime)) {
        const float dt = c.FixedDeltaTime;
        c.FixedAccumulator -= dt;
        c.FixedTime += dt;
        ++c.FixedStepCount;
        c.InFixedStep = true;
        RunUpdates(m_FixedList, kCallbackFixedUpdate);
        ForEachModule([dt](SceneModule* m) { m->OnFixedTweens(dt); });
        ForEachModule([dt](SceneModule* m) { m->OnPhysicsStep(dt); });
        ForEachModule([](SceneModule* m) { m->OnPhysicsCallbacks(); });
        // Comes after the physics callbacks, so a routine waiting for the fixed step sees the
        // contacts of that step already reported.
        ResumeRoutines(true);
        c.InFixedStep = false;
    }
    // The tolerance can let a step run slightly early and leave a tiny negative remainder, which
    // is dropped here.
    if (c.FixedAccumulator < 0.0) c.FixedAccumulator = 0.0;
}

void Scene::UpdateTweens(bool i_Late) {
    const float dt = m_Clock.DeltaTime, unscaled = m_Clock.UnscaledDeltaTime;
    ForEachModule([=](SceneModule* m) {
        if (i_Late)
            m->OnLateTweens(dt, unscaled);
        else
            m->OnUpdateTweens(dt, unscaled);
    });
}

void Scene::Render() {
    ForEachModule([](SceneModule* m) { m->OnRender(); });
}

void Scene::RunAtEndOfFrame(std::function<void()> i_Action) { m_EndOfFrame.push_back(std::move(i_Action)); }

// ---- Invokes -------------------------------------------------------------------------------------------------

void Scene::AddInvoke(Behaviour* i_Owner, std::string_view i_Name, float i_Delay, float i_Rate,
                      std::function<void()> i_Action) {
    if (!i_Action) return;
    InvokeEntry e{Ref<Behaviour>(i_Owner),
                  std::string(i_Name),
                  m_Clock.Time + double(std::max(0.0f, i_Delay)),
                  i_Rate,
                  std::move(i_Action),
                  true};
    (m_RunningInvokes ? m_PendingInvokes : m_Invokes).push_back(std::move(e));
}

void Scene::CancelInvokes(const Behaviour* i_Owner, std::string_view i_Name, bool i_AllNames) {
    // Entries are only marked dead here, because the call may come from an action that
    // RunDueInvokes is running. Erasing then would move the list under that loop.
    for (auto* list : {&m_Invokes, &m_PendingInvokes})
        for (auto& e : *list)
            if (e.Live && e.Owner.Get() == i_Owner && (i_AllNames || e.Name == i_Name)) e.Live = false;
    if (!m_RunningInvokes) {
        std::erase_if(m_Invokes, [](const InvokeEntry& e) { return !e.Live; });
    }
}

bool Scene::HasInvoke(const Behaviour* i_Owner, std::string_view i_Name, bool i_AnyName) const {
    for (auto* list : {&m_Invokes, &m_PendingInvokes})
        for (auto& e : *list)
            if (e.Live && e.Owner.Get() == i_Owner && (i_AnyName || e.Name == i_Name)) return true;
    return false;
}

void Scene::RunDueInvokes() {
    // New invokes wait in m_PendingInvokes so the list walked never moves under a running call.
    m_RunningInvokes = true;
    bool removed = false;
    for (size_t i = 0; i < m_Invokes.size(); ++i) {
        InvokeEntry& e = m_Invokes[i];
        if (!e.Live) {
            removed = true;
            continue;
        }
        if (!e.Owner) {
            e.Live = false;
            removed = true;
            continue;
        }
        if (e.Due > m_Clock.Time + 1e-9) continue;
        // Rescheduled or retired before the action runs, so a cancel from inside the action has
        // the last word. A repeating invoke runs at most once per pass: due at 1.0 with a rate of
        // 0.1, at time 1.25 it runs once and is next due at 1.1, so it catches up over the
        // following frames.
        if (e.Rate > 0.0f)
            e.Due += e.Rate;
        else
            e.Live = false, removed = true;
        e.Action();
    }
    m_RunningInvokes = false;
    if (removed) std::erase_if(m_Invokes, [](const InvokeEntry& e) { return !e.Live; });
    for (auto& e : m_PendingInvokes)
        if (e.Live) m_Invokes.push_back(std::move(e));
    m_PendingInvokes.clear();
}

// ---- Routines ------------------------------------------------------------------------------------------------

RoutineHandle Scene::StartRoutine(Behaviour* i_Owner, Routine i_Routine) {
    Routine::Handle h = i_Routine.Release();
    if (!h) return {};
    if (!i_Owner || !i_Owner->IsAlive() || !i_Owner->GetGameObject()->ActiveInHierarchy()) {
        // As with delayed work on an inactive object: nothing runs.
        h.destroy();
        return {};
    }
    const uint32_t id = m_NextRoutineId++;
    m_Routines.push_back(RoutineEntry{id, Ref<Behaviour>(i_Owner), h, false});
    // Marks the routine as running, so a StopRoutine from inside it only sets the flag. Destroying
    // a coroutine that is not suspended is undefined behaviour.
    m_RunningRoutines.push_back(id);
    h.resume();
    m_RunningRoutines.pop_back();
    // Looked up again by id, since routines started inside the resume may have made the vector
    // reallocate. The search runs from the back, where the newest entries are.
    for (size_t i = m_Routines.size(); i-- > 0;) {
        RoutineEntry& e = m_Routines[i];
        if (e.Id != id) continue;
        if (e.Top && (e.Top.done() || e.Stopped)) {
            e.Top.destroy();
            // Clearing the handle prevents a second destroy. The entry itself stays until the next
            // frame pass removes it.
            e.Top = {};
            e.Stopped = true;
        }
        break;
    }
    return {id};
}

void Scene::StopRoutine(RoutineHandle i_Handle) {
    for (auto& e : m_Routines) {
        if (e.Id != i_Handle.Id || e.Stopped) continue;
        e.Stopped = true;
        // A routine that is running now (this call comes from inside it) is destroyed when it suspends.
        bool running = std::find(m_RunningRoutines.begin(), m_RunningRoutines.end(), e.Id) != m_RunningRoutines.end();
        if (!running && e.Top) {
            e.Top.destroy();
            e.Top = {};
        }
        return;
    }
}

void Scene::StopRoutines(const Behaviour* i_Owner) {
    for (size_t i = 0; i < m_Routines.size(); ++i)
        if (!m_Routines[i].Stopped && m_Routines[i].Owner.Get() == i_Owner) StopRoutine({m_Routines[i].Id});
}

bool Scene::IsRoutineRunning(RoutineHandle i_Handle) const {
    for (auto& e : m_Routines)
        if (e.Id == i_Handle.Id) return !e.Stopped && e.Top && !e.Top.done();
    return false;
}

size_t Scene::RoutineCount() const {
    size_t n = 0;
    for (auto& e : m_Routines) n += (!e.Stopped && e.Top) ? 1 : 0;
    return n;
}

void Scene::ResumeRoutines(bool i_FixedPass) {
    const TimeState& c = m_Clock;
    // Routines started during the pass are appended; entries are re-read by index after every resume.
    for (size_t i = 0; i < m_Routines.size(); ++i) {
        if (m_Routines[i].Stopped || !m_Routines[i].Top) continue;
        if (!m_Routines[i].Owner) {
            StopRoutine({m_Routines[i].Id});
            continue;
        }
        // Top is the outermost routine; only the innermost awaited one holds a real wait, so that
        // is the one to test and resume. When it ends, its final awaiter carries on with the
        // parent within the same resume.
        Routine::Handle leaf = m_Routines[i].Top;
        while (leaf.promise().Child) leaf = leaf.promise().Child;
        auto& p = leaf.promise();
        bool ready = false;
        switch (p.Wait) {
        case eRoutineWait::NextFrame:
            // Needs a later frame, because this pass comes after Update in the same Step. A wait
            // begun in the Update of frame 10 is refused by that frame's pass (10 > 10 fails) and
            // resumes in frame 11.
            ready = !i_FixedPass && c.FrameCount > p.WaitFrame;
            break;
        case eRoutineWait::Seconds:
            ready = !i_FixedPass && c.FrameCount > p.WaitFrame && c.Time + 1e-9 >= p.WakeTime;
            break;
        case eRoutineWait::Realtime:
            ready = !i_FixedPass && c.FrameCount > p.WaitFrame && c.UnscaledTime + 1e-9 >= p.WakeTime;
            break;
        case eRoutineWait::Fixed:
            // A wait begun in FixedUpdate has already seen this step's count, so it passes over
            // the pass at the end of this step and resumes after the next.
            ready = i_FixedPass && c.FixedStepCount > p.WaitFrame;
            break;
        case eRoutineWait::Until:
            ready = !i_FixedPass && (!p.Until || p.Until());
            break;
        case eRoutineWait::None:
            ready = !i_FixedPass;
            break;
        case eRoutineWait::Child:
            break;
        }
        if (!ready) continue;
        const uint32_t id = m_Routines[i].Id;
        // Reset before resuming, since the routine may record its next wait during the resume. The
        // promise must not be used afterwards: its coroutine may be gone.
        p.Wait = eRoutineWait::None;
        p.Until = nullptr;
        m_RunningRoutines.push_back(id);
        leaf.resume();
        m_RunningRoutines.pop_back();
        RoutineEntry& e = m_Routines[i];
        if (e.Top && (e.Top.done() || e.Stopped)) {
            e.Top.destroy();
            e.Top = {};
            e.Stopped = true;
        }
    }
    // Dead entries are erased only when no routine is running, so that indices held by a pass
    // further up the stack stay valid.
    if (!i_FixedPass && m_RunningRoutines.empty())
        std::erase_if(m_Routines, [](const RoutineEntry& e) { return e.Stopped || !e.Top; });
}

// ---- Destruction ---------------------------------------------------------------------------------------------

void Scene::Destroy(Object* i_Object, float i_Delay) {
    if (!i_Object || !i_Object->IsAlive()) return;
    if (i_Delay > 0.0f)
        m_DelayedDestroys.push_back({Ref<Object>(i_Object), m_Clock.Time + double(i_Delay)});
    else
        m_DestroyQueue.emplace_back(i_Object);
}

// Gives an inactive subtree a new identity for reuse: old Refs to its objects and components read
// empty, and instance ids are new. An object that is active by its own flag, or being destroyed,
// is left untouched.
void Scene::Renew(GameObject* i_Object) {
    if (!i_Object || !i_Object->IsAlive() || i_Object->m_ActiveSelf || i_Object->m_Destroying) return;
    // Ids in the order a new copy would take them: each object, then its components, then its children.
    std::vector<GameObject*>& objects = m_DummyObjects;
    // m_DummyObjects serves as a stack shared by nested calls; each uses only the part above the
    // size it found.
    const size_t first = objects.size();
    objects.push_back(i_Object);
    while (objects.size() > first) {
        GameObject* go = objects.back();
        objects.pop_back();
        go->Renew();
        for (auto& c : go->m_Components) c->Renew();
        // Pushed in reverse so that the first child is popped first, which gives ids parent first
        // and then child by child.
        for (size_t i = go->m_Children.size(); i-- > 0;) objects.push_back(go->m_Children[i].get());
    }
    auto& siblings = i_Object->m_Parent ? i_Object->m_Parent->m_Children : m_Roots;
    for (auto it = siblings.begin(); it != siblings.end(); ++it)
        if (it->get() == i_Object) {
            // Moves the object behind its siblings, the place where a newly made object would be
            // added.
            std::rotate(it, it + 1, siblings.end());
            break;
        }
    ++m_HierarchyVersion;
}

void Scene::DestroyImmediate(Object* i_Object) {
    if (!i_Object || !i_Object->IsAlive()) return;
    if (auto* go = dynamic_cast<GameObject*>(i_Object))
        DestroyObjectNow(go);
    else if (auto* c = dynamic_cast<Component*>(i_Object))
        DestroyComponentNow(c);
}

// Works in passes over the whole subtree, so a callback can still reach any object in it: none
// reads empty before the last OnDestroy has returned. Memory is not released here; the caller
// moves the object to the graveyard.
void Scene::TearDown(GameObject* i_Object) {
    // Callbacks of the whole subtree first (OnDisable, then OnDestroy), then every handle reads empty.
    std::vector<GameObject*>& objects = m_DummyObjects;
    const size_t first = objects.size();
    objects.push_back(i_Object);
    for (size_t i = first; i < objects.size(); ++i) {
        objects[i]->m_Destroying = true;
        for (auto& ch : objects[i]->m_Children) objects.push_back(ch.get());
    }
    const size_t last = objects.size();
    for (size_t i = first; i < last; ++i) {
        GameObject* go = objects[i];
        // Walked by index and with the size read anew each time, because callbacks may add or
        // remove components.
        for (size_t k = 0; k < go->m_Components.size(); ++k)
            if (auto* b = dynamic_cast<Behaviour*>(go->m_Components[k].get())) {
                DisableBehaviour(b);
                // Routines and invokes are matched through their owner Ref, so this has to happen
                // before MarkDestroyed empties it.
                StopRoutines(b);
                CancelInvokes(b, {}, true);
            }
    }
    for (size_t i = first; i < last; ++i)
        ForEachModule([go = objects[i]](SceneModule* m) { m->OnObjectDestroyed(go); });
    for (size_t i = first; i < last; ++i) {
        GameObject* go = objects[i];
        // OnDestroy goes only to behaviours that have woken. Clearing m_Awoken first keeps a
        // nested destroy from calling it again.
        for (size_t k = 0; k < go->m_Components.size(); ++k)
            if (auto* b = dynamic_cast<Behaviour*>(go->m_Components[k].get()); b && b->m_Awoken && b->IsAlive()) {
                b->m_Awoken = false;
                b->OnDestroy();
            }
    }
    for (size_t i = first; i < last; ++i) {
        GameObject* go = objects[i];
        go->m_ActiveInHierarchy = false;
        go->GetTransform()->ForgetWorldPose();
        for (auto& c : go->m_Components) c->MarkDestroyed();
        go->MarkDestroyed();
    }
    objects.resize(first);
}

void Scene::DestroyObjectNow(GameObject* i_Object) {
    // Covers a callback that destroys an object whose teardown is already under way, its own
    // included.
    if (i_Object->m_Destroying) return;
    ++m_HierarchyVersion;
    TearDown(i_Object);
    // Detach from the parent (or the roots) into the graveyard; memory goes at the end of the frame.
    auto& list = i_Object->m_Parent ? i_Object->m_Parent->m_Children : m_Roots;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == i_Object) {
            m_Graveyard.push_back(std::move(*it));
            list.erase(it);
            break;
        }
    i_Object->m_Parent = nullptr;
}

void Scene::DestroyComponentNow(Component* i_Component) {
    GameObject* go = i_Component->GetGameObject();
    // Other code here calls GetTransform on an object without a null check, so the Transform has
    // to last as long as its object.
    if (i_Component == go->GetTransform()) {
        Log::Warning("{}: the Transform of an object cannot be destroyed; destroy the object instead", go->Name());
        return;
    }
    if (auto* b = dynamic_cast<Behaviour*>(i_Component)) {
        DisableBehaviour(b);
        StopRoutines(b);
        CancelInvokes(b, {}, true);
        if (b->m_Awoken && b->IsAlive()) {
            b->m_Awoken = false;
            b->OnDestroy();
        }
    }
    // OnDestroy may itself have destroyed this component, in which case the list handling below is
    // already done.
    if (!i_Component->IsAlive()) return;
    ++m_HierarchyVersion;
    i_Component->MarkDestroyed();
    for (auto it = go->m_Components.begin(); it != go->m_Components.end(); ++it)
        if (it->get() == i_Component) {
            // Contact receivers are held as plain pointers, so this one must go before the
            // component's memory does.
            std::erase(go->m_ContactReceivers, i_Component);
            m_Graveyard.push_back(std::move(*it));
            go->m_Components.erase(it);
            break;
        }
}

void Scene::FlushDestroys() {
    for (auto& d : m_DelayedDestroys)
        if (d.Target && d.Due <= m_Clock.Time + 1e-9) {
            // Due objects join the ordinary queue and are destroyed in this same flush. Clearing
            // Target marks the entry for removal, along with those whose object died earlier.
            m_DestroyQueue.push_back(d.Target);
            d.Target = nullptr;
        }
    std::erase_if(m_DelayedDestroys, [](const DelayedDestroy& d) { return !d.Target; });
    // The size is read on each turn, so objects that an OnDestroy queues are destroyed in the same
    // flush.
    for (size_t i = 0; i < m_DestroyQueue.size(); ++i) {
        Object* o = m_DestroyQueue[i].Get();
        DestroyImmediate(o);
    }
    m_DestroyQueue.clear();
    for (size_t i = 0; i < m_EndOfFrame.size(); ++i) {
        // Moved out before the call, because an action that adds another may reallocate the
        // vector. The added one runs in this same loop.
        auto action = std::move(m_EndOfFrame[i]);
        action();
    }
    m_EndOfFrame.clear();
    // The memory goes last, after the destroy callbacks and end-of-frame actions that might still
    // hold raw pointers.
    m_Graveyard.clear();
}

void Scene::Clear() {
    // Guards against a callback that clears the scene again while its roots are being destroyed.
    // The loop below goes on until no root is left, so objects created by those callbacks are
    // destroyed too.
    if (m_Clearing) return;
    m_Clearing = true;
    while (!m_Roots.empty()) DestroyObjectNow(m_Roots.back().get());
    m_DestroyQueue.clear();
    m_DelayedDestroys.clear();
    m_Graveyard.clear();
    m_Clearing = false;
}

namespace {
// Finds the owning scene through the object itself, so Destroy reaches the right scene even when
// another is current. An Object that is neither a GameObject nor a Component has none, and
// destroying it does nothing.
Scene* SceneOf(Object* i_Object) {
    if (auto* go = dynamic_cast<GameObject*>(i_Object)) return go->GetScene();
    if (auto* c = dynamic_cast<Component*>(i_Object)) return c->GetGameObject()->GetScene();
    return nullptr;
}
} // namespace

void Destroy(Object* i_Object, float i_Delay) {
    if (Scene* s = i_Object ? SceneOf(i_Object) : nullptr) s->Destroy(i_Object, i_Delay);
}

void DestroyImmediate(Object* i_Object) {
    if (Scene* s = i_Object ? SceneOf(i_Object) : nullptr) s->DestroyImmediate(i_Object);
}

} // namespace engine
