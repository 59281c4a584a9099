// One cell of a shop screen: shows an item unlocked, locked (silhouette or question mark) or as a video item with
// its watched-of-required count and level badge, frames the stored selection and a previewed item, and reports taps.
#pragma once
#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "vehicles/ItemData.h"

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

namespace QuorvelSDKSlim::Shop {

class ShopItem : public engine::Behaviour {
public:
    enum class eState { None = 0, Unlocked = 1, Locked = 2, Ads = 3, Money = 4 };

    /// Shows an item (or hides the cell for none); `i_Position` is the cell's place for the appear delay.
    void Initialize(const ItemData* i_Item, int i_Position);
    void UpdateState();
    /// Frames the cell: the selected frame for the stored selection, the possible frame for a locked item that is
    /// previewed (forced, or a video item).
    void Select(bool i_ForcePossible, bool i_Animate = false);
    void Deselect();
    /// Punches the cell's scale by `i_Punch` (a settings entry); a punch or appear already running stops first, and
    /// the scale ends at 1 whatever happens.
    void PunchScale(const struct PunchSettings& i_Punch, float i_Delay = 0.0f);
    bool IsAppearing() const { return m_IsAppearing; }
    void DisableClick() { m_isClickDisabled = true; }
    void EnableClick() { m_isClickDisabled = false; }

    const ItemData* Item() const { return m_Item; }
    eState State() const { return m_State; }
    /// A tap: the shop hears of it; unlocked items are chosen, reached video items previewed.
    void onClick();

    void OnEnable() override;
    void OnDisable() override;
    /// Binds the cell's widgets by name.
    void SetRefs(engine::SetRefsContext& i_Context) override;
    static void Reflect(engine::FieldList<ShopItem>& f);

private:
    void applyVisibility();
    void appear(int i_Position);
    void stopTweens();

    const ItemData* m_Item = nullptr;
    eState m_State = eState::None;
    bool m_isClickDisabled = false;
    bool m_IsAppearing = false;
    engine::Ref<engine::Image> m_BackgroundPanelImage;
    engine::Ref<engine::Image> m_FrameSelectedImage;
    engine::Ref<engine::Image> m_FramePossibleSelectedImage;
    engine::Ref<engine::Image> m_OpenedImage;
    engine::Ref<engine::Image> m_ClosedImageSilhouette;
    engine::Ref<engine::GameObject> m_ClosedImageQuestionMark;
    engine::Ref<engine::GameObject> m_AdsRoot;
    engine::Ref<engine::GameObject> m_RequiredLevelRoot;
    engine::Ref<engine::Text> m_RequiredLevelText;
    engine::Ref<engine::Text> m_WatchedAdsText;
    engine::Ref<engine::Text> m_NameText;
    engine::Ref<engine::Button> m_Button;
};

} // namespace QuorvelSDKSlim::Shop
