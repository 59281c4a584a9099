// Text drawn in its rectangle: size, nine alignments, wrapping, colour, an outline colour and width, and rich-text
// colour and bold tags. Text::Format builds texts from composite format strings such as "{0} / {1}".
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextFormat.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Text final : public Graphic {
public:
    const std::string& GetText() const { return m_Text; }
    void SetText(std::string_view i_Text);

    /// Text size in canvas units.
    float FontSize = 32.0f;
    eTextAlignment Alignment = eTextAlignment::TopLeft;
    eFontStyle FontStyle = eFontStyle::Normal;
    /// Breaks lines at the rectangle's width.
    bool Wrap = true;
    /// Reads <color=#RRGGBB>...</color> and <b>...</b> tags.
    bool RichText = true;
    float LineSpacing = 1.0f;
    /// Colour of the glyph outline, multiplied by a button's tint like the text colour.
    engine::Color OutlineColor = engine::Color::Black();
    /// Outline width in canvas units; 0 draws none. Wider outlines than the font's distance field allows are cut.
    float OutlineWidth = 0.0f;

    /// The layout for the current text, settings and rectangle (rebuilt only when one of them changed).
    const TextLayout& Layout();
    int LineCount() { return Layout().LineCount(); }
    /// Width of the widest line when nothing wraps, canvas units.
    float PreferredWidth();
    /// Height of the laid-out block of lines, canvas units.
    float PreferredHeight() { return Layout().Height(); }

    void PopulateMesh(UiMeshBuilder& o_Builder) override;

    /// Replaces {0}, {1:0.##}, {2,5} ... by the arguments (see TextFormat.h); as C#'s composite formatting.
    template <class... A> static std::string Format(std::string_view i_Format, const A&... i_Args) {
        const std::array<FormatArg, sizeof...(A)> args{FormatArg(i_Args)...};
        std::string out;
        FormatCompositeTo(out, i_Format, args.data(), args.size());
        return out;
    }

private:
    TextSettings Settings() const;
    std::string m_Text;
    TextLayout m_Layout;
    TextLayout m_DummyUnwrapped; // measuring without wrapping
    // What the cached layout was built from.
    TextSettings m_LayoutSettings;
    Rect m_LayoutRect;
    bool m_LayoutDirty = true;
};

} // namespace engine
