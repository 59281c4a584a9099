// Runs the game for the command line's options; returns the process exit code.
#pragma once
#include <functional>
#include <string>

#include "app/AppOptions.h"

namespace engine {
class Scene;
}

/// Called after each frame with the scene and the frame's number from 0 (tools and tests look at the game there).
using AfterFrameHook = std::function<void(engine::Scene&, int)>;

/// Throws engine::AssetError for bad data (main turns it into exit code 2).
int RunGame(const AppOptions& i_Options, const AfterFrameHook& i_AfterFrame = {});

/// Reports an error that stops the program: on the terminal, in the log file, and in a window run in an error box
/// as well (never in a headless run). Returns `i_ExitCode`.
int ReportFatalError(const AppOptions& i_Options, const std::string& i_Message, int i_ExitCode);
