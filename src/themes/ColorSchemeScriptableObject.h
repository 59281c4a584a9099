// The colour scheme of config/ColorScheme.json: the list of themes, which one was applied last, and the operations
// that step through them and apply one to the current scene.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ReflectFwd.h"
#include "core/SingletonScriptableObject.h"
#include "engine/core/Event.h"
#include "themes/ColorScheme_Theme.h"

namespace QuorvelSDKSlim::ColorSchemes {

enum class eEditorMode { Dev = 0, Artist = 1 };

class ColorSchemeScriptableObject : public SingletonScriptableObject<ColorSchemeScriptableObject> {
public:
    static constexpr const char* kAssetName = "config/ColorScheme.json";

    std::vector<ColorScheme_Theme> Themes;
    /// Index of the theme applied last; not stored, so every start of the game begins at the first theme.
    int SelectedThemeID = 0;
    /// Raised when a theme is applied by index or by reference (not by the stepping operations).
    engine::Event<const ColorScheme_Theme&> OnThemeApplied;
    /// Editor only.
    eEditorMode m_EditorMode = eEditorMode::Artist;

    /// SelectedThemeID = 0 and applies that theme when it is used during play, else steps on as ApplyNextTheme.
    void ApplyFirstTheme();
    /// Steps SelectedThemeID forward, wrapping, to the next theme used during play and applies it. After one full
    /// cycle without one it applies nothing and leaves SelectedThemeID alone.
    void ApplyNextTheme();
    /// As ApplyNextTheme, backwards.
    void ApplyPreviousTheme();
    /// From a random index (the engine's seeded source), steps forward, wrapping, to the first theme used during
    /// play that is not the current one and applies it; nothing when there is none.
    void ApplyRandomTheme();
    /// SelectedThemeID = the index, applies that theme (used during play or not) and raises OnThemeApplied; an
    /// index outside the list is ignored.
    void ApplyTheme(int i_Index);
    /// The same for a theme of this scheme; a theme that is not one of Themes is ignored.
    void ApplyTheme(const ColorScheme_Theme& i_Theme);
    /// Applies the theme applied last once more (a level reload rebuilt the scene lights); nothing before any.
    void ReapplySelectedTheme();
    /// Themes[SelectedThemeID]; null when the list is empty.
    const ColorScheme_Theme* SelectedTheme() const;
    /// True once a theme has been applied in this run.
    bool HasAppliedTheme() const { return m_HasApplied; }

    /// Fills every group's, material's and entry's recorded indexes from their places.
    void RecordIndexes();

    /// Reads config/ColorScheme.json; a field absent keeps its default, anything wrong is an AssetError naming the
    /// file and JSON path (a property a material does not have, of another kind than the entry, included).
    static std::unique_ptr<ColorSchemeScriptableObject> LoadAsset();
    static std::unique_ptr<ColorSchemeScriptableObject> FromText(std::string_view i_Text, const std::string& i_File);

    static void Reflect(engine::FieldList<ColorSchemeScriptableObject>& f);

private:
    /// Applies Themes[i_Index] to the current scene; true when it was applied whole.
    bool applyIndex(int i_Index);
    /// The index `i_Steps` (+1 or -1) at a time from SelectedThemeID that is used during play and not `i_Skip`;
    /// -1 when a full cycle finds none.
    int stepFrom(int i_Start, int i_Step, int i_Skip) const;

    bool m_HasApplied = false;
    /// The scene's lights, gathered at each application: levels bring their own lights, so those of an earlier
    /// level are gone by the next one.
    std::vector<engine::Light*> m_DummySceneLights;
};

} // namespace QuorvelSDKSlim::ColorSchemes
