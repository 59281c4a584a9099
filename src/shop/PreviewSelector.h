// The shop screens' preview models. A preview selector is a skin selector that also shows previews (a locked
// item tapped to have a look), so the preview model changes while the player's car keeps the stored choice.
// - PreviewSelector: the turning, dancing model of a shop: empty until the shop shows its first item, turned by
//   the rotator below it, and a dance (a random one of its list) each time an item is shown.
// - PreviewSelectorCar: one end of the car shop's model (skin, front or rear); no turning or dance of its own.
// - CarPartEnabler: the car shop's preview model, holding its car selectors; it shows the saw that belongs to the
//   front part on show, as on the car.
#pragma once
#include <vector>

#include "core/ReflectFwd.h"
#include "shop/SkinSelector.h"

class Rotator;
namespace engine {
class Animator;
}

namespace QuorvelSDKSlim::Shop {

class PreviewSelector : public SkinSelector {
public:
    bool IsRotate = true;
    bool IsDanceOnSelect = true;
    /// The dance numbers to choose from (the animator's "DanceType").
    std::vector<int> m_DanceClips;

    void OnEnable() override;
    void onSelectItem(const ItemData& i_Item) override;
    bool IsAllowPossibleSelection() const override { return true; }
    /// Fires the animator's "Dance" with a random "DanceType" of the list.
    void Dance();
    int LastDance() const { return m_LastDance; }

    /// The skins, the first rotator below (inactive ones included) and the model's animator, if any.
    void SetRefs(engine::SetRefsContext& i_Context) override;
    static void Reflect(engine::FieldList<PreviewSelector>& f);

private:
    engine::Ref<Rotator> m_Rotator;
    engine::Ref<engine::Animator> m_Animator;
    int m_LastDance = -1;
};

} // namespace QuorvelSDKSlim::Shop

class PreviewSelectorCar : public QuorvelSDKSlim::SkinSelector {
public:
    bool IsAllowPossibleSelection() const override { return true; }
    /// Shows the selector's object.
    void ActiveSelector();
    static void Reflect(engine::FieldList<PreviewSelectorCar>& f);
};

class CarPartEnabler : public engine::Behaviour {
public:
    const std::vector<engine::Ref<PreviewSelectorCar>>& CarSelectors() const { return m_CarSelectors; }
    /// The selector of a type below, or null.
    PreviewSelectorCar* Selector(QuorvelSDKSlim::Shop::eItemType i_Type) const;

    void OnEnable() override;
    void OnDisable() override;
    /// The car selectors below and the saws under "Weapons" (one per front part, in the same order).
    void SetRefs(engine::SetRefsContext& i_Context) override;
    static void Reflect(engine::FieldList<CarPartEnabler>& f);

private:
    void onFrontShown(QuorvelSDKSlim::Shop::Skin* i_Front);

    std::vector<engine::Ref<PreviewSelectorCar>> m_CarSelectors;
    engine::Ref<engine::GameObject> m_Weapons;
};
