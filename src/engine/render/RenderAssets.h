// Render assets from designer JSON: materials (inline, or material files shared by everyone naming them),
// procedural meshes, PNG textures, animation clips and animator controllers. Each is loaded once per file name or
// identical description and shared. Include only in .cpp files that read fields (see engine/assets/detail/Json.h).
#pragma once
#include <memory>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class AnimationClip;
class AnimatorController;
class Material;
class MaterialProperties;
class MaterialPropertyBlock;
class Mesh;
class ReadContext;
class Texture;
struct ColorKey;
class Gradient;
struct ParticleBurst;
struct ParticleRange;

class RenderAssets {
public:
    /// The material of a material file ("materials/CarRed.json"), read on first use; every caller gets the same
    /// material, so recolouring it recolours everything that names it. A bad file throws AssetError.
    static std::shared_ptr<Material> LoadMaterial(std::string_view i_Name);
    /// A PNG under the asset root, bottom row first like every texture here; shared per name and options.
    static std::shared_ptr<Texture> LoadTexture(std::string_view i_Name, bool i_Repeat = false, bool i_Smooth = true);
    /// A clip file ("animations/Spin.json"), named after the file unless it names itself; shared.
    static std::shared_ptr<AnimationClip> LoadClip(std::string_view i_Name);
    /// An animator controller file ("animators/Door.json"); shared.
    static std::shared_ptr<AnimatorController> LoadController(std::string_view i_Name);
    /// Forgets every loaded asset (tests that rewrite files); holders keep what they have.
    static void ClearCache();
};

// Field readers for component and record fields of these types (found by FieldList::Field).

/// A material file name (shared), an inline {"shader": "Lit", "_Color": "#FF8800", ...} (a material of its own),
/// or null for none.
void ReadValue(const nlohmann::json& j, std::shared_ptr<Material>& o, ReadContext& c);
/// A procedural mesh {"shape": "box", "size": [1, 1, 1]} or a mesh file holding one; null for none.
void ReadValue(const nlohmann::json& j, std::shared_ptr<Mesh>& o, ReadContext& c);
/// "textures/x.png", {"file": "textures/x.png", "repeat": true, "smooth": false}, or null for none.
void ReadValue(const nlohmann::json& j, std::shared_ptr<Texture>& o, ReadContext& c);
/// A clip file name (shared) or an inline clip object.
void ReadValue(const nlohmann::json& j, std::shared_ptr<AnimationClip>& o, ReadContext& c);
/// A controller file name (shared) or an inline controller object.
void ReadValue(const nlohmann::json& j, std::shared_ptr<AnimatorController>& o, ReadContext& c);
/// Overrides by property name, {"_Color": "#FF0000", "_Desaturate": 1}, merged into the block.
void ReadValue(const nlohmann::json& j, MaterialPropertyBlock& o, ReadContext& c);
/// One property of a material or block; its kind is the one it already has, else it follows from the value.
void ReadMaterialProperty(const nlohmann::json& j, std::string_view i_Name, MaterialProperties& o, ReadContext& c);
/// A number, or [min, max].
void ReadValue(const nlohmann::json& j, ParticleRange& o, ReadContext& c);
void ReadValue(const nlohmann::json& j, ParticleBurst& o, ReadContext& c);
void ReadValue(const nlohmann::json& j, ColorKey& o, ReadContext& c);
/// A list of keys [{"Time": 0, "Value": "#FF0000"}, {"Time": 1, "Value": "#0000FF"}] in rising Time order.
void ReadValue(const nlohmann::json& j, Gradient& o, ReadContext& c);

} // namespace engine
