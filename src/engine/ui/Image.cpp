/*
 * Turns an image's rectangle into textured quads or a triangle fan, according to its type.
 * PopulateMesh sets the texture first, then hands the rectangle and the effective colour to one
 * helper, which appends the geometry. Helpers fall back to simpler ones: slicing without a border
 * and a complete fill both end as a single quad. Without a sprite, the texture is null and the
 * coordinates span 0 to 1.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiMesh.h"

namespace engine {

namespace {
// Angles of a radial fill's origins, counter-clockwise from +x, in degrees.
float OriginAngle(int i_Origin) {
    // Masking to two bits lets an out-of-range origin still pick a side; whatever matches no case
    // starts at the bottom.
    switch (i_Origin & 3) {
    case kFillOriginRadialRight:
        return 0.0f;
    case kFillOriginRadialTop:
        return 90.0f;
    case kFillOriginRadialLeft:
        return 180.0f;
    default:
        return -90.0f;
    }
}

float Wrap360(float a) {
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 below.
    a = std::fmod(a, 360.0f);
    return a < 0.0f ? a + 360.0f : a;
}
} // namespace

const Texture* Image::MainTexture() const { return m_Sprite ? m_Sprite->GetTexture().get() : nullptr; }

void Image::PopulateMesh(UiMeshBuilder& o_Builder) {
    const Rect r = GetRectTransform()->GetRect();
    // An empty rectangle draws nothing, and the radial fill divides by both sizes.
    if (r.width == 0.0f || r.height == 0.0f) return;
    const engine::Color c = EffectiveColor();
    o_Builder.SetTexture(MainTexture());
    switch (Type) {
    case eImageType::Simple:
        AddSimple(o_Builder, r, c);
        break;
    case eImageType::Sliced:
        AddSliced(o_Builder, r, c);
        break;
    case eImageType::Filled: {
        const float amount = Mathf::Clamp01(FillAmount);
        // Nothing is drawn at 0, and a full image needs no cutting, so the fill helpers only see
        // amounts strictly between 0 and 1.
        if (amount <= 0.0f) break;
        if (amount >= 1.0f)
            AddSimple(o_Builder, r, c);
        else if (FillMethod == eFillMethod::Radial360)
            AddRadialFill(o_Builder, r, c, amount);
        else
            AddLinearFill(o_Builder, r, c, amount);
        break;
    }
    }
}

void Image::AddSimple(UiMeshBuilder& o_Builder, const Rect& r, engine::Color c) const {
    const Vector2 uv0 = m_Sprite ? m_Sprite->UvMin() : Vector2::Zero();
    const Vector2 uv1 = m_Sprite ? m_Sprite->UvMax() : Vector2::One();
    o_Builder.AddRect(r, uv0, uv1, c);
}

// Cuts the rectangle into a 3 by 3 grid: corners keep their border size while the edges and the
// middle stretch.
void Image::AddSliced(UiMeshBuilder& o_Builder, const Rect& r, engine::Color c) const {
    if (!m_Sprite || !m_Sprite->HasBorder()) return AddSimple(o_Builder, r, c);
    const Vector4 b = m_Sprite->Border();
    const Vector2 size = m_Sprite->Size();
    const Vector2 uv0 = m_Sprite->UvMin(), uv1 = m_Sprite->UvMax();
    const Vector2 uvPerPixel{(uv1.x - uv0.x) / size.x, (uv1.y - uv0.y) / size.y};
    // Borders in canvas units, shrunk evenly when the rectangle is smaller than both borders together.
    float left = b.x * BorderScale, right = b.z * BorderScale, bottom = b.y * BorderScale, top = b.w * BorderScale;
    if (left + right > r.width && left + right > 0) {
        // A 30 wide rectangle with borders of 20 and 40 gets a factor of 0.5, so they become 10
        // and 20 and the middle column vanishes.
        const float k = r.width / (left + right);
        left *= k, right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        const float k = r.height / (bottom + top);
        bottom *= k, top *= k;
    }
    const float xs[4] = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
    const float ys[4] = {r.y, r.y + bottom, r.y + r.height - top, r.y + r.height};
    // Texture cuts use the unscaled borders, so shrunken or scaled corners still show their whole
    // artwork.
    const float us[4] = {uv0.x, uv0.x + b.x * uvPerPixel.x, uv1.x - b.z * uvPerPixel.x, uv1.x};
    const float vs[4] = {uv0.y, uv0.y + b.y * uvPerPixel.y, uv1.y - b.w * uvPerPixel.y, uv1.y};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            // Skips columns and rows without area, such as a side with no border.
            if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
            o_Builder.AddRect({xs[x], ys[y], xs[x + 1] - xs[x], ys[y + 1] - ys[y]}, {us[x], vs[y]},
                              {us[x + 1], vs[y + 1]}, c);
        }
}

// Shrinks the quad and its texture range together, so the image is cropped, not squeezed. A 200
// wide image filled to 0.25 from the right is 50 wide, starts 150 in, and shows the last quarter
// of the texture.
void Image::AddLinearFill(UiMeshBuilder& o_Builder, const Rect& r, engine::Color c, float amount) const {
    Vector2 uv0 = m_Sprite ? m_Sprite->UvMin() : Vector2::Zero();
    Vector2 uv1 = m_Sprite ? m_Sprite->UvMax() : Vector2::One();
    Rect part = r;
    if (FillMethod == eFillMethod::Horizontal) {
        part.width = r.width * amount;
        const float du = (uv1.x - uv0.x) * amount;
        if (FillOrigin == kFillOriginRight) {
            part.x = r.x + r.width - part.width;
            uv0.x = uv1.x - du;
        } else {
            uv1.x = uv0.x + du;
        }
    } else {
        part.height = r.height * amount;
        const float dv = (uv1.y - uv0.y) * amount;
        if (FillOrigin == kFillOriginTop) {
            part.y = r.y + r.height - part.height;
            uv0.y = uv1.y - dv;
        } else {
            uv1.y = uv0.y + dv;
        }
    }
    o_Builder.AddRect(part, uv0, uv1, c);
}

// Builds a fan around the centre whose rim follows the rectangle's edge. Corners inside the sweep
// become rim points, as a straight line between the end points would cut them off.
void Image::AddRadialFill(UiMeshBuilder& o_Builder, const Rect& r, engine::Color c, float amount) const {
    const Vector2 uv0 = m_Sprite ? m_Sprite->UvMin() : Vector2::Zero();
    const Vector2 uv1 = m_Sprite ? m_Sprite->UvMax() : Vector2::One();
    const Vector2 centre = r.Center();
    const Vector2 half{r.width * 0.5f, r.height * 0.5f};
    auto uvAt = [&](Vector2 p) {
        return Vector2{uv0.x + (p.x - r.x) / r.width * (uv1.x - uv0.x),
                       uv0.y + (p.y - r.y) / r.height * (uv1.y - uv0.y)};
    };
    // Where the ray from the centre at an angle leaves the rectangle.
    auto edgePoint = [&](float deg) {
        const float a = deg * Mathf::Deg2Rad;
        const Vector2 d{std::cos(a), std::sin(a)};
        // A ray nearly parallel to an axis never meets the sides across it, so that distance is
        // infinite. Both cannot be, and the nearer side wins: in a 200 by 100 rectangle, 45
        // degrees leaves through the top, 50 right of the centre.
        const float tx = std::fabs(d.x) > 1e-6f ? half.x / std::fabs(d.x) : Mathf::Infinity;
        const float ty = std::fabs(d.y) > 1e-6f ? half.y / std::fabs(d.y) : Mathf::Infinity;
        return centre + d * std::min(tx, ty);
    };

    const float start = OriginAngle(FillOrigin);
    const float sweep = amount * 360.0f;
    const float dir = FillClockwise ? -1.0f : 1.0f;

    // The outline of the filled part: the start edge point, the corners passed on the way, the end edge point.
    struct Corner {
        float Offset;
        Vector2 Point;
    } corners[4];
    int count = 0;
    const Vector2 cornerPoints[4] = {
        {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}, {r.x, r.y}, {r.x + r.width, r.y}};
    for (const Vector2& p : cornerPoints) {
        const float angle = std::atan2(p.y - centre.y, p.x - centre.x) * Mathf::Rad2Deg;
        // Degrees travelled from the start to the corner in the fill direction. In a square filled
        // clockwise from the top, the top right corner at 45 degrees gives 45 and the bottom right
        // gives 135, so a quarter fill passes only the first.
        const float offset = Wrap360((angle - start) * dir);
        // Strict comparisons leave out a corner lying exactly at the start or the end, which
        // edgePoint adds already.
        if (offset > 0.0f && offset < sweep) corners[count++] = {offset, p};
    }
    // At most four: a plain insertion sort (std::sort here trips GCC's array-bounds check in release builds).
    for (int i = 1; i < count; ++i)
        for (int j = i; j > 0 && corners[j].Offset < corners[j - 1].Offset; --j) std::swap(corners[j], corners[j - 1]);

    const uint32_t hub = o_Builder.AddVertex(centre, uvAt(centre), c);
    Vector2 prev = edgePoint(start);
    uint32_t prevIndex = o_Builder.AddVertex(prev, uvAt(prev), c);
    auto fanTo = [&](Vector2 p) {
        const uint32_t i = o_Builder.AddVertex(p, uvAt(p), c);
        o_Builder.AddTriangle(hub, prevIndex, i); // the UI is drawn without culling, so winding does not matter
        prevIndex = i;
    };
    for (int i = 0; i < count; ++i) fanTo(corners[i].Point);
    // Closes the fan at the end angle; with no corners passed this is its only triangle.
    fanTo(edgePoint(start + dir * sweep));
}

} // namespace engine
