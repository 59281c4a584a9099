// The game state as the analytics folder may read it: the level flow, above analytics, registers itself here when
// it wakes (the frame-rate sampler counts level samples only while a level is being played).
#pragma once
#include "core/ServiceSlot.h"
#include "core/eGameState.h"

class IGameStateSource : public ServiceSlot<IGameStateSource> {
public:
    virtual eGameState CurrentGameState() const = 0;
};
