/*
 * Turns JSON descriptions and PNG files into shared materials, textures, meshes, clips and
 * animator controllers. A string value names a file, which is checked and then loaded through the
 * run-long cache, while an object is read in place. Clip and controller records go through field
 * lists that check values as they arrive, and materials and meshes walk their keys by hand because
 * the accepted keys depend on the content. Errors carry the field's path through nested
 * ReadContext scopes, and the code after a failed check relies on Fail not returning. Loaders put
 * an object in the cache only once it has been read completely, so a failed load leaves no entry
 * behind.
 */
#include "engine/render/RenderAssets.h"

#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/detail/Json.h"
#include "engine/render/Animation.h"
#include "engine/render/Animator.h"
#include "engine/render/Gradient.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralMesh.h"

namespace engine {

namespace {

// Everything loaded so far, by resolved file (or by description for meshes), kept for the run: a material file
// stays the same material for as long as the game recolours it.
struct Cache {
    // Shared objects: recolouring a cached material changes it for whoever got it by the same
    // file.
    std::map<std::string, std::shared_ptr<Material>, std::less<>> Materials;
    // The key also holds the wrap and filter choice, so one image can have up to four entries
    // here.
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> Textures;
    // Keyed by description and not by file, so two mesh files that describe the same shape give
    // one mesh.
    std::map<std::string, std::shared_ptr<Mesh>, std::less<>> Meshes;
    std::map<std::string, std::shared_ptr<AnimationClip>, std::less<>> Clips;
    std::map<std::string, std::shared_ptr<AnimatorController>, std::less<>> Controllers;
};

// Built on first use, so a load during the start-up of other static objects still finds a
// constructed cache.
Cache& Loaded() {
    static Cache cache;
    return cache;
}

// These spellings are what clip and controller files may write for the enums; a new enumerator
// needs its name added here before a file can use it.
void RegisterEnumNames() {
    EnumNames<eWrapMode>({{"Once", eWrapMode::Once},
                          {"Loop", eWrapMode::Loop},
                          {"PingPong", eWrapMode::PingPong},
                          {"ClampForever", eWrapMode::ClampForever}});
    EnumNames<eAnimatedProperty>({{"Position", eAnimatedProperty::Position},
                                  {"Rotation", eAnimatedProperty::Rotation},
                                  {"Scale", eAnimatedProperty::Scale}});
    using eMode = AnimatorCondition::eMode;
    EnumNames<eMode>({{"Trigger", eMode::Trigger},
                      {"Equals", eMode::Equals},
                      {"NotEqual", eMode::NotEqual},
                      {"Greater", eMode::Greater},
                      {"Less", eMode::Less}});
}

void EnsureEnumNames() {
    // The comma expression runs the registration and yields true, and as the initialiser of a
    // static it runs only on the first call. Both ReadClipObject and ReadControllerObject call
    // this before reading, since either can be the first to meet an enum.
    static const bool registered = (RegisterEnumNames(), true);
    (void)registered;
}

// The cache key of an asset name: its file under the root, so two spellings of one file share.
std::string FileKey(std::string_view i_Name) { return Assets::Resolve(i_Name).lexically_normal().string(); }

// Gives the default name of a loaded material or clip: "props/crate.json" becomes "crate". A name
// inside the file replaces it.
std::string Stem(std::string_view i_Name) { return std::filesystem::path(std::string(i_Name)).stem().string(); }

// Checks that a name from a field is an existing file under the root; the error names the field's path.
void RequireFile(const std::string& i_Name, const char* i_What, ReadContext& c) {
    // Declared outside the try so that the existence check below can use it. Resolve reports a
    // name it refuses by throwing an AssetError, which is turned into an error at the referring
    // field.
    std::filesystem::path file;
    try {
        file = Assets::Resolve(i_Name);
    } catch (const AssetError& e) {
        c.Fail(std::string("bad ") + i_What + " name: " + e.what());
    }
    // With an error_code the check does not throw on a file system error; such a file simply
    // counts as missing. A directory is refused too, because only regular files pass.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        c.Fail(std::string("no ") + i_What + " \"" + i_Name + "\" under the asset root");
}

// Loads an asset another file describes; its own errors (file, path, what) become the message at this field.
template <class F> auto LoadReferenced(const std::string& i_Name, const char* i_What, ReadContext& c, F&& i_Load) {
    // Done before loading so that a missing file is reported at the field that names it, and not
    // as a failure inside the asset.
    RequireFile(i_Name, i_What, c);
    try {
        // The return type follows the loader, which lets one helper serve materials, meshes, clips
        // and controllers. Only AssetError is translated; other exceptions pass through unchanged.
        return i_Load(i_Name);
    } catch (const AssetError& e) {
        c.Fail(std::string("in ") + i_What + " " + e.what());
    }
}

// ---- Textures -------------------------------------------------------------------------------------------------

// A PNG file turned bottom row first, as textures keep their pixels; null with the reason when unreadable.
std::shared_ptr<Texture> ReadPng(const std::filesystem::path& i_File, bool i_Smooth, std::string& o_Error) {
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels whatever the file has, so the sizes below can count
    // on 4 bytes per pixel. The buffer belongs to stb_image and must go back through
    // stbi_image_free.
    stbi_uc* data = stbi_load(i_File.c_str(), &w, &h, &channels, 4);
    if (!data) {
        o_Error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable image";
        return nullptr;
    }
    // Widened to size_t before multiplying, so a large image does not overflow int.
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    const size_t row = size_t(w) * 4;
    // File row y goes to row h - 1 - y: in an image 4 rows high, row 0 lands in row 3 and row 3 in
    // row 0. Whole rows are copied, so left and right stay as they were.
    for (int y = 0; y < h; ++y) std::memcpy(&px[size_t(h - 1 - y) * row], data + size_t(y) * row, row);
    stbi_image_free(data);
    return Texture::FromPixels(w, h, px.data(), i_Smooth);
}

// ---- Materials ------------------------------------------------------------------------------------------------

bool IsShader(const std::string& i_Name) {
    // The same names are written out in the error text of ReadMaterialObject; change both
    // together.
    static const char* const shaders[] = {"Lit", "Unlit", "UI", "Particle", "Projector"};
    return std::any_of(std::begin(shaders), std::end(shaders), [&](const char* s) { return i_Name == s; });
}

// Builds a new material on each call; caching is left to LoadMaterial, so a material written
// inline is never shared through the cache. Keys that start with "//" are skipped as remarks, and
// other unknown keys are errors, which catches misspellings.
std::shared_ptr<Material> ReadMaterialObject(const Json& j, ReadContext& c, const std::string& i_DefaultName) {
    if (!j.is_object())
        c.Fail("expected a material: a material file name or an object {\"shader\": \"Lit\", \"_Color\": ...}");
    // Found before the main loop because the Material constructor needs it, wherever the key
    // stands in the object. Without the key the material is "Lit".
    std::string shader = "Lit";
    if (auto it = j.find("shader"); it != j.end()) {
        ReadContext::Scope s(c, "shader");
        ReadValue(*it, shader, c);
        if (!IsShader(shader))
            c.Fail("unknown shader \"" + shader + "\" (expected one of: Lit, Unlit, UI, Particle, Projector)");
    }
    auto material = std::make_shared<Material>(shader);
    material->Name = i_DefaultName;
    // Remember which keys were present, because the queue is settled only after the loop and must
    // not depend on key order. With "transparent": true alone the queue becomes 3000; with
    // "renderQueue": 2500 as well it stays 2500; with neither key the constructor's value is kept.
    bool queueGiven = false, transparentGiven = false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key == "shader" || key.rfind("//", 0) == 0) continue;
        ReadContext::Scope s(c, key);
        if (key == "name") {
            ReadValue(*it, material->Name, c);
        } else if (key == "renderQueue") {
            ReadValue(*it, material->RenderQueue, c);
            queueGiven = true;
        } else if (key == "transparent") {
            ReadValue(*it, material->Transparent, c);
            transparentGiven = true;
        } else if (key.rfind('_', 0) == 0) {
            // The material itself is passed as the property set, so a property it already holds
            // keeps its kind.
            ReadMaterialProperty(*it, key, *material, c);
        } else {
            c.Fail("unknown key (expected shader, name, renderQueue, transparent or a property such as _Color)");
        }
    }
    // Transparent materials draw after opaque ones unless the file places them itself.
    if (transparentGiven && !queueGiven) material->RenderQueue = material->Transparent ? 3000 : 2000;
    return material;
}

using eKind = MaterialProperties::Entry::eKind;

// The kind of a property the material does not have yet, from how its value is written.
eKind KindOf(const Json& j, std::string_view i_Name, ReadContext& c) {
    // A leading '#' marks a colour, and other text is taken as a texture file name.
    if (j.is_string()) return j.get_ref<const std::string&>().rfind('#', 0) == 0 ? eKind::Color : eKind::Texture;
    // Null counts as a texture because the texture reader turns it into an empty pointer, which
    // lets a file say "no texture".
    if (j.is_object() || j.is_null()) return eKind::Texture;
    if (j.is_number()) return eKind::Float;
    // An array alone is ambiguous, so the name decides, with case respected: "_EmissionColor": [1,
    // 0.5, 0] is a colour, "_Offset": [1, 0.5, 0] is a vector.
    if (j.is_array()) return i_Name.find("Color") != std::string_view::npos ? eKind::Color : eKind::Vector;
    c.Fail("expected a colour \"#RRGGBB\", a number, a vector [x, y, z, w] or a texture file");
}

// Components left out become 0, so [2, 3] gives (2, 3, 0, 0). A single number in brackets is
// refused.
Vector4 ReadLooseVector(const Json& j, ReadContext& c) {
    if (!j.is_array() || j.size() < 2 || j.size() > 4) c.Fail("expected a vector of 2 to 4 numbers [x, y, z, w]");
    float v[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < j.size(); ++i) {
        ReadContext::Scope s(c, i);
        ReadValue(j[i], v[i], c);
    }
    return {v[0], v[1], v[2], v[3]};
}

// ---- Meshes ---------------------------------------------------------------------------------------------------

// A parameter of a procedural shape: a length, a count or a size (three lengths), with its default and limits.
struct MeshParam {
    // The key as written in a mesh description, compared exactly.
    const char* Name;
    enum class eKind { Length, Count, Size } Kind;
    // For a Size this one number fills all three components. Defaults go straight into the value
    // list without a range check, so they must lie within Min and Max.
    float Default;
    // Both ends are allowed. For a Count they are whole numbers held as floats.
    float Min, Max;
};

// Ties the keys of a shape to its builder. Build receives one flat list of values in the order of
// Params, where a Size takes three places and the other kinds take one, so reordering Params means
// changing the indices in Build too.
struct MeshShape {
    const char* Name;
    std::vector<MeshParam> Params;
    std::shared_ptr<Mesh> (*Build)(const std::vector<float>& v);
};

// Upper limit for the lengths and sizes in the table below.
constexpr float kMaxLength = 10000.0f;

// The table drives both parsing and error texts, so a new shape needs only a new row. It is never
// changed after its first use, which lets ReadMeshObject keep pointers to its rows and parameters.
const std::vector<MeshShape>& Shapes() {
    using K = MeshParam::eKind;
    namespace P = ProceduralMesh;
    static const std::vector<MeshShape> shapes = {
        {"box",
         {{"size", K::Size, 1, 1e-4f, kMaxLength}},
         [](const std::vector<float>& v) {
             return P::Box({v[0], v[1], v[2]});
         }},
        {"roundedBox",
         {{"size", K::Size, 1, 1e-4f, kMaxLength},
          {"radius", K::Length, 0.15f, 0, kMaxLength},
          {"segments", K::Count, 2, 1, 32}},
         [](const std::vector<float>& v) {
             // The size fills v[0] to v[2], which puts the radius at v[3] and the segments at
             // v[4].
             return P::RoundedBox({v[0], v[1], v[2]}, v[3], int(v[4]));
         }},
        {"cylinder",
         {{"radius", K::Length, 0.5f, 1e-4f, kMaxLength},
          {"height", K::Length, 1, 1e-4f, kMaxLength},
          {"segments", K::Count, 16, 3, 256}},
         [](const std::vector<float>& v) { return P::Cylinder(v[0], v[1], int(v[2])); }},
        {"sphere",
         {{"radius", K::Length, 0.5f, 1e-4f, kMaxLength},
          {"segments", K::Count, 12, 3, 256},
          {"rings", K::Count, 8, 2, 128}},
         [](const std::vector<float>& v) { return P::Sphere(v[0], int(v[1]), int(v[2])); }},
        {"capsule",
         {{"radius", K::Length, 0.5f, 1e-4f, kMaxLength},
          {"height", K::Length, 2, 1e-4f, kMaxLength},
          {"segments", K::Count, 12, 3, 256},
          {"rings", K::Count, 3, 1, 64}},
         [](const std::vector<float>& v) { return P::Capsule(v[0], v[1], int(v[2]), int(v[3])); }},
        {"cone",
         {{"radius", K::Length, 0.5f, 1e-4f, kMaxLength},
          {"height", K::Length, 1, 1e-4f, kMaxLength},
          {"segments", K::Count, 16, 3, 256}},
         [](const std::vector<float>& v) { return P::Cone(v[0], v[1], int(v[2])); }},
        {"wedge",
         {{"size", K::Size, 1, 1e-4f, kMaxLength}},
         [](const std::vector<float>& v) {
             return P::Wedge({v[0], v[1], v[2]});
         }},
        {"torus",
         {{"majorRadius", K::Length, 0.5f, 1e-4f, kMaxLength},
          {"minorRadius", K::Length, 0.15f, 1e-4f, kMaxLength},
          {"majorSegments", K::Count, 16, 3, 256},
          {"minorSegments", K::Count, 8, 3, 128}},
         [](const std::vector<float>& v) { return P::Torus(v[0], v[1], int(v[2]), int(v[3])); }},
        {"saw",
         {{"radius", K::Length, 0.5f, 1e-4f, kMaxLength},
          {"teeth", K::Count, 16, 3, 512},
          {"toothDepth", K::Length, 0.1f, 0, kMaxLength},
          {"thickness", K::Length, 0.05f, 1e-4f, kMaxLength}},
         [](const std::vector<float>& v) { return P::SawDisc(v[0], int(v[1]), v[2], v[3]); }},
        {"plane",
         {{"width", K::Length, 10, 1e-4f, kMaxLength},
          {"depth", K::Length, 10, 1e-4f, kMaxLength},
          {"subdivisions", K::Count, 1, 1, 256}},
         [](const std::vector<float>& v) { return P::Plane(v[0], v[1], int(v[2])); }},
        {"quad",
         {{"width", K::Length, 1, 1e-4f, kMaxLength}, {"height", K::Length, 1, 1e-4f, kMaxLength}},
         [](const std::vector<float>& v) { return P::Quad(v[0], v[1]); }},
    };
    return shapes;
}

// Joins the names in table order for error messages, for instance "box, roundedBox, cylinder" and
// so on, with no comma before the first.
std::string ShapeNames() {
    std::string names;
    for (const MeshShape& s : Shapes()) names += (names.empty() ? "" : ", ") + std::string(s.Name);
    return names;
}

std::string ParamNames(const MeshShape& i_Shape) {
    std::string names;
    for (const MeshParam& p : i_Shape.Params) names += (names.empty() ? "" : ", ") + std::string(p.Name);
    return names;
}

// Checks one value and writes it at `o`, which must have room for three floats when the parameter
// is a Size and for one otherwise.
void ReadMeshParam(const Json& j, const MeshParam& p, float* o, ReadContext& c) {
    using K = MeshParam::eKind;
    if (p.Kind == K::Count) {
        // Read as an int so that the value goes through the integer reader, then stored as a float
        // because the value list has one type. The counts allowed by the table are at most 512,
        // which a float holds exactly.
        int n = 0;
        ReadValue(j, n, c);
        if (n < int(p.Min) || n > int(p.Max))
            c.Fail("must be from " + std::to_string(int(p.Min)) + " to " + std::to_string(int(p.Max)));
        o[0] = float(n);
        return;
    }
    float v[3] = {0, 0, 0};
    // Lengths and sizes share the range check below; each component of a size is tested on its
    // own.
    const int count = p.Kind == K::Size ? 3 : 1;
    if (count == 3) {
        Vector3 size;
        ReadValue(j, size, c);
        v[0] = size.x, v[1] = size.y, v[2] = size.z;
    } else {
        ReadValue(j, v[0], c);
    }
    for (int i = 0; i < count; ++i) {
        if (v[i] < p.Min || v[i] > p.Max) {
            char text[96];
            // %g keeps the limits readable: the lower limit 1e-4f is printed as 0.0001.
            std::snprintf(text, sizeof text, "must be from %g to %g", double(p.Min), double(p.Max));
            c.Fail(text);
        }
        o[i] = v[i];
    }
}

// Builds (or finds) the mesh of a description; the key is the shape with every parameter, defaults included.
std::shared_ptr<Mesh> ReadMeshObject(const Json& j, ReadContext& c) {
    if (!j.is_object()) c.Fail("expected a mesh {\"shape\": \"box\", \"size\": [1, 1, 1]} or a mesh file name");
    // A missing or non-text shape is reported at the mesh itself, since there may be no such field
    // to point to; an unknown shape name is reported at "shape".
    auto shapeKey = j.find("shape");
    if (shapeKey == j.end() || !shapeKey->is_string())
        c.Fail("a mesh needs a \"shape\" (one of: " + ShapeNames() + ")");
    const std::string& shapeName = shapeKey->get_ref<const std::string&>();
    const MeshShape* shape = nullptr;
    for (const MeshShape& s : Shapes())
        if (shapeName == s.Name) shape = &s;
    if (!shape) {
        ReadContext::Scope s(c, "shape");
        c.Fail("unknown shape \"" + shapeName + "\" (expected one of: " + ShapeNames() + ")");
    }
    // Starts as the full list of defaults, and the keys present then overwrite their places. A
    // roundedBox begins as 1, 1, 1, 0.15, 2.
    std::vector<float> values;
    for (const MeshParam& p : shape->Params)
        values.insert(values.end(), p.Kind == MeshParam::eKind::Size ? 3 : 1, p.Default);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key == "shape" || key.rfind("//", 0) == 0) continue;
        ReadContext::Scope s(c, key);
        // Counts the values before the matching parameter: for the "radius" of a roundedBox it
        // steps over the three of "size" and ends at 3, for "segments" at 4.
        size_t slot = 0;
        const MeshParam* param = nullptr;
        for (const MeshParam& p : shape->Params) {
            if (key == p.Name) {
                param = &p;
                break;
            }
            slot += p.Kind == MeshParam::eKind::Size ? 3 : 1;
        }
        if (!param) c.Fail("unknown parameter of a " + shapeName + " (expected " + ParamNames(*shape) + ")");
        ReadMeshParam(*it, *param, &values[slot], c);
    }
    // Made from the final values and not from the JSON text, so {"shape": "box"} and {"shape":
    // "box", "size": [1, 1, 1]} both give "box 1 1 1" and share a mesh.
    std::string key = shapeName;
    for (float v : values) {
        char text[24];
        // Nine significant digits are enough to tell any two different floats apart, so different
        // sizes do not collide on one key.
        std::snprintf(text, sizeof text, " %.9g", double(v));
        key += text;
    }
    auto& meshes = Loaded().Meshes;
    // The returned mesh is shared by whoever describes the same shape, so changing its vertices
    // would show in all those places.
    if (auto it = meshes.find(key); it != meshes.end()) return it->second;
    auto mesh = shape->Build(values);
    meshes.emplace(std::move(key), mesh);
    return mesh;
}

// ---- Clips and controllers ------------------------------------------------------------------------------------

struct KeyData {
    // Checked as it is read, so the error points at this key's "Time" and not at the whole curve.
    float Time = 0;
    // Read as three numbers whatever the property is; for a Rotation curve ReadClipObject passes
    // them to Quaternion::Euler.
    Vector3 Value;
    static void Reflect(FieldList<KeyData>& f) {
        f.Custom("Time", [](KeyData& k, const Json& j, ReadContext& c) {
             ReadValue(j, k.Time, c);
             if (k.Time < 0) c.Fail("a key's time is seconds from the clip's start, 0 or more");
         }).Field("Value", &KeyData::Value);
    }
};

// The form a curve has in the file. It is only an intermediate step: ReadClipObject copies the
// keys into the clip and drops it.
struct CurveData {
    std::string Path;
    eAnimatedProperty Property = eAnimatedProperty::Position;
    // Property has a valid default, so this flag is the only way to tell a curve that says
    // "Position" from one that leaves the property out, which is an error.
    bool HasProperty = false;
    std::vector<KeyData> Keys;
    static void Reflect(FieldList<CurveData>& f) {
        f.Field("Path", &CurveData::Path)
            .Custom("Property",
                    [](CurveData& o, const Json& j, ReadContext& c) {
                        ReadValue(j, o.Property, c);
                        o.HasProperty = true;
                    })
            .Field("Keys", &CurveData::Keys);
    }
};

// The name passed in is set before the fields are read, so a "Name" in the object wins over it.
// Each call gives a new clip.
std::shared_ptr<AnimationClip> ReadClipObject(const Json& j, ReadContext& c, const std::string& i_DefaultName) {
    EnsureEnumNames();
    if (!j.is_object()) c.Fail("expected a clip: a clip file name or an object with Name, WrapMode and Curves");
    auto clip = std::make_shared<AnimationClip>();
    clip->Name = i_DefaultName;
    // Built once and reused for later clips. The curve reader captures nothing and works on the
    // clip and context handed to it, so no state from the first call lingers.
    static const FieldList<AnimationClip> fields = [] {
        FieldList<AnimationClip> f;
        f.Field("Name", &AnimationClip::Name)
            .Field("WrapMode", &AnimationClip::WrapMode)
            .Custom("Curves", [](AnimationClip& o, const Json& list, ReadContext& ctx) {
                std::vector<CurveData> curves;
                // The whole list is read before the clip is touched, because the property that
                // decides where the keys go may come after them in the object.
                ReadValue(list, curves, ctx);
                o.Curves.clear();
                for (size_t i = 0; i < curves.size(); ++i) {
                    // Puts the curve's index into the error path, since these checks run after the
                    // list reader has finished with its own scopes.
                    ReadContext::Scope s(ctx, i);
                    const CurveData& curve = curves[i];
                    if (!curve.HasProperty) ctx.Fail("a curve needs a \"Property\" (Position, Rotation or Scale)");
                    if (curve.Keys.empty()) ctx.Fail("a curve needs at least one key in \"Keys\"");
                    for (const KeyData& k : curve.Keys) {
                        if (curve.Property == eAnimatedProperty::Position)
                            o.AddPositionKey(curve.Path, k.Time, k.Value);
                        else if (curve.Property == eAnimatedProperty::Rotation)
                            o.AddRotationKey(curve.Path, k.Time, Quaternion::Euler(k.Value));
                        else
                            o.AddScaleKey(curve.Path, k.Time, k.Value);
                    }
                }
            });
        return f;
    }();
    fields.Read(*clip, j, c);
    return clip;
}

// A file clip comes from the cache and is shared, an inline one is new and has no default name.
// Null is refused here as not being an object; the reader of a plain clip field handles null
// before calling this.
std::shared_ptr<AnimationClip> ReadClipField(const Json& j, ReadContext& c) {
    if (j.is_string()) {
        return LoadReferenced(j.get<std::string>(), "clip", c,
                              [](const std::string& n) { return RenderAssets::LoadClip(n); });
    }
    return ReadClipObject(j, c, "");
}

} // namespace

// Records of a controller, read field by field (their readers must be in this namespace for the list readers).
static void ReadValue(const Json& j, AnimatorCondition& o, ReadContext& c) {
    static const FieldList<AnimatorCondition> fields = [] {
        FieldList<AnimatorCondition> f;
        f.Field("Mode", &AnimatorCondition::Mode)
            .Field("Parameter", &AnimatorCondition::Parameter)
            .Field("Threshold", &AnimatorCondition::Threshold);
        return f;
    }();
    fields.Read(o, j, c);
    // Tested after the fields are read, which catches both a missing key and an empty text.
    if (o.Parameter.empty()) c.Fail("a condition needs the \"Parameter\" it tests");
}

static void ReadValue(const Json& j, AnimatorTransition& o, ReadContext& c) {
    static const FieldList<AnimatorTransition> fields = [] {
        FieldList<AnimatorTransition> f;
        f.Field("From", &AnimatorTransition::From)
            .Field("To", &AnimatorTransition::To)
            .Field("Conditions", &AnimatorTransition::Conditions)
            .Field("HasExitTime", &AnimatorTransition::HasExitTime)
            .Field("ExitTime", &AnimatorTransition::ExitTime);
        return f;
    }();
    fields.Read(o, j, c);
    // The animator never takes a transition with nothing to wait for.
    if (o.Conditions.empty() && !o.HasExitTime) c.Fail("a transition needs Conditions or HasExitTime");
}

// The clip may be a file name or an inline object, so it goes through ReadClipField. The name is
// required because transitions and the default state find their state by it.
static void ReadValue(const Json& j, AnimatorState& o, ReadContext& c) {
    static const FieldList<AnimatorState> fields = [] {
        FieldList<AnimatorState> f;
        f.Field("Name", &AnimatorState::Name)
            .Custom("Clip", [](AnimatorState& s, const Json& v, ReadContext& ctx) { s.Clip = ReadClipField(v, ctx); })
            .Field("Speed", &AnimatorState::Speed)
            .Field("Loop", &AnimatorState::Loop);
        return f;
    }();
    fields.Read(o, j, c);
    if (o.Name.empty()) c.Fail("a state needs a \"Name\"");
}

namespace {

// Reads the fields first and then checks the links between them, since a transition may name a
// state wherever the two lists stand in the object.
std::shared_ptr<AnimatorController> ReadControllerObject(const Json& j, ReadContext& c) {
    EnsureEnumNames();
    if (!j.is_object()) c.Fail("expected an animator controller: a file name or an object with States and Transitions");
    auto controller = std::make_shared<AnimatorController>();
    static const FieldList<AnimatorController> fields = [] {
        FieldList<AnimatorController> f;
        f.Field("States", &AnimatorController::States)
            .Field("Transitions", &AnimatorController::Transitions)
            .Field("DefaultState", &AnimatorController::DefaultState);
        return f;
    }();
    fields.Read(*controller, j, c);
    const auto& states = controller->States;
    // Compares each state with those before it, so the later of two equal names is reported: for
    // Idle, Run, Idle the error is at index 2 of States. Names must be unique because states are
    // looked up by name.
    for (size_t i = 0; i < states.size(); ++i)
        for (size_t k = 0; k < i; ++k)
            if (states[i].Name == states[k].Name) {
                ReadContext::Scope a(c, "States"), b(c, i);
                c.Fail("a second state named \"" + states[i].Name + "\"");
            }
    auto requireState = [&](const std::string& i_Name, const char* i_Key, std::optional<size_t> i_Transition) {
        if (controller->FindState(i_Name)) return;
        // Optional scopes, because only a transition has a list and an index in its path. They are
        // declared outermost first, so they are closed in the reverse order, as nested scopes must
        // be.
        std::optional<ReadContext::Scope> list, index;
        if (i_Transition) list.emplace(c, "Transitions"), index.emplace(c, *i_Transition);
        ReadContext::Scope key(c, i_Key);
        c.Fail("no state named \"" + i_Name + "\"");
    };
    // An empty default state is allowed and left for the animator to deal with.
    if (!controller->DefaultState.empty()) requireState(controller->DefaultState, "DefaultState", std::nullopt);
    for (size_t i = 0; i < controller->Transitions.size(); ++i) {
        const AnimatorTransition& t = controller->Transitions[i];
        // An empty From is accepted without a lookup, while To must name an existing state.
        if (!t.From.empty()) requireState(t.From, "From", i);
        requireState(t.To, "To", i);
    }
    return controller;
}

} // namespace

// ---- The public face ------------------------------------------------------------------------------------------

std::shared_ptr<Material> RenderAssets::LoadMaterial(std::string_view i_Name) {
    // The key is the normalised path, but the context and messages below keep the name as the
    // caller wrote it.
    std::string key = FileKey(i_Name);
    auto& materials = Loaded().Materials;
    if (auto it = materials.find(key); it != materials.end()) return it->second;
    ReadContext c{std::string(i_Name)};
    auto material = ReadMaterialObject(Assets::LoadJson(i_Name), c, Stem(i_Name));
    // Stored after the read has succeeded, so a file that failed is read afresh on the next
    // request.
    materials.emplace(std::move(key), material);
    return material;
}

std::shared_ptr<Texture> RenderAssets::LoadTexture(std::string_view i_Name, bool i_Repeat, bool i_Smooth) {
    const std::filesystem::path file = Assets::Resolve(i_Name);
    // For a repeating, smooth texture the key is the path followed by "|repeat|smooth". The
    // settings belong to the texture object, so sharing one across different settings would change
    // how it looks for the first user.
    std::string key =
        file.lexically_normal().string() + (i_Repeat ? "|repeat" : "|clamp") + (i_Smooth ? "|smooth" : "|point");
    auto& textures = Loaded().Textures;
    if (auto it = textures.find(key); it != textures.end()) return it->second;
    std::string error;
    auto texture = ReadPng(file, i_Smooth, error);
    if (!texture) throw AssetError(std::string(i_Name), "", "cannot read the image: " + error);
    // Set before the texture enters the cache, so a later hit already matches the settings in its
    // key.
    texture->SetRepeat(i_Repeat);
    textures.emplace(std::move(key), texture);
    return texture;
}

std::shared_ptr<AnimationClip> RenderAssets::LoadClip(std::string_view i_Name) {
    std::string key = FileKey(i_Name);
    auto& clips = Loaded().Clips;
    if (auto it = clips.find(key); it != clips.end()) return it->second;
    ReadContext c{std::string(i_Name)};
    auto clip = ReadClipObject(Assets::LoadJson(i_Name), c, Stem(i_Name));
    clips.emplace(std::move(key), clip);
    return clip;
}

// Clips that the controller names by file go into the clip cache during this read, while inline
// ones live only with the controller.
std::shared_ptr<AnimatorController> RenderAssets::LoadController(std::string_view i_Name) {
    std::string key = FileKey(i_Name);
    auto& controllers = Loaded().Controllers;
    if (auto it = controllers.find(key); it != controllers.end()) return it->second;
    ReadContext c{std::string(i_Name)};
    auto controller = ReadControllerObject(Assets::LoadJson(i_Name), c);
    controllers.emplace(std::move(key), controller);
    return controller;
}

// Drops only the cache's own references: objects still held elsewhere live on, but the next load
// makes a new one, so old and new copies of an asset can exist side by side.
void RenderAssets::ClearCache() { Loaded() = Cache(); }

void ReadValue(const Json& j, std::shared_ptr<Material>& o, ReadContext& c) {
    if (j.is_null()) {
        o = nullptr;
    } else if (j.is_string()) {
        // Goes through the cache, so fields that name the same file share one material; the object
        // branch below makes a separate one for each field.
        o = LoadReferenced(j.get<std::string>(), "material", c,
                           [](const std::string& n) { return RenderAssets::LoadMaterial(n); });
    } else {
        o = ReadMaterialObject(j, c, "");
    }
}

void ReadValue(const Json& j, std::shared_ptr<Mesh>& o, ReadContext& c) {
    if (j.is_null()) {
        o = nullptr;
    } else if (j.is_string()) {
        o = LoadReferenced(j.get<std::string>(), "mesh", c, [](const std::string& n) {
            // A context of its own, so errors inside the mesh file name that file and its inner
            // path; LoadReferenced then adds the field that refers to it. The file is parsed on
            // each reference, but an equal description still finds the mesh already built.
            ReadContext file{n};
            return ReadMeshObject(Assets::LoadJson(n), file);
        });
    } else {
        o = ReadMeshObject(j, c);
    }
}

void ReadValue(const Json& j, std::shared_ptr<Texture>& o, ReadContext& c) {
    if (j.is_null()) {
        o = nullptr;
        return;
    }
    std::string file;
    // The settings used for a plain file name and for keys left out of the object: clamped and
    // smooth.
    bool repeat = false, smooth = true;
    if (j.is_string()) {
        file = j.get<std::string>();
    } else if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            if (key.rfind("//", 0) == 0) continue;
            ReadContext::Scope s(c, key);
            if (key == "file")
                ReadValue(*it, file, c);
            else if (key == "repeat")
                ReadValue(*it, repeat, c);
            else if (key == "smooth")
                ReadValue(*it, smooth, c);
            else
                c.Fail("unknown key (expected file, repeat or smooth)");
        }
        if (file.empty()) c.Fail("a texture needs its \"file\"");
    } else {
        c.Fail("expected a texture: a PNG file name or {\"file\": ..., \"repeat\": true}");
    }
    // Both forms meet here, so a missing file gives the same error whether it was written as text
    // or as an object.
    RequireFile(file, "texture", c);
    try {
        o = RenderAssets::LoadTexture(file, repeat, smooth);
    } catch (const AssetError& e) {
        c.Fail(std::string("cannot read texture: ") + e.what());
    }
}

void ReadValue(const Json& j, std::shared_ptr<AnimationClip>& o, ReadContext& c) {
    o = j.is_null() ? nullptr : ReadClipField(j, c);
}

void ReadValue(const Json& j, std::shared_ptr<AnimatorController>& o, ReadContext& c) {
    if (j.is_null()) {
        o = nullptr;
    } else if (j.is_string()) {
        o = LoadReferenced(j.get<std::string>(), "animator controller", c,
                           [](const std::string& n) { return RenderAssets::LoadController(n); });
    } else {
        o = ReadControllerObject(j, c);
    }
}

// Serves materials and property blocks alike. A property already present keeps its kind, and only
// a new one is judged by how its value is written: an array for an existing colour is read as a
// colour whatever its name.
void ReadMaterialProperty(const Json& j, std::string_view i_Name, MaterialProperties& o, ReadContext& c) {
    eKind kind{};
    bool known = false;
    // Entries are searched before anything is set, because a value read under the wrong kind would
    // give the shader a different type under the same name.
    for (const auto& e : o.Entries())
        if (e.Name == i_Name) kind = e.Kind, known = true;
    if (!known) kind = KindOf(j, i_Name, c);
    switch (kind) {
    case eKind::Color: {
        Color v;
        ReadValue(j, v, c);
        o.SetColor(i_Name, v);
        break;
    }
    case eKind::Float: {
        float v = 0;
        ReadValue(j, v, c);
        o.SetFloat(i_Name, v);
        break;
    }
    case eKind::Vector:
        o.SetVector(i_Name, ReadLooseVector(j, c));
        break;
    case eKind::Texture: {
        std::shared_ptr<Texture> t;
        // Accepts null, a file name or an object with settings, as a texture field elsewhere does.
        ReadValue(j, t, c);
        o.SetTexture(i_Name, std::move(t));
        break;
    }
    }
}

// Adds to the block or overwrites in it without emptying it first, so properties the object does
// not mention keep their values.
void ReadValue(const Json& j, MaterialPropertyBlock& o, ReadContext& c) {
    if (!j.is_object()) c.Fail("expected an object of properties {\"_Color\": \"#FF0000\"}");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key.rfind("//", 0) == 0) continue;
        ReadContext::Scope s(c, key);
        // Stricter than a material, which also has plain keys such as "shader": here a key without
        // the underscore can only be a mistake.
        if (key.rfind('_', 0) != 0) c.Fail("property names start with '_' (\"_Color\")");
        ReadMaterialProperty(*it, key, o, c);
    }
}

// A number makes a range from the single value, and [2, 5] one from 2 to 5. Equal ends pass,
// reversed ends such as [5, 2] are refused.
void ReadValue(const Json& j, ParticleRange& o, ReadContext& c) {
    if (j.is_number()) {
        float v = 0;
        ReadValue(j, v, c);
        o = ParticleRange(v);
        return;
    }
    // The length is checked first so that the message can mention both accepted forms, where the
    // Vector2 reader knows only its own.
    if (!j.is_array() || j.size() != 2) c.Fail("expected a number or a range [min, max]");
    Vector2 v;
    ReadValue(j, v, c);
    if (v.x > v.y) c.Fail("a range is [min, max] with min not above max");
    o = ParticleRange(v.x, v.y);
}

void ReadValue(const Json& j, ParticleBurst& o, ReadContext& c) {
    static const FieldList<ParticleBurst> fields = [] {
        FieldList<ParticleBurst> f;
        f.Field("Time", &ParticleBurst::Time)
            .Field("Count", &ParticleBurst::Count, 0, 100000)
            .Field("Cycles", &ParticleBurst::Cycles)
            .Field("Interval", &ParticleBurst::Interval);
        return f;
    }();
    fields.Read(o, j, c);
    // Tests the finished record, so defaults and values from the file obey the same rules.
    if (o.Time < 0 || o.Count < 0 || o.Cycles < 1 || o.Interval < 0)
        c.Fail("a burst needs Time, Count and Interval of 0 or more and at least 1 cycle");
}

void ReadValue(const Json& j, ColorKey& o, ReadContext& c) {
    static const FieldList<ColorKey> fields = [] {
        FieldList<ColorKey> f;
        f.Field("Time", &ColorKey::Time).Field("Value", &ColorKey::Value);
        return f;
    }();
    fields.Read(o, j, c);
    // Both ends are allowed; the time is a fraction of the particle's life and not seconds.
    if (o.Time < 0 || o.Time > 1) c.Fail("a colour key's Time is from 0 (birth) to 1 (death)");
}

void ReadValue(const Json& j, Gradient& o, ReadContext& c) {
    static const FieldList<GradientKey> fields = [] {
        FieldList<GradientKey> f;
        f.Field("Time", &GradientKey::Time).Field("Value", &GradientKey::Value);
        return f;
    }();
    if (!j.is_array())
        c.Fail("expected a list of keys {\"Time\": 0..1, \"Value\": colour}, got " + std::string(j.type_name()));
    // Replaces the old keys with as many default ones as the list has, so an empty list leaves the
    // gradient without keys. The keys are then filled in place, and an error part way leaves the
    // gradient partly read.
    o.Keys.assign(j.size(), GradientKey{});
    for (size_t i = 0; i < j.size(); ++i) {
        ReadContext::Scope s(c, i);
        fields.Read(o.Keys[i], j[i], c);
        if (o.Keys[i].Time < 0 || o.Keys[i].Time > 1) c.Fail("a gradient key's Time is from 0 to 1");
        // Only a step backwards is refused: times 0, 0.5, 0.5, 1 pass, which allows two keys at
        // one time, while 0.5 followed by 0.4 fails at the second of them.
        if (i > 0 && o.Keys[i].Time < o.Keys[i - 1].Time) c.Fail("gradient keys must be in rising Time order");
    }
}

} // namespace engine
