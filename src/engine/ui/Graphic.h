// The base of everything a canvas draws: a colour, an optional material, a tint set by button transitions, and
// whether pointers hit it. Subclasses turn their rectangle into triangles.
#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Material;
class RectTransform;
class Texture;
class UiMeshBuilder;

class Graphic : public Behaviour {
public:
    ~Graphic() override;

    engine::Color GetColor() const { return m_Color; }
    void SetColor(engine::Color i_Color) { m_Color = i_Color; }
    /// Whether pointers hit this graphic (an invisible one still catches them).
    bool RaycastTarget = true;

    /// Per-graphic material; "_Desaturate" (0..1) greys it out and "_Color" multiplies its colour.
    const std::shared_ptr<Material>& GetMaterial() const { return m_Material; }
    void SetMaterial(std::shared_ptr<Material> i_Material) { m_Material = std::move(i_Material); }

    /// Colour multiplied in by a button's state transition, kept apart from the graphic's own colour.
    engine::Color Tint() const { return m_Tint; }
    void SetTint(engine::Color i_Tint) { m_Tint = i_Tint; }

    /// The rectangle this graphic fills (added with the graphic when missing).
    RectTransform* GetRectTransform();

    /// Appends the graphic's triangles, in its local rectangle space, to the builder.
    virtual void PopulateMesh(UiMeshBuilder& o_Builder) = 0;
    /// Whether a point in local space hits the graphic (its rectangle by default).
    virtual bool HitTest(Vector2 i_LocalPoint);

    /// The colour drawn before tint and group alpha: the colour times the material's "_Color" when it has one.
    engine::Color EffectiveColor() const;
    /// The material's "_Desaturate", 0 without a material.
    float DesaturateAmount() const;

    void Awake() override;

protected:
    Graphic();

private:
    engine::Color m_Color = engine::Color::White();
    engine::Color m_Tint = engine::Color::White();
    std::shared_ptr<Material> m_Material;
    Ref<RectTransform> m_Rect;
};

} // namespace engine
