// The haptics of the fight: the player's car taking damage, the player's saw biting, an enemy killed by the player.
#pragma once

class CombatHaptics {
public:
    /// Starts listening to the fight (once; repeats change nothing).
    static void Listen();
};
