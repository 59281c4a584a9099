// How a graphic module shows its button's disabled look: tinting its colours, setting them, or swapping the sprite.
#pragma once

enum class eExtendedButtonModuleType : int { ColorMultiply = 0, ColorSet = 1, SpriteSwap = 2 };
