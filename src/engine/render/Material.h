// Textures and materials: named colour, float, vector and texture properties (with tiling and offset) read by the
// renderer's shaders; property blocks override them per renderer.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// RGBA8 pixels on the CPU, uploaded to the GPU on first use (so textures can be made before a context exists).
class Texture {
public:
    static std::shared_ptr<Texture> FromPixels(int i_Width, int i_Height, const uint8_t* i_Rgba, bool i_Smooth = true);
    /// Loads a PNG; null (and a logged warning) when the file cannot be read.
    static std::shared_ptr<Texture> LoadPng(const std::string& i_Path, bool i_Smooth = true);
    /// A 1x1 white texture shared by untextured draws.
    static const std::shared_ptr<Texture>& White();
    ~Texture();
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    const std::vector<uint8_t>& Pixels() const { return m_Pixels; }
    /// Binds to a texture unit, uploading first if needed (render and ui modules only).
    void Bind(int i_Unit) const;
    /// Whether texture coordinates outside [0, 1] repeat (tiled surfaces) or clamp to the edge (the default).
    void SetRepeat(bool i_Repeat);
    bool Repeat() const { return m_Repeat; }
    /// Replaces the pixels (same or new size); the GPU copy is refreshed at the next bind.
    void SetPixels(int i_Width, int i_Height, const uint8_t* i_Rgba);

private:
    Texture() = default;
    int m_Width = 0, m_Height = 0;
    bool m_Smooth = true;
    bool m_Repeat = false;
    std::vector<uint8_t> m_Pixels;
    mutable unsigned m_GlName = 0;
    mutable uint64_t m_GlContext = 0; // serial of the context the GPU copy lives in
    mutable bool m_Dirty = true;
};

/// Named shader properties. Colour names start with '_' as the game writes them: "_Color", "_Desaturate",
/// "_MainTex" (with "_MainTex_ST" = tiling xy, offset zw).
class MaterialProperties {
public:
    void SetColor(std::string_view i_Name, Color i_Value);
    Color GetColor(std::string_view i_Name) const;
    void SetFloat(std::string_view i_Name, float i_Value);
    float GetFloat(std::string_view i_Name) const;
    void SetVector(std::string_view i_Name, Vector4 i_Value);
    Vector4 GetVector(std::string_view i_Name) const;
    void SetTexture(std::string_view i_Name, std::shared_ptr<Texture> i_Texture);
    const std::shared_ptr<Texture>& GetTexture(std::string_view i_Name) const;
    void SetTextureOffset(std::string_view i_Name, Vector2 i_Offset);
    Vector2 GetTextureOffset(std::string_view i_Name) const;
    void SetTextureScale(std::string_view i_Name, Vector2 i_Scale);
    Vector2 GetTextureScale(std::string_view i_Name) const;
    bool HasProperty(std::string_view i_Name) const;
    void Clear();
    bool IsEmpty() const;

    struct Entry {
        std::string Name;
        enum class eKind { Color, Float, Vector, Texture } Kind;
        Vector4 Value;
        std::shared_ptr<Texture> Tex;
    };
    const std::vector<Entry>& Entries() const { return m_Entries; }

private:
    Entry* FindEntry(std::string_view i_Name);
    const Entry* FindEntry(std::string_view i_Name) const;
    Entry& Slot(std::string_view i_Name, Entry::eKind i_Kind);
    std::vector<Entry> m_Entries;
};

/// A shared material: a shader by name ("Lit", "Unlit", "UI", "Particle", "Projector") and its properties.
/// A new material holds its shader's properties with their defaults: "_Color" white, "_MainTex" none (white),
/// "_MainTex_ST" (1, 1, 0, 0), and for lit ones "_EmissionColor" black and "_Desaturate" 0.
class Material : public MaterialProperties {
public:
    explicit Material(std::string i_Shader = "Lit");
    const std::string& Shader() const { return m_Shader; }
    std::string Name;
    /// Lower draws first among transparent materials.
    int RenderQueue = 2000;
    bool Transparent = false;

private:
    std::string m_Shader;
};

/// Per-renderer overrides of a shared material's properties.
class MaterialPropertyBlock : public MaterialProperties {};

} // namespace engine
