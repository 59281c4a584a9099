// UI assets from designer JSON: sprites (PNG files or generated shapes, each loaded once per file or identical
// description and shared) and the records of buttons. Include only in .cpp files that read fields.
#pragma once
#include <memory>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"

namespace engine {

class ReadContext;
class Sprite;
struct ColorBlock;
struct SpriteState;

class UiAssets {
public:
    /// A PNG under the asset root as a sprite with 9-slice borders (left, bottom, right, top, pixels); shared per
    /// file and borders. An unreadable file throws AssetError.
    static std::shared_ptr<Sprite> LoadSprite(std::string_view i_Name, Vector4 i_Border = {});
    /// Forgets every loaded sprite (tests that rewrite files); holders keep what they have.
    static void ClearCache();
};

/// "sprites/Coin.png", {"file": "sprites/Panel.png", "border": [l, b, r, t]}, a generated shape
/// {"generate": "roundedRect", "radius": 48}, or null for none.
void ReadValue(const nlohmann::json& j, std::shared_ptr<Sprite>& o, ReadContext& c);
/// {"NormalColor": "#FFFFFF", "PressedColor": ..., "FadeDuration": 0.1, ...}; absent colours keep theirs.
void ReadValue(const nlohmann::json& j, ColorBlock& o, ReadContext& c);
/// {"HighlightedSprite": ..., "PressedSprite": ..., "SelectedSprite": ..., "DisabledSprite": ...}.
void ReadValue(const nlohmann::json& j, SpriteState& o, ReadContext& c);

} // namespace engine
