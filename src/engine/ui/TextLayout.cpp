/*
 * Turns a string into positioned glyphs and line measurements. Build runs fixed stages, each using
 * what the one before left in the members: the scale, then Parse into styled characters,
 * BreakLines into index ranges, and Place into lines and glyphs. Kerning depends on where a line
 * starts, so the later stages all get it from KernedAdvance. Placed glyphs keep pointers to their
 * fonts and glyphs, which must outlive the layout.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {

namespace {
bool IsSpace(uint32_t cp) { return cp == ' ' || cp == '\t' || cp == 0xa0; }

// Lowers the text but not the prefix, so prefixes must be given in lower case. The position must
// not lie beyond the end of the text, or the unsigned subtraction wraps.
bool StartsWithNoCase(std::string_view s, size_t at, std::string_view prefix) {
    if (s.size() - at < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(uint8_t(s[at + i])) != prefix[i]) return false;
    return true;
}

bool NamedColor(std::string_view name, Color& o) {
    struct Named {
        const char* Name;
        Color Value;
    };
    static const Named kNames[] = {{"white", Color::White()}, {"black", Color::Black()}, {"red", Color::Red()},
                                   {"green", Color::Green()}, {"blue", Color::Blue()},   {"yellow", Color::Yellow()},
                                   {"grey", Color::Gray()},   {"gray", Color::Gray()},   {"orange", {1, 0.65f, 0, 1}},
                                   {"clear", Color::Clear()}};
    for (const Named& n : kNames)
        if (name == n.Name) return o = n.Value, true;
    return false;
}
} // namespace

void TextLayout::Build(std::string_view i_Text, const TextSettings& i_Settings, Rect i_Rect) {
    // Must come first, because Parse multiplies every advance by the scale.
    m_Scale = i_Settings.Size / Font::Get(i_Settings.Style).BaseSize();
    Parse(i_Text, i_Settings);
    // A width of 0 stands for no limit.
    BreakLines(i_Settings.Wrap ? i_Rect.width : 0.0f);
    Place(i_Settings, i_Rect);
}

// Applies the tag at io and moves io past it. On false neither io nor the depths have changed, so
// Parse shows the opening bracket as an ordinary character.
bool TextLayout::ReadTag(std::string_view s, size_t& io) {
    const size_t close = s.find('>', io);
    if (close == std::string_view::npos) return false;
    const std::string_view tag = s.substr(io + 1, close - io - 1);
    if (StartsWithNoCase(s, io + 1, "color=")) {
        std::string_view value = tag.substr(6);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        char buf[16] = {};
        Color c;
        // Keeps at least one zero byte at the end of the buffer, which TryParseHex is given
        // without a length.
        if (value.size() < sizeof(buf)) {
            std::copy(value.begin(), value.end(), buf);
            const bool ok = value.starts_with('#') ? Color::TryParseHex(buf, c) : NamedColor(value, c);
            if (!ok) return false;
        } else {
            return false;
        }
        // Depth keeps counting past the eight stored colours so that closing tags still pair up.
        // At depth 9 the eighth colour stays in use, and one closing tag returns to depth 8.
        if (m_ColorDepth < int(std::size(m_ColorStack))) m_ColorStack[m_ColorDepth] = c;
        ++m_ColorDepth;
    } else if (StartsWithNoCase(s, io + 1, "/color") && tag.size() == 6) {
        if (m_ColorDepth > 0) --m_ColorDepth;
    } else if (StartsWithNoCase(s, io + 1, "b") && tag.size() == 1) {
        ++m_BoldDepth;
    } else if (StartsWithNoCase(s, io + 1, "/b") && tag.size() == 2) {
        if (m_BoldDepth > 0) --m_BoldDepth;
    } else {
        return false;
    }
    io = close + 1;
    return true;
}

void TextLayout::Parse(std::string_view s, const TextSettings& i_Settings) {
    m_Chars.clear();
    m_ColorDepth = 0;
    m_BoldDepth = 0;
    const Font& normal = Font::Get(i_Settings.Style);
    const Font* bold = nullptr; // loaded when a text first asks for it
    for (size_t i = 0; i < s.size();) {
        if (i_Settings.RichText && s[i] == '<' && ReadTag(s, i)) continue;
        const uint32_t cp = Font::DecodeUtf8(s, i);
        if (cp == '\r') continue;
        if (m_BoldDepth > 0 && !bold) bold = &Font::Get(eFontStyle::Bold);
        const Font& face = m_BoldDepth > 0 ? *bold : normal;
        Char c;
        c.Codepoint = cp;
        c.Face = &face;
        c.Glyph = &face.FindGlyph(cp == '\t' ? ' ' : cp);
        c.HasColor = m_ColorDepth > 0;
        c.TagColor = c.HasColor ? m_ColorStack[std::min(m_ColorDepth, int(std::size(m_ColorStack))) - 1] : Color{};
        // A newline stays in the list with no width, for BreakLines to find. A tab is four space
        // advances wide, not a jump to a tab stop.
        c.Advance = cp == '\n' ? 0.0f : c.Glyph->Advance * m_Scale * (cp == '\t' ? 4.0f : 1.0f);
        m_Chars.push_back(c);
    }
}

// Parse stores advances without kerning, since the line starts are not known yet. The first
// character of a line has no neighbour to kern with, and pairs from different faces are not
// kerned.
float TextLayout::KernedAdvance(size_t i, size_t i_LineStart) const {
    const Char& c = m_Chars[i];
    if (i == i_LineStart) return c.Advance;
    const Char& prev = m_Chars[i - 1];
    if (prev.Face != c.Face) return c.Advance;
    return c.Advance + c.Face->Kerning(*prev.Glyph, *c.Glyph) * m_Scale;
}

void TextLayout::BreakLines(float i_MaxWidth) {
    m_LineRanges.clear();
    const size_t n = m_Chars.size();
    size_t start = 0;
    float pen = 0.0f;
    size_t lastSpace = SIZE_MAX; // the latest space of the current line
    // The small margin keeps rounding from breaking a line that fits exactly.
    const float limit = i_MaxWidth + 1e-3f;
    auto startLine = [&](size_t at) {
        start = at;
        pen = 0.0f;
        lastSpace = SIZE_MAX;
    };
    for (size_t i = 0; i < n; ++i) {
        const uint32_t cp = m_Chars[i].Codepoint;
        if (cp == '\n') {
            m_LineRanges.emplace_back(start, i);
            startLine(i + 1);
            continue;
        }
        const float advance = KernedAdvance(i, start);
        // Requiring i > start leaves at least one character on each line, even in a rectangle
        // narrower than a glyph. Spaces do not cause a break; they may run past the edge.
        if (i_MaxWidth > 0.0f && i > start && pen + advance > limit && !IsSpace(cp)) {
            if (lastSpace != SIZE_MAX) {
                // Break at the latest space: the word in progress moves to the next line.
                m_LineRanges.emplace_back(start, lastSpace);
                const size_t next = lastSpace + 1;
                startLine(next);
                // Measures the moved word again from its new start. With 10-unit glyphs, no
                // kerning and width 100, "hello world" overflows at the d: the line ends at the
                // space, worl gives 40 and the d makes 50.
                for (size_t k = next; k < i; ++k) pen += KernedAdvance(k, start);
            } else {
                // A word longer than the line is cut where it leaves the rectangle.
                m_LineRanges.emplace_back(start, i);
                startLine(i);
            }
            pen += KernedAdvance(i, start);
            continue;
        }
        if (IsSpace(cp)) lastSpace = i;
        pen += advance;
    }
    // Closes the last line, so empty text yields one empty line and a trailing newline adds one.
    m_LineRanges.emplace_back(start, n);
}

void TextLayout::AddLine(size_t i_Begin, size_t i_End) {
    Line line;
    float pen = 0.0f, width = 0.0f;
    for (size_t i = i_Begin; i < i_End; ++i) {
        pen += KernedAdvance(i, i_Begin);
        // Leaving out trailing spaces makes centred and right-aligned lines sit by their visible
        // end. Leading spaces do count.
        if (!IsSpace(m_Chars[i].Codepoint)) width = pen; // trailing spaces do not count
    }
    line.Width = width;
    m_Lines.push_back(line);
}

void TextLayout::Place(const TextSettings& i_Settings, Rect r) {
    m_Glyphs.clear();
    m_Lines.clear();
    m_Width = 0.0f;
    for (auto& [b, e] : m_LineRanges) {
        AddLine(b, e);
        m_Width = std::max(m_Width, m_Lines.back().Width);
    }
    const Font& font = Font::Get(i_Settings.Style);
    const float ascent = font.Ascent() * m_Scale, descent = font.Descent() * m_Scale;
    const float step = font.LineHeight(i_Settings.Size) * i_Settings.LineSpacing;
    const int count = int(m_Lines.size());
    m_Height = count > 0 ? float(count - 1) * step + (ascent - descent) : 0.0f;

    // Relies on the enum listing rows of three: Right is 5, giving column 2 and row 1.
    const int column = int(i_Settings.Alignment) % 3; // 0 left, 1 centre, 2 right
    const int row = int(i_Settings.Alignment) / 3;    // 0 top, 1 middle, 2 bottom
    float top = r.y + r.height;
    if (row == 1)
        top = r.y + r.height * 0.5f + m_Height * 0.5f;
    else if (row == 2)
        top = r.y + m_Height;

    for (int l = 0; l < count; ++l) {
        Line& line = m_Lines[size_t(l)];
        // The y axis points up, so each further line has a smaller baseline.
        line.Baseline = top - ascent - float(l) * step;
        float x = r.x;
        if (column == 1)
            x = r.x + (r.width - line.Width) * 0.5f;
        else if (column == 2)
            x = r.x + r.width - line.Width;
        line.FirstGlyph = int(m_Glyphs.size());
        const auto [b, e] = m_LineRanges[size_t(l)];
        float pen = x;
        for (size_t i = b; i < e; ++i) {
            const Char& c = m_Chars[i];
            // Adds the kerning part alone before placing the glyph; the plain advance follows
            // after it.
            if (i > b) pen += KernedAdvance(i, b) - c.Advance; // kerning before this glyph
            // Invisible glyphs such as spaces move the pen but are not stored, so GlyphCount can
            // be less than the line's character count.
            if (c.Glyph->Visible) m_Glyphs.push_back({c.Face, c.Glyph, {pen, line.Baseline}, c.TagColor, c.HasColor});
            pen += c.Advance;
        }
        line.GlyphCount = int(m_Glyphs.size()) - line.FirstGlyph;
    }
}

} // namespace engine
