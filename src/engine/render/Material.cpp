/*
 * Keeps shader properties in a flat list searched by name and gives new materials their defaults.
 * Setters go through Slot, which finds or appends the entry and stamps its kind; getters only
 * search, and fall back to a fixed value when the name is absent. Colours, floats and vectors
 * share the entry's Vector4, while a texture has its own pointer. Tiling and offset live in a
 * separate vector entry, so SetVector on the "_ST" name and the scale and offset setters write to
 * the same place.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
// "<name>_ST" without allocating: names of texture properties are short.
struct StName {
    char Text[96];
    size_t Length = 0;
    explicit StName(std::string_view i_Name) {
        // At most 92 characters of the name are kept, so with the suffix Length reaches 95 at
        // most. No terminator is written; View carries the length.
        Length = std::min(i_Name.size(), sizeof(Text) - 4);
        std::memcpy(Text, i_Name.data(), Length);
        std::memcpy(Text + Length, "_ST", 3);
        Length += 3;
    }
    // Points into this object, so it must not outlive it; a temporary StName lasts until the end
    // of the lookup's full expression.
    std::string_view View() const { return {Text, Length}; }
};
Vector4 ToVector(Color c) { return {c.r, c.g, c.b, c.a}; }
} // namespace

MaterialProperties::Entry* MaterialProperties::FindEntry(std::string_view i_Name) {
    for (Entry& e : m_Entries)
        if (e.Name == i_Name) return &e;
    return nullptr;
}

const MaterialProperties::Entry* MaterialProperties::FindEntry(std::string_view i_Name) const {
    for (const Entry& e : m_Entries)
        if (e.Name == i_Name) return &e;
    return nullptr;
}

// The reference holds only until another entry is added, which may move the list. An entry that
// changes kind keeps its old Value and Tex until a setter overwrites them.
MaterialProperties::Entry& MaterialProperties::Slot(std::string_view i_Name, Entry::eKind i_Kind) {
    Entry* e = FindEntry(i_Name);
    if (!e) {
        m_Entries.push_back(Entry{std::string(i_Name), i_Kind, Vector4{}, nullptr});
        e = &m_Entries.back();
    }
    e->Kind = i_Kind;
    return *e;
}

void MaterialProperties::SetColor(std::string_view i_Name, Color i_Value) {
    Slot(i_Name, Entry::eKind::Color).Value = ToVector(i_Value);
}

Color MaterialProperties::GetColor(std::string_view i_Name) const {
    const Entry* e = FindEntry(i_Name);
    if (!e) return Color::Clear();
    // The kind is not checked: a name set as a vector reads back as a colour with the same four
    // numbers.
    return {e->Value.x, e->Value.y, e->Value.z, e->Value.w};
}

void MaterialProperties::SetFloat(std::string_view i_Name, float i_Value) {
    Slot(i_Name, Entry::eKind::Float).Value = {i_Value, 0, 0, 0};
}

float MaterialProperties::GetFloat(std::string_view i_Name) const {
    const Entry* e = FindEntry(i_Name);
    return e ? e->Value.x : 0.0f;
}

void MaterialProperties::SetVector(std::string_view i_Name, Vector4 i_Value) {
    Slot(i_Name, Entry::eKind::Vector).Value = i_Value;
}

Vector4 MaterialProperties::GetVector(std::string_view i_Name) const {
    const Entry* e = FindEntry(i_Name);
    return e ? e->Value : Vector4{};
}

void MaterialProperties::SetTexture(std::string_view i_Name, std::shared_ptr<Texture> i_Texture) {
    Slot(i_Name, Entry::eKind::Texture).Tex = std::move(i_Texture);
}

const std::shared_ptr<Texture>& MaterialProperties::GetTexture(std::string_view i_Name) const {
    // The result is a reference, so a miss needs an empty pointer that outlives the call.
    static const std::shared_ptr<Texture> none;
    const Entry* e = FindEntry(i_Name);
    // The kind matters here, because an entry since set to a number still holds its former
    // texture.
    return e && e->Kind == Entry::eKind::Texture ? e->Tex : none;
}

void MaterialProperties::SetTextureOffset(std::string_view i_Name, Vector2 i_Offset) {
    const StName st(i_Name);
    Entry* e = FindEntry(st.View());
    // Starts from the present value so the tiling survives. Offset (0.5, 0) on a missing entry
    // gives (1, 1, 0.5, 0).
    Vector4 v = e ? e->Value : Vector4{1, 1, 0, 0};
    v.z = i_Offset.x, v.w = i_Offset.y;
    Slot(st.View(), Entry::eKind::Vector).Value = v;
}

Vector2 MaterialProperties::GetTextureOffset(std::string_view i_Name) const {
    const Entry* e = FindEntry(StName(i_Name).View());
    return e ? Vector2{e->Value.z, e->Value.w} : Vector2{0, 0};
}

void MaterialProperties::SetTextureScale(std::string_view i_Name, Vector2 i_Scale) {
    const StName st(i_Name);
    Entry* e = FindEntry(st.View());
    Vector4 v = e ? e->Value : Vector4{1, 1, 0, 0};
    v.x = i_Scale.x, v.y = i_Scale.y;
    Slot(st.View(), Entry::eKind::Vector).Value = v;
}

Vector2 MaterialProperties::GetTextureScale(std::string_view i_Name) const {
    const Entry* e = FindEntry(StName(i_Name).View());
    return e ? Vector2{e->Value.x, e->Value.y} : Vector2{1, 1};
}

bool MaterialProperties::HasProperty(std::string_view i_Name) const { return FindEntry(i_Name) != nullptr; }

void MaterialProperties::Clear() { m_Entries.clear(); }

bool MaterialProperties::IsEmpty() const { return m_Entries.empty(); }

Material::Material(std::string i_Shader) : m_Shader(std::move(i_Shader)) {
    SetColor("_Color", Color::White());
    // Stores an entry with a null texture, so HasProperty finds the name although GetTexture gives
    // null.
    SetTexture("_MainTex", nullptr);
    SetVector("_MainTex_ST", {1, 1, 0, 0});
    if (m_Shader == "Lit" || m_Shader == "Unlit") {
        SetColor("_EmissionColor", Color::Black());
        SetFloat("_Desaturate", 0.0f);
    }
    if (m_Shader == "Particle" || m_Shader == "Projector" || m_Shader == "UI") Transparent = true;
    // Decided once, here: changing Transparent later leaves RenderQueue as it was.
    if (Transparent) RenderQueue = 3000;
}

} // namespace engine
