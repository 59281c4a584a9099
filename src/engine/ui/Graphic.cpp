/*
 * Finds and caches a graphic's rectangle, tests points against it, and derives colour and greying
 * from the optional material, with neutral results when the material or its property is absent.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Graphic::Graphic() = default;
Graphic::~Graphic() = default;

void Graphic::Awake() { GetRectTransform(); }

RectTransform* Graphic::GetRectTransform() {
    if (!m_Rect) m_Rect = EnsureRectTransform(GetGameObject());
    return m_Rect.Get();
}

// All four edges count as hits, so a point on the border shared by two graphics hits both.
bool Graphic::HitTest(Vector2 p) {
    const Rect r = GetRectTransform()->GetRect();
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

engine::Color Graphic::EffectiveColor() const {
    if (m_Material && m_Material->HasProperty("_Color")) return m_Color * m_Material->GetColor("_Color");
    return m_Color;
}

float Graphic::DesaturateAmount() const {
    return m_Material && m_Material->HasProperty("_Desaturate") ? Mathf::Clamp01(m_Material->GetFloat("_Desaturate"))
                                                                : 0.0f;
}

} // namespace engine
