// Compiled with the vehicles library's include roots: the state machine is below the cars, so this compiles.
#include "game/GameManager.h"
#include "vehicles/Level.h"
