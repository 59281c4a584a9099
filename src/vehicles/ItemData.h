// One catalogue item (a driver skin, a front or a rear part) with its stored state: unlocked and videos watched.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "core/ReflectFwd.h"
#include "vehicles/eItemRarity.h"
#include "vehicles/eItemType.h"
#include "vehicles/eItemUnlockMethod.h"

namespace engine {
class Sprite;
}

namespace QuorvelSDKSlim::Shop {

/// The enumeration's name, also its stored key and label ("Skin", "Front", "Rear").
std::string_view ItemTypeName(eItemType i_Type);
std::string_view ItemRarityName(eItemRarity i_Rarity);
/// Registers the names of the item enumerations with the JSON reader (once).
void RegisterItemEnumNames();

struct ItemData {
    /// Position in its shop's item list; also the stored selection value. Set by the catalogue upkeep.
    int Index = 0;
    /// Position among the items of the same rarity (0-based). Set by the catalogue upkeep.
    int Order = 0;
    eItemType ItemType = eItemType::Skin;
    /// Unique within the shop; the model object that shows the item bears the same name.
    std::string Name;
    eItemRarity ItemRarity = eItemRarity::Common;
    eItemUnlockMethod UnlockMethod = eItemUnlockMethod::Random;
    int RequiredAdsToWatch = 0;
    /// The level number from which the item can be obtained, and at which it is given as a level reward.
    int RequiredLevel = 0;
    /// Picture in the shop cell (also its silhouette) and on the level-reward screen.
    std::shared_ptr<engine::Sprite> ShopSprite;
    std::shared_ptr<engine::Sprite> RewardSprite;

    /// "Shop_" + type name + "_" + Name + "_" + Index; valid after `RefreshKeys`.
    const std::string& Identifier() const { return m_Identifier; }
    /// Recomputes the identifier and the stored keys from type, name and index (the catalogue upkeep calls it).
    void RefreshKeys();

    /// The item with index 0 is always unlocked (stored so on reading); others read their stored flag.
    bool IsUnlocked() const;
    void UnlockItem() const;
    void LockItem() const;
    int WatchedAds() const;
    void SetWatchedAds(int i_Value) const;
    /// Counts one watched video; true when the count has reached `RequiredAdsToWatch`.
    bool OnAdWatched() const;

    static void Reflect(engine::FieldList<ItemData>& f);

private:
    std::string m_Identifier;
    std::string m_UnlockedKey;
    std::string m_WatchedAdsKey;
};

} // namespace QuorvelSDKSlim::Shop
