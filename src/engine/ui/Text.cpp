/*
 * Keeps a text's layout in step with its string, settings and rectangle, and turns it into glyph
 * quads. Layout compares the current public fields and rectangle with those of the last build, so
 * fields may be assigned directly, while SetText raises a flag for the string. PopulateMesh
 * fetches the layout itself, so nothing has to be called before it.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMesh.h"

namespace engine {

namespace {
bool SameSettings(const TextSettings& a, const TextSettings& b) {
    return a.Size == b.Size && a.Alignment == b.Alignment && a.Style == b.Style && a.Wrap == b.Wrap &&
           a.RichText == b.RichText && a.LineSpacing == b.LineSpacing;
}
bool SameRect(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
} // namespace

void Text::SetText(std::string_view i_Text) {
    // An equal string returns early, so setting the same text every frame costs neither a rebuild
    // nor a canvas layout pass.
    if (m_Text == i_Text) return;
    m_Text.assign(i_Text.data(), i_Text.size());
    m_LayoutDirty = true;
    Canvas::MarkLayoutDirty();
}

TextSettings Text::Settings() const {
    TextSettings s;
    s.Size = FontSize;
    s.Alignment = Alignment;
    s.Style = FontStyle;
    s.Wrap = Wrap;
    s.RichText = RichText;
    s.LineSpacing = LineSpacing;
    return s;
}

const TextLayout& Text::Layout() {
    const TextSettings s = Settings();
    const Rect r = GetRectTransform()->GetRect();
    if (m_LayoutDirty || !SameSettings(s, m_LayoutSettings) || !SameRect(r, m_LayoutRect)) {
        m_Layout.Build(m_Text, s, r);
        m_LayoutSettings = s;
        m_LayoutRect = r;
        m_LayoutDirty = false;
    }
    return m_Layout;
}

float Text::PreferredWidth() {
    if (!Wrap) return Layout().Width();
    // A second layout object does the unwrapped measurement, which leaves the wrapped glyphs in
    // m_Layout intact. It is rebuilt on each call.
    TextSettings s = Settings();
    s.Wrap = false;
    m_DummyUnwrapped.Build(m_Text, s, GetRectTransform()->GetRect());
    return m_DummyUnwrapped.Width();
}

void Text::PopulateMesh(UiMeshBuilder& o_Builder) {
    const TextLayout& layout = Layout();
    if (layout.Glyphs().empty()) return;
    const engine::Color color = EffectiveColor();
    const float k = layout.Scale();
    const Font& font = Font::Get(FontStyle);
    // The field reaches `Spread` base pixels outside the outline; keep a little of it for the soft edge.
    const float outline = OutlineWidth > 0.0f ? std::min(font.DistanceUnits(OutlineWidth, FontSize), 0.45f) : 0.0f;
    for (const TextLayout::PlacedGlyph& p : layout.Glyphs()) {
        const Font::Glyph& g = *p.Glyph;
        // Set per glyph, because bold tags can mix faces with different atlases in one text.
        o_Builder.SetTexture(p.Face->AtlasTexture());
        // A tag replaces the colour but its alpha is still scaled by the element's: tag alpha 0.5
        // under element alpha 0.5 draws at 0.25.
        const engine::Color c =
            p.HasColor ? engine::Color{p.TagColor.r, p.TagColor.g, p.TagColor.b, p.TagColor.a * color.a} : color;
        const float x0 = p.Pen.x + g.X0 * k, x1 = p.Pen.x + g.X1 * k;
        const float y0 = p.Pen.y + g.Y0 * k, y1 = p.Pen.y + g.Y1 * k;
        const uint32_t a = o_Builder.AddGlyphVertex({x0, y0}, g.UvMin, c, OutlineColor, outline);
        const uint32_t b = o_Builder.AddGlyphVertex({x0, y1}, {g.UvMin.x, g.UvMax.y}, c, OutlineColor, outline);
        const uint32_t d = o_Builder.AddGlyphVertex({x1, y1}, g.UvMax, c, OutlineColor, outline);
        const uint32_t e = o_Builder.AddGlyphVertex({x1, y0}, {g.UvMax.x, g.UvMin.y}, c, OutlineColor, outline);
        o_Builder.AddQuad(a, b, d, e);
    }
}

} // namespace engine
