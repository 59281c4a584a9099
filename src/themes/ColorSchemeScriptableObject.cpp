// Stepping through the scheme's themes, applying one to the current scene, and reading the scheme file.
#include "themes/ColorSchemeScriptableObject.h"

#include "core/ConfigFields.h"
#include "engine/assets/Assets.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/Light.h"
#include "engine/render/RenderTypes.h"

namespace QuorvelSDKSlim::ColorSchemes {

// Picks one of the scheme's themes and applies it to the current scene, and builds a scheme from
// JSON. The stepping operations ask stepFrom for an index, store it in SelectedThemeID and pass it
// to applyIndex, which gathers the scene's lights and hands them to the theme with the render
// settings. SelectedThemeID is the shared state: the next step starts from it and
// ReapplySelectedTheme repeats it. Loading from a file or from text ends in Read, which checks the
// material entries and records their indexes before the scheme is handed out.
int ColorSchemeScriptableObject::stepFrom(int i_Start, int i_Step, int i_Skip) const {
    const int count = int(Themes.size());
    for (int k = 1; k <= count; ++k) {
        // The inner remainder can be negative when stepping back, so count is added before the
        // second one: with 3 themes, start 0 and step -1, k = 1 gives -1, then 2. At k = count the
        // search is back at its start, so a sole playable theme finds itself again.
        const int index = ((i_Start + k * i_Step) % count + count) % count;
        if (Themes[size_t(index)].UsedDuringGame && index != i_Skip) return index;
    }
    return -1;
}

bool ColorSchemeScriptableObject::applyIndex(int i_Index) {
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) return false;
    // Emptying the list first keeps light pointers gathered for an earlier scene out of it.
    m_DummySceneLights.clear();
    scene->FindObjectsOfType<engine::Light>(m_DummySceneLights);
    // Set only past the scene check, so a call without a scene does not count as an application
    // for ReapplySelectedTheme.
    m_HasApplied = true;
    return Themes[size_t(i_Index)].Apply(engine::RenderSettings::Current(), m_DummySceneLights);
}

void ColorSchemeScriptableObject::ApplyFirstTheme() {
    if (Themes.empty()) return;
    SelectedThemeID = 0;
    if (Themes.front().UsedDuringGame)
        applyIndex(0);
    else
        ApplyNextTheme();
}

void ColorSchemeScriptableObject::ApplyNextTheme() {
    if (Themes.empty()) return;
    // A skip of -1 matches no index, so the current theme may be chosen again when no other is
    // playable.
    const int next = stepFrom(SelectedThemeID, +1, -1);
    if (next < 0) return;
    SelectedThemeID = next;
    applyIndex(next);
}

void ColorSchemeScriptableObject::ApplyPreviousTheme() {
    if (Themes.empty()) return;
    const int previous = stepFrom(SelectedThemeID, -1, -1);
    if (previous < 0) return;
    SelectedThemeID = previous;
    applyIndex(previous);
}

void ColorSchemeScriptableObject::ApplyRandomTheme() {
    if (Themes.empty()) return;
    const int start = engine::Random::Range(0, int(Themes.size()));
    // stepFrom looks from the index after its start, so begin one before the drawn index to test that one first.
    const int index = stepFrom(start - 1, +1, SelectedThemeID);
    // Also the case when the current theme is the only playable one, since it is the one skipped.
    if (index < 0) return;
    SelectedThemeID = index;
    applyIndex(index);
}

void ColorSchemeScriptableObject::ApplyTheme(int i_Index) {
    if (i_Index < 0 || i_Index >= int(Themes.size())) return;
    SelectedThemeID = i_Index;
    applyIndex(i_Index);
    OnThemeApplied.Raise(Themes[size_t(i_Index)]);
}

// Themes are compared by address, so a copy with equal contents is ignored.
void ColorSchemeScriptableObject::ApplyTheme(const ColorScheme_Theme& i_Theme) {
    for (size_t i = 0; i < Themes.size(); ++i)
        if (&Themes[i] == &i_Theme) {
            ApplyTheme(int(i));
            return;
        }
}

void ColorSchemeScriptableObject::ReapplySelectedTheme() {
    // SelectedThemeID starts at 0 and so looks like a choice before anything was applied;
    // m_HasApplied tells the two apart.
    if (!m_HasApplied || !SelectedTheme()) return;
    applyIndex(SelectedThemeID);
}

const ColorScheme_Theme* ColorSchemeScriptableObject::SelectedTheme() const {
    if (SelectedThemeID < 0 || SelectedThemeID >= int(Themes.size())) return nullptr;
    return &Themes[size_t(SelectedThemeID)];
}

void ColorSchemeScriptableObject::RecordIndexes() {
    for (size_t i = 0; i < Themes.size(); ++i) Themes[i].Materials.RecordIndexes(int(i));
}

void ColorSchemeScriptableObject::Reflect(engine::FieldList<ColorSchemeScriptableObject>& f) {
    using T = ColorSchemeScriptableObject;
    Fields(f)("Themes", &T::Themes)("m_EditorMode", &T::m_EditorMode);
}

namespace {

void RegisterEnumNames() {
    engine::RegisterRenderComponents(); // the ambient modes' names
    using eType = eColorScheme_MaterialPropertyType;
    engine::EnumNames<eType>({{"NotSet", eType::NotSet},
                              {"Float", eType::Float},
                              {"Vector4", eType::Vector4},
                              {"Texture", eType::Texture},
                              {"OffsetTilling", eType::OffsetTilling},
                              {"Color", eType::Color}});
    engine::EnumNames<eEditorMode>({{"Dev", eEditorMode::Dev}, {"Artist", eEditorMode::Artist}});
}

// The enum names must be registered before ReadValue meets them in the file. The nested scopes add
// the theme's place to the path that errors from CheckProperties report.
std::unique_ptr<ColorSchemeScriptableObject> Read(const engine::Json& i_Json, const std::string& i_File) {
    RegisterEnumNames();
    auto scheme = std::make_unique<ColorSchemeScriptableObject>();
    engine::ReadContext c(i_File);
    engine::ReadValue(i_Json, *scheme, c);
    engine::ReadContext::Scope themes(c, "Themes");
    for (size_t i = 0; i < scheme->Themes.size(); ++i) {
        engine::ReadContext::Scope theme(c, i);
        engine::ReadContext::Scope materials(c, "Materials");
        scheme->Themes[i].Materials.CheckProperties(c);
    }
    // The indexes are not among the reflected fields, so they are filled once the lists are
    // complete.
    scheme->RecordIndexes();
    return scheme;
}

} // namespace

std::unique_ptr<ColorSchemeScriptableObject> ColorSchemeScriptableObject::FromText(std::string_view i_Text,
                                                                                   const std::string& i_File) {
    return Read(engine::Assets::ParseJson(i_Text, i_File), i_File);
}

std::unique_ptr<ColorSchemeScriptableObject> ColorSchemeScriptableObject::LoadAsset() {
    return Read(engine::Assets::LoadJson(kAssetName), kAssetName);
}

} // namespace QuorvelSDKSlim::ColorSchemes
