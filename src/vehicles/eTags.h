// The scene tags the vehicle code tests; each value's name is the tag string the scene uses.
#pragma once
#include <cstdint>
#include <string_view>

enum class eTags : int32_t {
    Player = 0,
    Sliceable = 1,
    Ground = 2,
    OutOfBounds = 3,
    Saw = 4,
    EnemyBP = 5,
    PlayerBP = 6,
    PlayerSaw = 7,
    Interactable = 8,
    Debris = 9,
    CarPart = 10,
    Bot = 11,
};

/// The tag string of a value ("CarPart" for eTags::CarPart); empty for a value outside the list.
constexpr std::string_view TagName(eTags i_Tag) {
    constexpr std::string_view names[] = {"Player",   "Sliceable", "Ground",       "OutOfBounds", "Saw",     "EnemyBP",
                                          "PlayerBP", "PlayerSaw", "Interactable", "Debris",      "CarPart", "Bot"};
    const auto index = static_cast<int32_t>(i_Tag);
    return index >= 0 && index < 12 ? names[index] : std::string_view{};
}
