#include "widgets/KeepAboveBanner.h"

#include "ads/BannerHelpManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/SetRefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

void KeepAboveBanner::SetRefs(engine::SetRefsContext& i_Context) {
    m_Rect = GetGameObject()->GetComponent<engine::RectTransform>();
    if (!m_Rect) i_Context.AddError("\"" + GetGameObject()->Name() + "\": keeping above the banner needs a rectangle");
    // The banner is measured against the screen, so its height is read in the units of the root canvas, whose
    // scale turns screen pixels into them.
    for (engine::GameObject* go = GetGameObject(); go; go = go->Parent())
        if (engine::Canvas* canvas = go->GetComponent<engine::Canvas>()) m_Canvas = canvas;
}

void KeepAboveBanner::OnEnable() { Follow(); }

void KeepAboveBanner::Update() { Follow(); }

void KeepAboveBanner::Follow() {
    const BannerHelpManager* banner = BannerHelpManager::Live();
    const float raise = banner ? banner->GetBannerSize(m_Canvas.Get()) : 0.0f;
    if (raise == m_Raised) return;
    engine::RectTransform* rect = m_Rect.Get();
    if (!rect) return;
    engine::Vector2 position = rect->AnchoredPosition();
    position.y += raise - m_Raised;
    rect->SetAnchoredPosition(position);
    m_Raised = raise;
}
