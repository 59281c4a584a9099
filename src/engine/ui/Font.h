// Fonts for UI text: a TrueType face (DejaVu Sans, regular and bold, as fontconfig finds it on the system, else as
// shipped with the assets) baked at start-up into a distance-field atlas, so one atlas draws crisp text and
// outlines at any size, with metrics for measuring text without a GL context.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture;

enum class eFontStyle { Normal, Bold };

class Font {
public:
    struct Glyph {
        uint32_t Codepoint = 0;
        int Index = 0; // the face's glyph index
        /// Pen advance, in pixels at the base size.
        float Advance = 0.0f;
        /// The glyph's quad relative to the pen on the baseline (y up), in pixels at the base size.
        float X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
        Vector2 UvMin, UvMax;
        bool Visible = false;
    };

    ~Font();
    /// The family UI text asks the system for.
    static constexpr const char* kFamily = "DejaVu Sans";

    /// Chooses the files of both UI faces: fontconfig's TrueType match for the family and style, else the face's
    /// file ("DejaVuSans.ttf", "DejaVuSans-Bold.ttf") in `i_ShippedFolder` (empty: none). Call before the first text
    /// is measured; false, with a message naming what was looked for, when a face has neither.
    static bool FindFaces(const std::string& i_ShippedFolder, std::string& o_Error);
    /// The TrueType file fontconfig matches for the family and style; empty when it has none.
    static std::string MatchSystemFace(std::string_view i_Family, eFontStyle i_Style);
    /// The face of that style, loaded on first use from the files FindFaces chose (FindFaces runs without a shipped
    /// folder when it has not been called). A face that cannot be found or read is reported as an error; the font
    /// then has no glyphs and text measures and draws as nothing.
    static const Font& Get(eFontStyle i_Style);
    /// Loads a TrueType file and bakes its atlas; null and a logged error when the file cannot be used.
    static std::unique_ptr<Font> Load(const std::string& i_Path);

    bool IsValid() const { return !m_Glyphs.empty(); }
    const std::string& Path() const { return m_Path; }

    /// The glyph of a code point, or of '?' when the face lacks it.
    const Glyph& FindGlyph(uint32_t i_Codepoint) const;
    /// Extra advance between two glyphs, in pixels at the base size.
    float Kerning(const Glyph& i_Left, const Glyph& i_Right) const;

    /// Pixel size the atlas is baked at; metrics below are at this size.
    float BaseSize() const { return m_BaseSize; }
    float Ascent() const { return m_Ascent; }
    /// Below the baseline, negative.
    float Descent() const { return m_Descent; }
    float LineGap() const { return m_LineGap; }
    /// Distance from one baseline to the next at a text size, in pixels.
    float LineHeight(float i_Size) const { return (m_Ascent - m_Descent + m_LineGap) * i_Size / m_BaseSize; }
    /// Width of the distance field's soft edge on each side of a glyph outline, pixels at the base size.
    float Spread() const { return m_Spread; }
    /// A width in pixels at a text size, in the atlas's distance units (the shader's outline width).
    float DistanceUnits(float i_Pixels, float i_Size) const;

    /// Width of the widest line of plain UTF-8 text at a size, in pixels.
    float MeasureWidth(std::string_view i_Utf8, float i_Size) const;

    int AtlasWidth() const { return m_AtlasWidth; }
    int AtlasHeight() const { return m_AtlasHeight; }
    /// The atlas as a texture (made on first use; render and ui modules only).
    const Texture* AtlasTexture() const;

    /// Reads one UTF-8 code point at `io_Index` and moves past it; malformed bytes read as U+FFFD.
    static uint32_t DecodeUtf8(std::string_view i_Text, size_t& io_Index);

private:
    Font() = default;
    struct Face;
    struct Bitmap;
    bool Bake(const std::string& i_Path, std::string& o_Error);
    // Bake's steps, in the order it takes them.
    bool OpenFace(const std::string& i_Path, std::string& o_Error);
    void ReadMetrics();
    void CollectGlyphs();
    std::vector<Bitmap> BakeDistanceFields();
    /// Places the bitmaps in the atlas; returns its height.
    static int PackShelves(std::vector<Bitmap>& io_Bitmaps);
    void CopyIntoAtlas(const std::vector<Bitmap>& i_Bitmaps);
    void BuildLookup();

    std::string m_Path;
    std::unique_ptr<Face> m_Face;
    std::vector<Glyph> m_Glyphs;
    std::vector<int> m_Direct;                      // glyph slot by code point below kDirect, -1 for none
    std::vector<std::pair<uint32_t, int>> m_Others; // sorted code points above it
    int m_Fallback = -1;
    float m_BaseSize = 40.0f, m_Spread = 5.0f;
    float m_Scale = 1.0f; // face units to base pixels
    float m_Ascent = 0, m_Descent = 0, m_LineGap = 0;
    int m_AtlasWidth = 0, m_AtlasHeight = 0;
    std::vector<uint8_t> m_AtlasRgba; // handed to the texture, then released
    mutable std::shared_ptr<Texture> m_Texture;
};

} // namespace engine
