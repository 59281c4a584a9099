/*
 * Reads the quality presets from a JSON asset, checks them and hands the chosen one's render
 * settings to the scene renderer. The asset is loaded on first use and cached until Reload. The
 * player's choice lives in the progress store as a preset name, which CurrentIndex turns back into
 * an index.
 */
#include "screens/QualitySettings.h"

#include <nlohmann/json.hpp>

#include <optional>

#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/SceneRenderer.h"
#include "storage/ProgressStore.h"
#include "storage/StorageManagerBase.h"

namespace {

struct Loaded {
    std::vector<QualityPreset> Presets;
    int Default = 0;
};

// An empty optional means the asset has not been read yet.
std::optional<Loaded>& Cache() {
    static std::optional<Loaded> s_Loaded;
    return s_Loaded;
}

[[noreturn]] void Fail(const std::string& i_Path, const std::string& i_Message) {
    throw engine::AssetError(QualitySettings::kAssetName, i_Path, i_Message);
}

const nlohmann::json& Field(const nlohmann::json& i_Object, const char* i_Name, const std::string& i_Path) {
    auto it = i_Object.find(i_Name);
    if (it == i_Object.end()) Fail(i_Path + "/" + i_Name, "is missing");
    return *it;
}

float Number(const nlohmann::json& i_Object, const char* i_Name, const std::string& i_Path, float i_Min, float i_Max) {
    const nlohmann::json& j = Field(i_Object, i_Name, i_Path);
    if (!j.is_number()) Fail(i_Path + "/" + i_Name, "must be a number");
    const float v = j.get<float>();
    // Written as a negated range so that a NaN, which fails every comparison, is rejected too.
    if (!(v >= i_Min && v <= i_Max))
        Fail(i_Path + "/" + i_Name, "must be from " + std::to_string(i_Min) + " to " + std::to_string(i_Max));
    return v;
}

Loaded Load() {
    const nlohmann::json& doc = engine::Assets::LoadJson(QualitySettings::kAssetName);
    if (!doc.is_object()) Fail("", "must be an object with \"Presets\" and \"Default\"");
    const nlohmann::json& presets = Field(doc, "Presets", "");
    if (!presets.is_array() || presets.empty()) Fail("/Presets", "must be a list of at least one preset");
    Loaded out;
    for (size_t i = 0; i < presets.size(); ++i) {
        const std::string path = "/Presets/" + std::to_string(i);
        const nlohmann::json& p = presets[i];
        if (!p.is_object()) Fail(path, "must be an object");
        QualityPreset preset;
        const nlohmann::json& name = Field(p, "Name", path);
        if (!name.is_string() || name.get<std::string>().empty()) Fail(path + "/Name", "must be a name");
        preset.Name = name.get<std::string>();
        // Names must be unique because both the default and the stored choice are looked up by
        // name.
        for (const QualityPreset& other : out.Presets)
            if (other.Name == preset.Name) Fail(path + "/Name", "\"" + preset.Name + "\" is named twice");
        preset.Render.RenderScale = Number(p, "RenderScale", path, 0.5f, 1.0f);
        const nlohmann::json& shadows = Field(p, "Shadows", path);
        if (!shadows.is_boolean()) Fail(path + "/Shadows", "must be true or false");
        preset.Render.Shadows = shadows.get<bool>();
        preset.Render.Particles = Number(p, "Particles", path, 0.0f, 1.0f);
        const float samples = Number(p, "AntiAliasing", path, 1.0f, 16.0f);
        // The range check comes first, so the cast to int cannot overflow; 4.0 passes and 2.5
        // fails.
        if (samples != float(int(samples))) Fail(path + "/AntiAliasing", "must be a whole number of samples");
        preset.Render.Samples = int(samples);
        out.Presets.push_back(preset);
    }
    const nlohmann::json& def = Field(doc, "Default", "");
    // Stays -1 when the default is not a string or matches no preset, so one test below covers
    // both.
    out.Default = -1;
    for (size_t i = 0; i < out.Presets.size(); ++i)
        if (def.is_string() && out.Presets[i].Name == def.get<std::string>()) out.Default = int(i);
    if (out.Default < 0) Fail("/Default", "must name one of the presets");
    return out;
}

const Loaded& Get() {
    // If Load throws, the cache stays empty and the next call reads the asset again.
    if (!Cache()) Cache() = Load();
    return *Cache();
}

// Does not check the index; both callers pass one within the list.
void Apply(int i_Index) { engine::SceneRenderer::Current().Quality = Get().Presets[size_t(i_Index)].Render; }

} // namespace

const std::vector<QualityPreset>& QualitySettings::Presets() { return Get().Presets; }

int QualitySettings::DefaultIndex() { return Get().Default; }

int QualitySettings::CurrentIndex() {
    const Loaded& loaded = Get();
    // Storing the name keeps the choice when presets are reordered; a missing or no longer known
    // name gives the default.
    const std::string stored = ProgressStore::Get().GetString(StorageManagerBase::kQualityKey, "");
    for (size_t i = 0; i < loaded.Presets.size(); ++i)
        if (loaded.Presets[i].Name == stored) return int(i);
    return loaded.Default;
}

void QualitySettings::Choose(int i_Index) {
    const Loaded& loaded = Get();
    // An index outside the list is ignored: nothing is stored or applied.
    if (i_Index < 0 || size_t(i_Index) >= loaded.Presets.size()) return;
    ProgressStore::Get().SetString(StorageManagerBase::kQualityKey, loaded.Presets[size_t(i_Index)].Name);
    Apply(i_Index);
}

int QualitySettings::ChooseNext() {
    // With three presets, index 2 gives (2 + 1) % 3 = 0. Load refuses an empty list, so the
    // divisor is at least 1.
    const int next = (CurrentIndex() + 1) % int(Presets().size());
    Choose(next);
    return next;
}

void QualitySettings::ApplyStored() { Apply(CurrentIndex()); }

// Ends the life of the list that Presets returned by reference, so do not hold that reference
// across this call. The renderer keeps its settings until a preset is applied again.
void QualitySettings::Reload() { Cache().reset(); }
