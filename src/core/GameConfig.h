// The game configuration: every tuning value of the game in sections, read from config/GameConfig.json on first
// access. Gameplay code reads values here at the moment of use and keeps no copies.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "core/CameraVariablesEditor.h"
#include "core/DebugVariablesEditor.h"
#include "core/GameConfigBase.h"
#include "core/GamePlayVariablesEditor.h"
#include "core/HUDVariablesEditor.h"
#include "core/HapticsVariablesEditor.h"
#include "core/InputVariablesEditor.h"
#include "core/LevelsVariablesEditor.h"
#include "core/MenuVariablesEditor.h"
#include "core/PlayerVariablesEditor.h"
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
    /// The separate shop configuration asset, by name; not set on construction.
    engine::TemplateRef Shop;

    /// Reads config/GameConfig.json; a field absent keeps its default, anything wrong is an AssetError.
    static std::unique_ptr<GameConfig> LoadAsset();
    /// Reads configuration JSON text; `i_File` names it in errors.
    static std::unique_ptr<GameConfig> FromText(std::string_view i_Text, const std::string& i_File);

    static void Reflect(engine::FieldList<GameConfig>& f);
};
