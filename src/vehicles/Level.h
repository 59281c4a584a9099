// The component on the root of every level template, which the game manager keeps as its current level. Its
// goal, enemies and boundaries come with the arena work.
#pragma once
#include "engine/core/Component.h"

class Level : public engine::Behaviour {};
