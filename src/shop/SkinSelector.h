// Applies the shop's selection of one item type to the model objects below it (the Skin components): the stored
// selection always, and previews too for the preview selectors. The player's car carries one per item type.
#pragma once
#include <vector>

#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "vehicles/ItemData.h"

class ItemSelector;

namespace QuorvelSDKSlim::Shop {
class Skin;
}

namespace QuorvelSDKSlim {

class SkinSelector : public engine::Behaviour {
public:
    /// Raised with the skin just shown.
    engine::Event<Shop::Skin*> OnSelected;

    void OnEnable() override;
    void OnDisable() override;
    /// Shows the item's model when the item is of this selector's type and may be shown here.
    virtual void onSelectItem(const Shop::ItemData& i_Item);
    /// Shows a uniformly random skin of the selector.
    void SelectRandom();
    void DisableAllItems();
    /// Deactivates every skin, shows the dummy model unless the skin is the first or last, activates the skin.
    void ShowSkin(Shop::Skin* i_Skin);
    /// False: only stored selections are shown (the car); the preview selectors allow previews.
    virtual bool IsAllowPossibleSelection() const { return false; }

    Shop::eItemType Type() const { return m_Type; }
    void SetType(Shop::eItemType i_Type) { m_Type = i_Type; }
    bool IsManualSelection() const { return m_IsManualSelection; }
    void SetManualSelection(bool i_Value) { m_IsManualSelection = i_Value; }
    const std::vector<engine::Ref<Shop::Skin>>& Skins() const { return m_Skins; }
    /// The skin whose object is active, if any.
    Shop::Skin* ShownSkin() const;

    /// Collects every Skin below (inactive ones included) and gives each this selector's type; the optional
    /// "DummyModel"; the car's item selector above, which then follows the shown parts.
    void SetRefs(engine::SetRefsContext& i_Context) override;
    static void Reflect(engine::FieldList<SkinSelector>& f);

protected:
    void applyStoredSelection();
    void handleSelectItem(const Shop::ItemData& i_Item) { onSelectItem(i_Item); }

    Shop::eItemType m_Type = Shop::eItemType::Skin;
    std::vector<engine::Ref<Shop::Skin>> m_Skins;
    bool m_IsManualSelection = false;
    engine::Ref<engine::GameObject> m_DummyModel;
    engine::Ref<ItemSelector> m_CarItemSelector;
};

} // namespace QuorvelSDKSlim
