// Marks a UI element that sits low on its screen: while a banner shows at the bottom of the screen the element is
// raised by the banner's height, and it comes back down when the banner goes. Screens, the HUD and popups put it on
// their bottom content in their templates, so nothing a player needs to see or tap lies under the banner.
#pragma once
#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Canvas;
class RectTransform;
} // namespace engine

class KeepAboveBanner : public engine::Behaviour {
public:
    /// How far the element is raised now, in its canvas's units.
    float Raised() const { return m_Raised; }

    /// Binds the element's rectangle and the screen canvas it is drawn on.
    void SetRefs(engine::SetRefsContext& i_Context) override;
    /// Catches up with a banner that came or went while the element was hidden.
    void OnEnable() override;
    /// Follows the banner.
    void Update() override;

    static void Reflect(engine::FieldList<KeepAboveBanner>& f);

private:
    void Follow();

    engine::Ref<engine::RectTransform> m_Rect;
    engine::Ref<engine::Canvas> m_Canvas;
    /// The raise applied to the rectangle's anchored height; moves are made by the change only, so whatever else
    /// places the element keeps its say.
    float m_Raised = 0.0f;
};
