// A theme's material section: groups of shared materials and the properties it sets on each. Changing a shared
// material changes every object that draws with it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/ReflectFwd.h"
#include "engine/core/Math.h"

namespace engine {
class Material;
class ReadContext;
class Texture;
} // namespace engine

namespace QuorvelSDKSlim::ColorSchemes {

enum class eColorScheme_MaterialPropertyType {
    NotSet = 0,
    Float = 1,
    Vector4 = 2,
    Texture = 3,
    OffsetTilling = 4,
    Color = 5
};

class ColorScheme_MaterialPropertyEntry {
public:
    /// The shader property set; an OffsetTilling entry writes PropertyName + "_ST" instead.
    std::string PropertyName;
    /// Editor label; replaces the property name in the editor when set.
    std::string m_PropertyCustomName;
    eColorScheme_MaterialPropertyType PropertyType = eColorScheme_MaterialPropertyType::NotSet;
    float m_Float = 0.0f;
    engine::Color m_Color = engine::Color::White();
    engine::Vector4 m_Vector4{0.0f, 0.0f, 0.0f, 0.0f};
    std::shared_ptr<engine::Texture> m_Texture;
    engine::Vector2 m_TextureTilling{1.0f, 1.0f};
    engine::Vector2 m_TextureOffset{0.0f, 0.0f};

    /// Places of the entry in the scheme: theme, group, material and its own index (filled when the scheme is
    /// read, kept for the editor).
    int m_ThemeIndex = 0, m_GroupIndex = 0, m_MaterialIndex = 0, m_PropertyIndex = 0;

    /// Sets the value of PropertyType on the material; nothing for NotSet or when the material lacks PropertyName.
    void ApplyTo(engine::Material& o_Material) const;

    static void Reflect(engine::FieldList<ColorScheme_MaterialPropertyEntry>& f);
};

class ColorScheme_Material {
public:
    /// A shared material asset; may be unset, then the entry does nothing.
    std::shared_ptr<engine::Material> Material;
    std::string Description;
    std::vector<ColorScheme_MaterialPropertyEntry> Properties;
    int m_ThemeIndex = 0, m_GroupIndex = 0, m_MaterialIndex = 0;

    static void Reflect(engine::FieldList<ColorScheme_Material>& f);
};

class ColorScheme_MaterialGroup {
public:
    std::string Name;
    std::vector<ColorScheme_Material> Materials;
    int m_ThemeIndex = 0, m_GroupIndex = 0;

    static void Reflect(engine::FieldList<ColorScheme_MaterialGroup>& f);
};

class ColorScheme_Materials {
public:
    std::vector<ColorScheme_MaterialGroup> MaterialGroups;

    /// Every group, material and property entry in order.
    void Apply() const;
    /// Writes each group's, material's and entry's place, the theme's being `i_ThemeIndex`.
    void RecordIndexes(int i_ThemeIndex);
    /// Fails (naming the entry's path under `c`) when an entry names a property its material does not have, or one
    /// of another kind than the entry's type; an OffsetTilling entry needs a texture with its "_ST" vector.
    void CheckProperties(engine::ReadContext& c) const;

    static void Reflect(engine::FieldList<ColorScheme_Materials>& f);
};

} // namespace QuorvelSDKSlim::ColorSchemes
