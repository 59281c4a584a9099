// The shop catalogue and shop settings: the items of every shop (skins, fronts, rears), the per-rarity tab
// settings, and the timings of the shop's animations. Read from the asset GameConfig's "Shop" names.
#pragma once
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/FloatCurve.h"
#include "core/ReflectFwd.h"
#include "core/SingletonScriptableObject.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "vehicles/ItemData.h"

namespace engine {
class Sprite;
}

namespace QuorvelSDKSlim::Shop {

/// The catalogue of one item type.
class ShopData {
public:
    const std::vector<ItemData>& Items() const { return m_Items; }
    std::vector<ItemData>& MutableItems() { return m_Items; }
    eItemType ItemType() const { return m_ItemType; }
    const std::vector<eItemRarity>& UsedRarity() const { return m_UsedRarity; }
    /// The items of that rarity in list order (empty for a rarity the shop does not use).
    const std::vector<const ItemData*>& GetItemsByRarity(eItemRarity i_Rarity) const;

    /// Catalogue upkeep: indexes and type from list positions, the rarity groups with each item's order in its
    /// group, the used rarities in order of first appearance, and the stored keys of every item.
    void Upkeep(eItemType i_Type);
    /// Stable reordering of the items by rarity, then upkeep (editing tool).
    void SortByRarity();
    /// Names every item type + "_" + rarity + "_" + position in its rarity group, then upkeep (editing tool).
    void AutoFillNames();

    static void Reflect(engine::FieldList<ShopData>& f);

private:
    std::vector<ItemData> m_Items;
    eItemType m_ItemType = eItemType::Skin;
    std::map<eItemRarity, std::vector<const ItemData*>> m_ItemsDictionary;
    std::vector<eItemRarity> m_UsedRarity;
};

/// A colour tween's timing.
struct ColorTweenSettings {
    float Duration = 0.2f;
    engine::eEase Ease = engine::eEase::OutQuad;
    static void Reflect(engine::FieldList<ColorTweenSettings>& f);
};

struct TabAnimationSettings {
    ColorTweenSettings ActivateColor;
    ColorTweenSettings DeactivateColor;
    static void Reflect(engine::FieldList<TabAnimationSettings>& f);
};

/// The colours of one rarity's tab and cells (spellings are the designers' field names).
struct TabColors {
    engine::Color PanelInactiveColor = engine::Color::White();
    engine::Color PanelActiveColor = engine::Color::White();
    engine::Color TextInactiveColor = engine::Color::White();
    engine::Color TextActiveColor = engine::Color::White();
    engine::Color ItemPanelColor = engine::Color::White();
    engine::Color ItemFrameColor = engine::Color::White();
    engine::Color SilhoetteColor = engine::Color::White();
    std::shared_ptr<engine::Sprite> RVButtonSprite;
    static void Reflect(engine::FieldList<TabColors>& f);
};

/// The settings of one rarity's tab.
struct UniqueTabData {
    std::string Label;
    /// True: the tab offers a random unlock for a video; false: it offers `m_CashPerRV` coins for a video.
    bool IsRvUnlockRandom = true;
    int m_CashPerRV = 0;
    /// Coins for one random unlock in this tab.
    int RandomSkinCost = 200;
    TabColors Colors;

    int CashPerRV() const { return IsRvUnlockRandom ? 0 : m_CashPerRV; }
    static void Reflect(engine::FieldList<UniqueTabData>& f);
};

struct TabData {
    std::map<eItemRarity, UniqueTabData> Tabs;
    TabAnimationSettings TabAnimationData;
    /// The settings of a rarity (defaults for a rarity without an entry).
    const UniqueTabData& Get(eItemRarity i_Rarity) const;
    static void Reflect(engine::FieldList<TabData>& f);
};

/// The whole catalogue: one shop per item type (in type order) and the tab settings.
struct ShopsData {
    std::map<eItemType, ::QuorvelSDKSlim::Shop::ShopData> ShopData;
    TabData ShopTabData;
    /// Developer tools over every shop.
    void LockAllItems() const;
    void UnlockAllItems() const;
    static void Reflect(engine::FieldList<ShopsData>& f);
};

/// A value evaluated at a whole-number argument (a cell position or a step number): a constant, or a curve of the
/// argument times a multiplier. Written as a number or as {"Curve": ..., "Multiplier": m}.
struct ValueCurve {
    bool IsConstant = true;
    float Constant = 0.0f;
    FloatCurve Curve;
    float Multiplier = 1.0f;
    float Evaluate(int i_Argument) const {
        return IsConstant ? Constant : Curve.Evaluate(float(i_Argument)) * Multiplier;
    }
};

/// A scale punch: `Power` is the scale added at the peak, `Duration` seconds, `Vibration` oscillations,
/// `Elasticity` 0 to 1.
struct PunchSettings {
    float Power = 0.1f;
    float Duration = 0.2f;
    int Vibration = 5;
    float Elasticity = 1.0f;
    static void Reflect(engine::FieldList<PunchSettings>& f);
};

struct ShopSettingsGeneral {
    bool IsShowLockedItemSilhouettes = true;
    bool IsCloseShopOnClickingSelectedItem = true;
    static void Reflect(engine::FieldList<ShopSettingsGeneral>& f);
};
struct ShopSettingsAppear {
    float AppearDuration = 0.2f;
    engine::eEase AppearEase = engine::eEase::OutBack;
    ValueCurve AppearDelay;
    static void Reflect(engine::FieldList<ShopSettingsAppear>& f);
};
struct ShopSettingsRandomUnlock {
    int SequenceLength = 10;
    ValueCurve Delay;
    static void Reflect(engine::FieldList<ShopSettingsRandomUnlock>& f);
};
struct ShopSettingsTweens {
    PunchSettings PunchOnSelect;
    PunchSettings PunchOnUnlockSelect;
    PunchSettings PunchOnUnlock;
    static void Reflect(engine::FieldList<ShopSettingsTweens>& f);
};

struct ShopSettings {
    ShopSettingsGeneral General;
    ShopSettingsAppear Appear;
    ShopSettingsRandomUnlock RandomUnlock;
    ShopSettingsTweens Tweens;
    static void Reflect(engine::FieldList<ShopSettings>& f);
};

/// Editor-only tints of catalogue rows per rarity and unlock method; no effect in the game.
struct ShopEditorSettings {
    std::map<eItemRarity, engine::Color> RarityColors;
    std::map<eItemUnlockMethod, engine::Color> UnlockMethodColors;
    static void Reflect(engine::FieldList<ShopEditorSettings>& f);
};

/// The shop asset: the catalogue, the shop settings and the editor settings.
class ShopConfig : public SingletonScriptableObject<ShopConfig> {
public:
    ShopsData Shops;
    ::QuorvelSDKSlim::Shop::ShopSettings ShopSettings;
    ::QuorvelSDKSlim::Shop::ShopEditorSettings ShopEditorSettings;

    /// Reads the asset GameConfig's "Shop" names; a bad entry is an AssetError naming the file and the field.
    static std::unique_ptr<ShopConfig> LoadAsset();
    /// Reads shop JSON text, runs the upkeep and checks the catalogue; `i_File` names it in errors.
    static std::unique_ptr<ShopConfig> FromText(std::string_view i_Text, const std::string& i_File);

    static void Reflect(engine::FieldList<ShopConfig>& f);

private:
    static std::unique_ptr<ShopConfig> FromJson(const nlohmann::json& i_Json, const std::string& i_File);
};

} // namespace QuorvelSDKSlim::Shop
