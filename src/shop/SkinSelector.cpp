/*
 * Keeps one skin model of a list visible to match the shop's selection of one item type. On
 * enabling, a selector that is not manual subscribes to the shop's select event and then pulls the
 * current selection, so both routes go through onSelectItem to ShowSkin. The list they search is
 * filled by SetRefs, which therefore has to run first.
 */
#include "shop/SkinSelector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SetRefs.h"
#include "shop/ShopManager.h"
#include "vehicles/ItemSelector.h"
#include "vehicles/Skin.h"

namespace QuorvelSDKSlim {

using Shop::ShopManager;

void SkinSelector::OnEnable() {
    if (m_IsManualSelection) return;
    ShopManager::OnSelectItem.Subscribe(this, &SkinSelector::handleSelectItem);
    applyStoredSelection();
}

void SkinSelector::OnDisable() {
    if (m_IsManualSelection) return;
    ShopManager::OnSelectItem.Unsubscribe(this, &SkinSelector::handleSelectItem);
}

void SkinSelector::applyStoredSelection() {
    if (ShopManager* shop = ShopManager::Instance()) onSelectItem(shop->GetSelectedItem(m_Type));
}

void SkinSelector::onSelectItem(const Shop::ItemData& i_Item) {
    if (i_Item.ItemType != m_Type) return;
    // Without previews, the item must also be the one the shop reports as selected: an event for
    // index 3 while index 1 is selected stops here.
    if (!IsAllowPossibleSelection()) {
        ShopManager* shop = ShopManager::Instance();
        if (!shop || shop->GetSelectedItem(m_Type).Index != i_Item.Index) return;
    }
    for (auto& ref : m_Skins)
        if (Shop::Skin* skin = ref.Get(); skin && skin->IsItemToActivate(i_Item.Name)) {
            ShowSkin(skin);
            return;
        }
}

void SkinSelector::SelectRandom() {
    if (m_Skins.empty()) return;
    ShowSkin(m_Skins[size_t(engine::Random::Range(0, int(m_Skins.size())))].Get());
}

void SkinSelector::DisableAllItems() {
    for (auto& ref : m_Skins)
        if (Shop::Skin* skin = ref.Get()) skin->Deactivate();
}

void SkinSelector::ShowSkin(Shop::Skin* i_Skin) {
    if (!i_Skin) return;
    // The model already shown stays as it is: switching a car's part off and on again rebuilds its bodies, which
    // would change a fight for a choice that changes nothing.
    if (ShownSkin() == i_Skin) {
        // Listeners still hear of the choice, although no model is switched.
        OnSelected.Raise(i_Skin);
        return;
    }
    DisableAllItems();
    // With skins A, B and C the dummy is shown for B alone; a list of one or two skins leaves it
    // hidden.
    if (engine::GameObject* dummy = m_DummyModel.Get())
        dummy->SetActive(i_Skin != m_Skins.front().Get() && i_Skin != m_Skins.back().Get());
    i_Skin->Activate();
    if (ItemSelector* car = m_CarItemSelector.Get()) car->FollowShownParts();
    OnSelected.Raise(i_Skin);
}

// The active state of the objects is the record of what is shown; if several are active, the first
// in list order is returned.
Shop::Skin* SkinSelector::ShownSkin() const {
    for (auto& ref : m_Skins)
        if (Shop::Skin* skin = ref.Get(); skin && skin->GetGameObject()->ActiveSelf()) return skin;
    return nullptr;
}

void SkinSelector::SetRefs(engine::SetRefsContext& i_Context) {
    std::vector<Shop::Skin*> skins;
    GetComponentsInChildren(skins, true);
    m_Skins.clear();
    for (Shop::Skin* skin : skins) {
        skin->SetType(m_Type);
        m_Skins.emplace_back(skin);
    }
    if (m_Skins.empty()) i_Context.AddError("skin selector \"" + Name() + "\" has no Skin below it");
    m_DummyModel = i_Context.Optional(GetGameObject(), "DummyModel");
    m_CarItemSelector = GetComponentInParent<ItemSelector>(true);
}

} // namespace QuorvelSDKSlim
