/*
 * Shows the dummy ad screens when the global ad records raise their open events, and turns button
 * presses into results reported through the adapter's parts. Waking remembers the configuration's
 * forced dummy-ads value, listens for changes of the dummy-ads switch and then registers if the
 * screens are enabled. Registration ties together the open events and the button clicks, and one
 * flag keeps subscribing and unsubscribing paired. Destruction undoes all of it and puts the
 * remembered value back.
 */
#include "ads/AdsScreensDummy.h"

#include "ads/AdsManager.h"
#include "ads/IAdParts.h"
#include "config/AdsMediationVariablesEditor.h"
#include "config/GameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/SetRefs.h"
#include "engine/ui/Button.h"

namespace {

AdsMediationVariablesEditor& AdsConfig() { return GameConfig::Instance()->AdsMediation; }

// Null when there is no manager or it holds no adapter, so callers check before use. It is looked
// up at each press, because the adapter can be set later than this component wakes.
IMediationNetwork* Network() {
    AdsManager* ads = AdsManager::Existing();
    return ads ? ads->MediationNetwork.get() : nullptr;
}

} // namespace

void AdsScreensDummy::SetRefs(engine::SetRefsContext& i_Context) {
    engine::GameObject* go = GetGameObject();
    // Both screens are required while the buttons are optional, so each later use of a button
    // checks its reference first.
    InterstitialScreen = i_Context.Require(go, "InterstitialScreen");
    RewardVideoScreen = i_Context.Require(go, "RewardVideoScreen");
    InterstitialScreenCloseButton = i_Context.Optional<engine::Button>(go, "InterstitialCloseButton");
    RewardVideoScreenCloseButton = i_Context.Optional<engine::Button>(go, "RewardVideoCloseButton");
    RewardVideoScreenFailButton = i_Context.Optional<engine::Button>(go, "RewardVideoFailButton");
}

bool AdsScreensDummy::IsEnabled() const {
    return m_IsAdsScreensDummyEnabledEditor || AdsConfig().UseDummyAdsOnDevice();
}

void AdsScreensDummy::Awake() {
    // Must be read before anything can switch the value, since OnDestroy writes this copy back.
    m_OriginalUseDummyAdsOnDeviceValue = AdsConfig().ForceUseDummyAdsOnDevice();
    // Subscribed even when the screens are disabled at this point, so that a later switch can
    // still register them.
    AdsMediationVariablesEditor::OnUseDummyAdsOnDeviceFromTestSuiteChangeEvent.Subscribe(
        this, &AdsScreensDummy::onUseDummyAdsChanged);
    Register();
}

void AdsScreensDummy::OnDestroy() {
    // Dropped before the value is restored, so the restore cannot register this object again while
    // it is being destroyed.
    AdsMediationVariablesEditor::OnUseDummyAdsOnDeviceFromTestSuiteChangeEvent.Unsubscribe(
        this, &AdsScreensDummy::onUseDummyAdsChanged);
    Unregister();
    // A developer's switch lasts as long as the screens: the configuration gets its own value back.
    AdsConfig().SetForceUseDummyAdsOnDevice(m_OriginalUseDummyAdsOnDeviceValue);
}

void AdsScreensDummy::Register() {
    // The flag makes a repeated call harmless: without it the handlers could be subscribed twice
    // and Unregister would remove them once.
    if (m_IsRegistered || !IsEnabled()) return;
    m_IsRegistered = true;
    // These records are static and outlive the component, so each subscription here needs its
    // match in Unregister.
    AdsManagerBase::InterstitialEventsGlobal.OpenEvent.Subscribe(this, &AdsScreensDummy::OnInterstitialOpened);
    AdsManagerBase::RewardVideoEventsGlobal.OpenEvent.Subscribe(this, &AdsScreensDummy::OnRewardVideoOpened);
    if (engine::Button* b = InterstitialScreenCloseButton.Get())
        b->OnClick.Subscribe(this, &AdsScreensDummy::onInterstitialClose);
    if (engine::Button* b = RewardVideoScreenCloseButton.Get())
        b->OnClick.Subscribe(this, &AdsScreensDummy::onRewardVideoClose);
    if (engine::Button* b = RewardVideoScreenFailButton.Get())
        b->OnClick.Subscribe(this, &AdsScreensDummy::onRewardVideoFail);
}

void AdsScreensDummy::Unregister() {
    if (!m_IsRegistered) return;
    m_IsRegistered = false;
    AdsManagerBase::InterstitialEventsGlobal.OpenEvent.Unsubscribe(this, &AdsScreensDummy::OnInterstitialOpened);
    AdsManagerBase::RewardVideoEventsGlobal.OpenEvent.Unsubscribe(this, &AdsScreensDummy::OnRewardVideoOpened);
    if (engine::Button* b = InterstitialScreenCloseButton.Get())
        b->OnClick.Unsubscribe(this, &AdsScreensDummy::onInterstitialClose);
    if (engine::Button* b = RewardVideoScreenCloseButton.Get())
        b->OnClick.Unsubscribe(this, &AdsScreensDummy::onRewardVideoClose);
    if (engine::Button* b = RewardVideoScreenFailButton.Get())
        b->OnClick.Unsubscribe(this, &AdsScreensDummy::onRewardVideoFail);
}

void AdsScreensDummy::onUseDummyAdsChanged(bool i_Use) {
    // Starts from a clean state whichever way the switch went. Register still asks IsEnabled, so a
    // true argument alone does not subscribe.
    Unregister();
    if (i_Use) Register();
}

void AdsScreensDummy::OnInterstitialOpened(const std::string&) {
    if (engine::GameObject* screen = InterstitialScreen.Get()) screen->SetActive(true);
}

void AdsScreensDummy::OnRewardVideoOpened(const std::string&) {
    if (engine::GameObject* screen = RewardVideoScreen.Get()) screen->SetActive(true);
}

// Each button hides its screen first (the screen's own action), then finishes the request, whose callbacks may
// open the next screen of the game.
void AdsScreensDummy::onInterstitialClose() {
    if (engine::GameObject* screen = InterstitialScreen.Get()) screen->SetActive(false);
    // Without an adapter, or with one that has no interstitial part, the screen still closes but
    // no result is reported.
    if (IMediationNetwork* network = Network())
        if (IInterstitial* part = network->Interstitial()) part->SimulateShownSuccessAndClose();
}

void AdsScreensDummy::onRewardVideoClose() {
    if (engine::GameObject* screen = RewardVideoScreen.Get()) screen->SetActive(false);
    if (IMediationNetwork* network = Network())
        if (IRewardVideo* part = network->RewardVideo()) part->SimulateShownSuccessAndClose();
}

void AdsScreensDummy::onRewardVideoFail() {
    if (engine::GameObject* screen = RewardVideoScreen.Get()) screen->SetActive(false);
    if (IMediationNetwork* network = Network())
        if (IRewardVideo* part = network->RewardVideo()) part->SimulateFailedRewardVideoLoad();
}
