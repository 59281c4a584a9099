// A sprite (or a plain colour when it has none) drawn in its rectangle: stretched, 9-sliced by the sprite's
// borders, or partly filled (horizontally, vertically or radially) for progress bars and timers.
#pragma once
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class Sprite;

enum class eImageType { Simple, Sliced, Filled };
enum class eFillMethod { Horizontal, Vertical, Radial360 };

/// Where a fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right,
/// 2 top, 3 left.
enum eFillOrigin : int {
    kFillOriginLeft = 0,
    kFillOriginRight = 1,
    kFillOriginBottom = 0,
    kFillOriginTop = 1,
    kFillOriginRadialBottom = 0,
    kFillOriginRadialRight = 1,
    kFillOriginRadialTop = 2,
    kFillOriginRadialLeft = 3,
};

class Image final : public Graphic {
public:
    const std::shared_ptr<engine::Sprite>& GetSprite() const { return m_Sprite; }
    void SetSprite(std::shared_ptr<engine::Sprite> i_Sprite) { m_Sprite = std::move(i_Sprite); }

    eImageType Type = eImageType::Simple;
    eFillMethod FillMethod = eFillMethod::Radial360;
    /// Share of the image shown by a fill, 0..1 (clamped when drawn).
    float FillAmount = 1.0f;
    /// See eFillOrigin.
    int FillOrigin = 0;
    /// Radial fills sweep clockwise from their origin when set.
    bool FillClockwise = true;
    /// Size of one sprite border pixel in canvas units when sliced.
    float BorderScale = 1.0f;

    void PopulateMesh(UiMeshBuilder& o_Builder) override;
    /// The texture drawn: the sprite's, or null for plain white.
    const Texture* MainTexture() const;

private:
    void AddSimple(UiMeshBuilder& o_Builder, const Rect& i_Rect, engine::Color i_Color) const;
    void AddSliced(UiMeshBuilder& o_Builder, const Rect& i_Rect, engine::Color i_Color) const;
    void AddLinearFill(UiMeshBuilder& o_Builder, const Rect& i_Rect, engine::Color i_Color, float i_Amount) const;
    void AddRadialFill(UiMeshBuilder& o_Builder, const Rect& i_Rect, engine::Color i_Color, float i_Amount) const;
    std::shared_ptr<engine::Sprite> m_Sprite;
};

} // namespace engine
