// The reduced haptic kinds of the short haptic call: the first seven kinds of eHapticType, same names and numbers.
#pragma once

enum class eSimpleHapticType : int {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
};
