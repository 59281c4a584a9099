// The banner part of the MAX adapter: the first show creates the banner at the bottom centre on a white background,
// every show shows it; destroying it makes the next show create it again.
#pragma once
#include <string>

#include "ads/AdEvents.h"
#include "ads/AdNetworkPart.h"
#include "ads/IAdParts.h"

class MAXBanner : public AdNetworkPart, public IBanner {
public:
    /// The placement name used when a request names none.
    std::string AndroidPlacementId = "banner_android";
    /// Kept with the layout; not read.
    std::string IOSPlacementId = "banner_ios";

    void Initialize() override;
    void ShowBanner(BannerEvents& i_BannerEvents) override;
    void HideBanner() override;
    void DestroyBanner() override;
    void SimulateFailedBannerLoad() override;
    void OnApplicationPause(bool i_Pause) override { (void)i_Pause; }

    bool IsBannerRequested() const { return m_IsBannerRequested; }

    static void Reflect(engine::FieldList<MAXBanner>& f);

private:
    const std::string& AdUnit() const;
    BannerEvents& Record();

    BannerEvents* m_BannerEventsDummy = nullptr;
    BannerEvents m_SimulatedEvents;
    bool m_IsBannerRequested = false;
};
