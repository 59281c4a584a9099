// The unlock buttons of a shop screen: a random unlock for coins, a random unlock or coins for a rewarded video
// (whichever the tab offers), and one more video towards a previewed video item. Shows the ones that fit the shown
// tab and the previewed item, and greys out what cannot be paid or watched.
#pragma once
#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "vehicles/ItemData.h"

namespace engine {
class Button;
class Text;
} // namespace engine
namespace QuorvelSDKSlim::Collectable {
class CollectableSender;
}
class ExtendedButton_RV;
enum class eRewardVideoCallResult;

namespace QuorvelSDKSlim::Shop {

class ShopTab;
class Screen_Shop;

class ShopButtonsController : public engine::Behaviour {
public:
    enum class eState { Idle = 0, Cash = 1, RV = 2 };
    static constexpr const char* kPlacement = "None";

    /// A random unlock was paid for (coins or a video): the screen plays it.
    static inline engine::Event<> OnUnlockRandomItem;
    /// A video for the previewed video item was watched to the end: the screen counts it.
    static inline engine::Event<> OnUnlockSelectedItem;

    eState State() const { return m_State; }
    ShopTab* ActiveTab() const { return m_ActiveShopTab.Get(); }

    /// The random unlock for coins: nothing without the price or without anything to win; else the price is paid
    /// and the unlock starts.
    void onUnlockCashRandom();
    /// A tap outside the cells: back to the random offers, and a preview ends.
    void onLoseFocus() { setIdleState(); }

    void OnEnable() override;
    void OnDisable() override;
    /// Binds the four buttons, their texts, the optional "Lose Focus Button" and the first coin sender below.
    void SetRefs(engine::SetRefsContext& i_Context) override;
    static void Reflect(engine::FieldList<ShopButtonsController>& f);

private:
    void onSelectionChanged(ShopTab* i_Tab);
    void onShopOpen(eItemType) { m_PreviousSelectedItem = nullptr; }
    void onSelectItem(const ItemData& i_Item);
    void onClickItem(const ItemData& i_Item);
    void onUnlockItem(const ItemData&) { refreshButtons(); }
    void onCoinsChanged(int) { refreshButtons(); }
    void onRVRandomSuccess();
    void onRVCashSuccess();
    void onRVUnlockSuccess();
    void onRVUnlockFailed() { refreshButtons(); }
    void setupVideoButtons();

    void setIdleState();
    void setRVState();
    void disableRandomButtons();
    void refreshButtons();
    void hideIfNothing();
    int randomCost() const;
    int cashPerRV() const;

    engine::Ref<Collectable::CollectableSender> m_CoinSender;
    engine::Ref<ExtendedButton_RV> m_RVCashButton;
    engine::Ref<ExtendedButton_RV> m_RVUnlockRandomButton;
    engine::Ref<engine::Button> m_UnlockCashRandomButton;
    engine::Ref<ExtendedButton_RV> m_RVUnlockButton;
    engine::Ref<engine::Button> m_LoseFocusButton;
    engine::Ref<engine::Text> m_RVCashText;
    engine::Ref<engine::Text> m_RandomSkinCostText;
    engine::Ref<Screen_Shop> m_Screen;
    engine::Ref<ShopTab> m_ActiveShopTab;
    const ItemData* m_PreviousSelectedItem = nullptr;
    eState m_State = eState::Idle;
};

} // namespace QuorvelSDKSlim::Shop
