#include "app/RegisterHudTypes.h"

#include "engine/assets/ComponentTypes.h"
#include "hud/HUDManager.h"
#include "hud/Indicator.h"
#include "hud/IndicatorManager.h"
#include "hud/ProgressBar.h"

void RegisterHudTypes() {
    static const bool once = [] {
        engine::RegisterComponent<HUDManager>("HUDManager");
        engine::RegisterComponent<IndicatorManager>("IndicatorManager");
        engine::RegisterComponent<Indicator>("Indicator");
        engine::RegisterComponent<ProgressBar>("ProgressBar");
        return true;
    }();
    (void)once;
}
