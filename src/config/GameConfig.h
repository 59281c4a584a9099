// The game configuration: every tuning value of the game in sections, read from config/GameConfig.json on first
// access. Gameplay code reads values here at the moment of use and keeps no copies.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "config/CameraVariablesEditor.h"
#include "config/DebugVariablesEditor.h"
#include "config/GameConfigBase.h"
#include "config/GamePlayVariablesEditor.h"
#include "config/HUDVariablesEditor.h"
#include "config/HapticsVariablesEditor.h"
#include "config/InputVariablesEditor.h"
#include "config/LevelsVariablesEditor.h"
#include "config/MenuVariablesEditor.h"
#include "config/PlayerVariablesEditor.h"
#include "config/SoundVariablesEditor.h"
#include "engine/assets/Template.h"

class GameConfig : public GameConfigBase {
public:
    static constexpr const char* kAssetName = "config/GameConfig.json";

    DebugVariablesEditor Debug;
    InputVariablesEditor Input;
    GamePlayVariablesEditor GamePlay;
    LevelsVariablesEditor Levels;
    HUDVariablesEditor HUD;
    MenuVariablesEditor Menus;
    PlayerVariablesEditor Player;
    CameraVariablesEditor Camera;
    HapticsVariablesEditor Haptics;
    SoundVariablesEditor Sound;
    /// The separate shop configuration asset, by name; not set on construction.
    engine::TemplateRef Shop;

    /// Reads config/GameConfig.json; a field absent keeps its default, anything wrong is an AssetError.
    static std::unique_ptr<GameConfig> LoadAsset();
    /// Reads configuration JSON text; `i_File` names it in errors.
    static std::unique_ptr<GameConfig> FromText(std::string_view i_Text, const std::string& i_File);

    static void Reflect(engine::FieldList<GameConfig>& f);
};
