// Old place of the engine-internal canvas renderer, kept only while game code still includes it. Delete once
// nothing outside src/engine includes this path.
#pragma once
#include "engine/ui/detail/CanvasRenderer.h"
