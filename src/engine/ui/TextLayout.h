// Laying out text in a rectangle without a GL context: rich-text colour and bold tags, line breaks at spaces when a
// line would leave the rectangle, nine alignments, and the measurements that follow (lines, width, height).
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Font.h"

namespace engine {

/// Where text sits in its rectangle.
enum class eTextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

struct TextSettings {
    /// Text size in canvas units (the height the font is scaled to).
    float Size = 32.0f;
    eTextAlignment Alignment = eTextAlignment::TopLeft;
    eFontStyle Style = eFontStyle::Normal;
    /// Breaks lines that would leave the rectangle's width (at spaces when the line has one).
    bool Wrap = true;
    /// Reads <color=#RRGGBB(AA)>...</color> and <b>...</b>; unknown tags show as written.
    bool RichText = true;
    /// Multiplies the distance between baselines.
    float LineSpacing = 1.0f;
};

class TextLayout {
public:
    struct PlacedGlyph {
        const Font* Face;
        const Font::Glyph* Glyph;
        /// Pen position on the baseline, in the rectangle's space.
        Vector2 Pen;
        /// Colour of a <color> tag; only meaningful when HasColor.
        engine::Color TagColor;
        bool HasColor;
    };
    struct Line {
        int FirstGlyph = 0, GlyphCount = 0;
        float Width = 0.0f;
        float Baseline = 0.0f;
    };

    /// Lays the text out in the rectangle; reuses its buffers, so steady use allocates nothing.
    void Build(std::string_view i_Text, const TextSettings& i_Settings, Rect i_Rect);

    const std::vector<PlacedGlyph>& Glyphs() const { return m_Glyphs; }
    const std::vector<Line>& Lines() const { return m_Lines; }
    int LineCount() const { return int(m_Lines.size()); }
    /// Width of the widest line, canvas units.
    float Width() const { return m_Width; }
    /// Height of the block of lines, from the first line's ascent to the last line's descent.
    float Height() const { return m_Height; }
    /// Scale from the font's base size to the text size.
    float Scale() const { return m_Scale; }

private:
    struct Char {
        uint32_t Codepoint;
        const Font* Face;
        const Font::Glyph* Glyph;
        engine::Color TagColor;
        bool HasColor;
        float Advance; // including kerning with the previous character of its line
    };
    void Parse(std::string_view i_Text, const TextSettings& i_Settings);
    bool ReadTag(std::string_view i_Text, size_t& io_Index);
    void BreakLines(float i_MaxWidth);
    void AddLine(size_t i_Begin, size_t i_End);
    float KernedAdvance(size_t i_Index, size_t i_LineStart) const;
    void Place(const TextSettings& i_Settings, Rect i_Rect);

    std::vector<Char> m_Chars;
    std::vector<PlacedGlyph> m_Glyphs;
    std::vector<Line> m_Lines;
    std::vector<std::pair<size_t, size_t>> m_LineRanges;
    engine::Color m_ColorStack[8];
    int m_ColorDepth = 0;
    int m_BoldDepth = 0;
    float m_Scale = 1.0f, m_Width = 0.0f, m_Height = 0.0f;
};

} // namespace engine
