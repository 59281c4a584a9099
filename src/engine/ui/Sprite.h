// Sprites: a region of a texture with optional 9-slice borders, loaded from PNG files or generated in code (rounded
// rectangles, circles, rings, gradients) so screens get clean rounded buttons and panels without shipped art.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture;

class Sprite {
public:
    /// A region of a texture, in pixels from its bottom-left corner, with 9-slice borders (left, bottom, right,
    /// top) in pixels; zero borders mean the sprite only stretches.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> i_Texture, Rect i_PixelRect, Vector4 i_Border = {});
    /// The whole texture as a sprite.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> i_Texture, Vector4 i_Border = {});
    /// Loads a PNG; null (and a logged warning naming the file) when it cannot be read.
    static std::shared_ptr<Sprite> LoadPng(const std::string& i_Path, Vector4 i_Border = {});

    // Generated shapes are white with anti-aliased edges, so an image's colour gives them their colour.

    /// A rounded rectangle sliced so it stretches to any size: corners of `i_Radius` pixels, filled, or only an
    /// outline of `i_OutlineWidth` pixels when that is above 0.
    static std::shared_ptr<Sprite> RoundedRect(float i_Radius, float i_OutlineWidth = 0.0f);
    /// A filled disc of `i_Diameter` pixels.
    static std::shared_ptr<Sprite> Circle(int i_Diameter);
    /// A ring of `i_Diameter` pixels with a band `i_Thickness` pixels wide.
    static std::shared_ptr<Sprite> Ring(int i_Diameter, float i_Thickness);
    /// A gradient from `i_From` (bottom or left) to `i_To` (top or right).
    static std::shared_ptr<Sprite> Gradient(engine::Color i_From, engine::Color i_To, bool i_Vertical = true);

    /// RGBA8 pixels of the generated shapes, bottom row first (what the generators above upload).
    static void RoundedRectPixels(int i_Width, int i_Height, float i_Radius, float i_OutlineWidth,
                                  std::vector<uint8_t>& o_Rgba);
    static void RingPixels(int i_Diameter, float i_Thickness, std::vector<uint8_t>& o_Rgba);

    const std::shared_ptr<Texture>& GetTexture() const { return m_Texture; }
    /// Region in the texture, pixels.
    Rect PixelRect() const { return m_PixelRect; }
    /// 9-slice borders in pixels: left, bottom, right, top.
    Vector4 Border() const { return m_Border; }
    bool HasBorder() const { return m_Border.x > 0 || m_Border.y > 0 || m_Border.z > 0 || m_Border.w > 0; }
    /// Size in pixels.
    Vector2 Size() const { return {m_PixelRect.width, m_PixelRect.height}; }
    /// Texture coordinates of the region's corners.
    Vector2 UvMin() const { return m_UvMin; }
    Vector2 UvMax() const { return m_UvMax; }
    std::string Name;

private:
    std::shared_ptr<Texture> m_Texture;
    Rect m_PixelRect;
    Vector4 m_Border;
    Vector2 m_UvMin, m_UvMax{1, 1};
};

} // namespace engine
