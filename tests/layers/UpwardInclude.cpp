// Compiled with the vehicles library's include roots: the HUD is above the cars, so this must not compile.
#include "hud/HUDManager.h"
