// Whether a banner is shown, and how tall it is in a canvas's units, for the UI that must stay clear of it (the
// HUD's bottom elements and the off-screen arrows).
#pragma once
#include "core/ReflectFwd.h"
#include "core/Singleton.h"

namespace engine {
class Canvas;
}

class BannerHelpManager : public Singleton<BannerHelpManager> {
public:
    /// The banner's height in `i_Canvas` units; 0 while no banner shows or without a canvas.
    float GetBannerSize(const engine::Canvas* i_Canvas) const;
    bool IsHaveBanner() const { return m_IsHaveBanner; }
    /// The woken instance, without searching the scene (UI asks every frame); null when the scene has none.
    static const BannerHelpManager* Live() { return static_cast<const BannerHelpManager*>(s_Instance.Get()); }

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(engine::FieldList<BannerHelpManager>& f);

private:
    void onBannerShown() { m_IsHaveBanner = true; }
    void onBannerHidden() { m_IsHaveBanner = false; }

    bool m_IsHaveBanner = false;
};
