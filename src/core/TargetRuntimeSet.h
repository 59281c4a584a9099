// The shared registry of every live car's target; cars add themselves and remove themselves again.
#pragma once
#include "core/RunTimeSet.h"
#include "engine/core/Object.h"

class CharacterTarget;

class TargetRuntimeSet : public RunTimeSet<engine::Ref<CharacterTarget>> {
public:
    /// The one set of the game, shared by every scene object that refers to it.
    static TargetRuntimeSet& Instance() {
        static TargetRuntimeSet set;
        return set;
    }
};
