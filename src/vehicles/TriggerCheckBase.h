// A trigger that watches for objects with certain tags: it turns active when one enters or stays and inactive when
// one leaves, with a callback for each change.
#pragma once
#include <functional>
#include <vector>

#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "vehicles/eTags.h"

namespace QuorvelSDKSlim {

class TriggerCheckBase : public engine::Behaviour {
public:
    TriggerCheckBase() { ObjectsInsideTrigger.reserve(8); }

    std::vector<eTags> TagsToCheck;
    bool IsActive = false;
    std::function<void()> OnIsActive;
    std::function<void()> OnIsNotActive;
    std::vector<engine::Ref<engine::GameObject>> ObjectsInsideTrigger;

    /// Inactive, nothing inside.
    void Reset();

    void OnTriggerEnter(engine::Collider* i_Other) override;
    void OnTriggerStay(engine::Collider* i_Other) override;
    void OnTriggerExit(engine::Collider* i_Other) override;

    static void Reflect(engine::FieldList<TriggerCheckBase>& f);

private:
    bool Matches(const engine::GameObject* i_Object) const;
    void Entered(engine::GameObject* i_Object);
};

} // namespace QuorvelSDKSlim
