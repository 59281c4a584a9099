// The sounds of the fight: saws grinding while they cut, hits, spikes, parts breaking off, cars exploding, cannons
// firing and their balls blowing up, pickups breaking, coins paid, and the arena's moving sounds (each car's engine,
// shells whistling down, balls rolling), played through the sound manager as the fight's channels report them.
#pragma once

class CombatSounds {
public:
    /// Starts listening to the fight (once; repeats change nothing).
    static void Listen();
};
