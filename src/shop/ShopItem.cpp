/*
 * Turns a catalogue item into what one cell shows, and taps on the cell into shop events.
 * Initialize takes the item, colours the cell by rarity, lets UpdateState derive the state and
 * frames, and starts the appear tween; a later tap reads that state to tell a choice from a
 * preview. The state is a snapshot, so UpdateState has to run again after an unlock, a watched
 * video or a new level. Appear and punch both animate the scale of the same transform, which is
 * why each begins with stopTweens.
 */
#include "shop/ShopItem.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SetRefs.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shop/ShopManager.h"
#include "storage/StorageManager.h"

namespace QuorvelSDKSlim::Shop {

namespace {
int CurrentLevel() { return StorageManager::Instance()->CurrentLevel(); }
// Takes plain game objects, passed as pointers through Get(); the template below takes component
// references and switches the object they sit on.
void Show(engine::GameObject* i_Object, bool i_Value) {
    if (i_Object) i_Object->SetActive(i_Value);
}
template <class T> void Show(const engine::Ref<T>& i_Ref, bool i_Value) {
    if (T* c = i_Ref.Get()) c->GetGameObject()->SetActive(i_Value);
}
} // namespace

void ShopItem::OnEnable() {
    if (engine::Button* button = m_Button.Get()) button->OnClick.Subscribe(this, &ShopItem::onClick);
}

void ShopItem::OnDisable() {
    if (engine::Button* button = m_Button.Get()) button->OnClick.Unsubscribe(this, &ShopItem::onClick);
}

void ShopItem::Initialize(const ItemData* i_Item, int i_Position) {
    m_Item = i_Item;
    if (!i_Item) {
        // Done before hiding, so a reused cell does not come back half scaled or still marked as
        // appearing.
        stopTweens();
        GetGameObject()->SetActive(false);
        return;
    }
    // A reused cell may still have its taps switched off from earlier.
    EnableClick();
    GetGameObject()->SetActive(true);
    const TabColors& colors = ShopManager::Instance()->ShopData().ShopTabData.Get(i_Item->ItemRarity).Colors;
    if (auto* panel = m_BackgroundPanelImage.Get()) panel->SetColor(colors.ItemPanelColor);
    if (auto* frame = m_FrameSelectedImage.Get()) frame->SetColor(colors.ItemFrameColor);
    if (auto* frame = m_FramePossibleSelectedImage.Get()) frame->SetColor(colors.ItemFrameColor);
    if (auto* silhouette = m_ClosedImageSilhouette.Get()) {
        silhouette->SetColor(colors.SilhoetteColor);
        silhouette->SetSprite(i_Item->ShopSprite);
    }
    if (auto* opened = m_OpenedImage.Get()) {
        // Without a picture the cell shows the item's name alone rather than a blank white square.
        opened->SetSprite(i_Item->ShopSprite);
        opened->SetColor(i_Item->ShopSprite ? engine::Color::White() : engine::Color{1, 1, 1, 0});
    }
    if (auto* text = m_RequiredLevelText.Get()) text->SetText("Lv " + std::to_string(i_Item->RequiredLevel));
    if (auto* text = m_NameText.Get()) text->SetText(i_Item->Name);
    UpdateState();
    // Comes after UpdateState, which frames the cell without animation and so starts no punch that
    // this would have to stop.
    appear(i_Position);
}

void ShopItem::stopTweens() {
    engine::Tween::Kill(GetTransform());
    // Needed after the kill, because a tween cut off midway leaves the scale where it stood. The
    // flag is cleared here as well for the case where no tween was running and no callback fires.
    GetTransform()->SetLocalScale(engine::Vector3::One());
    m_IsAppearing = false;
}

void ShopItem::appear(int i_Position) {
    stopTweens();
    const ShopSettingsAppear& settings = ShopManager::Instance()->Settings().Appear;
    // With no duration the cell simply stays at the full scale stopTweens has just set.
    if (settings.AppearDuration <= 0.0f) return;
    // Set after stopTweens, which clears it. Both callbacks below clear it again, so an appear
    // that is cut short cannot leave the cell marked as appearing.
    m_IsAppearing = true;
    // Applied at once rather than by the tween, so the cell stays invisible during its delay.
    GetTransform()->SetLocalScale(engine::Vector3::Zero());
    // The tween targets the cell's transform, so it dies silently with the cell and `this` is safe to call.
    engine::DOScale(GetTransform(), 1.0f, settings.AppearDuration)
        .SetEase(settings.AppearEase)
        .SetDelay(settings.AppearDelay.Evaluate(i_Position))
        .OnComplete([this] { m_IsAppearing = false; })
        .OnKill([this] { m_IsAppearing = false; });
}

// Only the movement waits for `i_Delay`; a running appear is ended immediately and the cell jumps
// to full size. A punch swings around the scale it starts from, so that scale must be 1.
void ShopItem::PunchScale(const PunchSettings& i_Punch, float i_Delay) {
    stopTweens();
    engine::DOPunchScale(GetTransform(), engine::Vector3::One() * i_Punch.Power, i_Punch.Duration, i_Punch.Vibration,
                         i_Punch.Elasticity)
        .SetDelay(i_Delay)
        .OnKill([this] { GetTransform()->SetLocalScale(engine::Vector3::One()); });
}

void ShopItem::UpdateState() {
    if (!m_Item) return;
    // Being unlocked is tested first, so a video item that has been earned counts as Unlocked and
    // no longer as Ads.
    if (m_Item->IsUnlocked())
        m_State = eState::Unlocked;
    else if (m_Item->UnlockMethod == eItemUnlockMethod::WatchAD)
        m_State = eState::Ads;
    else
        m_State = eState::Locked;
    // Indices count within one item type, so the stored choice is looked up by the item's own type
    // before they are compared.
    if (ShopManager::Instance()->GetSelectedItem(m_Item->ItemType).Index == m_Item->Index)
        Select(false);
    else
        Deselect();
    if (auto* text = m_WatchedAdsText.Get())
        text->SetText(std::to_string(m_Item->WatchedAds()) + "/" + std::to_string(m_Item->RequiredAdsToWatch));
    Show(m_RequiredLevelRoot.Get(), CurrentLevel() < m_Item->RequiredLevel && m_State != eState::Unlocked);
    applyVisibility();
}

// A video item that needs level 5 is drawn closed at level 4, without its video badge; at level 5
// it is drawn open with the badge. A locked random item stays closed even when its level is
// reached. A closed cell shows either the silhouette or the question mark, depending on the
// settings.
void ShopItem::applyVisibility() {
    const bool reached = CurrentLevel() >= m_Item->RequiredLevel;
    const bool opened = m_State == eState::Unlocked || (m_State == eState::Ads && reached);
    const bool closed = m_State == eState::Locked || !reached;
    const bool silhouettes = ShopManager::Instance()->Settings().General.IsShowLockedItemSilhouettes;
    Show(m_OpenedImage, opened && !closed);
    Show(m_ClosedImageSilhouette, closed && silhouettes);
    Show(m_ClosedImageQuestionMark.Get(), closed && !silhouettes);
    Show(m_AdsRoot.Get(), m_State == eState::Ads && reached);
}

void ShopItem::Select(bool i_ForcePossible, bool i_Animate) {
    if (!m_Item) return;
    // Skipped while the cell is appearing, since a punch would kill that tween and snap the cell
    // to full size.
    if (i_Animate && !m_IsAppearing) PunchScale(ShopManager::Instance()->Settings().Tweens.PunchOnSelect);
    ShopManager* shop = ShopManager::Instance();
    const bool stored = shop->GetSelectedItem(m_Item->ItemType).Index == m_Item->Index;
    const bool locked = !m_Item->IsUnlocked();
    Show(m_FrameSelectedImage, stored);
    // A locked random item gets this frame only when forced; a locked video item gets it on every
    // call.
    Show(m_FramePossibleSelectedImage,
         locked && (i_ForcePossible || m_Item->UnlockMethod == eItemUnlockMethod::WatchAD));
}

void ShopItem::Deselect() {
    Show(m_FrameSelectedImage, false);
    Show(m_FramePossibleSelectedImage, false);
}

void ShopItem::onClick() {
    if (!m_Item) return;
    // The cell answers a tap even while taps are ignored, so a tap during a draw is seen to land.
    if (!m_IsAppearing) PunchScale(ShopManager::Instance()->Settings().Tweens.PunchOnSelect);
    if (m_isClickDisabled) return;
    ShopManager* shop = ShopManager::Instance();
    // Reported for locked items too and before any selection, so the buttons can drop an old
    // preview first.
    shop->ClickItem(*m_Item);
    switch (m_State) {
    case eState::Ads:
    case eState::Money:
        if (CurrentLevel() < m_Item->RequiredLevel) return;
        // `true` makes this a preview that is announced but not stored; the unlocked case below
        // passes `false` and replaces the stored choice.
        shop->SelectItem(*m_Item, true);
        break;
    case eState::Unlocked:
        shop->SelectItem(*m_Item, false);
        break;
    default:
        break;
    }
}

// The strings are lookup keys and must match the object names in the cell's layout. The video
// badge is the object called "RV Button Image"; the name text is the one widget a cell may lack.
void ShopItem::SetRefs(engine::SetRefsContext& i_Context) {
    engine::GameObject* root = GetGameObject();
    m_BackgroundPanelImage = i_Context.Require<engine::Image>(root, "Background Panel Image");
    m_FrameSelectedImage = i_Context.Require<engine::Image>(root, "Frame Selected Image");
    m_FramePossibleSelectedImage = i_Context.Require<engine::Image>(root, "Frame Possible Selected Image");
    m_OpenedImage = i_Context.Require<engine::Image>(root, "Opened Image");
    m_ClosedImageSilhouette = i_Context.Require<engine::Image>(root, "Closed Image Silhouette");
    m_ClosedImageQuestionMark = i_Context.Require(root, "Closed Image Question Mark");
    m_AdsRoot = i_Context.Require(root, "RV Button Image");
    m_RequiredLevelRoot = i_Context.Require(root, "Required Level Root");
    m_RequiredLevelText = i_Context.Require<engine::Text>(root, "Required Level Text");
    m_WatchedAdsText = i_Context.Require<engine::Text>(root, "Watched Ads Text");
    m_NameText = i_Context.Optional<engine::Text>(root, "Name Text");
    m_Button = i_Context.Require<engine::Button>(root, "Button");
}

} // namespace QuorvelSDKSlim::Shop
