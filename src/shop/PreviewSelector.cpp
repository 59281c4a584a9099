/*
 * Drives the shops' preview models. PreviewSelector builds on SkinSelector's choice of the shown
 * skin and adds turning and dancing, while CarPartEnabler listens to the front selector and
 * switches the saws to match. CarPartEnabler's link to the front selector lasts from its OnEnable
 * to its OnDisable.
 */
#include "shop/PreviewSelector.h"

#include "animators/Rotator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SetRefs.h"
#include "engine/render/Animator.h"
#include "vehicles/Skin.h"

namespace QuorvelSDKSlim::Shop {

void PreviewSelector::OnEnable() {
    // The base call comes first, so anything it puts on show is cleared again below.
    SkinSelector::OnEnable();
    // Empty until the shop shows its first item, which opening the shop does at once.
    DisableAllItems();
    if (Rotator* rotator = m_Rotator.Get()) rotator->SetEnabled(IsRotate);
    if (IsDanceOnSelect) Dance();
}

void PreviewSelector::onSelectItem(const ItemData& i_Item) {
    SkinSelector::onSelectItem(i_Item);
    // Items of another type pass through here too and must not start a dance.
    if (IsDanceOnSelect && i_Item.ItemType == m_Type) Dance();
}

void PreviewSelector::Dance() {
    if (m_DanceClips.empty()) return;
    // The number is used as an index, so the list's size is the excluded upper end; with one entry
    // only index 0 can come out. The choice is remembered even without an animator.
    m_LastDance = m_DanceClips[size_t(engine::Random::Range(0, int(m_DanceClips.size())))];
    if (engine::Animator* animator = m_Animator.Get()) {
        animator->SetTrigger("Dance");
        animator->SetInteger("DanceType", m_LastDance);
    }
}

void PreviewSelector::SetRefs(engine::SetRefsContext& i_Context) {
    SkinSelector::SetRefs(i_Context);
    m_Rotator = GetComponentInChildren<Rotator>(true);
    m_Animator = GetComponentInChildren<engine::Animator>(true);
}

} // namespace QuorvelSDKSlim::Shop

void PreviewSelectorCar::ActiveSelector() { GetGameObject()->SetActive(true); }

PreviewSelectorCar* CarPartEnabler::Selector(QuorvelSDKSlim::Shop::eItemType i_Type) const {
    // Empty references are skipped, and the first selector of the type wins.
    for (const auto& ref : m_CarSelectors)
        if (PreviewSelectorCar* selector = ref.Get(); selector && selector->Type() == i_Type) return selector;
    return nullptr;
}

void CarPartEnabler::OnEnable() {
    if (PreviewSelectorCar* front = Selector(QuorvelSDKSlim::Shop::eItemType::Front)) {
        front->OnSelected.Subscribe(this, &CarPartEnabler::onFrontShown);
        // Catches up with the front already on show, for which no event will come.
        onFrontShown(front->ShownSkin());
    }
}

void CarPartEnabler::OnDisable() {
    if (PreviewSelectorCar* front = Selector(QuorvelSDKSlim::Shop::eItemType::Front))
        front->OnSelected.Unsubscribe(this, &CarPartEnabler::onFrontShown);
}

void CarPartEnabler::onFrontShown(QuorvelSDKSlim::Shop::Skin* i_Front) {
    engine::GameObject* weapons = m_Weapons.Get();
    PreviewSelectorCar* front = Selector(QuorvelSDKSlim::Shop::eItemType::Front);
    // With no front on show the saws stay as they are.
    if (!weapons || !front || !i_Front) return;
    // The saw with the front part's place in the list belongs to it, as on the car.
    const auto& skins = front->Skins();
    // The front at index 2 leaves only the third child of Weapons active. A front that is not in
    // the list changes nothing.
    for (size_t i = 0; i < skins.size(); ++i)
        if (skins[i].Get() == i_Front)
            for (int w = 0; w < weapons->ChildCount(); ++w) weapons->Child(w)->SetActive(size_t(w) == i);
}

void CarPartEnabler::SetRefs(engine::SetRefsContext& i_Context) {
    std::vector<PreviewSelectorCar*> selectors;
    GetComponentsInChildren(selectors, true);
    m_CarSelectors.assign(selectors.begin(), selectors.end());
    if (m_CarSelectors.empty()) i_Context.AddError("car preview \"" + Name() + "\" has no PreviewSelectorCar below it");
    m_Weapons = i_Context.Optional(GetGameObject(), "Weapons");
}
