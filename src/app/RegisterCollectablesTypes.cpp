/*
 * Describes the template fields of the currency counters and registers the currency components,
 * the coin variants and the earn animations included. CollectableUpdater builds its field list in
 * two steps, the shared container fields first and then its own.
 */
#include "app/RegisterCollectablesTypes.h"

#include "collectables/CoinContainer.h"
#include "collectables/CoinSender.h"
#include "collectables/CollectableEarnMessage.h"
#include "collectables/CollectableManager.h"
#include "collectables/CollectableUI.h"
#include "collectables/CollectableUpdater.h"
#include "collectables/EarnObjectUI.h"
#include "collectables/UniversalCollectableSender.h"
#include "core/ConfigFields.h"
#include "engine/assets/ComponentTypes.h"

namespace QuorvelSDKSlim::Collectable {

// T is the derived component whose list is being filled. The member pointers name the base class,
// so each derived type that calls this gets the same two keys without repeating them.
template <class T> void CollectableContainer::ReflectContainer(engine::FieldList<T>& f) {
    Fields(f)("m_IsUseTextFormat", &CollectableContainer::m_IsUseTextFormat)("m_IsHideBigNumbers",
                                                                             &CollectableContainer::m_IsHideBigNumbers);
}

void CollectableUpdater::Reflect(engine::FieldList<CollectableUpdater>& f) {
    ReflectContainer(f);
    Fields(f)("m_CollectableType", &CollectableUpdater::m_CollectableType)("m_ReceiverType",
                                                                           &CollectableUpdater::m_ReceiverType)(
        "m_IsOverrideAnimData", &CollectableUpdater::m_IsOverrideAnimData)("m_OverrideAnimData",
                                                                           &CollectableUpdater::m_OverrideAnimData);
}

} // namespace QuorvelSDKSlim::Collectable

void RegisterCollectablesTypes() {
    using namespace QuorvelSDKSlim::Collectable;
    using namespace QuorvelSDKSlim;
    // The enumeration names go in before the components, so they are known by the time a template
    // is read. Nothing guards against a second call, which would repeat the whole sequence.
    RegisterCollectableEnumNames();
    engine::RegisterComponent<CollectableManager>();
    engine::RegisterComponent<CollectableUpdater>();
    engine::RegisterComponent<CollectableSender>();
    engine::RegisterComponent<UniversalCollectableSender>();
    engine::RegisterComponent<CollectableUI>();
    engine::RegisterComponent<CollectableEarnMessage>();
    engine::RegisterComponent<UI::CoinUpdater>();
    engine::RegisterComponent<UI::CoinSender>();
    engine::RegisterComponent<Animation::EarnObjectUI>();
    engine::RegisterComponent<Animation::EarnCoinUI>();
}
