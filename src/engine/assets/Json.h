// Old place of the engine-internal JSON helpers, kept only while game code still includes it; game code includes
// engine/assets/ComponentTypes.h instead. Delete once nothing outside src/engine includes this path.
#pragma once
#include "engine/assets/detail/Json.h"
