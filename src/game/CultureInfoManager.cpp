#include "game/CultureInfoManager.h"

#include "config/GameSettings.h"
#include "engine/core/Log.h"
#include "engine/ui/TextFormat.h"

void CultureInfoManager::Awake() {
    const GeneralEditor& general = GameSettings::Instance()->General;
    if (!general.SetSpecificCulture) return;
    engine::NumberCulture culture;
    if (!engine::NumberCulture::FromName(general.CultureName, culture)) {
        engine::Log::Warning("culture \"{}\" is not available; numbers keep the culture \"{}\"", general.CultureName,
                             engine::NumberCulture::Current().Name);
        return;
    }
    // The game's texts are formatted through the number culture, which serves as the interface culture too.
    engine::NumberCulture::SetCurrent(culture);
}
