// The haptics manager held by the service registry: plays a haptic of a kind through the platform's haptics, but
// only while the registry's switch allows haptics and the player has vibration on. Kept in this header so the
// registry can hold it without the UI library.
#pragma once
#include "core/Singleton.h"
#include "core/eHapticType.h"
#include "core/eSimpleHapticType.h"
#include "engine/platform/Haptics.h"
#include "game/Managers.h"
#include "storage/StorageManager.h"

class HapticManager : public Singleton<HapticManager> {
public:
    /// Plays the kind when the registry exists, its IsHapticEnabled is on and the stored IsVibrationOn is on.
    /// The platform rumbles by kind alone: the two options (a plain vibration without a haptic engine, vibration
    /// on older devices) have no counterpart there.
    virtual void Haptic(eHapticType i_Haptic, bool defaultToRegularVibrate, bool allowVibrationOnLegacyDevices) {
        (void)defaultToRegularVibrate, (void)allowVibrationOnLegacyDevices;
        if (Managers::IsInstanceNull() || !Managers::Instance()->IsHapticEnabled) return;
        if (!StorageManager::Instance()->IsVibrationOn()) return;
        engine::Haptics::Current().Play(static_cast<int>(i_Haptic));
    }
    /// The reduced kinds: anything above HeavyImpact plays as Success.
    virtual void Haptic(eSimpleHapticType i_Haptic) {
        const int kind = static_cast<int>(i_Haptic);
        Haptic(kind > 6 ? eHapticType::Success : static_cast<eHapticType>(kind), false, true);
    }
};
