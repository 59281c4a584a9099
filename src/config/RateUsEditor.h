// The rate-us section of the service settings: at which levels and at which moment the popup may show.
#pragma once
#include <vector>

#include "core/ReflectFwd.h"

enum class ePopupMode : int { LevelLoad = 1, LevelComplete = 2 };

class RateUsEditor {
public:
    /// Level numbers at which the popup may show.
    std::vector<int> RateUsLevels{6, 15, 25};
    ePopupMode RateUsPopupMode = ePopupMode::LevelComplete;

    static void Reflect(engine::FieldList<RateUsEditor>& f);
};
