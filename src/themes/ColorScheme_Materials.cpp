// Applying and reading a theme's shared-material properties.
#include "themes/ColorScheme_Materials.h"

#include <string>

#include "core/ConfigFields.h"
#include "engine/render/Material.h"
#include "engine/render/RenderAssets.h"

namespace QuorvelSDKSlim::ColorSchemes {

// Sets properties of shared materials from a theme's groups, materials and entries, and checks
// those entries when the scheme is read. Apply walks the nesting and calls ApplyTo for each entry,
// which picks the stored value that PropertyType selects. CheckProperties walks the same nesting
// at load time and fails on an entry that ApplyTo could not carry out. RecordIndexes notes each
// element's place, but applying does not depend on those numbers. Materials are changed in place,
// so every object sharing one shows the change.
void ColorScheme_MaterialPropertyEntry::ApplyTo(engine::Material& o_Material) const {
    if (!o_Material.HasProperty(PropertyName)) return;
    using eType = eColorScheme_MaterialPropertyType;
    switch (PropertyType) {
    case eType::Float:
        o_Material.SetFloat(PropertyName, m_Float);
        break;
    case eType::Vector4:
        o_Material.SetVector(PropertyName, m_Vector4);
        break;
    case eType::Texture:
        o_Material.SetTexture(PropertyName, m_Texture);
        break;
    case eType::Color:
        o_Material.SetColor(PropertyName, m_Color);
        break;
    // The check at the top tested the texture's own name, while the write goes to the name with
    // "_ST" added. Tiling (2, 3) and offset (0.5, 0) become the vector (2, 3, 0.5, 0).
    case eType::OffsetTilling:
        // The texture's scale and offset live in one vector property beside it: (tiling xy, offset xy).
        o_Material.SetVector(PropertyName + "_ST",
                             {m_TextureTilling.x, m_TextureTilling.y, m_TextureOffset.x, m_TextureOffset.y});
        break;
    case eType::NotSet:
        break;
    }
}

void ColorScheme_Materials::Apply() const {
    // Each entry sets the material it sits under. The recorded indexes name that same material while they are up to
    // date; following the nesting cannot reach a wrong material when they are not.
    for (const ColorScheme_MaterialGroup& group : MaterialGroups)
        for (const ColorScheme_Material& material : group.Materials) {
            // An entry without a material is allowed and skipped; CheckProperties passes over it
            // in the same way.
            if (!material.Material) continue;
            for (const ColorScheme_MaterialPropertyEntry& entry : material.Properties)
                entry.ApplyTo(*material.Material);
        }
}

// Stores places in the lists, so it has to run again after a group, material or entry is added,
// removed or moved. Material and property numbers restart at 0 in each parent: the second entry of
// the first material in group 2 records group 2, material 0, property 1.
void ColorScheme_Materials::RecordIndexes(int i_ThemeIndex) {
    for (size_t g = 0; g < MaterialGroups.size(); ++g) {
        ColorScheme_MaterialGroup& group = MaterialGroups[g];
        group.m_ThemeIndex = i_ThemeIndex;
        group.m_GroupIndex = int(g);
        for (size_t m = 0; m < group.Materials.size(); ++m) {
            ColorScheme_Material& material = group.Materials[m];
            material.m_ThemeIndex = i_ThemeIndex;
            material.m_GroupIndex = int(g);
            material.m_MaterialIndex = int(m);
            for (size_t p = 0; p < material.Properties.size(); ++p) {
                ColorScheme_MaterialPropertyEntry& entry = material.Properties[p];
                entry.m_ThemeIndex = i_ThemeIndex;
                entry.m_GroupIndex = int(g);
                entry.m_MaterialIndex = int(m);
                entry.m_PropertyIndex = int(p);
            }
        }
    }
}

namespace {

using eType = eColorScheme_MaterialPropertyType;

// The names carry their article because CheckEntry builds its message from two of them, as in: is
// a colour property, not a float.
const char* KindName(engine::MaterialProperties::Entry::eKind i_Kind) {
    using eKind = engine::MaterialProperties::Entry::eKind;
    switch (i_Kind) {
    case eKind::Color:
        return "a colour";
    case eKind::Float:
        return "a float";
    case eKind::Vector:
        return "a vector";
    case eKind::Texture:
        return "a texture";
    }
    // Reached only by a value outside the enumeration; it also gives every path a return value.
    return "?";
}

// Names must match exactly, and the first match is returned; null means the material has no such
// property.
const engine::MaterialProperties::Entry* FindProperty(const engine::Material& i_Material, const std::string& i_Name) {
    for (const auto& e : i_Material.Entries())
        if (e.Name == i_Name) return &e;
    return nullptr;
}

// A designer's entry must name a property the material has, of the entry's kind: otherwise it could never take
// effect, and the mistake would only show as a theme that looks wrong.
void CheckEntry(const ColorScheme_MaterialPropertyEntry& i_Entry, const engine::Material& i_Material,
                engine::ReadContext& c) {
    // ApplyTo does nothing for such an entry, so its name need not exist in the material.
    if (i_Entry.PropertyType == eType::NotSet) return;
    using eKind = engine::MaterialProperties::Entry::eKind;
    const engine::MaterialProperties::Entry* property = FindProperty(i_Material, i_Entry.PropertyName);
    // Opened before the first check so that each failure below is reported at the entry's
    // PropertyName.
    engine::ReadContext::Scope s(c, "PropertyName");
    // Fail must not return here, because property is dereferenced further down.
    if (!property) c.Fail("the material has no property \"" + i_Entry.PropertyName + "\"");
    eKind wanted = eKind::Float;
    switch (i_Entry.PropertyType) {
    case eType::Float:
        wanted = eKind::Float;
        break;
    case eType::Vector4:
        wanted = eKind::Vector;
        break;
    case eType::Color:
        wanted = eKind::Color;
        break;
    case eType::Texture:
    // The entry names the texture, not the vector beside it, so the wanted kind is a texture; the
    // vector is checked separately below.
    case eType::OffsetTilling:
        wanted = eKind::Texture;
        break;
    case eType::NotSet:
        return;
    }
    if (property->Kind != wanted)
        c.Fail("\"" + i_Entry.PropertyName + "\" is " + KindName(property->Kind) + " property, not " +
               KindName(wanted));
    // ApplyTo writes to the "_ST" vector without testing that it exists, so its presence and kind
    // are established here.
    if (i_Entry.PropertyType == eType::OffsetTilling) {
        const engine::MaterialProperties::Entry* st = FindProperty(i_Material, i_Entry.PropertyName + "_ST");
        if (!st || st->Kind != eKind::Vector)
            c.Fail("the material has no tiling and offset \"" + i_Entry.PropertyName + "_ST\"");
    }
}

} // namespace

// The scopes mirror the JSON nesting, so a failure names the exact entry, for example
// MaterialGroups, 0, Materials, 2, Properties, 1.
void ColorScheme_Materials::CheckProperties(engine::ReadContext& c) const {
    engine::ReadContext::Scope groups(c, "MaterialGroups");
    for (size_t g = 0; g < MaterialGroups.size(); ++g) {
        engine::ReadContext::Scope group(c, g);
        engine::ReadContext::Scope materials(c, "Materials");
        for (size_t m = 0; m < MaterialGroups[g].Materials.size(); ++m) {
            const ColorScheme_Material& material = MaterialGroups[g].Materials[m];
            if (!material.Material) continue;
            // Opened only for an entry that has a material, since there is nothing to compare the
            // properties of the others with.
            engine::ReadContext::Scope one(c, m);
            engine::ReadContext::Scope properties(c, "Properties");
            for (size_t p = 0; p < material.Properties.size(); ++p) {
                engine::ReadContext::Scope entry(c, p);
                CheckEntry(material.Properties[p], *material.Material, c);
            }
        }
    }
}

// The four index members are left out because RecordIndexes derives them from the entry's place.
void ColorScheme_MaterialPropertyEntry::Reflect(engine::FieldList<ColorScheme_MaterialPropertyEntry>& f) {
    using T = ColorScheme_MaterialPropertyEntry;
    Fields(f)("PropertyName", &T::PropertyName)("m_PropertyCustomName", &T::m_PropertyCustomName)(
        "PropertyType", &T::PropertyType)("m_Float", &T::m_Float)("m_Color", &T::m_Color)("m_Vector4", &T::m_Vector4)(
        "m_Texture", &T::m_Texture)("m_TextureTilling", &T::m_TextureTilling)("m_TextureOffset", &T::m_TextureOffset);
}

void ColorScheme_Material::Reflect(engine::FieldList<ColorScheme_Material>& f) {
    using T = ColorScheme_Material;
    // Only a material file is shared with the objects that name it; an inline material would recolour nothing.
    f.Custom("Material",
             [](T& o, const engine::Json& j, engine::ReadContext& c) {
                 // Null passes as well as a name; an object written in place is refused.
                 if (!j.is_string() && !j.is_null())
                     c.Fail("expected the name of a material file (\"materials/....json\"), which the objects to "
                            "recolour share");
                 engine::ReadValue(j, o.Material, c);
             })
        .Field("Description", &T::Description)
        .Field("Properties", &T::Properties);
}

void ColorScheme_MaterialGroup::Reflect(engine::FieldList<ColorScheme_MaterialGroup>& f) {
    using T = ColorScheme_MaterialGroup;
    f.Field("Name", &T::Name).Field("Materials", &T::Materials);
}

void ColorScheme_Materials::Reflect(engine::FieldList<ColorScheme_Materials>& f) {
    f.Field("MaterialGroups", &ColorScheme_Materials::MaterialGroups);
}

} // namespace QuorvelSDKSlim::ColorSchemes
