// The names of the enumerations the configuration files use; the configuration loaders register them before they
// read, so a configuration can be loaded without the rest of the game.
#pragma once

/// Registers them with the template loader (once is enough; repeats change nothing).
void RegisterConfigEnumNames();
