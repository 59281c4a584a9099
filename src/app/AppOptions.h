// What the command line asks of a run.
#pragma once
#include <cstdint>
#include <string>

#include "app/UiActions.h"

struct AppOptions {
    bool Headless = false;
    int Frames = -1; // -1: the default for the mode
    uint32_t Seed = 1;
    /// --seed was given: a window run replays that seed instead of drawing one from the clock.
    bool SeedGiven = false;
    std::string DataDir;
    std::string Assets;
    std::string Scene = "scenes/Main.json";
    std::string Screenshot;
    std::string Size = "1280x720";
    float FrameTime = 1.0f / 60.0f;
    bool Demo = false;
    UiActions Actions;
    /// Headless play by the autopilot: how many levels, and where the JSON report goes (empty: none).
    bool Autoplay = false;
    int Levels = 15;
    std::string Report;
    /// Level to start at, stored as the level reached before the scene loads; 0 keeps the stored one.
    int StartLevel = 0;
    /// Developer shortcuts and the frame-rate counter in a release build (a debug build always has them).
    bool Dev = false;
    /// With the developer tools on: the file the game keeps rewriting with the cars' and buttons' places on screen
    /// (empty: none).
    std::string Positions;
    /// Name of a colour theme to apply from the start (played or not) in place of the first playable one; empty for
    /// the usual order.
    std::string Theme;
    /// The autopilot prints the coins each time they change.
    bool TraceCoins = false;
    /// With --autoplay, print a line as each ad opens and closes, with the frame number.
    bool TraceAds = false;
    /// With --autoplay, end the run this many seconds after the first ad event of this kind ("opened", "rewarded",
    /// "interstitial"); empty: never.
    std::string StopAfterAdEvent;
    float StopAfterAdSeconds = 0.0f;
    /// --fullscreen and --windowed: this run's choice, remembered for the next ones; neither keeps the stored one.
    bool Fullscreen = false;
    /// --quality: the drawing quality preset of this run by name (config/Quality.json), remembered as the settings
    /// screen's choice is; empty keeps the stored one.
    std::string Quality;
    bool Windowed = false;
    /// Headless runs write what a player would have heard to this WAV file (empty: none).
    std::string AudioOut;
};
