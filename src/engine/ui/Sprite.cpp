/*
 * Makes sprites from texture regions, image files or shapes computed in code. A shape is a signed
 * distance function sampled at pixel centres, and the distance becomes the alpha of a white pixel.
 * The resulting pixels, bottom row first, are uploaded as a texture and end up in Create, which
 * works out the texture coordinates. Create refuses a missing or empty texture, and callers pass
 * that null on, so names are set only on a sprite that exists.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <stb_image.h>

#include "engine/core/Log.h"
#include "engine/render/Material.h"

namespace engine {

namespace {
// Distances are in pixels, giving a ramp one pixel wide: -0.5 or less is 255, 0 is 128, and 0.5 or
// more is 0.
uint8_t Coverage(float i_SignedDistance) { return uint8_t(std::lround(Mathf::Clamp01(0.5f - i_SignedDistance) * 255)); }

// Signed distance from p to a rectangle of half size `half` with rounded corners of radius r (negative inside).
float RoundedBoxDistance(Vector2 p, Vector2 half, float r) {
    // Folds the point into one quadrant and measures it from the centre of the corner arc. For
    // half size 10 and radius 4, the point (10, 0) gives q (4, -6) and distance 0, and the centre
    // gives -10.
    const Vector2 q{std::fabs(p.x) - half.x + r, std::fabs(p.y) - half.y + r};
    const Vector2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return outside.Magnitude() + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// White pixels whose alpha is the coverage of a shape given by its signed distance function.
template <class F> void Rasterise(int w, int h, std::vector<uint8_t>& o, F&& distance) {
    // Colour stays white even where alpha is 0, so texture filtering does not pull a dark fringe
    // into the edges.
    o.assign(size_t(w) * size_t(h) * 4, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            o[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3] = Coverage(distance(x + 0.5f, y + 0.5f));
}

std::shared_ptr<Sprite> FromPixels(int w, int h, const std::vector<uint8_t>& px, Vector4 border, const char* name) {
    auto sprite = Sprite::FromTexture(Texture::FromPixels(w, h, px.data(), true), border);
    if (sprite) sprite->Name = name;
    return sprite;
}
} // namespace

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> i_Texture, Rect i_PixelRect, Vector4 i_Border) {
    // Also keeps the divisions by width and height below from dividing by zero.
    if (!i_Texture || i_Texture->Width() <= 0 || i_Texture->Height() <= 0) return nullptr;
    auto s = std::make_shared<Sprite>();
    // Read before the move below, which leaves i_Texture null.
    const float tw = float(i_Texture->Width()), th = float(i_Texture->Height());
    s->m_Texture = std::move(i_Texture);
    s->m_PixelRect = i_PixelRect;
    // Negative borders become 0; the pixel rectangle itself is not clamped to the texture.
    s->m_Border = {std::max(0.0f, i_Border.x), std::max(0.0f, i_Border.y), std::max(0.0f, i_Border.z),
                   std::max(0.0f, i_Border.w)};
    // A region at x 32, 64 wide, in a texture 128 wide runs from u 0.25 to 0.75.
    s->m_UvMin = {i_PixelRect.x / tw, i_PixelRect.y / th};
    s->m_UvMax = {(i_PixelRect.x + i_PixelRect.width) / tw, (i_PixelRect.y + i_PixelRect.height) / th};
    return s;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> i_Texture, Vector4 i_Border) {
    if (!i_Texture) return nullptr;
    const Rect r{0, 0, float(i_Texture->Width()), float(i_Texture->Height())};
    return Create(std::move(i_Texture), r, i_Border);
}

std::shared_ptr<Sprite> Sprite::LoadPng(const std::string& i_Path, Vector4 i_Border) {
    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels makes the decoded data RGBA whatever the file holds, which the row
    // size below depends on; `channels` only receives the file's own count.
    stbi_uc* data = stbi_load(i_Path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        Log::Warning("sprite {}: cannot read the image ({})", i_Path, stbi_failure_reason());
        return nullptr;
    }
    // Files store the top row first; textures here keep the bottom row first.
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    const size_t row = size_t(w) * 4;
    // With three rows, row 0 of the file goes to row 2, row 1 stays and row 2 goes to row 0.
    for (int y = 0; y < h; ++y) std::memcpy(&px[size_t(h - 1 - y) * row], data + size_t(y) * row, row);
    stbi_image_free(data);
    auto sprite = FromTexture(Texture::FromPixels(w, h, px.data(), true), i_Border);
    if (sprite) sprite->Name = i_Path;
    return sprite;
}

void Sprite::RoundedRectPixels(int w, int h, float i_Radius, float i_OutlineWidth, std::vector<uint8_t>& o) {
    const Vector2 half{w * 0.5f - 0.5f, h * 0.5f - 0.5f}; // half a pixel inside so the edge fades within the image
    // A radius beyond half the shorter side is cut down, which gives a pill or a disc.
    const float r = Mathf::Clamp(i_Radius, 0.0f, std::min(half.x, half.y));
    Rasterise(w, h, o, [&](float x, float y) {
        const float d = RoundedBoxDistance({x - w * 0.5f, y - h * 0.5f}, half, r);
        // Turns the solid shape into a band lying inwards from its edge. For an outline of 4,
        // distances 0 and -4 both give 0 (the band's two edges), and -2 gives -2 (its middle).
        return i_OutlineWidth > 0.0f ? std::fabs(d + i_OutlineWidth * 0.5f) - i_OutlineWidth * 0.5f : d;
    });
}

void Sprite::RingPixels(int i_Diameter, float i_Thickness, std::vector<uint8_t>& o) {
    const float c = i_Diameter * 0.5f, r = c - 0.5f;
    // Needs r to be at least 0.5 for a valid range, which holds from a diameter of 2 up; Ring
    // ensures that. At the upper limit the band reaches the centre.
    const float t = Mathf::Clamp(i_Thickness, 0.5f, r);
    Rasterise(i_Diameter, i_Diameter, o, [&](float x, float y) {
        const float d = Vector2{x - c, y - c}.Magnitude() - r;
        return std::fabs(d + t * 0.5f) - t * 0.5f;
    });
}

std::shared_ptr<Sprite> Sprite::RoundedRect(float i_Radius, float i_OutlineWidth) {
    // Corners plus a small middle that the 9-slice stretches; borders end where the corner curves end.
    const int corner = std::max(1, int(std::ceil(std::max(i_Radius, i_OutlineWidth))) + 1);
    // Radius 8 without an outline gives corner 9 and size 20, leaving 2 pixels to stretch. The
    // extra pixel in the corner covers the half-pixel inset of the shape, whose curve ends 8.5
    // pixels in.
    const int size = corner * 2 + 2;
    std::vector<uint8_t> px;
    RoundedRectPixels(size, size, i_Radius, i_OutlineWidth, px);
    const float b = float(corner);
    return FromPixels(size, size, px, {b, b, b, b}, "RoundedRect");
}

std::shared_ptr<Sprite> Sprite::Circle(int i_Diameter) {
    // Below 2 pixels the half-pixel inset would leave no radius.
    const int d = std::max(2, i_Diameter);
    std::vector<uint8_t> px;
    const float c = d * 0.5f, r = c - 0.5f;
    Rasterise(d, d, px, [&](float x, float y) { return Vector2{x - c, y - c}.Magnitude() - r; });
    return FromPixels(d, d, px, {}, "Circle");
}

std::shared_ptr<Sprite> Sprite::Ring(int i_Diameter, float i_Thickness) {
    const int d = std::max(2, i_Diameter);
    std::vector<uint8_t> px;
    RingPixels(d, i_Thickness, px);
    return FromPixels(d, d, px, {}, "Ring");
}

std::shared_ptr<Sprite> Sprite::Gradient(engine::Color i_From, engine::Color i_To, bool i_Vertical) {
    constexpr int kSteps = 64;
    const int w = i_Vertical ? 1 : kSteps, h = i_Vertical ? kSteps : 1;
    // One side is always 1, so the same buffer fits both directions, and index 0 is the bottom or
    // left end.
    std::vector<uint8_t> px(size_t(kSteps) * 4);
    for (int i = 0; i < kSteps; ++i) {
        // Takes the colour at the middle of each step, so the end texels sit 1/128 of the way in
        // from the given colours.
        const engine::Color c = engine::Color::Lerp(i_From, i_To, (i + 0.5f) / kSteps);
        const float ch[4] = {c.r, c.g, c.b, c.a};
        for (int k = 0; k < 4; ++k) px[size_t(i) * 4 + size_t(k)] = uint8_t(std::lround(Mathf::Clamp01(ch[k]) * 255));
    }
    // Sample the texel centres only, so the ends of the gradient are not blended with the wrapped-around edge.
    auto tex = Texture::FromPixels(w, h, px.data(), true);
    // Along the gradient the region runs from 0.5 to 63.5 of 64 texels.
    const Rect r = i_Vertical ? Rect{0, 0.5f, 1, kSteps - 1.0f} : Rect{0.5f, 0, kSteps - 1.0f, 1};
    auto sprite = Create(std::move(tex), r);
    if (sprite) sprite->Name = "Gradient";
    return sprite;
}

} // namespace engine
