// Baking the UI fonts: a TrueType face read with stb_truetype, one distance field per glyph packed into one atlas,
// and the glyph lookup and metrics text layout reads.
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include <fontconfig/fontconfig.h>
#include <stb_truetype.h>

#include "engine/core/Log.h"
#include "engine/render/Material.h"

namespace engine {

namespace {
constexpr uint32_t kDirect = 0x100; // Basic Latin and Latin-1 by table; anything else by search
// The atlas width is fixed and only the height varies, so PackShelves wraps rows at this width.
constexpr int kAtlasWidth = 1024;
// Empty texels between glyphs and along the atlas edges, so that filtered sampling at a quad's
// border does not pick up a neighbour.
constexpr int kGap = 1;

// The shipped files of the two faces, by style.
const char* const kShippedFiles[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};

// The files FindFaces chose, by style; empty until it ran, or when it found none.
std::string g_FaceFiles[2];
// Set even when the search fails, so Get does not repeat a failed search.
bool g_FacesSearched = false;

const char* StyleName(eFontStyle i_Style) { return i_Style == eFontStyle::Bold ? "bold" : "regular"; }

// The characters baked: printable ASCII, Latin-1, and the punctuation and symbols UI text uses. Others show as '?'.
void AppendCharacterSet(std::vector<uint32_t>& o) {
    // Space comes first, so it takes slot 0, which BuildLookup falls back on when the face has no
    // '?'.
    for (uint32_t c = 0x20; c < 0x7f; ++c) o.push_back(c);
    for (uint32_t c = 0xa0; c < 0x100; ++c) o.push_back(c);
    for (uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201cu, 0x201du, 0x2022u, 0x2026u, 0x20acu, 0x2190u,
                       0x2191u, 0x2192u, 0x2193u, 0x2605u, 0x2606u, 0x2665u, 0x2713u, 0x2715u, 0x221eu, 0x25b6u})
        o.push_back(c);
}

// Reads the whole file into memory; false when it is missing, empty or read short. The error code
// overload below keeps a failed lookup from throwing.
bool ReadFile(const std::string& i_Path, std::vector<unsigned char>& o_Data) {
    // Only a regular file: opening a pipe in a font's place would block start-up for ever.
    std::error_code error;
    if (!std::filesystem::is_regular_file(i_Path, error)) return false;
    FILE* f = std::fopen(i_Path.c_str(), "rb");
    if (!f) return false;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    bool ok = size > 0;
    if (ok) {
        o_Data.resize(size_t(size));
        ok = std::fread(o_Data.data(), 1, size_t(size), f) == size_t(size);
    }
    std::fclose(f);
    return ok;
}

} // namespace

// The font info keeps pointers into Data, so the bytes must stay unchanged for as long as Info is
// used; Kerning still reads them long after baking.
struct Font::Face {
    std::vector<unsigned char> Data;
    stbtt_fontinfo Info{};
};

/// One glyph's distance field, owned until it is copied into the atlas, and where it goes there.
struct Font::Bitmap {
    // Slot is the index in m_Glyphs. It ties the bitmap to its glyph once invisible ones have been
    // erased and positions no longer match. X and Y count from the atlas's top left corner.
    int Slot, W, H, X = 0, Y = 0;
    unsigned char* Pixels;
};

// Defined here because Face is complete only in this file, and unique_ptr needs the full type to
// delete it.
Font::~Font() = default;

// Builds a fontconfig pattern, lets the configuration and the defaults fill it in, then walks the
// fonts sorted by closeness. Only the format is checked, so the result can belong to another
// family when the one asked for is not installed.
std::string Font::MatchSystemFace(std::string_view i_Family, eFontStyle i_Style) {
    if (!FcInit()) return {};
    FcPattern* pattern = FcPatternCreate();
    // A string_view need not end in a zero byte, which the C call relies on.
    const std::string family(i_Family);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, i_Style == eFontStyle::Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // Both substitutions must come before the sort, which expects a completed pattern.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // The best matches first; the first TrueType one with a file is taken (bitmap and Type 1 faces cannot be baked).
    FcFontSet* sorted = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
    std::string file;
    for (int i = 0; sorted && i < sorted->nfont && file.empty(); ++i) {
        FcChar8* format = nullptr;
        FcChar8* path = nullptr;
        if (FcPatternGetString(sorted->fonts[i], FC_FONTFORMAT, 0, &format) != FcResultMatch ||
            std::strcmp(reinterpret_cast<const char*>(format), "TrueType") != 0)
            continue;
        // The path belongs to the font set, so it is copied into the string before the set is
        // destroyed below.
        if (FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &path) == FcResultMatch)
            file = reinterpret_cast<const char*>(path);
    }
    if (sorted) FcFontSetDestroy(sorted);
    FcPatternDestroy(pattern);
    return file;
}

// Takes the system's face for each style first and the shipped file only as a substitute. It stops
// at the first style that has neither, so the message names that one.
bool Font::FindFaces(const std::string& i_ShippedFolder, std::string& o_Error) {
    g_FacesSearched = true;
    o_Error.clear();
    for (eFontStyle style : {eFontStyle::Normal, eFontStyle::Bold}) {
        const int k = style == eFontStyle::Bold ? 1 : 0;
        g_FaceFiles[k] = MatchSystemFace(kFamily, style);
        if (!g_FaceFiles[k].empty()) continue;
        std::error_code error;
        const std::filesystem::path shipped = std::filesystem::path(i_ShippedFolder) / kShippedFiles[k];
        if (!i_ShippedFolder.empty() && std::filesystem::is_regular_file(shipped, error)) {
            g_FaceFiles[k] = shipped.string();
            continue;
        }
        o_Error = fmt::format("no UI font: fontconfig has no TrueType face for \"{}\" ({}){} (Debian package "
                              "fonts-dejavu-core)",
                              kFamily, StyleName(style),
                              i_ShippedFolder.empty() ? std::string(" and no font is shipped")
                                                      : " and there is no " + shipped.string());
        return false;
    }
    return true;
}

// Each style is loaded once and kept until the program ends; choosing other files later does not
// change a font already handed out.
const Font& Font::Get(eFontStyle i_Style) {
    static std::unique_ptr<Font> fonts[2];
    const int k = i_Style == eFontStyle::Bold ? 1 : 0;
    if (!fonts[k]) {
        std::string error;
        if (!g_FacesSearched && !FindFaces({}, error)) Log::Error("{}; text will not show", error);
        if (!g_FaceFiles[k].empty()) fonts[k] = Load(g_FaceFiles[k]);
        // An empty font is stored after a failure, so callers still get a valid reference and the
        // file is not read and reported again on each call.
        if (!fonts[k]) {
            fonts[k].reset(new Font());
            fonts[k]->m_Path = g_FaceFiles[k];
        }
    }
    return *fonts[k];
}

std::unique_ptr<Font> Font::Load(const std::string& i_Path) {
    // The constructor is private, so make_unique cannot be used here.
    std::unique_ptr<Font> font(new Font());
    std::string error;
    if (!font->Bake(i_Path, error)) {
        Log::Error("font {}: {}", i_Path, error);
        return nullptr;
    }
    return font;
}

// The steps depend on each other: the metrics set the scale that glyph advances and bitmaps use,
// packing needs the bitmap sizes, and copying needs the final atlas height. Failures set the
// message and return false through the comma operator.
bool Font::Bake(const std::string& i_Path, std::string& o_Error) {
    m_Path = i_Path;
    if (!OpenFace(i_Path, o_Error)) return false;
    ReadMetrics();
    CollectGlyphs();
    if (m_Glyphs.empty()) return o_Error = "the font has none of the needed characters", false;
    std::vector<Bitmap> bitmaps = BakeDistanceFields();
    m_AtlasWidth = kAtlasWidth;
    m_AtlasHeight = PackShelves(bitmaps);
    CopyIntoAtlas(bitmaps);
    BuildLookup();
    return true;
}

bool Font::OpenFace(const std::string& i_Path, std::string& o_Error) {
    m_Face = std::make_unique<Face>();
    if (!ReadFile(i_Path, m_Face->Data)) return o_Error = "cannot read the file", false;
    // Index 0 picks the first face of a collection and gives offset 0 for a plain font file; a
    // negative offset means the data is not a font.
    const int offset = stbtt_GetFontOffsetForIndex(m_Face->Data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&m_Face->Info, m_Face->Data.data(), offset))
        return o_Error = "not a TrueType font", false;
    return true;
}

void Font::ReadMetrics() {
    // This scale makes ascent minus descent equal the base size, 40 pixels. At text size 20,
    // LineHeight is therefore 20 plus half the baked line gap.
    m_Scale = stbtt_ScaleForPixelHeight(&m_Face->Info, m_BaseSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&m_Face->Info, &ascent, &descent, &gap);
    m_Ascent = float(ascent) * m_Scale;
    m_Descent = float(descent) * m_Scale;
    m_LineGap = float(gap) * m_Scale;
}

void Font::CollectGlyphs() {
    const stbtt_fontinfo& info = m_Face->Info;
    std::vector<uint32_t> chars;
    AppendCharacterSet(chars);
    for (uint32_t cp : chars) {
        const int index = stbtt_FindGlyphIndex(&info, int(cp));
        // Index 0 is the face's missing-glyph entry, so such characters are left out and FindGlyph
        // later answers with the fallback. Space is kept regardless, as text needs its advance.
        if (index == 0 && cp != ' ') continue;
        Glyph g;
        g.Codepoint = cp;
        g.Index = index;
        int advance = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&info, index, &advance, &lsb);
        g.Advance = float(advance) * m_Scale;
        m_Glyphs.push_back(g);
    }
}

std::vector<Font::Bitmap> Font::BakeDistanceFields() {
    // The distance fields take most of the start-up time, so they are made on several threads (the face is only
    // read; each call allocates its own bitmap).
    const stbtt_fontinfo& info = m_Face->Info;
    // Sized before the threads start, so no element moves while they write. Each index is handled
    // by one thread, which touches only that bitmap and that glyph, so no lock is needed.
    std::vector<Bitmap> bitmaps(m_Glyphs.size());
    // The bitmap must reach as far as the field does; with a spread of 5 that is 5 pixels on each
    // side, where the value has dropped from 128 to 0 at 25.6 a pixel.
    const int padding = int(std::ceil(m_Spread));
    const float distScale = 128.0f / m_Spread; // 0.5 at the outline, 0 at `m_Spread` pixels outside it
    auto bake = [&](size_t i_First, size_t i_Step) {
        for (size_t i = i_First; i < m_Glyphs.size(); i += i_Step) {
            Bitmap& b = bitmaps[i];
            b = {int(i), 0, 0, 0, 0, nullptr};
            int xoff = 0, yoff = 0;
            // Glyphs without an outline, such as space, keep a null bitmap. They stay in m_Glyphs
            // for their advance but are not visible.
            if (!stbtt_IsGlyphEmpty(&info, m_Glyphs[i].Index))
                b.Pixels = stbtt_GetGlyphSDF(&info, m_Scale, m_Glyphs[i].Index, padding, 128, distScale, &b.W, &b.H,
                                             &xoff, &yoff);
            Glyph& g = m_Glyphs[i];
            g.Visible = b.Pixels != nullptr;
            // stb_truetype's offsets run downwards from the baseline, while the quad's y runs up,
            // hence the signs: an offset of -30 with height 35 gives Y1 = 30 and Y0 = -5.
            g.X0 = float(xoff);
            g.X1 = float(xoff + b.W);
            g.Y1 = float(-yoff);
            g.Y0 = float(-(yoff + b.H));
        }
    };
    // hardware_concurrency may return 0 when the count is unknown; the clamp then leaves one
    // worker, the calling thread.
    const size_t workers = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::vector<std::thread> threads;
    // Glyphs are dealt out in strides: with 4 workers, thread 1 bakes 1, 5, 9 and so on, while the
    // calling thread takes 0, 4, 8.
    for (size_t k = 1; k < workers; ++k) threads.emplace_back(bake, k, workers);
    bake(0, workers);
    // All threads must finish before the erase below moves elements of the vector they write to.
    for (std::thread& t : threads) t.join();
    std::erase_if(bitmaps, [](const Bitmap& b) { return b.Pixels == nullptr; });
    return bitmaps;
}

int Font::PackShelves(std::vector<Bitmap>& io_Bitmaps) {
    // Shelf packing, tallest first; the atlas grows in height to a power of two.
    std::vector<Bitmap*> order;
    // Sorting pointers leaves the bitmaps in place; the positions are written through them, so the
    // vector must not change size meanwhile.
    for (auto& b : io_Bitmaps) order.push_back(&b);
    std::sort(order.begin(), order.end(), [](const Bitmap* a, const Bitmap* b) { return a->H > b->H; });
    int x = kGap, y = kGap, shelf = 0;
    for (Bitmap* b : order) {
        // Starts a new shelf when the glyph and its gap no longer fit. The old shelf is as tall as
        // its first glyph, since heights only fall.
        if (x + b->W + kGap > kAtlasWidth) {
            x = kGap;
            y += shelf + kGap;
            shelf = 0;
        }
        b->X = x, b->Y = y;
        x += b->W + kGap;
        shelf = std::max(shelf, b->H);
    }
    // Doubles from 64 until the last shelf and its gap fit; 150 used rows give 256.
    int height = 64;
    while (height < y + shelf + kGap) height *= 2;
    return height;
}

void Font::CopyIntoAtlas(const std::vector<Bitmap>& i_Bitmaps) {
    // White texels whose alpha is the distance field; rows bottom first, so the packer's top rows go last.
    m_AtlasRgba.assign(size_t(m_AtlasWidth) * size_t(m_AtlasHeight) * 4, 0);
    for (size_t i = 0; i < m_AtlasRgba.size(); i += 4) m_AtlasRgba[i] = m_AtlasRgba[i + 1] = m_AtlasRgba[i + 2] = 255;
    for (const Bitmap& b : i_Bitmaps) {
        for (int row = 0; row < b.H; ++row) {
            // In an atlas 256 high, a glyph with Y = 1 and H = 40 has its top row at 254 and its
            // bottom row at 215, so its v runs from 215/256 to 255/256.
            const int dstRow = m_AtlasHeight - 1 - (b.Y + row);
            for (int col = 0; col < b.W; ++col)
                m_AtlasRgba[(size_t(dstRow) * size_t(m_AtlasWidth) + size_t(b.X + col)) * 4 + 3] =
                    b.Pixels[size_t(row) * size_t(b.W) + size_t(col)];
        }
        Glyph& g = m_Glyphs[size_t(b.Slot)];
        g.UvMin = {float(b.X) / float(m_AtlasWidth), float(m_AtlasHeight - b.Y - b.H) / float(m_AtlasHeight)};
        g.UvMax = {float(b.X + b.W) / float(m_AtlasWidth), float(m_AtlasHeight - b.Y) / float(m_AtlasHeight)};
        // The pixels are released here even though the list is const; the bitmaps must not be read
        // again after this call.
        stbtt_FreeSDF(b.Pixels, nullptr);
    }
}

void Font::BuildLookup() {
    m_Direct.assign(kDirect, -1);
    for (size_t i = 0; i < m_Glyphs.size(); ++i) {
        const uint32_t cp = m_Glyphs[i].Codepoint;
        if (cp < kDirect)
            m_Direct[cp] = int(i);
        else
            m_Others.emplace_back(cp, int(i));
    }
    // The character list is not in code point order, and FindGlyph's binary search needs it
    // sorted.
    std::sort(m_Others.begin(), m_Others.end());
    m_Fallback = m_Direct['?'];
    if (m_Fallback < 0) m_Fallback = 0;
}

const Font::Glyph& Font::FindGlyph(uint32_t i_Codepoint) const {
    static const Glyph empty;
    // A font that failed to load has no lookup tables either, so this check must come before they
    // are indexed. The shared glyph has no advance and is invisible.
    if (m_Glyphs.empty()) return empty;
    int slot = -1;
    if (i_Codepoint < kDirect) {
        slot = m_Direct[i_Codepoint];
    } else {
        // Slots are never negative, so a pair with -1 sorts just before the real entry for that
        // code point and the search lands on it.
        auto it = std::lower_bound(m_Others.begin(), m_Others.end(), std::pair<uint32_t, int>(i_Codepoint, -1));
        if (it != m_Others.end() && it->first == i_Codepoint) slot = it->second;
    }
    return m_Glyphs[size_t(slot >= 0 ? slot : m_Fallback)];
}

float Font::Kerning(const Glyph& a, const Glyph& b) const {
    // An unbaked font has no face, and glyph 0 stands for a missing character, which has no pairs.
    if (!m_Face || a.Index == 0 || b.Index == 0) return 0.0f;
    return float(stbtt_GetGlyphKernAdvance(&m_Face->Info, a.Index, b.Index)) * m_Scale;
}

float Font::DistanceUnits(float i_Pixels, float i_Size) const {
    // Guards the division below. With the defaults, one pixel at size 40 is 25.6 / 255, about 0.1;
    // at size 20 it is twice that.
    if (i_Size <= 0.0f) return 0.0f;
    // One pixel at the base size is 128 / spread steps of the 0..255 field.
    return i_Pixels * (m_BaseSize / i_Size) * (128.0f / m_Spread) / 255.0f;
}

float Font::MeasureWidth(std::string_view i_Utf8, float i_Size) const {
    const float k = i_Size / m_BaseSize;
    float widest = 0.0f, pen = 0.0f;
    const Glyph* prev = nullptr;
    for (size_t i = 0; i < i_Utf8.size();) {
        const uint32_t cp = DecodeUtf8(i_Utf8, i);
        if (cp == '\n') {
            widest = std::max(widest, pen);
            pen = 0.0f;
            // Forgetting the previous glyph stops kerning from reaching across the line break.
            prev = nullptr;
            continue;
        }
        const Glyph& g = FindGlyph(cp);
        if (prev) pen += Kerning(*prev, g) * k;
        pen += g.Advance * k;
        prev = &g;
    }
    // The last line has no newline to record it, so it is compared here.
    return std::max(widest, pen);
}

const Texture* Font::AtlasTexture() const {
    // Without an atlas this returns null. Once the texture exists the pixels are gone, so it
    // cannot be rebuilt from this font.
    if (!m_Texture && m_AtlasWidth > 0) {
        m_Texture = Texture::FromPixels(m_AtlasWidth, m_AtlasHeight, m_AtlasRgba.data(), true);
        const_cast<Font*>(this)->m_AtlasRgba = {}; // the texture keeps its own copy
    }
    return m_Texture.get();
}

// The index must be inside the text on entry. It moves at least one byte on every path, so loops
// over a string end even on malformed input.
uint32_t Font::DecodeUtf8(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return uint32_t(uint8_t(s[k])); };
    const uint32_t c = byte(i);
    int extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) return ++i, c;
    if ((c & 0xe0) == 0xc0)
        extra = 1, cp = c & 0x1f;
    else if ((c & 0xf0) == 0xe0)
        extra = 2, cp = c & 0x0f;
    else if ((c & 0xf8) == 0xf0)
        extra = 3, cp = c & 0x07;
    else
        return ++i, 0xfffd;
    if (i + size_t(extra) >= s.size()) return ++i, 0xfffd; // cut short at the end
    for (int k = 1; k <= extra; ++k) {
        const uint32_t b = byte(i + size_t(k));
        // Only the lead byte is skipped, so a good character after a broken one survives: C3 41
        // reads as U+FFFD and then 'A'.
        if ((b & 0xc0) != 0x80) return ++i, 0xfffd;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the euro
        // sign.
        cp = (cp << 6) | (b & 0x3f);
    }
    i += size_t(extra) + 1;
    return cp;
}

} // namespace engine
