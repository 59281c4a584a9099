// Runs the game for the command line's options; returns the process exit code.
#pragma once
#include "app/AppOptions.h"

/// Throws engine::AssetError for bad data (main turns it into exit code 2).
int RunGame(const AppOptions& i_Options);
