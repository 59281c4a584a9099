// Named tween identifiers; tweens carrying one of the excluded ones survive a game reset.
#pragma once
#include <array>

struct TweenIdListBase {
    static constexpr int RateUsRays = -100;
    static constexpr int NoKillOnReset = -90;
    static constexpr int Default = -80;
    /// The reusable identifiers that a reset leaves running.
    static constexpr std::array<int, 2> ExcludedFromGameReset{RateUsRays, NoKillOnReset};
};

struct TweenIdList : TweenIdListBase {
    static constexpr int Example = 1;
    /// The game's own identifiers that a reset leaves running.
    static constexpr std::array<int, 1> GameExcludedFromGameReset{Example};
};
