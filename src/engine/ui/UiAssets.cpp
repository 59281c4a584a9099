/*
 * Turns designer JSON into sprites and button style records. A sprite value is null, a file name,
 * or an object naming a file or a generated shape. The last two kinds are checked against the keys
 * they may have, turned into a text key, and looked up in one map shared by the whole process, so
 * equal descriptions yield the same object. Bad input is reported through the ReadContext, and the
 * code relies on its Fail not returning: several functions go on as if the failed case could not
 * be reached.
 */
#include "engine/ui/UiAssets.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/detail/Json.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"

namespace engine {

namespace {

// Sprites by file and borders, or by generator and parameters, kept for the run.
std::map<std::string, std::shared_ptr<Sprite>, std::less<>>& Loaded() {
    static std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites;
    return sprites;
}

// Builds the cache key by appending each value after a space: "roundedRect" with 48 and 0 gives
// "roundedRect 48 0". Nine significant digits are enough to tell any two different floats apart,
// so close but unequal parameters never share a sprite.
std::string Key(const char* i_Kind, std::initializer_list<float> i_Values) {
    std::string key = i_Kind;
    for (float v : i_Values) {
        char text[24];
        std::snprintf(text, sizeof text, " %.9g", double(v));
        key += text;
    }
    return key;
}

// Returns the stored sprite for the key, or runs i_Make and stores its result. The map is touched
// only after i_Make has returned, so a factory that throws leaves no entry behind and the next
// request tries again. Callers share one object, so a change made through one pointer is seen by
// every holder.
template <class F> std::shared_ptr<Sprite> Cached(std::string i_Key, F&& i_Make) {
    auto& sprites = Loaded();
    if (auto it = sprites.find(i_Key); it != sprites.end()) return it->second;
    auto sprite = i_Make();
    sprites.emplace(std::move(i_Key), sprite);
    return sprite;
}

// The parameters of one generated shape: a named number with its default and limits, or a colour or a flag.
struct Params {
    const Json& Object;
    ReadContext& Context;
    const char* Shape;
    const char* Known; // every key this shape takes, for the error

    // Reads an optional number; both limits are themselves allowed. The scope stays open over the
    // read and the range check, so both kinds of error are raised under the same key.
    float Number(const char* i_Name, float i_Default, float i_Min, float i_Max) const {
        auto it = Object.find(i_Name);
        if (it == Object.end()) return i_Default;
        ReadContext::Scope s(Context, i_Name);
        float v = 0;
        ReadValue(*it, v, Context);
        if (v < i_Min || v > i_Max) {
            char text[64];
            std::snprintf(text, sizeof text, "must be from %g to %g", double(i_Min), double(i_Max));
            Context.Fail(text);
        }
        return v;
    }
    template <class V> V Value(const char* i_Name, V i_Default) const {
        auto it = Object.find(i_Name);
        if (it == Object.end()) return i_Default;
        ReadContext::Scope s(Context, i_Name);
        V v = i_Default;
        ReadValue(*it, v, Context);
        return v;
    }
    // Fails on the first key that is not in Known, which catches misspelt parameters that would
    // otherwise silently fall back to their defaults. Keys starting with "//" are passed over, so
    // designers can leave notes in the object.
    void OnlyKnownKeys() const {
        const std::string known = std::string(",") + Known + ",";
        for (auto it = Object.begin(); it != Object.end(); ++it) {
            const std::string& key = it.key();
            // Commas on both sides make this a whole-word match: ",radius," is found in
            // ",generate,radius,outline,", but ",rad," is not.
            if (key.rfind("//", 0) == 0 || known.find("," + key + ",") != std::string::npos) continue;
            ReadContext::Scope s(Context, key);
            std::string list = Known;
            for (auto& ch : list)
                if (ch == ',') ch = ' ';
            Context.Fail("unknown key of a " + std::string(Shape) + " sprite (expected " + list + ")");
        }
    }
};

constexpr float kMaxPixels = 2048.0f;

// Expects that the caller has checked that "generate" exists, because indexing a const Json with a
// missing key is undefined. Each branch validates its parameters before it forms the cache key, so
// rejected values never reach the map.
std::shared_ptr<Sprite> Generate(const Json& j, ReadContext& c) {
    std::string shape;
    {
        // The inner block closes this scope before the shape's own parameters are read, so their
        // errors are not reported as lying below "generate".
        ReadContext::Scope s(c, "generate");
        ReadValue(j["generate"], shape, c);
    }
    if (shape == "roundedRect") {
        Params p{j, c, "roundedRect", "generate,radius,outline"};
        p.OnlyKnownKeys();
        // The limit is 2048 / 4 = 512 pixels for both the radius and the outline.
        const float radius = p.Number("radius", 16, 0, kMaxPixels / 4);
        const float outline = p.Number("outline", 0, 0, kMaxPixels / 4);
        return Cached(Key("roundedRect", {radius, outline}), [&] { return Sprite::RoundedRect(radius, outline); });
    }
    if (shape == "circle") {
        Params p{j, c, "circle", "generate,diameter"};
        p.OnlyKnownKeys();
        // The fraction is dropped before the key is formed, so diameters 64 and 64.7 share one
        // sprite.
        const int diameter = int(p.Number("diameter", 64, 2, kMaxPixels));
        return Cached(Key("circle", {float(diameter)}), [&] { return Sprite::Circle(diameter); });
    }
    if (shape == "ring") {
        Params p{j, c, "ring", "generate,diameter,thickness"};
        p.OnlyKnownKeys();
        const int diameter = int(p.Number("diameter", 64, 2, kMaxPixels));
        // The upper limit follows the diameter just read: a ring of 64 pixels takes a thickness
        // from 0.5 to 32.
        const float thickness = p.Number("thickness", 8, 0.5f, float(diameter) / 2);
        return Cached(Key("ring", {float(diameter), thickness}), [&] { return Sprite::Ring(diameter, thickness); });
    }
    if (shape == "gradient") {
        Params p{j, c, "gradient", "generate,from,to,vertical"};
        p.OnlyKnownKeys();
        const Color from = p.Value("from", Color::White());
        const Color to = p.Value("to", Color::Black());
        const bool vertical = p.Value("vertical", true);
        // The key holds all eight colour channels and the direction as 1 or 0; any parameter left
        // out here would make different gradients share a sprite.
        return Cached(Key("gradient", {from.r, from.g, from.b, from.a, to.r, to.g, to.b, to.a, vertical ? 1.0f : 0.0f}),
                      [&] { return Sprite::Gradient(from, to, vertical); });
    }
    ReadContext::Scope s(c, "generate");
    c.Fail("unknown sprite shape \"" + shape + "\" (expected one of: roundedRect, circle, ring, gradient)");
}

// Turns asset exceptions into context errors, so a bad name is reported at its place in the JSON.
std::shared_ptr<Sprite> FromFile(const std::string& i_Name, Vector4 i_Border, ReadContext& c) {
    std::filesystem::path file;
    try {
        file = Assets::Resolve(i_Name);
    } catch (const AssetError& e) {
        c.Fail(std::string("bad sprite name: ") + e.what());
    }
    std::error_code ec;
    // With an error code the check does not throw: a path that cannot be queried counts as a
    // missing sprite.
    if (!std::filesystem::is_regular_file(file, ec)) c.Fail("no sprite \"" + i_Name + "\" under the asset root");
    try {
        return UiAssets::LoadSprite(i_Name, i_Border);
    } catch (const AssetError& e) {
        c.Fail(std::string("cannot read sprite: ") + e.what());
    }
}

} // namespace

std::shared_ptr<Sprite> UiAssets::LoadSprite(std::string_view i_Name, Vector4 i_Border) {
    const std::filesystem::path file = Assets::Resolve(i_Name);
    // The normalised path makes "a/../b.png" and "b.png" one entry. The borders belong to the key
    // because the same image cut differently is a different sprite.
    std::string key =
        Key(("file " + file.lexically_normal().string()).c_str(), {i_Border.x, i_Border.y, i_Border.z, i_Border.w});
    return Cached(std::move(key), [&] {
        auto sprite = Sprite::LoadPng(file.string(), i_Border);
        if (!sprite) throw AssetError(std::string(i_Name), "", "cannot read the image");
        // Set once, when the sprite is loaded, so a shared sprite keeps the spelling of the first
        // request.
        sprite->Name = std::string(i_Name);
        return sprite;
    });
}

void UiAssets::ClearCache() { Loaded().clear(); }

void ReadValue(const Json& j, std::shared_ptr<Sprite>& o, ReadContext& c) {
    if (j.is_null()) {
        o = nullptr;
    } else if (j.is_string()) {
        o = FromFile(j.get<std::string>(), {}, c);
    } else if (j.is_object() && j.contains("generate")) {
        // "generate" is tested before "file". An object with both is read as a shape, and a known
        // shape then rejects "file" as an unknown key.
        o = Generate(j, c);
    } else if (j.is_object() && j.contains("file")) {
        Params p{j, c, "file", "file,border"};
        p.OnlyKnownKeys();
        const Vector4 border = p.Value("border", Vector4{});
        if (border.x < 0 || border.y < 0 || border.z < 0 || border.w < 0) {
            ReadContext::Scope s(c, "border");
            c.Fail("borders are pixels, 0 or more");
        }
        o = FromFile(p.Value("file", std::string()), border, c);
    } else {
        c.Fail("expected a sprite: a PNG file name, {\"file\": ..., \"border\": [l, b, r, t]} or "
               "{\"generate\": \"roundedRect\", ...}");
    }
}

void ReadValue(const Json& j, ColorBlock& o, ReadContext& c) {
    // The field table is built on the first call and reused. The limits below are checked after
    // the read, on the resulting record, so they also cover values the JSON left alone.
    static const FieldList<ColorBlock> fields = [] {
        FieldList<ColorBlock> f;
        f.Field("NormalColor", &ColorBlock::NormalColor)
            .Field("HighlightedColor", &ColorBlock::HighlightedColor)
            .Field("PressedColor", &ColorBlock::PressedColor)
            .Field("SelectedColor", &ColorBlock::SelectedColor)
            .Field("DisabledColor", &ColorBlock::DisabledColor)
            .Field("ColorMultiplier", &ColorBlock::ColorMultiplier)
            .Field("FadeDuration", &ColorBlock::FadeDuration);
        return f;
    }();
    fields.Read(o, j, c);
    if (o.ColorMultiplier < 0) {
        ReadContext::Scope s(c, "ColorMultiplier");
        c.Fail("must not be negative");
    }
    if (o.FadeDuration < 0) {
        ReadContext::Scope s(c, "FadeDuration");
        c.Fail("seconds, 0 or more");
    }
}

void ReadValue(const Json& j, SpriteState& o, ReadContext& c) {
    static const FieldList<SpriteState> fields = [] {
        FieldList<SpriteState> f;
        f.Field("HighlightedSprite", &SpriteState::HighlightedSprite)
            .Field("PressedSprite", &SpriteState::PressedSprite)
            .Field("SelectedSprite", &SpriteState::SelectedSprite)
            .Field("DisabledSprite", &SpriteState::DisabledSprite);
        return f;
    }();
    fields.Read(o, j, c);
}

} // namespace engine
