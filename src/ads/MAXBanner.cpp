/*
 * Shows, hides and destroys one banner ad unit and reports each step to the caller's event record.
 * Showing creates the banner only while the requested flag is off; hiding leaves the flag on, and
 * destroying clears it. The latest record is kept by pointer, so it must outlive its use here, and
 * load failures from the network reach it through the main thread.
 */
#include "ads/MAXBanner.h"

#include "ads/AdsManagerBase.h"
#include "config/GameSettings.h"

namespace {
constexpr int kSimulatedErrorCode = 100;
} // namespace

const std::string& MAXBanner::AdUnit() const {
    const AdsMediationEditor& ids = GameSettings::Instance()->AdsMediation;
    return PlatformAdUnit(ids.MAXBannerAdUnitIdAndroid, ids.MAXBannerAdUnitIdIOS);
}

void MAXBanner::Initialize() {
    engine::AdNetwork::FormatCallbacks callbacks;
    callbacks.OnLoadFailed = [this](const std::string&, int i_Code) {
        OnMainThread([this, i_Code] { Record().OnFailed(IAdNetworkError(i_Code, "banner")); });
    };
    Listen(engine::eAdFormat::Banner, std::move(callbacks));
}

BannerEvents& MAXBanner::Record() {
    // Hiding, destroying or failing before the first show still needs a record, so the part's own
    // one is wired to the global banner events and used until a show supplies another.
    if (!m_BannerEventsDummy) {
        m_SimulatedEvents.ResetCallbacks(AdsManagerBase::BannerEventsGlobal, {}, {}, {}, {}, "None");
        m_BannerEventsDummy = &m_SimulatedEvents;
    }
    return *m_BannerEventsDummy;
}

void MAXBanner::ShowBanner(BannerEvents& i_BannerEvents) {
    m_BannerEventsDummy = &i_BannerEvents;
    engine::AdNetwork& network = Network();
    if (!m_IsBannerRequested) {
        m_IsBannerRequested = true;
        network.DestroyBanner(AdUnit());
        network.CreateBanner(AdUnit(), engine::eBannerPosition::BottomCenter);
        network.SetBannerBackgroundColor(AdUnit(), engine::Color::White());
        network.SetBannerPlacement(AdUnit(), i_BannerEvents.PlacementId == "None" ? AndroidPlacementId
                                                                                  : i_BannerEvents.PlacementId);
    }
    network.ShowBanner(AdUnit());
    // Reported right after the request, without waiting for the network to confirm it.
    i_BannerEvents.OnShown();
}

void MAXBanner::HideBanner() {
    Network().HideBanner(AdUnit());
    Record().OnHidden();
}

void MAXBanner::DestroyBanner() {
    Network().DestroyBanner(AdUnit());
    m_IsBannerRequested = false;
    BannerEvents& record = Record();
    record.OnDestroyed();
    record.OnHidden();
}

void MAXBanner::SimulateFailedBannerLoad() { Record().OnFailed(IAdNetworkError(kSimulatedErrorCode, "banner")); }
