/*
 * Turns three combat events into haptics, each of the kind the general gameplay configuration sets
 * for it, and only when the event's flag marks the player.
 */
#include "feedback/CombatHaptics.h"

#include "config/GameConfig.h"
#include "core/CombatEvents.h"
#include "feedback/HapticManager.h"

namespace {

const GeneralParameter& General() { return GameConfig::Instance()->GamePlay.GeneralParameters; }

void Play(eHapticType i_Type) { HapticManager::Instance()->Haptic(i_Type, false, true); }

} // namespace

void CombatHaptics::Listen() {
    static const bool once = [] {
        // Its address is the owner given to all three registrations, and being static it outlives
        // the lambda.
        static const char owner = 0;
        CarDamagedEvent::Register(&owner, [](bool i_IsPlayer) {
            if (i_IsPlayer) Play(General().OnPlayerTakingDamage);
        });
        SawHitEvent::Register(&owner, [](bool i_ByPlayer, engine::Vector3) {
            if (i_ByPlayer) Play(General().OnPlayerCausingDamage);
        });
        EnemyKilledEvent::Register(&owner, [](bool i_ByPlayer) {
            if (i_ByPlayer) Play(General().OnPlayerKill);
        });
        return true;
    }();
    (void)once;
}
