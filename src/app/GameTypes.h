// Every component type and enumeration name the game's templates may use, engine and game alike.
#pragma once

/// Registers them all with the template loader (once is enough; repeats change nothing).
void RegisterGameTypes();
