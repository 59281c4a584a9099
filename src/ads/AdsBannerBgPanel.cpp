/*
 * Keeps the strip in step with the global banner events: the shown handler enables the image and
 * sizes the rectangle, the hidden one disables the image, and both then raise
 * StateUpdatedListeners. Update repeats the shown handler when the main camera's pixel size
 * changes under a visible banner. GetHeight converts the strip's height into the units of another
 * canvas.
 */
#include "ads/AdsBannerBgPanel.h"

#include <vector>

#include "ads/AdsManagerBase.h"
#include "ads/BannerSize.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

void AdsBannerBgPanel::SetRefs(engine::SetRefsContext&) {
    BannerBgPanelImage = GetComponentInChildren<engine::Image>(true);
    m_RectTransform = engine::EnsureRectTransform(GetGameObject());
    m_AdsCanvas = GetComponentInParent<engine::Canvas>(true);
}

void AdsBannerBgPanel::Awake() {
    if (engine::Image* image = BannerBgPanelImage.Get()) image->SetEnabled(false);
}

void AdsBannerBgPanel::OnEnable() {
    AdsManagerBase::BannerEventsGlobal.ShownEvent.Subscribe(this, &AdsBannerBgPanel::OnBannerShown);
    AdsManagerBase::BannerEventsGlobal.HiddenEvent.Subscribe(this, &AdsBannerBgPanel::OnBannerHidden);
}

void AdsBannerBgPanel::OnDisable() {
    AdsManagerBase::BannerEventsGlobal.ShownEvent.Unsubscribe(this, &AdsBannerBgPanel::OnBannerShown);
    AdsManagerBase::BannerEventsGlobal.HiddenEvent.Unsubscribe(this, &AdsBannerBgPanel::OnBannerHidden);
}

void AdsBannerBgPanel::OnBannerShown(const std::string&) {
    m_IsBannerShown = true;
    if (engine::Image* image = BannerBgPanelImage.Get()) image->SetEnabled(true);
    m_DPI = engine::Screen::Dpi();
    m_ScreenHeight = engine::Screen::Height();
    if (engine::RectTransform* rect = m_RectTransform.Get()) {
        // The banner is measured in screen pixels; the strip's canvas may scale its units.
        const engine::Canvas* canvas = m_AdsCanvas.Get();
        // A missing canvas or a factor that is not positive counts as 1, which keeps the division
        // below defined.
        const float scale = canvas && canvas->ScaleFactor() > 0.0f ? canvas->ScaleFactor() : 1.0f;
        m_SizeDeltaDummy = rect->SizeDelta();
        // Only the height is replaced, the width stays. A banner of 150 pixels on a canvas with
        // scale factor 3 becomes 50 units.
        m_SizeDeltaDummy.y = float(ads::BannerHeightPixels(m_DPI, m_ScreenHeight)) / scale;
        rect->SetSizeDelta(m_SizeDeltaDummy);
    }
    StateUpdatedListeners.Raise(this);
}

void AdsBannerBgPanel::OnBannerHidden(const std::string&) {
    m_IsBannerShown = false;
    if (engine::Image* image = BannerBgPanelImage.Get()) image->SetEnabled(false);
    StateUpdatedListeners.Raise(this);
}

void AdsBannerBgPanel::Update() {
    engine::Camera* camera = m_MainCamera.Get();
    if (!camera) {
        m_MainCamera = engine::Camera::Main();
        return;
    }
    const int width = camera->PixelWidth(), height = camera->PixelHeight();
    if (width == m_OldWidth && height == m_Oldheight) return;
    m_OldWidth = width;
    m_Oldheight = height;
    // Calls the handler directly instead of raising the global event, so the strip is measured
    // again and its own listeners are told, while other subscribers do not hear of a second
    // banner.
    if (m_IsBannerShown) OnBannerShown(AdsManagerBase::BannerEventsGlobal.PlacementId);
}

float AdsBannerBgPanel::GetHeight(engine::Canvas* i_MainCanvas) const {
    engine::Canvas* stripCanvas = m_AdsCanvas.Get();
    engine::RectTransform* rect = m_RectTransform.Get();
    if (!i_MainCanvas || !stripCanvas || !rect || !m_IsBannerShown || !GetGameObject()->ActiveInHierarchy())
        return 0.0f;
    engine::RectTransform* mainRect = i_MainCanvas->GetRectTransform();
    engine::RectTransform* stripCanvasRect = stripCanvas->GetRectTransform();
    const float stripCanvasHeight = stripCanvasRect->GetRect().height;
    if (stripCanvasHeight <= 0.0f) return 0.0f;
    // The strip keeps its share of the canvas height: 50 units on a strip canvas 960 high become
    // 100 units on a main canvas 1920 high.
    return mainRect->GetRect().height / stripCanvasHeight * rect->GetRect().height;
}

float AdsBannerBgPanel::GetHeight() { return GetHeight(MainCanvas()); }

engine::Canvas* AdsBannerBgPanel::MainCanvas() {
    if (engine::Canvas* cached = m_MainCanvasCache.Get()) return cached;
    engine::Scene* scene = GetGameObject()->GetScene();
    std::vector<engine::Canvas*> canvases;
    scene->FindObjectsOfType(canvases);
    for (engine::Canvas* canvas : canvases)
        if (canvas->RenderMode == engine::eRenderMode::ScreenSpaceCamera) return (m_MainCanvasCache = canvas).Get();
    // The fallback is cached too, so a camera space canvas added later is not picked up while this
    // one still exists.
    if (!canvases.empty()) m_MainCanvasCache = canvases.front();
    return m_MainCanvasCache.Get();
}
