/*
 * Shows what the scene's ad network hands it: OnEnable registers the screen as the network's
 * presenter, and the two presenter calls then fill in and show the full-screen ad or the banner
 * strip. Update runs the countdown and places the banner again when the display changes size.
 * Close ends the ad and tells the network whether it ran to the end, which is judged by
 * m_SecondsLeft, the same value the countdown text comes from.
 */
#include "screens/HouseAdScreen.h"

#include <cmath>
#include <cstdio>

#include "ads/BannerSize.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SetRefs.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void HouseAdScreen::SetRefs(engine::SetRefsContext& i_Context) {
    const engine::GameObject* root = GetGameObject();
    m_AdRoot = i_Context.Require(root, "Ad Root");
    m_Headline = i_Context.Require<engine::Text>(root, "Ad Headline");
    m_Tagline = i_Context.Require<engine::Text>(root, "Ad Tagline");
    m_Picture = i_Context.Require<engine::Image>(root, "Ad Picture");
    m_PictureText = i_Context.Require<engine::Text>(root, "Ad Picture Text");
    m_Countdown = i_Context.Require<engine::Text>(root, "Ad Countdown");
    m_CloseButton = i_Context.Require<engine::Button>(root, "Ad Close Button");
    m_BannerStrip = i_Context.Require(root, "Banner Strip");
    m_BannerImage = i_Context.Require<engine::Image>(root, "Banner Strip");
    m_BannerText = i_Context.Require<engine::Text>(root, "Banner Text");
    if (engine::GameObject* strip = m_BannerStrip.Get()) m_BannerRect = engine::EnsureRectTransform(strip);
    m_Scaler = root->GetComponent<engine::CanvasScaler>();
}

void HouseAdScreen::Awake() {
    if (engine::Button* close = m_CloseButton.Get()) close->OnClick.Subscribe(this, [this] { Close(); });
    if (engine::GameObject* ad = m_AdRoot.Get()) ad->SetActive(false);
    if (engine::GameObject* strip = m_BannerStrip.Get()) strip->SetActive(false);
}

void HouseAdScreen::OnEnable() { engine::Scene::Current()->Module<engine::AdNetwork>().SetPresenter(this); }

// Takes the presenter back so the network does not keep a pointer to a disabled screen. Both the
// scene and the module may already be gone here, hence the tests that OnEnable does without.
void HouseAdScreen::OnDisable() {
    if (engine::Scene* scene = engine::Scene::Current())
        if (auto* network = scene->FindModule<engine::AdNetwork>()) network->SetPresenter(nullptr);
}

void HouseAdScreen::PresentFullScreenAd(const engine::FullScreenAd& i_Ad) {
    m_Ad = i_Ad;
    m_IsShowing = true;
    m_SecondsLeft = i_Ad.Seconds;
    // ShowCountdown never computes -1, so the first call for each ad writes the text even when the
    // previous ad stopped on the same number.
    m_ShownSeconds = -1;
    if (!Creatives.empty()) {
        // The number wraps round the list: creative 7 of 3 shows entry 1. The test for an empty
        // list also keeps the remainder from dividing by zero.
        const HouseAdCreative& creative = Creatives[i_Ad.Creative % Creatives.size()];
        if (auto* t = m_Headline.Get()) t->SetText(creative.Headline);
        if (auto* t = m_Tagline.Get()) t->SetText(creative.Tagline);
        if (auto* t = m_PictureText.Get()) t->SetText(creative.PictureText);
        if (auto* p = m_Picture.Get()) p->SetColor(creative.PictureColor);
    }
    // A rewarded ad may be closed at any time (and then pays nothing); an interstitial only once it has run.
    if (auto* close = m_CloseButton.Get())
        close->GetGameObject()->SetActive(i_Ad.Format == engine::eAdFormat::Rewarded);
    // Must follow the close button's set-up: an interstitial of zero seconds gets its button here,
    // and the line above would hide it again.
    ShowCountdown();
    if (engine::GameObject* ad = m_AdRoot.Get()) ad->SetActive(true);
}

void HouseAdScreen::Update() {
    // Stands before the early return because a banner can be up with no full-screen ad running.
    if (IsBannerVisible() &&
        (engine::Screen::Width() != m_BannerScreenWidth || engine::Screen::Height() != m_BannerScreenHeight))
        PlaceBanner();
    if (!m_IsShowing || m_SecondsLeft <= 0.0f) return;
    // Ads run on real time: slow motion and pauses of the game do not stretch them.
    m_SecondsLeft -= engine::Time::UnscaledDeltaTime();
    ShowCountdown();
}

void HouseAdScreen::ShowCountdown() {
    // Rounds up, so 4.2 seconds left shows 5 and 0.3 shows 1. Zero appears only once the time has
    // really run out, in step with the test in Close.
    const int seconds = m_SecondsLeft > 0.0f ? int(std::ceil(m_SecondsLeft)) : 0;
    if (seconds == m_ShownSeconds) return; // the text changes once a second, without building a string each frame
    m_ShownSeconds = seconds;
    const bool rewarded = m_Ad.Format == engine::eAdFormat::Rewarded;
    if (seconds > 0)
        std::snprintf(m_DummyCountdown, sizeof m_DummyCountdown, rewarded ? "Reward in %d s" : "%d", seconds);
    else
        std::snprintf(m_DummyCountdown, sizeof m_DummyCountdown, "%s", rewarded ? "Reward earned!" : "");
    if (auto* t = m_Countdown.Get()) t->SetText(m_DummyCountdown);
    if (seconds == 0)
        if (auto* close = m_CloseButton.Get()) close->GetGameObject()->SetActive(true);
}

void HouseAdScreen::Close() {
    if (!m_IsShowing) return;
    // The outcome is read and the screen put away before the network is told. A second close
    // meanwhile returns at the top, and an ad presented from inside the dismissal is not hidden
    // afterwards.
    const bool watched = m_SecondsLeft <= 0.0f;
    m_IsShowing = false;
    if (engine::GameObject* ad = m_AdRoot.Get()) ad->SetActive(false);
    engine::Scene::Current()->Module<engine::AdNetwork>().DismissFullScreenAd(watched);
}

void HouseAdScreen::ShowBannerView(const engine::BannerView& i_View) {
    engine::GameObject* strip = m_BannerStrip.Get();
    if (!strip) return;
    // Stored before PlaceBanner, which reads it both now and on later size changes.
    m_BannerPosition = i_View.Position;
    strip->SetActive(i_View.Visible);
    if (!i_View.Visible) return;
    if (auto* image = m_BannerImage.Get()) image->SetColor(i_View.Background);
    if (!BannerLines.empty())
        if (auto* text = m_BannerText.Get()) text->SetText(BannerLines[i_View.Creative % BannerLines.size()]);
    PlaceBanner();
}

void HouseAdScreen::PlaceBanner() {
    engine::RectTransform* rect = m_BannerRect.Get();
    if (!rect) return;
    // The network serves a banner of a fixed size in pixels for the display, centred on its edge; the canvas's
    // scale turns that into canvas units.
    const int width = engine::Screen::Width(), height = engine::Screen::Height();
    const float dpi = engine::Screen::Dpi();
    m_BannerScreenWidth = width;
    m_BannerScreenHeight = height;
    const engine::CanvasScaler* scaler = m_Scaler.Get();
    // Pixels per canvas unit: at a scale of 2, a banner 640 pixels wide becomes 320 units. Without
    // a scaler, one pixel counts as one unit.
    const float scale = scaler ? scaler->ComputeScaleFactor({float(width), float(height)}) : 1.0f;
    const engine::Vector2 size{float(ads::BannerWidthPixels(dpi, width, height)) / scale,
                               float(ads::BannerHeightPixels(dpi, height)) / scale};
    // Anchor and pivot share this edge, so a zero offset puts the strip flush inside the top (1)
    // or bottom (0) of the canvas. As both anchors are the same point, the size delta is the
    // strip's full size.
    const float edge = m_BannerPosition == engine::eBannerPosition::TopCenter ? 1.0f : 0.0f;
    rect->SetAnchors({0.5f, edge}, {0.5f, edge});
    rect->SetPivot({0.5f, edge});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    rect->SetSizeDelta(size);
    FitBannerText(size);
}

void HouseAdScreen::FitBannerText(engine::Vector2 i_Size) {
    engine::Text* text = m_BannerText.Get();
    if (!text) return;
    // One line, as tall as the banner allows, made smaller when the line is wider than the banner.
    text->FontSize = i_Size.y * kBannerTextHeight;
    const float room = i_Size.x * kBannerTextWidth;
    const float wanted = text->PreferredWidth();
    if (wanted > room && wanted > 0.0f) text->FontSize *= room / wanted;
}

bool HouseAdScreen::IsBannerVisible() const {
    const engine::GameObject* strip = m_BannerStrip.Get();
    return strip && strip->ActiveSelf();
}
