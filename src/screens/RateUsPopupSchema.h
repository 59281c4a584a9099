// One look of the rate-us popup: the sprites of its panel, title bar, stars and yes button and two text colours.
// Each look is a configuration file under config/rateus/.
#pragma once
#include <memory>

#include "core/ReflectFwd.h"
#include "engine/core/Math.h"

namespace engine {
class Sprite;
}

class RateUsPopupSchema {
public:
    std::shared_ptr<engine::Sprite> PanelBg;
    std::shared_ptr<engine::Sprite> TitleBg;
    engine::Color TitleTextColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::shared_ptr<engine::Sprite> StarOn;
    std::shared_ptr<engine::Sprite> StarOff;
    std::shared_ptr<engine::Sprite> YesButtonBg;
    engine::Color YesButtonTextColor{1.0f, 1.0f, 1.0f, 1.0f};

    static void Reflect(engine::FieldList<RateUsPopupSchema>& f);
};
