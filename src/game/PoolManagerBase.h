// Pools of short-lived objects, one per pool type: filled when the manager wakes, grown on demand (after taking back
// a finished effect, when one was handed out), and emptied back into their reserves on every game reset. Objects
// are handed out active and parked inactive.
#pragma once
#include <map>
#include <string>

#include "config/PoolConfig.h"
#include "core/ExecutionOrder.h"
#include "core/Singleton.h"
#include "core/ePoolType.h"
#include "engine/core/Math.h"
#include "game/PooledObjectList.h"

class PoolManager;

class PoolManagerBase : public Singleton<PoolManager> {
public:
    /// The pools to build; set in the scene.
    std::map<ePoolType, PoolConfig> PoolItemsDefinition;
    /// Objects handed out and not yet returned.
    std::map<ePoolType, PooledObjectList> ActiveObjects;
    /// Parked, inactive objects ready to hand out.
    std::map<ePoolType, PooledObjectList> AvailableObjects;
    /// "Pool Holder" under the manager.
    engine::Ref<engine::Transform> PoolHolder;
    /// One holder per type under "Pool Holder", named after the type.
    std::map<ePoolType, engine::Ref<engine::Transform>> PoolHolderType;

    int ExecutionOrder() const override { return ExecutionOrderOf(eExecutionOrderBase::PoolManagerBase); }
    /// Keeps pools built beforehand (one holder per configured type under "Pool Holder"), else builds them.
    void OnAwakeEvent() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Binds a "Pool Holder" built beforehand.
    void SetRefs(engine::SetRefsContext& i_Context) override;

    /// An object of the type, activated where it was last parked; null when the pool cannot produce one.
    engine::GameObject* Dequeue(ePoolType i_type);
    /// The same, moved to `i_Position` (world space) before it is activated.
    engine::GameObject* Dequeue(ePoolType i_type, engine::Vector3 i_Position);
    /// The object, not yet activated.
    engine::GameObject* DequeueObject(ePoolType i_type);
    /// Returns the object: parked under its type holder at the origin, unnumbered name, inactive. Twice is once.
    void Queue(ePoolType i_Type, engine::GameObject* i_Object);
    /// Returns every handed-out object of every type (on each game reset).
    void OnCoreLoop_Reset();
    /// Throws away every pool object and builds the pools anew.
    void Prebake();

    void RemoveTransforms();
    void CreateTransforms();
    void CreateFromExistingTransforms();
    void RebuildLists();
    void ClearLists();

    /// The name of an object made on demand or returned: the type's name and " Pool ".
    static std::string PooledName(ePoolType i_Type);
    /// The name of an object of fill pass `i_Pass`: "CannonBall Pool 3".
    static std::string PooledName(ePoolType i_Type, int i_Pass);
    static const char* TypeName(ePoolType i_Type);

private:
    engine::GameObject* CreateCopy(const engine::TemplateRef& i_Template, ePoolType i_Type);
    /// Returns the oldest handed-out effect of the type whose particles have finished playing, so that effects
    /// taken and never given back (puffs, bursts) are reused instead of the pool growing with every one; false
    /// when none has finished.
    bool ReclaimFinishedEffect(ePoolType i_Type);
    /// Gives the type's list of handed-out objects room for its whole reserve.
    void ReserveActive(ePoolType i_Type);
};
