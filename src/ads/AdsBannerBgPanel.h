// The strip drawn behind the network banner at the bottom of the screen: hidden until a banner shows, then as tall
// as the banner, and resized when the window changes size while the banner shows.
#pragma once
#include <string>

#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class Canvas;
class Image;
class RectTransform;
} // namespace engine

class AdsBannerBgPanel : public engine::Behaviour {
public:
    /// Raised with the strip whenever it is shown, hidden or resized.
    static inline engine::Event<AdsBannerBgPanel*> StateUpdatedListeners;

    /// The strip's image: the first image among its descendants.
    engine::Ref<engine::Image> BannerBgPanelImage;

    void OnBannerShown(const std::string& i_PlacementId);
    void OnBannerHidden(const std::string& i_PlacementId);
    /// The strip's height in `i_MainCanvas` units; 0 without a canvas or rectangle, or while no banner shows.
    float GetHeight(engine::Canvas* i_MainCanvas) const;
    /// The strip's height in the game's main canvas units.
    float GetHeight();
    float MainHeight() { return GetHeight(); }
    bool IsBannerShown() const { return m_IsBannerShown; }

    void SetRefs(engine::SetRefsContext& i_Context) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Follows the main camera's pixel size.
    void Update() override;

    static void Reflect(engine::FieldList<AdsBannerBgPanel>& f);

private:
    /// The first canvas drawn in camera screen space, else the first canvas; looked up once.
    engine::Canvas* MainCanvas();

    engine::Ref<engine::RectTransform> m_RectTransform;
    engine::Ref<engine::Canvas> m_AdsCanvas;
    engine::Ref<engine::Canvas> m_MainCanvasCache;
    engine::Ref<engine::Camera> m_MainCamera;
    int m_OldWidth = 0;
    int m_Oldheight = 0;
    bool m_IsBannerShown = false;
    engine::Vector2 m_SizeDeltaDummy;
    float m_DPI = 0.0f;
    int m_ScreenHeight = 0;
};
