// How the fight's impacts feel on screen: one listener plays each impact's effects in their order (a freeze frame,
// then the camera shake, then slow motion), and the camera takes up the player's car when a level loads.
#pragma once
#include "core/CombatEvents.h"

class ImpactEffects {
public:
    /// Starts listening to the fight's impacts and the player's car (once; repeats change nothing).
    static void Listen();
    /// The effects of one impact, in order.
    static void Play(eImpactKind i_Kind);
};
