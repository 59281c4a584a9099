// The sounds of the fight: saws grinding while they cut, hits, parts breaking off, cars exploding, cannons firing and
// coins landing on the counter, played through the sound manager as the fight's channels report them.
#pragma once

class CombatSounds {
public:
    /// Starts listening to the fight (once; repeats change nothing).
    static void Listen();
};
