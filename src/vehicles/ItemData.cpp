#include "vehicles/ItemData.h"

#include <cstdint>

#include "core/ConfigFields.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/UiAssets.h"
#include "storage/ProgressStore.h"

namespace QuorvelSDKSlim::Shop {

std::string_view ItemTypeName(eItemType i_Type) {
    switch (i_Type) {
    case eItemType::Skin:
        return "Skin";
    case eItemType::Front:
        return "Front";
    case eItemType::Rear:
        return "Rear";
    }
    return "Skin";
}

std::string_view ItemRarityName(eItemRarity i_Rarity) {
    switch (i_Rarity) {
    case eItemRarity::Common:
        return "Common";
    case eItemRarity::Rare:
        return "Rare";
    case eItemRarity::Epic:
        return "Epic";
    }
    return "Common";
}

void RegisterItemEnumNames() {
    static const bool once = [] {
        engine::EnumNames<eItemType>(
            {{"Skin", eItemType::Skin}, {"Front", eItemType::Front}, {"Rear", eItemType::Rear}});
        engine::EnumNames<eItemRarity>(
            {{"Common", eItemRarity::Common}, {"Rare", eItemRarity::Rare}, {"Epic", eItemRarity::Epic}});
        engine::EnumNames<eItemUnlockMethod>(
            {{"Random", eItemUnlockMethod::Random}, {"WatchAD", eItemUnlockMethod::WatchAD}});
        return true;
    }();
    (void)once;
}

void ItemData::RefreshKeys() {
    m_Identifier = "Shop_" + std::string(ItemTypeName(ItemType)) + "_" + Name + "_" + std::to_string(Index);
    m_UnlockedKey = "IsUnlocked" + m_Identifier;
    m_WatchedAdsKey = "WatchedAds" + m_Identifier;
}

bool ItemData::IsUnlocked() const {
    // The first item of every shop is always unlocked; locking it has no lasting effect.
    // (Written only when it is not stored yet: every store write is durable and costs a disk sync.)
    const bool stored = ProgressStore::Get().GetInt(m_UnlockedKey, 0) == 1;
    if (Index == 0 && !stored) UnlockItem();
    return stored || Index == 0;
}

void ItemData::UnlockItem() const { ProgressStore::Get().SetInt(m_UnlockedKey, 1); }

void ItemData::LockItem() const { ProgressStore::Get().SetInt(m_UnlockedKey, 0); }

int ItemData::WatchedAds() const { return int(ProgressStore::Get().GetInt(m_WatchedAdsKey, 0)); }

void ItemData::SetWatchedAds(int i_Value) const { ProgressStore::Get().SetInt(m_WatchedAdsKey, i_Value); }

bool ItemData::OnAdWatched() const {
    const auto watched = ProgressStore::Get().AddInt(m_WatchedAdsKey, 1, 0, INT32_MAX);
    return watched >= RequiredAdsToWatch;
}

void ItemData::Reflect(engine::FieldList<ItemData>& f) {
    // Index, Order and ItemType follow from the item's place in the catalogue and are not written by designers.
    Fields(f)("Name", &ItemData::Name)("ItemRarity", &ItemData::ItemRarity)("UnlockMethod", &ItemData::UnlockMethod)(
        "RequiredAdsToWatch", &ItemData::RequiredAdsToWatch)("RequiredLevel", &ItemData::RequiredLevel)(
        "ShopSprite", &ItemData::ShopSprite)("RewardSprite", &ItemData::RewardSprite);
}

} // namespace QuorvelSDKSlim::Shop
