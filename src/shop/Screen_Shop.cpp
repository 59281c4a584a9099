#include "shop/Screen_Shop.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SetRefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shop/ShopItem.h"
#include "shop/ShopManager.h"
#include "storage/StorageManager.h"

namespace QuorvelSDKSlim::Shop {

namespace {
constexpr const char* kTabNames[] = {"Tab 0", "Tab 1", "Tab 2"};
}

void Screen_Shop::SetRefs(engine::SetRefsContext& i_Context) {
    MenuScreenBase::SetRefs(i_Context);
    engine::GameObject* root = GetGameObject();
    std::vector<ShopItem*> cells;
    GetComponentsInChildren(cells, true);
    m_ShopItems.assign(cells.begin(), cells.end());
    m_CloseButton = i_Context.Require<engine::Button>(root, "CloseButton");
    m_UnlockCashRandomButton = i_Context.Require<engine::Button>(root, "Unlock Cash Random Button");
    m_RandomSkinCostText = i_Context.Require<engine::Text>(root, "Random Skin Cost Text");
    m_TabButtons.clear();
    for (const char* name : kTabNames) m_TabButtons.emplace_back(i_Context.Require<engine::Button>(root, name));
}

void Screen_Shop::OnEnable() {
    ShopManager::OnShopOpen.Subscribe(this, &Screen_Shop::onShopOpen);
    ShopManager::OnSelectItem.Subscribe(this, &Screen_Shop::onSelectItem);
    ShopManager::OnUnlockItem.Subscribe(this, &Screen_Shop::onUnlockItem);
    StorageManager::OnCoinsAmountChanged.Subscribe(this, &Screen_Shop::onCoinsChanged);
    if (auto* b = m_CloseButton.Get()) b->OnClick.Subscribe(this, &Screen_Shop::onClose);
    if (auto* b = m_UnlockCashRandomButton.Get()) b->OnClick.Subscribe(this, &Screen_Shop::UnlockCashRandom);
    void (Screen_Shop::*tabs[])() = {&Screen_Shop::onTab0, &Screen_Shop::onTab1, &Screen_Shop::onTab2};
    for (size_t i = 0; i < m_TabButtons.size(); ++i)
        if (auto* b = m_TabButtons[i].Get()) b->OnClick.Subscribe(this, tabs[i]);
}

void Screen_Shop::OnDisable() {
    ShopManager::OnShopOpen.Unsubscribe(this, &Screen_Shop::onShopOpen);
    ShopManager::OnSelectItem.Unsubscribe(this, &Screen_Shop::onSelectItem);
    ShopManager::OnUnlockItem.Unsubscribe(this, &Screen_Shop::onUnlockItem);
    StorageManager::OnCoinsAmountChanged.Unsubscribe(this, &Screen_Shop::onCoinsChanged);
    if (auto* b = m_CloseButton.Get()) b->OnClick.Unsubscribe(this, &Screen_Shop::onClose);
    if (auto* b = m_UnlockCashRandomButton.Get()) b->OnClick.Unsubscribe(this, &Screen_Shop::UnlockCashRandom);
    void (Screen_Shop::*tabs[])() = {&Screen_Shop::onTab0, &Screen_Shop::onTab1, &Screen_Shop::onTab2};
    for (size_t i = 0; i < m_TabButtons.size(); ++i)
        if (auto* b = m_TabButtons[i].Get()) b->OnClick.Unsubscribe(this, tabs[i]);
    // A sequence cut short by a close (a game reset) still ends with its unlock: the coins are already paid.
    if (m_IsUnlockRunning && !m_UnlockSequenceList.empty()) {
        CancelInvoke("UnlockStep");
        m_IsUnlockRunning = false;
        if (ShopItem* last = m_ShopItems[size_t(m_UnlockSequenceList.back())].Get(); last && last->Item())
            ShopManager::Instance()->UnlockItem(*last->Item());
    }
}

void Screen_Shop::onShopOpen(eItemType i_Type) {
    ShopManager* shop = ShopManager::Instance();
    m_TabRarities = shop->GetUsedRarity(i_Type);
    for (size_t i = 0; i < m_TabButtons.size(); ++i) {
        engine::Button* button = m_TabButtons[i].Get();
        if (!button) continue;
        const bool used = i < m_TabRarities.size();
        button->GetGameObject()->SetActive(used);
        if (!used) continue;
        if (auto* text = button->GetGameObject()->GetComponentInChildren<engine::Text>(true))
            text->SetText(shop->ShopData().ShopTabData.Get(m_TabRarities[i]).Label);
        button->SetInteractable(true);
    }
    ShowTab(shop->GetSelectedItem(i_Type).ItemRarity);
}

void Screen_Shop::onTab(size_t i_Tab) {
    if (m_IsUnlockRunning || i_Tab >= m_TabRarities.size()) return;
    ShopManager::Instance()->ResetSelection();
    ShowTab(m_TabRarities[i_Tab]);
}

void Screen_Shop::ShowTab(eItemRarity i_Rarity) {
    ShopManager* shop = ShopManager::Instance();
    m_ActiveRarity = i_Rarity;
    const auto& items = shop->GetCurrentItemsByRarity(i_Rarity);
    for (size_t i = 0; i < m_ShopItems.size(); ++i)
        if (ShopItem* cell = m_ShopItems[i].Get()) cell->Initialize(i < items.size() ? items[i] : nullptr, int(i));
    const TabColors& colors = shop->ShopData().ShopTabData.Get(i_Rarity).Colors;
    for (size_t i = 0; i < m_TabButtons.size() && i < m_TabRarities.size(); ++i)
        if (engine::Button* button = m_TabButtons[i].Get()) {
            const bool active = m_TabRarities[i] == i_Rarity;
            if (auto* panel = button->GetGameObject()->GetComponent<engine::Image>())
                panel->SetColor(active ? colors.PanelActiveColor : colors.PanelInactiveColor);
        }
    refreshButtons();
}

void Screen_Shop::onSelectItem(const ItemData& i_Item) {
    for (auto& ref : m_ShopItems)
        if (ShopItem* cell = ref.Get(); cell && cell->Item()) {
            if (cell->Item()->Name == i_Item.Name && cell->Item()->ItemType == i_Item.ItemType)
                cell->Select(false);
            else
                cell->Deselect();
        }
}

void Screen_Shop::onUnlockItem(const ItemData& i_Item) {
    for (auto& ref : m_ShopItems)
        if (ShopItem* cell = ref.Get(); cell && cell->Item() && cell->Item()->Index == i_Item.Index) {
            cell->UpdateState();
            break;
        }
    if (auto* close = m_CloseButton.Get()) close->SetInteractable(true);
    refreshButtons();
}

void Screen_Shop::onCoinsChanged(int) { refreshButtons(); }

void Screen_Shop::refreshButtons() {
    ShopManager* shop = ShopManager::Instance();
    const int cost = shop->ShopData().ShopTabData.Get(m_ActiveRarity).RandomSkinCost;
    if (auto* text = m_RandomSkinCostText.Get()) text->SetText(std::to_string(cost));
    m_DummyCellItems.clear();
    for (auto& ref : m_ShopItems) m_DummyCellItems.push_back(ref ? ref->Item() : nullptr);
    bool anyCandidate = false;
    const int level = StorageManager::Instance()->CurrentLevel();
    for (const ItemData* item : m_DummyCellItems) anyCandidate |= item && ShopManager::IsRandomCandidate(*item, level);
    if (engine::Button* buy = m_UnlockCashRandomButton.Get()) {
        // Hidden when nothing is left to win here, so coins are never taken without an unlock.
        buy->GetGameObject()->SetActive(anyCandidate);
        buy->SetInteractable(!m_IsUnlockRunning && shop->CoinsAmount() >= cost);
    }
}

void Screen_Shop::UnlockCashRandom() {
    if (m_IsUnlockRunning) return;
    ShopManager* shop = ShopManager::Instance();
    const int cost = shop->ShopData().ShopTabData.Get(m_ActiveRarity).RandomSkinCost;
    if (shop->CoinsAmount() < cost) return;
    m_DummyCellItems.clear();
    for (auto& ref : m_ShopItems) m_DummyCellItems.push_back(ref ? ref->Item() : nullptr);
    ShopManager::BuildUnlockSequence(m_DummyCellItems, shop->Settings().RandomUnlock.SequenceLength,
                                     StorageManager::Instance()->CurrentLevel(), m_UnlockSequenceList);
    // No candidate: keep the coins and the input as they are.
    if (m_UnlockSequenceList.empty()) return;
    shop->SetCoinsAmount(shop->CoinsAmount() - cost);
    m_IsUnlockRunning = true;
    for (auto& ref : m_ShopItems)
        if (ShopItem* cell = ref.Get()) cell->DisableClick();
    if (auto* close = m_CloseButton.Get()) close->SetInteractable(false);
    for (auto& tab : m_TabButtons)
        if (tab) tab->SetInteractable(false);
    refreshButtons();
    playStep(0);
}

void Screen_Shop::playStep(int i_Step) {
    ShopManager* shop = ShopManager::Instance();
    if (i_Step >= int(m_UnlockSequenceList.size())) {
        m_IsUnlockRunning = false;
        ShopItem* last = m_ShopItems[size_t(m_UnlockSequenceList.back())].Get();
        for (auto& ref : m_ShopItems)
            if (ShopItem* cell = ref.Get()) cell->EnableClick();
        for (auto& tab : m_TabButtons)
            if (tab) tab->SetInteractable(true);
        if (last && last->Item()) shop->UnlockItem(*last->Item());
        return;
    }
    ShopItem* cell = m_ShopItems[size_t(m_UnlockSequenceList[size_t(i_Step)])].Get();
    if (cell && cell->Item()) shop->SelectItem(*cell->Item(), true);
    if (cell) cell->Select(true);
    Invoke("UnlockStep", shop->Settings().RandomUnlock.Delay.Evaluate(i_Step), [this, i_Step] {
        if (ShopItem* c = m_ShopItems[size_t(m_UnlockSequenceList[size_t(i_Step)])].Get()) c->Deselect();
        playStep(i_Step + 1);
    });
}

} // namespace QuorvelSDKSlim::Shop
