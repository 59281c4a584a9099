// Colour themes through the real scheme and manager: which theme the stepping reaches and when the level events move
// it on, what applying a theme changes (ambient, named lights, fog, shared materials) and what stops it, the
// scheme file's errors, and the shipped scheme in the shipped scene.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/GameTestSupport.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/Template.h"
#include "engine/core/Random.h"
#include "engine/render/Render.h"
#include "engine/render/RenderAssets.h"
#include "game/GameManager.h"
#include "game/GameManagerBase.h"
#include "themes/ColorSchemeManager.h"
#include "themes/ColorSchemeScriptableObject.h"

using namespace engine;
using namespace QuorvelSDKSlim::ColorSchemes;

namespace {

// Each theme is told apart by its fog colour's red channel: theme i has red i / 10.
ColorScheme_Theme Theme(int i_Index, bool i_Used = true) {
    // The lighting mode is one of the valid ones, so the theme applies as a whole and its fog can
    // be seen; a mode outside the four would stop it before the fog.
    ColorScheme_Theme t;
    t.Name = "T" + std::to_string(i_Index);
    t.UsedDuringGame = i_Used;
    t.Lighting.AmbientLightMode = eAmbientMode::Flat;
    t.Fog.Color = Color(float(i_Index) / 10.0f, 0, 0, 1);
    return t;
}

// The configured scheme is a static instance that the manager and the tests share. A test installs
// its scheme first and wakes the manager afterwards, because the manager applies a theme as it
// starts.
class ColorSchemeTest : public gametest::GameTest {
protected:
    // Releases the scheme of this test before the base cleans up, so the next test cannot pick it
    // up.
    void TearDown() override {
        ColorSchemeScriptableObject::SetInstance(nullptr);
        GameTest::TearDown();
    }
    /// A scheme of themes with the given used-during-game flags, installed as the configured one.
    ColorSchemeScriptableObject* Scheme(std::initializer_list<bool> i_Used) {
        // Ownership passes to the static instance. The returned pointer is good until another
        // scheme is installed, which is why a test that calls this again takes the new pointer.
        auto scheme = std::make_unique<ColorSchemeScriptableObject>();
        int i = 0;
        // The index counts unplayable themes too, so a theme's number equals its place in the list
        // and can be compared with SelectedThemeID.
        for (bool used : i_Used) scheme->Themes.push_back(Theme(i++, used));
        ColorSchemeScriptableObject::SetInstance(std::move(scheme));
        return ColorSchemeScriptableObject::Instance();
    }
    /// The theme whose look the scene shows, by its fog colour; -1 when none was applied.
    static int ShownTheme() {
        const RenderSettings& s = RenderSettings::Current();
        // Turns the red channel back into the index. Adding 0.5 before the cast rounds: 0.3 gives
        // 3.5 and then 3, even if the product falls slightly below 3.
        return s.Fog ? int(s.FogColor.r * 10.0f + 0.5f) : -1;
    }
    ColorSchemeManager* WakeManager() {
        // Without fog ShownTheme returns -1, so any index seen after waking was put there by the
        // manager and not by an earlier theme.
        RenderSettings::Current().Fog = false;
        return Scene().CreateGameObject("ColorSchemeManager")->AddComponent<ColorSchemeManager>();
    }
    // Themes find their lights by the name of the object, so the name given here is what a theme
    // entry must use.
    Light* AddLight(const std::string& i_Name) { return Scene().CreateGameObject(i_Name)->AddComponent<Light>(); }
};

} // namespace

TEST_F(ColorSchemeTest, TheManagerStartsAtTheFirstPlayableThemeAndMovesOnOnlyAfterAWin) {
    struct Case {
        std::initializer_list<bool> used;
        int first;
    };
    for (Case c : {Case{{true, true}, 0}, {{false, true, true}, 1}, {{false, false, true}, 2}}) {
        // A new scene per row, so that the manager of the previous row is gone and cannot react as
        // well.
        NewScene();
        Scheme(c.used);
        WakeManager();
        EXPECT_EQ(ShownTheme(), c.first) << c.used.size() << " themes";
        EXPECT_EQ(ColorSchemeScriptableObject::Instance()->SelectedThemeID, c.first);
    }

    // Three themes, the middle one kept out of play: wins cycle 0, 2, 0, 2; failures and retries keep the theme.
    NewScene();
    // Going forward from 0 skips the unplayable 1 and reaches 2; the next step wraps to 0 again.
    Scheme({true, false, true});
    WakeManager();
    std::vector<int> shown{ShownTheme()};
    // Each turn plays a failure, a retry, a win and the load after it. The win alone changes
    // nothing visible; it makes the following load step on, while a load after a failure does not.
    for (int level = 0; level < 3; ++level) {
        GameManagerBase::OnLevelFailed.Raise();
        GameManagerBase::OnLevelLoaded.Raise(); // the retry
        EXPECT_EQ(ShownTheme(), shown.back()) << "a retried level keeps its theme";
        GameManagerBase::OnLevelCompleted.Raise();
        EXPECT_EQ(ShownTheme(), shown.back()) << "the theme changes with the next level's load, not the win";
        GameManagerBase::OnLevelLoaded.Raise();
        shown.push_back(ShownTheme());
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 2, 0, 2}));
}

TEST_F(ColorSchemeTest, SteppingWithoutAPlayableThemeStopsAfterOneCycleAndAppliesNothing) {
    ColorSchemeScriptableObject* scheme = Scheme({false, false, false});
    // Fog is off, so a single theme applied by any of the four calls below would be noticed.
    RenderSettings::Current().Fog = false;
    scheme->ApplyFirstTheme();
    scheme->ApplyNextTheme();
    scheme->ApplyPreviousTheme();
    scheme->ApplyRandomTheme();
    EXPECT_EQ(ShownTheme(), -1);
    EXPECT_FALSE(scheme->HasAppliedTheme());
    // The searches leave the selection where it was and do not stop on the last theme they looked
    // at.
    EXPECT_EQ(scheme->SelectedThemeID, 0);

    // One playable theme: next and previous come back to it; random has no other one to pick.
    scheme = Scheme({false, true, false});
    scheme->ApplyFirstTheme();
    EXPECT_EQ(scheme->SelectedThemeID, 1);
    // Going back from 1 the search passes 0, wraps to 2 and arrives at 1 again, which is still
    // within one cycle.
    scheme->ApplyPreviousTheme();
    EXPECT_EQ(scheme->SelectedThemeID, 1);
    // Takes the look of the current theme away, so applying it once more would show.
    RenderSettings::Current().Fog = false;
    scheme->ApplyRandomTheme();
    EXPECT_EQ(ShownTheme(), -1) << "the only playable theme is the current one";

    Scheme({})->ApplyFirstTheme(); // no themes: nothing, and no crash
}

TEST_F(ColorSchemeTest, PreviousStepsBackwardsWrappingAndRandomNeverPicksTheCurrentTheme) {
    ColorSchemeScriptableObject* scheme = Scheme({true, true, false, true});
    scheme->ApplyFirstTheme();
    std::vector<int> back;
    for (int i = 0; i < 4; ++i) {
        scheme->ApplyPreviousTheme();
        back.push_back(ShownTheme());
    }
    // From 0 the step back wraps to 3, then passes the unplayable 2 to reach 1, then 0, then wraps
    // to 3 again.
    EXPECT_EQ(back, (std::vector<int>{3, 1, 0, 3}));

    std::set<int> picked;
    // The choice is random, so the rules are checked on each of 300 draws. That many also makes it
    // practically certain that each of the three playable themes turns up.
    for (int i = 0; i < 300; ++i) {
        // Read before the draw, because the call overwrites it.
        const int before = scheme->SelectedThemeID;
        scheme->ApplyRandomTheme();
        ASSERT_NE(scheme->SelectedThemeID, before) << "draw " << i;
        ASSERT_NE(scheme->SelectedThemeID, 2) << "the theme kept out of play is never picked";
        EXPECT_EQ(ShownTheme(), scheme->SelectedThemeID);
        picked.insert(scheme->SelectedThemeID);
    }
    EXPECT_EQ(picked, (std::set<int>{0, 1, 3}));
}

TEST_F(ColorSchemeTest, ApplyingByIndexOrThemeRaisesOnThemeAppliedAndTheSteppingDoesNot) {
    ColorSchemeScriptableObject* scheme = Scheme({true, false, true});
    std::vector<std::string> raised;
    // The handler refers to a local list while the scheme lives until the fixture is torn down, so
    // the subscription made under this key is removed at the end of the test.
    scheme->OnThemeApplied.Subscribe(this, [&](const ColorScheme_Theme& t) { raised.push_back(t.Name); });
    scheme->ApplyFirstTheme();
    scheme->ApplyNextTheme();
    scheme->ApplyPreviousTheme();
    scheme->ApplyRandomTheme();
    EXPECT_TRUE(raised.empty());
    // The playable flag limits the stepping, not a direct request: theme 1 is applied and also
    // announced.
    scheme->ApplyTheme(1);
    EXPECT_EQ(ShownTheme(), 1) << "by index, a theme kept out of play is applied too";
    // Passing an element of the scheme's own list selects its index, here 2.
    scheme->ApplyTheme(scheme->Themes[2]);
    EXPECT_EQ(scheme->SelectedThemeID, 2);
    scheme->ApplyTheme(7);
    // Looks like a proper theme but is not in the list, so there is no index to select; it is
    // ignored like index 7 of a list of three.
    ColorScheme_Theme stranger = Theme(4);
    scheme->ApplyTheme(stranger);
    EXPECT_EQ(ShownTheme(), 2) << "an index outside the list and a theme of no scheme are ignored";
    EXPECT_EQ(raised, (std::vector<std::string>{"T1", "T2"}));
    scheme->OnThemeApplied.Unsubscribe(this);
}

TEST_F(ColorSchemeTest, LightingSetsTheAmbientOfItsModeAndEveryNamedLightThatIsThere) {
    struct Case {
        eAmbientMode mode;
        Color sky, flat;
        float intensity;
    };
    const Color before(0.1f, 0.1f, 0.1f), sky(0.6f, 0.7f, 0.8f), flat(0.3f, 0.2f, 0.1f);
    for (Case c : {Case{eAmbientMode::Skybox, before, before, 1.7f},
                   {eAmbientMode::Trilight, sky, before, 1.0f},
                   {eAmbientMode::Flat, before, flat, 1.0f},
                   {eAmbientMode::Custom, before, before, 1.0f}}) {
        RenderSettings& s = RenderSettings::Current();
        // The render settings are shared between the rows, so each starts from the same colours
        // and intensity.
        s.AmbientSkyColor = s.AmbientLight = before;
        s.AmbientIntensity = 1.0f;
        ColorScheme_Lighting lighting;
        lighting.AmbientLightMode = c.mode;
        // Each row is given all three values, whatever its mode. The ones its mode does not use
        // must leave the settings as they were: Skybox takes just the multiplier, Trilight the sky
        // colour and Flat the ambient colour.
        lighting.SkyboxMultiplier = 1.7f;
        lighting.SkyColor = sky;
        lighting.AmbientColor = flat;
        ASSERT_TRUE(lighting.Apply(s, {}));
        EXPECT_EQ(s.AmbientMode, c.mode);
        EXPECT_EQ(s.AmbientSkyColor, c.sky) << int(c.mode);
        EXPECT_EQ(s.AmbientLight, c.flat) << int(c.mode);
        EXPECT_FLOAT_EQ(s.AmbientIntensity, c.intensity) << int(c.mode);
    }

    Light* key = AddLight("Key");
    // Set to something the theme must change, so ending at None is the work of the entry, which
    // does not ask for shadows.
    key->Shadows = eLightShadows::Soft;
    Light* other = AddLight("Other");
    ColorSchemeScriptableObject* scheme = Scheme({true});
    ColorScheme_Light entry;
    entry.Name = "Key";
    entry.Color = Color(1, 0.5f, 0.25f);
    entry.Intensity = 0.8f;
    // A quarter turn about x swings the forward direction down, giving the y of -1 checked below.
    entry.Rotation = {90, 0, 0};
    ColorScheme_Light missing = entry;
    missing.Name = "Moon";
    ColorScheme_Light unnamed = entry;
    unnamed.Name = "";
    // The two unusable entries come first. If either ended the loop, the good one behind them
    // would never reach the light.
    scheme->Themes[0].Lighting.m_Lights = {missing, unnamed, entry};
    scheme->ApplyFirstTheme();
    EXPECT_EQ(ShownTheme(), 0) << "a light that is not in the scene is skipped; the rest still applies";
    EXPECT_EQ(key->Color, entry.Color);
    EXPECT_FLOAT_EQ(key->Intensity, 0.8f);
    EXPECT_EQ(key->Shadows, eLightShadows::None);
    EXPECT_NEAR(key->Direction().y, -1.0f, 1e-4f) << "turned to shine straight down";
    EXPECT_EQ(other->Color, Color::White());
    EXPECT_EQ(scheme->Themes[0].Lighting.m_Lights.size(), 2u) << "the entry without a name is dropped";

    // A level reload destroys the light and brings a fresh one of the same name: the theme finds the new one.
    DestroyImmediate(key->GetGameObject());
    Light* fresh = AddLight("Key");
    // Index 1, not 2: the unnamed entry was removed by the first application, so "Key" moved up by
    // one.
    scheme->Themes[0].Lighting.m_Lights[1].UseShadows = true;
    // Lights are looked up by name again on each application; a pointer kept from the first time
    // would now lead to a destroyed object.
    scheme->ReapplySelectedTheme();
    EXPECT_EQ(fresh->Color, entry.Color);
    EXPECT_EQ(fresh->Shadows, eLightShadows::Hard);
}

TEST_F(ColorSchemeTest, AnAmbientModeOutsideTheFourStopsTheThemeBeforeFogAndMaterials) {
    auto material = std::make_shared<Material>("Lit");
    material->SetColor("_Color", Color::White());
    Light* key = AddLight("Key");
    ColorSchemeScriptableObject* scheme = Scheme({true});
    ColorScheme_Theme& theme = scheme->Themes[0];
    // A value that no enumerator has. The theme's colour, light and material are all set to red
    // below, so any part that got applied would be visible.
    theme.Lighting.AmbientLightMode = static_cast<eAmbientMode>(9);
    theme.Lighting.AmbientColor = Color::Red();
    theme.Lighting.m_Lights.push_back({});
    theme.Lighting.m_Lights[0].Name = "Key";
    theme.Lighting.m_Lights[0].Color = Color::Red();
    ColorScheme_Material entry;
    entry.Material = material;
    entry.Properties.push_back({});
    entry.Properties[0].PropertyName = "_Color";
    entry.Properties[0].PropertyType = eColorScheme_MaterialPropertyType::Color;
    entry.Properties[0].m_Color = Color::Red();
    theme.Materials.MaterialGroups.push_back({"Arena", {entry}});

    RenderSettings& s = RenderSettings::Current();
    // A known mode differing from both the bad one and the later Flat, so a partial write can be
    // recognised.
    s.AmbientMode = eAmbientMode::Trilight;
    s.Fog = false;
    scheme->ApplyFirstTheme();
    EXPECT_EQ(s.AmbientMode, eAmbientMode::Trilight);
    EXPECT_NE(s.AmbientLight, Color::Red());
    EXPECT_FALSE(s.Fog);
    EXPECT_EQ(key->Color, Color::White());
    EXPECT_EQ(material->GetColor("_Color"), Color::White());

    // The reference still points into the installed scheme, so the repaired mode takes effect
    // without building the theme again.
    theme.Lighting.AmbientLightMode = eAmbientMode::Flat;
    scheme->ApplyFirstTheme();
    EXPECT_EQ(material->GetColor("_Color"), Color::Red()) << "the same theme with a good mode applies whole";
    EXPECT_EQ(key->Color, Color::Red());
}

TEST_F(ColorSchemeTest, EveryPropertyTypeSetsItsValueAndOffsetTillingWritesOnlyTheSTVector) {
    using eType = eColorScheme_MaterialPropertyType;
    const uint8_t pixel[4] = {255, 0, 0, 255};
    auto texture = Texture::FromPixels(1, 1, pixel);
    auto material = std::make_shared<Material>("Lit");
    // A property has to exist on the material before a theme can set it, so these two are created
    // here, while "_Missing" deliberately is not.
    material->SetFloat("_Glow", 0.0f);
    material->SetVector("_Wind", {});
    const auto originalTexture = material->GetTexture("_MainTex");

    ColorScheme_Material m;
    m.Material = material;
    // Returns a reference into a growing list. It is good only until the next add, which may move
    // the entries, so each one is filled before another is made.
    auto add = [&](const char* i_Name, eType i_Type) -> ColorScheme_MaterialPropertyEntry& {
        m.Properties.push_back({});
        m.Properties.back().PropertyName = i_Name;
        m.Properties.back().PropertyType = i_Type;
        return m.Properties.back();
    };
    add("_Glow", eType::Float).m_Float = 0.75f;
    add("_Wind", eType::Vector4).m_Vector4 = {1, 2, 3, 4};
    add("_EmissionColor", eType::Color).m_Color = Color(0.2f, 0.4f, 0.6f);
    auto& st = add("_MainTex", eType::OffsetTilling);
    // Tiling goes into the first two components and offset into the last two, which gives (4, 2,
    // 0.5, 0.25) in "_MainTex_ST".
    st.m_TextureTilling = {4, 2};
    st.m_TextureOffset = {0.5f, 0.25f};
    st.m_Texture = texture; // a texture value on an OffsetTilling entry is not its business
    add("_Desaturate", eType::NotSet).m_Float = 1.0f;
    add("_Missing", eType::Float).m_Float = 1.0f;

    ColorScheme_Materials section;
    // The section receives a copy of the entry, so the second half of the test edits the section
    // and not the local one.
    section.MaterialGroups.push_back({"G", {m}});
    section.Apply();
    EXPECT_FLOAT_EQ(material->GetFloat("_Glow"), 0.75f);
    EXPECT_EQ(material->GetVector("_Wind"), (Vector4{1, 2, 3, 4}));
    EXPECT_EQ(material->GetColor("_EmissionColor"), Color(0.2f, 0.4f, 0.6f));
    EXPECT_EQ(material->GetVector("_MainTex_ST"), (Vector4{4, 2, 0.5f, 0.25f}));
    EXPECT_EQ(material->GetTexture("_MainTex"), originalTexture) << "\"_MainTex\" itself is left alone";
    EXPECT_FLOAT_EQ(material->GetFloat("_Desaturate"), 0.0f) << "NotSet does nothing";
    EXPECT_FALSE(material->HasProperty("_Missing")) << "a property the material lacks is skipped, not added";

    // Starts again with an empty list, so a change of "_MainTex" can only come from the Texture
    // entry added next.
    section.MaterialGroups[0].Materials[0].Properties = {};
    auto& tex = section.MaterialGroups[0].Materials[0].Properties.emplace_back();
    tex.PropertyName = "_MainTex";
    tex.PropertyType = eType::Texture;
    tex.m_Texture = texture;
    section.MaterialGroups[0].Materials.push_back({}); // no material set: skipped
    section.Apply();
    EXPECT_EQ(material->GetTexture("_MainTex"), texture);
}

TEST_F(ColorSchemeTest, ASharedMaterialChangeReachesEveryObjectThatNamesTheMaterial) {
    m_Assets.Write("materials/Floor.json", R"({"shader": "Lit", "_Color": "#FFFFFF"})");
    m_Assets.Write("prefabs/Tile.json", R"({"name": "Tile", "components": [
        {"type": "MeshFilter", "SharedMesh": {"shape": "box", "size": [1, 1, 1]}},
        {"type": "MeshRenderer", "SharedMaterial": "materials/Floor.json"}]})");
    // Cleared after the files are written and before anything loads them. The scheme and the tiles
    // then share one cached material; clearing between the two would give them separate copies.
    RenderAssets::ClearCache();
    ColorSchemeScriptableObject::SetInstance(ColorSchemeScriptableObject::FromText(R"({"Themes": [{"Name": "Red",
        "Lighting": {"AmbientLightMode": "Flat"},
        "Materials": {"MaterialGroups": [{"Name": "Arena", "Materials": [{"Material": "materials/Floor.json",
            "Properties": [{"PropertyName": "_Color", "PropertyType": "Color", "m_Color": "#FF0000"}]}]}]}}]})",
                                                                                   "config/ColorScheme.json"));
    // These tiles exist before the theme is applied, so they have to change through the material
    // they share.
    std::vector<MeshRenderer*> tiles;
    for (int i = 0; i < 3; ++i)
        tiles.push_back(Instantiate(TemplateRef{"prefabs/Tile.json"})->GetComponent<MeshRenderer>());
    ColorSchemeScriptableObject::Instance()->ApplyFirstTheme();
    for (MeshRenderer* tile : tiles) EXPECT_EQ(tile->GetSharedMaterial()->GetColor("_Color"), Color::Red());
    // A tile made after the change draws with it too.
    EXPECT_EQ(Instantiate(TemplateRef{"prefabs/Tile.json"})
                  ->GetComponent<MeshRenderer>()
                  ->GetSharedMaterial()
                  ->GetColor("_Color"),
              Color::Red());
    // The cached material is red by now and would be handed to a later test that loads the same
    // name.
    RenderAssets::ClearCache();
}

TEST_F(ColorSchemeTest, ABadSchemeFileNamesTheFileAndTheField) {
    m_Assets.Write("materials/Floor.json", R"({"shader": "Lit", "_Color": "#FFFFFF"})");
    RenderAssets::ClearCache();
    // The opening of a scheme up to its property list. Rows about properties put their entries
    // between this and the closing part.
    const std::string material = R"({"Themes": [{"Materials": {"MaterialGroups": [{"Materials": [{"Material": )"
                                 R"("materials/Floor.json", "Properties": [)";
    // Closes, from the inside out, the properties, the material, the material list, the group, the
    // groups, the section, the theme, the themes and the file.
    const std::string end = "]}]}]}}]}";
    // Each row pairs a scheme with the part of the message it must produce. Paths count from 0, so
    // "/Properties/1/" in the row with two entries blames the second one, the first being valid.
    const std::string cases[][2] = {
        {R"({"Themes": [{"Lighting": {"AmbientLightMode": "Sky"}}]})",
         "config/ColorScheme.json: /Themes/0/Lighting/AmbientLightMode: unknown value \"Sky\""},
        {R"({"Themes": [{"Fog": {"Colour": "#FFFFFF"}}]})", "/Themes/0/Fog/Colour: unknown field"},
        {R"({"Themes": [{"UsedDuringGame": 1}]})", "/Themes/0/UsedDuringGame:"},
        {material + R"({"PropertyName": "_Tint", "PropertyType": "Color"})" + end,
         "/Themes/0/Materials/MaterialGroups/0/Materials/0/Properties/0/PropertyName: the material has no property "
         "\"_Tint\""},
        {material +
             R"({"PropertyName": "_Color", "PropertyType": "Color"}, {"PropertyName": "_Color", )"
             R"("PropertyType": "Float"})" +
             end,
         "/Properties/1/PropertyName: \"_Color\" is a colour property, not a float"},
        {material + R"({"PropertyName": "_Color", "PropertyType": "Tilling"})" + end, "unknown value \"Tilling\""},
        {R"({"Themes": [{"Materials": {"MaterialGroups": [{"Materials": [{"Material": "materials/None.json"}]}]}}]})",
         "materials/None.json"},
        {R"({"Themes": [{"Materials": {"MaterialGroups": [{"Materials": [{"Material": {"shader": "Lit"}}]}]}}]})",
         "/Themes/0/Materials/MaterialGroups/0/Materials/0/Material: expected the name of a material file"},
    };
    for (const auto& [json, message] : cases) {
        try {
            ColorSchemeScriptableObject::FromText(json, "config/ColorScheme.json");
            // Reached only when the file was accepted, which is the failure here. The loop goes
            // on, so one run reports each bad row.
            ADD_FAILURE() << "accepted: " << json;
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
    RenderAssets::ClearCache();
}

TEST_F(ColorSchemeTest, TheShippedSceneThemesEveryLevelAndMovesOnAfterEachWin) {
    // Leaves the fixture's small assets for the shipped ones. Caches and static instances are
    // emptied along with the root, so the next use loads from the new place.
    Assets::SetRoot(GEARSAW_SOURCE_ASSETS);
    RenderAssets::ClearCache();
    GameConfig::SetInstance(nullptr);
    GameSettings::SetInstance(nullptr);
    ColorSchemeScriptableObject::SetInstance(nullptr);
    // With no instance set, this call loads the scheme file. The pointer serves the whole test, as
    // the instance is not replaced before the end.
    const ColorSchemeScriptableObject* scheme = ColorSchemeScriptableObject::Instance();
    int playable = 0;
    std::set<std::string> names;
    for (const ColorScheme_Theme& t : scheme->Themes) {
        playable += t.UsedDuringGame ? 1 : 0;
        names.insert(t.Name);
    }
    EXPECT_GE(playable, 5);
    EXPECT_LT(playable, int(scheme->Themes.size())) << "one theme is kept out of play";
    // The names went into a set, so equal sizes mean that no two themes share one.
    EXPECT_EQ(names.size(), scheme->Themes.size());

    LoadScene(Scene(), "scenes/Main.json");
    Frames(3);
    ASSERT_NE(ColorSchemeManager::Existing(), nullptr);
    // Searches anew on each call because a reset replaces the level's lights. The cast on the last
    // return keeps both return types equal, which the deduced type of the lambda needs.
    auto keyLight = [&] {
        for (Light* light : [&] {
                 std::vector<Light*> all;
                 Scene().FindObjectsOfType(all);
                 return all;
             }())
            if (light->GetGameObject()->Name() == "Directional Light") return light;
        return static_cast<Light*>(nullptr);
    };
    auto expectShows = [&](int i_Theme, const char* i_When) {
        // The checks rely on the order in the shipped file: the first light entry is the
        // directional light, and the first property of the first material is the backdrop's
        // colour.
        const ColorScheme_Theme& theme = scheme->Themes[size_t(i_Theme)];
        EXPECT_EQ(scheme->SelectedThemeID, i_Theme) << i_When;
        EXPECT_EQ(RenderSettings::Current().FogColor, theme.Fog.Color) << i_When;
        Light* key = keyLight();
        // An assertion inside a lambda leaves just the lambda, so the test goes on with its next
        // step after a failure here.
        ASSERT_NE(key, nullptr) << i_When;
        EXPECT_EQ(key->Color, theme.Lighting.m_Lights[0].Color) << i_When << ": the level's own light is themed";
        const auto backdrop = RenderAssets::LoadMaterial("materials/Backdrop.json");
        EXPECT_EQ(backdrop->GetColor("_Color"), theme.Materials.MaterialGroups[0].Materials[0].Properties[0].m_Color)
            << i_When;
    };
    expectShows(0, "start");
    GameManager* game = GameManager::Instance();
    game->GameOver(true);
    Frames(2);
    game->ResetGame();
    Frames(3);
    expectShows(0, "after a lost level");
    // The expected index equals the number of wins, so the first three themes of the shipped
    // scheme have to be playable.
    for (int win = 1; win <= 2; ++win) {
        game->LevelCompleted();
        Frames(2);
        game->ResetGame();
        Frames(3);
        expectShows(win, "after a win");
    }
    game->GameOver(true);
    Frames(2);
    game->ResetGame();
    Frames(3);
    expectShows(2, "a retry after a win: the reloaded level's fresh lights get the theme again");
    // The shipped scheme and the materials it recoloured are dropped, so later tests load their
    // own.
    ColorSchemeScriptableObject::SetInstance(nullptr);
    RenderAssets::ClearCache();
}
