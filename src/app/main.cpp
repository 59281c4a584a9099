// The gearsaw executable: plays in a window, or runs headless for a number of fixed frames (tests, screenshots,
// benchmarks). A bad or missing asset ends the program with one message and exit code 2.
#include <chrono>
#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "app/AppOptions.h"
#include "app/Runner.h"
#include "engine/assets/AssetError.h"

int main(int argc, char** argv) {
    AppOptions options;
    CLI::App cli{"Gearsaw: arcade car combat. Drive with the mouse or a finger; saws cut, spikes hurt."};
    cli.add_flag("--headless", options.Headless, "Run without a window at a fixed frame time");
    cli.add_option("--frames", options.Frames, "Frames to run (headless default 600; 0 runs until the window closes)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", options.Seed, "Seed of every random draw, so a run replays exactly");
    cli.add_option("--data-dir", options.DataDir, "Folder for saves and logs (default $XDG_DATA_HOME/gearsaw)");
    cli.add_option("--assets", options.Assets, "Asset folder (default: the installed or source assets/)");
    cli.add_option("--scene", options.Scene, "Scene file under the asset folder")->capture_default_str();
    cli.add_option("--screenshot", options.Screenshot, "Write a PNG of the last frame (implies an off-screen window)");
    cli.add_option("--size", options.Size, "Window or screenshot size as WIDTHxHEIGHT")->capture_default_str();
    cli.add_option("--frame-time", options.FrameTime, "Seconds per headless frame")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    cli.add_flag("--demo", options.Demo, "Show the engine demo scene instead of the game");
    cli.add_option("--open-screen", options.Actions.OpenScreens,
                   "Open a screen by its key once the scene has settled (Screen_GDPR, ...); repeatable");
    cli.add_option("--end-level", options.Actions.EndLevel,
                   "End the level once the scene has settled, as the developer shortcuts do, so its end screen opens")
        ->check(CLI::IsMember({"won", "failed", "revive"}));
    cli.add_option("--tap", options.Actions.Taps,
                   "Tap the middle of the named UI object as a finger would, one after another once the scene has "
                   "settled (SettingsButton, ...); repeatable. Headless runs last long enough for every action");
    cli.add_flag("--autoplay", options.Autoplay,
                 "Let the autopilot play: it taps the start button, drives by dragging a finger and taps through "
                 "the end screens, printing one line per level");
    cli.add_option("--levels", options.Levels, "Levels the autopilot plays")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    cli.add_option("--report", options.Report, "Write the autopilot's results as JSON to this file");
    cli.add_option("--level", options.StartLevel,
                   "Start at this level: it becomes the level reached in the data folder (the autopilot's own "
                   "temporary one unless --data-dir is given)")
        ->check(CLI::PositiveNumber);
    cli.add_flag("--dev", options.Dev,
                 "Developer shortcuts and a frame-rate counter: F1 win, F2 fail with revive, F3 fail, F4/F5 previous "
                 "and next level, F6 reset level, F7 reset game, F8 counter");
    cli.add_option("--theme", options.Theme,
                   "Start with the colour theme of this name (one of config/ColorScheme.json, played or not); winning "
                   "moves on to the next playable theme as usual");
    cli.add_flag("--trace-coins", options.TraceCoins,
                 "With --autoplay, print \"coins N\" each time the coins change (for scripts watching a run)");
    cli.add_option("--audio-out", options.AudioOut,
                   "With --headless, write the run's sound, mixed on the fixed frame clock, to this WAV file");
    auto* fullscreen =
        cli.add_flag("--fullscreen", options.Fullscreen, "Play in desktop fullscreen (remembered; F11 or Alt+Enter)");
    cli.add_flag("--windowed", options.Windowed, "Play in a window (remembered)")->excludes(fullscreen);
    cli.set_version_flag("--version", std::string("gearsaw ") + GEARSAW_VERSION);
    CLI11_PARSE(cli, argc, argv);
    options.SeedGiven = cli.count("--seed") > 0;

    try {
        return RunGame(options);
    } catch (const engine::AssetError& e) {
        std::fprintf(stderr, "gearsaw: %s\n", e.what());
        return engine::kAssetErrorExitCode;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gearsaw: %s\n", e.what());
        return 1;
    }
}
