// Marks a weapon variant's object under a car's weapon picker.
#pragma once
#include "engine/core/Component.h"

class Weapon : public engine::Component {};
