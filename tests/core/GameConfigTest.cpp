// The configuration assets: construction defaults, the shipped files, loader errors that name file and field, and
// the configured number culture.
#include <string>

#include "GameTestSupport.h"
#include "engine/assets/AssetError.h"
#include "engine/ui/TextFormat.h"
#include "game/CultureInfoManager.h"

using namespace gametest;

namespace {

// Feeds JSON text to the configuration loader and checks which fields change, which keep their
// defaults and what the error text says. This helper turns a failed load into its message, and the
// file name it passes is what the expected messages start with. It returns a marker text when
// loading succeeds, so a case that wrongly loads fails with readable output; exceptions of other
// types pass through. The culture tests at the end go through a component instead and change
// process-wide state, which their fixture restores.
std::string ErrorOf(const std::string& i_Text) {
    try {
        GameConfig::FromText(i_Text, "config/GameConfig.json");
    } catch (const engine::AssetError& e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace

TEST(GameConfig, AFreshConfigurationCarriesTheDefaults) {
    // Nothing is loaded here, so these values are what a file that leaves a field out ends up
    // with. Changing a default in the code changes the game for each such field and has to be
    // matched here.
    GameConfig c;
    EXPECT_TRUE(c.Input.DragSensitivity == engine::Vector2(1, 1));
    EXPECT_FLOAT_EQ(c.Input.Joystick.Radius, 120.0f);
    EXPECT_FLOAT_EQ(c.GamePlay.BotParamters.SpeedReduction, 0.25f);
    EXPECT_FLOAT_EQ(c.GamePlay.IndicatorParameters.BoarderSize, 100.0f);
    EXPECT_EQ(c.GamePlay.GeneralParameters.CollectibleAmount, 10);
    EXPECT_TRUE(c.GamePlay.GeneralParameters.MinMaxAngle == engine::Vector2(60, 80));
    EXPECT_FLOAT_EQ(c.GamePlay.GeneralParameters.TargetTimeScale, 0.5f);
    EXPECT_FLOAT_EQ(c.GamePlay.InteractableParameters.DelayBeforeShrink, 1.0f);
    EXPECT_FLOAT_EQ(c.Player.PlayerSlowDownWhenDamaged, 0.2f);
    EXPECT_FLOAT_EQ(c.Camera.ZoomPerspective.Sensitivity, 20.0f);
    EXPECT_TRUE(c.Camera.ZoomDolly.Limits == engine::Vector2(-5, 5));
    EXPECT_EQ(c.Menus.ShowNoThanksEase, engine::eEase::InOutQuad);
    EXPECT_EQ(c.Menus.ExtendedButtonScaleAnimType, eButtonScaleAnim::Punch);
    EXPECT_EQ(c.Menus.ExtendedButtonPunchScaleVibrato, 7);
    EXPECT_FLOAT_EQ(c.Menus.ScreenFadeOutDuration, 0.15f);
    EXPECT_EQ(c.Menus.GDPR.Text.AcceptButtonText, "Accept");
    EXPECT_EQ(c.HUD.EarnObject.EarningCompleteHaptics, eHapticType::MediumImpact);
    EXPECT_TRUE(c.HUD.CollectableData.empty());
    EXPECT_TRUE(c.Levels.Levels.empty());
    EXPECT_FALSE(c.Shop.IsSet()) << "the shop is a separate asset, not created with the configuration";
    GameSettings s;
    EXPECT_EQ(s.RateUs.RateUsLevels, (std::vector<int>{6, 15, 25}));
    EXPECT_EQ(s.AdsMediation.MAXBannerAdUnitIdAndroid, "[Please Set]");
    EXPECT_TRUE(s.AdsMediation.MAXSDKKey.empty()) << "no key is built into the program";
}

TEST(GameConfig, AFileOverridesOnlyTheFieldsItNames) {
    // The text touches several nesting levels, so a loader that replaced a whole section instead
    // of merging it would lose the defaults beside the named fields.
    auto c = GameConfig::FromText(R"({"GamePlay": {"GeneralParameters": {"CarPartDamage": 3, "Mask": [0, 9],
        "OnPlayerKill": "HeavyImpact"}}, "Camera": {"ZoomType": ["Dolly", "Perspective"]},
        "Menus": {"RV_NeedleRotationEase": "OutBack"}, "HUD": {"CollectableData": {"Coin": {"InitialValue": 50}}}})",
                                  "test.json");
    const GeneralParameter& g = c->GamePlay.GeneralParameters;
    EXPECT_FLOAT_EQ(g.CarPartDamage, 3.0f);
    EXPECT_FLOAT_EQ(g.ExtraDownForce, 5.0f) << "an absent field keeps its default";
    // A mask is written as a list of layer numbers and stored as bits: [0, 9] becomes 1 + 512 =
    // 513.
    EXPECT_EQ(g.Mask, (1u << 0) | (1u << 9));
    EXPECT_EQ(g.OnPlayerKill, eHapticType::HeavyImpact);
    // ZoomType takes a list too, and the modes combine; a mode that is not listed must read as
    // off.
    EXPECT_TRUE(c->Camera.Zooms(eCameraZoomType::Dolly) && c->Camera.Zooms(eCameraZoomType::Perspective));
    EXPECT_FALSE(c->Camera.Zooms(eCameraZoomType::Ortho));
    EXPECT_EQ(c->Menus.RV_NeedleRotationEase, engine::eEase::OutBack);
    EXPECT_EQ(c->HUD.CollectableData.at(QuorvelSDKSlim::Collectable::eCollectableType::Coin).InitialValue, 50);
}

TEST(GameConfig, ErrorsNameTheFileAndTheField) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The first element spells out Case so that the type of the list can be deduced; the rest are
    // plain braces. Paths use slashes, with array positions as numbers, so /Mask/0 is the first
    // entry of Mask. A map key that names no known type is reported like a bad value, and a level
    // template that cannot be found already fails the load.
    for (auto c :
         {Case{R"({"Menus": {"TimeToShowNoThank": 2}})",
               "config/GameConfig.json: /Menus/TimeToShowNoThank: unknown field"},
          {R"({"Player": {"MovementSpeed": "fast"}})",
           "config/GameConfig.json: /Player/MovementSpeed: expected a number"},
          {R"({"Menus": {"ShowNoThanksEase": "Wobbly"}})",
           "config/GameConfig.json: /Menus/ShowNoThanksEase: unknown value \"Wobbly\""},
          {R"({"HUD": {"CollectableData": {"Gem": {}}}})",
           "config/GameConfig.json: /HUD/CollectableData/Gem: unknown value \"Gem\""},
          {R"({"GamePlay": {"GeneralParameters": {"Mask": [40]}}})",
           "config/GameConfig.json: /GamePlay/GeneralParameters/Mask/0: a layer number"},
          {R"({"Debug": {"LowFPSValues": [20]}})", "config/GameConfig.json: /Debug/LowFPSValues: expected [x, y]"},
          {R"({"Levels": {"Levels": ["levels/Nowhere.json"]}})",
           "config/GameConfig.json: /Levels/Levels/0: no template"},
          {R"([1, 2])", "config/GameConfig.json: /: expected an object"}}) {
        const std::string error = ErrorOf(c.text);
        // rfind at position 0 tests for a prefix, so the loader may add detail after the expected
        // text without breaking the case.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.text << " gave: " << error;
    }
}

TEST(GameConfig, TheShippedFilesLoadAndListAtLeastFifteenLevels) {
    engine::Assets::SetRoot(GEARSAW_SOURCE_ASSETS);
    auto config = GameConfig::LoadAsset();
    EXPECT_GE(config->Levels.Levels.size(), 15u);
    // Checked one by one so that a missing template is reported by its name.
    for (const auto& level : config->Levels.Levels) EXPECT_TRUE(engine::Assets::Exists(level.Name)) << level.Name;
    EXPECT_NO_THROW(GameSettings::LoadAsset());
}

TEST(GameConfig, DebugSwitchesReadTrueOnlyInADevelopmentBuild) {
    auto c = GameConfig::FromText(R"({"Debug": {"m_DebugMode": true, "m_GodMode": true, "m_ShowFPSCounter": true},
        "AdsMediation": {"m_UseDummyAdsOnDevice": true}})",
                                  "test.json");
    // The file switches all of these on, yet the getters must agree with the build flag: true in a
    // development build, false otherwise.
    EXPECT_EQ(c->Debug.GodMode(), kDevelopmentBuild);
    EXPECT_EQ(c->Debug.ShowFPSCounter(), kDevelopmentBuild);
    EXPECT_EQ(c->AdsMediation.UseDummyAdsOnDevice(), kDevelopmentBuild);
    c->Debug.SetDebugMode(false);
    // In a development build this shows that GodMode depends on debug mode as well, since
    // m_GodMode itself is still true.
    EXPECT_FALSE(c->Debug.GodMode()) << "every switch needs debug mode";
}

namespace {
class CultureTest : public GameTest {
protected:
    void TearDown() override {
        // The current culture is shared by the whole process. Left at de-DE, it would put decimal
        // commas into numbers formatted by later tests.
        engine::NumberCulture::SetCurrent(engine::NumberCulture{});
        GameTest::TearDown();
    }
    void WakeWithCulture(bool i_Set, const char* i_Name) {
        // The settings must be written before the component is added, because the tests expect the
        // culture to be in force as soon as AddComponent returns.
        GameSettings::Instance()->General.SetSpecificCulture = i_Set;
        GameSettings::Instance()->General.CultureName = i_Name;
        Scene().CreateGameObject("Culture")->AddComponent<CultureInfoManager>();
    }
};
} // namespace

TEST_F(CultureTest, TheConfiguredCultureFormatsNumbers) {
    WakeWithCulture(false, "de-DE");
    EXPECT_EQ(engine::NumberCulture::Current().DecimalSeparator, ".") << "only when asked for";
    WakeWithCulture(true, "de-DE");
    EXPECT_EQ(engine::NumberCulture::Current().DecimalSeparator, ",");
    // The warning counter keeps running across tests, so the check compares against its value just
    // before the call.
    const int warnings = engine::Log::WarningCount();
    WakeWithCulture(true, "xx-XX");
    EXPECT_EQ(engine::Log::WarningCount(), warnings + 1);
    // The name still being de-DE shows that a failed lookup keeps the last good culture instead of
    // falling back to the default.
    EXPECT_EQ(engine::NumberCulture::Current().Name, "de-DE") << "an unknown culture changes nothing";
}
