// Runs the game for the command line's options; returns the process exit code.
#pragma once
#include <functional>

#include "app/AppOptions.h"

namespace engine {
class Scene;
}

/// Called after each frame with the scene and the frame's number from 0 (tools and tests look at the game there).
using AfterFrameHook = std::function<void(engine::Scene&, int)>;

/// Throws engine::AssetError for bad data (main turns it into exit code 2).
int RunGame(const AppOptions& i_Options, const AfterFrameHook& i_AfterFrame = {});
