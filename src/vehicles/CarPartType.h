// Which of a car's three destructible parts a part is.
#pragma once
#include <cstdint>

enum class CarPartType : int32_t { Center = 0, Front = 1, Back = 2 };
