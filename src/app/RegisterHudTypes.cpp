/*
 * Registers the HUD components inside the initialiser of a local static, so that a second call
 * finds the work done and returns.
 */
#include "app/RegisterHudTypes.h"

#include "engine/assets/ComponentTypes.h"
#include "hud/HUDManager.h"
#include "hud/Indicator.h"
#include "hud/IndicatorManager.h"
#include "hud/ProgressBar.h"

void RegisterHudTypes() {
    static const bool once = [] {
        engine::RegisterComponent<HUDManager>();
        engine::RegisterComponent<IndicatorManager>();
        engine::RegisterComponent<Indicator>();
        engine::RegisterComponent<ProgressBar>();
        return true;
    }();
    (void)once;
}
