// The game's own ads, drawn for the local ad network: a full-screen house ad (one of the game's levels or cars,
// picked by the network) with a countdown and a close button, and the banner at the bottom centre, of the size the
// network serves on the display (see ads/BannerSize.h), drawn above the ads' own strip behind it. A rewarded
// ad pays only when its countdown has run out before the player closes it; an interstitial's close button appears
// when its countdown ends.
#pragma once
#include <string>
#include <vector>

#include "core/ReflectFwd.h"
#include "engine/adnetwork/AdNetwork.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Button;
class CanvasScaler;
class Image;
class RectTransform;
class Text;
} // namespace engine

/// One house ad: what it shows.
struct HouseAdCreative {
    std::string Headline;
    std::string Tagline;
    engine::Color PictureColor = engine::Color::White();
    std::string PictureText;

    static void Reflect(engine::FieldList<HouseAdCreative>& f);
};

class HouseAdScreen : public engine::Behaviour, public engine::IAdPresenter {
public:
    /// The house ads, in the network's creative order (it picks one by number, wrapping).
    std::vector<HouseAdCreative> Creatives;
    /// The banner's lines, picked the same way.
    std::vector<std::string> BannerLines;

    void SetRefs(engine::SetRefsContext& i_Context) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void PresentFullScreenAd(const engine::FullScreenAd& i_Ad) override;
    void ShowBannerView(const engine::BannerView& i_View) override;

    bool IsShowingAd() const { return m_IsShowing; }
    engine::eAdFormat ShownFormat() const { return m_Ad.Format; }
    /// Real seconds left on the countdown of the ad on show.
    float SecondsLeft() const { return m_SecondsLeft; }
    bool IsWatchedToEnd() const { return m_IsShowing && m_SecondsLeft <= 0.0f; }
    bool IsBannerVisible() const;
    /// The player's close: ends the ad, paying a rewarded one only when it was watched to the end.
    void Close();

    static void Reflect(engine::FieldList<HouseAdScreen>& f);

private:
    /// Of the banner's height, the part its line of text takes; of its width, the most the line may take.
    static constexpr float kBannerTextHeight = 0.42f;
    static constexpr float kBannerTextWidth = 0.92f;

    void ShowCountdown();
    /// Sizes and places the banner for the display as it is now.
    void PlaceBanner();
    /// Fits the banner's line into a banner of that size, canvas units.
    void FitBannerText(engine::Vector2 i_Size);

    engine::Ref<engine::GameObject> m_AdRoot;
    engine::Ref<engine::Text> m_Headline;
    engine::Ref<engine::Text> m_Tagline;
    engine::Ref<engine::Image> m_Picture;
    engine::Ref<engine::Text> m_PictureText;
    engine::Ref<engine::Text> m_Countdown;
    engine::Ref<engine::Button> m_CloseButton;
    engine::Ref<engine::GameObject> m_BannerStrip;
    engine::Ref<engine::Image> m_BannerImage;
    engine::Ref<engine::Text> m_BannerText;
    engine::Ref<engine::RectTransform> m_BannerRect;
    engine::Ref<engine::CanvasScaler> m_Scaler;
    engine::eBannerPosition m_BannerPosition = engine::eBannerPosition::BottomCenter;
    /// The display size the banner was placed for, pixels.
    int m_BannerScreenWidth = 0;
    int m_BannerScreenHeight = 0;

    engine::FullScreenAd m_Ad;
    bool m_IsShowing = false;
    float m_SecondsLeft = 0.0f;
    int m_ShownSeconds = -1;
    char m_DummyCountdown[64] = {};
};
