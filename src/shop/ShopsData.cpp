/*
 * Turns the shop asset into a checked catalogue. FromText and LoadAsset both end in FromJson,
 * which reads the record through the Reflect tables, has each shop derive its indexes and rarity
 * groups in Upkeep, names the tabs, and then runs Check, which throws on the first broken rule.
 * That order matters, because Check reads data that Upkeep derives. The rarity groups hold
 * pointers into the shop's own item list, so each change to that list must be followed by Upkeep.
 */
#include "shop/ShopsData.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <set>

#include "config/ConfigEnumNames.h"
#include "config/GameConfig.h"
#include "core/ConfigFields.h"
#include "engine/assets/Assets.h"
#include "engine/ui/UiAssets.h"

using engine::Json;
using engine::ReadContext;

namespace QuorvelSDKSlim::Shop {

namespace {

// One shared empty list, so that GetItemsByRarity can return a reference for a rarity without
// items.
const std::vector<const ItemData*> kNoItems;

// A value curve: a number, or {"Curve": {"Keys": [...]}, "Multiplier": m}.
void ReadValueCurve(const Json& j, ValueCurve& o, ReadContext& c) {
    // A plain number such as 0.05 becomes a constant, and the curve and multiplier are left
    // untouched.
    if (j.is_number()) {
        o.IsConstant = true;
        engine::ReadValue(j, o.Constant, c);
        return;
    }
    if (!j.is_object()) c.Fail("expected a number or {\"Curve\": ..., \"Multiplier\": ...}");
    o.IsConstant = false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        // Keys that begin with two slashes serve as notes and are skipped. Any other unknown key
        // fails, so a misspelt "Multiplier" is reported instead of silently leaving the default.
        if (it.key().rfind("//", 0) == 0) continue;
        ReadContext::Scope s(c, it.key());
        if (it.key() == "Curve")
            engine::ReadValue(it.value(), o.Curve, c);
        else if (it.key() == "Multiplier")
            engine::ReadValue(it.value(), o.Multiplier, c);
        else
            c.Fail("unknown field");
    }
}

// Builds the path that an error message points at; for item 3 and the field "Name" it ends in
// "/m_Items/3/Name". Item numbers count from 0, as in the asset's array.
std::string Pointer(eItemType i_Type, size_t i_Item, const char* i_Field) {
    return "/Shops/ShopData/" + std::string(ItemTypeName(i_Type)) + "/m_Items/" + std::to_string(i_Item) + "/" +
           i_Field;
}

// The rules the game relies on: every shop has items, names are unique and non-empty, a video item needs at
// least one video, levels are not negative, and every rarity a shop uses has its tab settings.
void Check(const ShopConfig& i_Config, const std::string& i_File) {
    for (const auto& [type, shop] : i_Config.Shops.ShopData) {
        if (shop.Items().empty())
            throw engine::AssetError(
                i_File, "/Shops/ShopData/" + std::string(ItemTypeName(type)) + "/m_Items",
                "a shop needs at least one item (its first item is the one every car starts with)");
        // The set is made anew for each shop, so two different shops may use the same name.
        std::set<std::string> names;
        for (size_t i = 0; i < shop.Items().size(); ++i) {
            const ItemData& item = shop.Items()[i];
            if (item.Name.empty()) throw engine::AssetError(i_File, Pointer(type, i, "Name"), "an item needs a name");
            if (!names.insert(item.Name).second)
                throw engine::AssetError(i_File, Pointer(type, i, "Name"),
                                         "the name \"" + item.Name + "\" is used twice in this shop");
            // Tested before the general rule below, so a WatchAD item with 0 or -1 videos gets
            // this more exact message. For other unlock methods 0 is allowed and only negative
            // counts fail.
            if (item.UnlockMethod == eItemUnlockMethod::WatchAD && item.RequiredAdsToWatch < 1)
                throw engine::AssetError(i_File, Pointer(type, i, "RequiredAdsToWatch"),
                                         "a WatchAD item needs at least 1 video");
            if (item.RequiredAdsToWatch < 0)
                throw engine::AssetError(i_File, Pointer(type, i, "RequiredAdsToWatch"), "must not be negative");
            if (item.RequiredLevel < 0)
                throw engine::AssetError(i_File, Pointer(type, i, "RequiredLevel"), "must not be negative");
        }
        // UsedRarity is filled by Upkeep; if Check ran before it, this loop would find nothing to
        // test and let a missing tab through.
        for (eItemRarity rarity : shop.UsedRarity())
            if (!i_Config.Shops.ShopTabData.Tabs.count(rarity))
                throw engine::AssetError(i_File, "/Shops/ShopTabData/Tabs",
                                         "no tab settings for the rarity " + std::string(ItemRarityName(rarity)) +
                                             ", which the " + std::string(ItemTypeName(type)) + " shop uses");
    }
    // The loop above visits only the shops that are present, so the three required types need a
    // pass of their own.
    for (eItemType type : {eItemType::Skin, eItemType::Front, eItemType::Rear})
        if (!i_Config.Shops.ShopData.count(type))
            throw engine::AssetError(i_File, "/Shops/ShopData",
                                     "no shop for the item type " + std::string(ItemTypeName(type)));
    if (i_Config.ShopSettings.RandomUnlock.SequenceLength < 1)
        throw engine::AssetError(i_File, "/ShopSettings/RandomUnlock/SequenceLength", "must be at least 1");
}

} // namespace

const std::vector<const ItemData*>& ShopData::GetItemsByRarity(eItemRarity i_Rarity) const {
    auto it = m_ItemsDictionary.find(i_Rarity);
    return it == m_ItemsDictionary.end() ? kNoItems : it->second;
}

// Rebuilds all derived data from the item list, so it can be run again at any time. Index is the
// place in the whole list and Order the place within the rarity. For Common, another rarity,
// Common, the indexes are 0, 1, 2 and the orders 0, 0, 1. Pointers and references handed out from
// the old groups must not be kept across this call.
void ShopData::Upkeep(eItemType i_Type) {
    m_ItemType = i_Type;
    m_ItemsDictionary.clear();
    m_UsedRarity.clear();
    for (size_t i = 0; i < m_Items.size(); ++i) {
        ItemData& item = m_Items[i];
        item.Index = int(i);
        item.ItemType = i_Type;
        auto& group = m_ItemsDictionary[item.ItemRarity];
        // A group is empty only when its rarity is met for the first time, so each rarity is
        // listed once, in order of first appearance.
        if (group.empty()) m_UsedRarity.push_back(item.ItemRarity);
        item.Order = int(group.size());
        group.push_back(&item);
        item.RefreshKeys();
    }
}

void ShopData::SortByRarity() {
    // The stable sort keeps the order of items within a rarity. It moves items under the stored
    // pointers, so Upkeep has to follow; the used rarities then come out in enum order.
    std::stable_sort(m_Items.begin(), m_Items.end(),
                     [](const ItemData& a, const ItemData& b) { return a.ItemRarity < b.ItemRarity; });
    Upkeep(m_ItemType);
}

void ShopData::AutoFillNames() {
    // The first Upkeep brings Order up to date, since the names are built from it: the third item
    // of a rarity gets a name ending in "_2". The second one runs RefreshKeys on the renamed
    // items.
    Upkeep(m_ItemType);
    for (ItemData& item : m_Items)
        item.Name = std::string(ItemTypeName(m_ItemType)) + "_" + std::string(ItemRarityName(item.ItemRarity)) + "_" +
                    std::to_string(item.Order);
    Upkeep(m_ItemType);
}

// Only the item list is read from the asset; the type, groups and used rarities come from Upkeep.
void ShopData::Reflect(engine::FieldList<ShopData>& f) { f.Field("m_Items", &ShopData::m_Items); }

const UniqueTabData& TabData::Get(eItemRarity i_Rarity) const {
    // Static, so the returned reference stays valid after the call; every rarity without settings
    // shares this one object.
    static const UniqueTabData defaults;
    auto it = Tabs.find(i_Rarity);
    return it == Tabs.end() ? defaults : it->second;
}

void ShopsData::LockAllItems() const {
    for (const auto& [type, shop] : ShopData)
        for (const ItemData& item : shop.Items()) item.LockItem();
}

void ShopsData::UnlockAllItems() const {
    for (const auto& [type, shop] : ShopData)
        for (const ItemData& item : shop.Items()) item.UnlockItem();
}

void ColorTweenSettings::Reflect(engine::FieldList<ColorTweenSettings>& f) {
    Fields(f)("Duration", &ColorTweenSettings::Duration)("Ease", &ColorTweenSettings::Ease);
}

void TabAnimationSettings::Reflect(engine::FieldList<TabAnimationSettings>& f) {
    Fields(f)("ActivateColor", &TabAnimationSettings::ActivateColor)("DeactivateColor",
                                                                     &TabAnimationSettings::DeactivateColor);
}

void TabColors::Reflect(engine::FieldList<TabColors>& f) {
    using T = TabColors;
    // These strings are the keys looked for in the asset, so their spelling, "SilhoetteColor"
    // included, must change together with the asset.
    Fields(f)("PanelInactiveColor", &T::PanelInactiveColor)("PanelActiveColor", &T::PanelActiveColor)(
        "TextInactiveColor", &T::TextInactiveColor)("TextActiveColor", &T::TextActiveColor)(
        "ItemPanelColor", &T::ItemPanelColor)("ItemFrameColor", &T::ItemFrameColor)(
        "SilhoetteColor", &T::SilhoetteColor)("RVButtonSprite", &T::RVButtonSprite);
}

void UniqueTabData::Reflect(engine::FieldList<UniqueTabData>& f) {
    using T = UniqueTabData;
    Fields(f)("Label", &T::Label)("IsRvUnlockRandom", &T::IsRvUnlockRandom)("m_CashPerRV", &T::m_CashPerRV)(
        "RandomSkinCost", &T::RandomSkinCost)("Colors", &T::Colors);
}

void TabData::Reflect(engine::FieldList<TabData>& f) {
    Fields(f)("Tabs", &TabData::Tabs)("TabAnimationData", &TabData::TabAnimationData);
}

void ShopsData::Reflect(engine::FieldList<ShopsData>& f) {
    Fields(f)("ShopData", &ShopsData::ShopData)("ShopTabData", &ShopsData::ShopTabData);
}

void PunchSettings::Reflect(engine::FieldList<PunchSettings>& f) {
    Fields(f)("Power", &PunchSettings::Power)("Duration", &PunchSettings::Duration)(
        "Vibration", &PunchSettings::Vibration)("Elasticity", &PunchSettings::Elasticity);
}

void ShopSettingsGeneral::Reflect(engine::FieldList<ShopSettingsGeneral>& f) {
    Fields(f)("IsShowLockedItemSilhouettes", &ShopSettingsGeneral::IsShowLockedItemSilhouettes)(
        "IsCloseShopOnClickingSelectedItem", &ShopSettingsGeneral::IsCloseShopOnClickingSelectedItem);
}

void ShopSettingsAppear::Reflect(engine::FieldList<ShopSettingsAppear>& f) {
    Fields(f)("AppearDuration", &ShopSettingsAppear::AppearDuration)("AppearEase", &ShopSettingsAppear::AppearEase);
    // A custom reader is needed because the delay may be written either as a number or as a curve
    // object.
    f.Custom("AppearDelay",
             [](ShopSettingsAppear& o, const Json& j, ReadContext& c) { ReadValueCurve(j, o.AppearDelay, c); });
}

void ShopSettingsRandomUnlock::Reflect(engine::FieldList<ShopSettingsRandomUnlock>& f) {
    f.Field("SequenceLength", &ShopSettingsRandomUnlock::SequenceLength);
    f.Custom("Delay",
             [](ShopSettingsRandomUnlock& o, const Json& j, ReadContext& c) { ReadValueCurve(j, o.Delay, c); });
}

void ShopSettingsTweens::Reflect(engine::FieldList<ShopSettingsTweens>& f) {
    Fields(f)("PunchOnSelect", &ShopSettingsTweens::PunchOnSelect)(
        "PunchOnUnlockSelect", &ShopSettingsTweens::PunchOnUnlockSelect)("PunchOnUnlock",
                                                                         &ShopSettingsTweens::PunchOnUnlock);
}

void ShopSettings::Reflect(engine::FieldList<ShopSettings>& f) {
    Fields(f)("General", &ShopSettings::General)("Appear", &ShopSettings::Appear)(
        "RandomUnlock", &ShopSettings::RandomUnlock)("Tweens", &ShopSettings::Tweens);
}

void ShopEditorSettings::Reflect(engine::FieldList<ShopEditorSettings>& f) {
    Fields(f)("RarityColors", &ShopEditorSettings::RarityColors)("UnlockMethodColors",
                                                                 &ShopEditorSettings::UnlockMethodColors);
}

void ShopConfig::Reflect(engine::FieldList<ShopConfig>& f) {
    Fields(f)("Shops", &ShopConfig::Shops)("ShopSettings", &ShopConfig::ShopSettings)("ShopEditorSettings",
                                                                                      &ShopConfig::ShopEditorSettings);
}

std::unique_ptr<ShopConfig> ShopConfig::FromText(std::string_view i_Text, const std::string& i_File) {
    return FromJson(engine::Assets::ParseJson(i_Text, i_File), i_File);
}

std::unique_ptr<ShopConfig> ShopConfig::FromJson(const Json& json, const std::string& i_File) {
    // The enum names are registered before reading, since the asset's shop and tab maps are keyed
    // by enums.
    RegisterConfigEnumNames();
    RegisterItemEnumNames();
    // The configuration lives on the heap and is handed on by pointer, so the items stay where
    // they are and the pointers made by Upkeep remain good.
    auto config = std::make_unique<ShopConfig>();
    engine::ReadRecord(json, *config, i_File);
    for (auto& [type, shop] : config->Shops.ShopData) shop.Upkeep(type);
    // The caption is the rarity's name and replaces any Label read from the asset.
    for (auto& [rarity, tab] : config->Shops.ShopTabData.Tabs) tab.Label = std::string(ItemRarityName(rarity));
    Check(*config, i_File);
    return config;
}

std::unique_ptr<ShopConfig> ShopConfig::LoadAsset() {
    // A configuration that names no shop asset uses the shipped catalogue's file.
    const engine::TemplateRef& named = GameConfig::Instance()->Shop;
    const std::string name = named.IsSet() ? named.Name : "config/Shop.json";
    // The asset's name is passed on as the file name, so errors from reading and checking say
    // which file they concern.
    return FromJson(engine::Assets::LoadJson(name), name);
}

} // namespace QuorvelSDKSlim::Shop
