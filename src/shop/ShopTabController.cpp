/*
 * Assigns a screen's tabs to the shop being opened and keeps one of them active. Opening a shop
 * hides every tab, rebuilds the list in use and picks a first tab; that pick and later taps both
 * go through onTabSelect, which recolours the tabs and tells listeners. Badge changes are gathered
 * from the tabs in use into a single flag.
 */
#include "shop/ShopTabController.h"

#include "engine/core/GameObject.h"
#include "engine/core/SetRefs.h"
#include "shop/ShopManager.h"
#include "shop/ShopTab.h"

namespace QuorvelSDKSlim::Shop {

void ShopTabController::OnEnable() {
    ShopTab::OnSelect.Subscribe(this, &ShopTabController::onTabSelect);
    ShopTab::OnNotificationStateChanged.Subscribe(this, &ShopTabController::onNotificationStateChanged);
    ShopManager::OnShopOpen.Subscribe(this, &ShopTabController::onShopOpen);
}

void ShopTabController::OnDisable() {
    ShopTab::OnSelect.Unsubscribe(this, &ShopTabController::onTabSelect);
    ShopTab::OnNotificationStateChanged.Unsubscribe(this, &ShopTabController::onNotificationStateChanged);
    ShopManager::OnShopOpen.Unsubscribe(this, &ShopTabController::onShopOpen);
}

void ShopTabController::onShopOpen(eItemType i_Type) {
    ShopManager* shop = ShopManager::Instance();
    for (auto& tab : m_AllTabs)
        if (tab) tab->GetGameObject()->SetActive(false);
    m_Tabs.clear();
    m_InUse.clear();
    // Without this, onTabSelect would return early when the first tab is the one that was active
    // last time.
    m_ActiveTab = {};
    const std::vector<eItemRarity>& rarities = shop->GetUsedRarity(i_Type);
    const bool carShop = !m_AllTabs.empty() && m_AllTabs.front() && m_AllTabs.front()->m_IsCarShop;
    ShopTab* first = nullptr;
    if (carShop) {
        // Every car-shop tab is used: each lists one end of the car under the Common tab settings, so the fronts
        // and the rears are both reachable whichever end the shop was opened for.
        for (auto& ref : m_AllTabs) {
            ShopTab* tab = ref.Get();
            if (!tab) continue;
            tab->GetGameObject()->SetActive(true);
            tab->Initialize(eItemRarity::Common);
            m_InUse.push_back(ref);
            // The first tab is the fallback, replaced by the first one whose type matches. With a
            // front tab before a rear tab and a shop opened for Rear, the front is taken, then the
            // rear replaces it.
            if (!first || (tab->ItemType() == i_Type && first->ItemType() != i_Type)) first = tab;
        }
        m_Tabs[eItemRarity::Common] = first;
    } else {
        // Rarities are matched to tabs by position, so with fewer tabs than rarities no tab is
        // shown or selected.
        if (rarities.size() > m_AllTabs.size()) return;
        for (size_t i = 0; i < rarities.size(); ++i) {
            ShopTab* tab = m_AllTabs[i].Get();
            if (!tab) continue;
            tab->GetGameObject()->SetActive(true);
            tab->Initialize(rarities[i]);
            m_Tabs[rarities[i]] = tab;
            m_InUse.push_back(m_AllTabs[i]);
        }
        if (auto it = m_Tabs.find(shop->GetSelectedItem(i_Type).ItemRarity); it != m_Tabs.end())
            first = it->second.Get();
    }
    if (first) onTabSelect(first);
}

void ShopTabController::SelectTab(ShopTab* i_Tab) { onTabSelect(i_Tab); }

void ShopTabController::onTabSelect(ShopTab* i_Tab) {
    if (!i_Tab || i_Tab == m_ActiveTab.Get()) return;
    bool ours = false;
    for (auto& tab : m_InUse) ours |= tab.Get() == i_Tab;
    if (!ours) return; // a tab of the other shop screen
    // Set before the event, so a listener that asks for ActiveTab gets the new tab.
    m_ActiveTab = i_Tab;
    for (auto& tab : m_InUse)
        if (tab) tab->Deactivate(true);
    i_Tab->Activate(true);
    OnSelectionChanged.Raise(i_Tab);
}

void ShopTabController::onNotificationStateChanged(ShopTab*) {
    bool any = false;
    // Every tab is asked, not just the sender: one badge may go while another still shows.
    for (auto& tab : m_InUse) any |= tab && tab->IsShowNotification();
    OnUpdateNotification.Raise(any);
}

void ShopTabController::SetRefs(engine::SetRefsContext&) {
    std::vector<ShopTab*> tabs;
    GetComponentsInChildren(tabs, true);
    m_AllTabs.assign(tabs.begin(), tabs.end());
}

} // namespace QuorvelSDKSlim::Shop
