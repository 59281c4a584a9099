// The gearsaw executable: plays in a window, or runs headless for a number of fixed frames (tests, screenshots,
// benchmarks). A bad or missing asset ends the program with one message and exit code 2.
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include <CLI/CLI.hpp>

#include "app/AppOptions.h"
#include "app/Runner.h"
#include "engine/assets/AssetError.h"
#include "engine/platform/CrashLog.h"
#include "engine/platform/Termination.h"
#include "storage/StorageManagerBase.h"

namespace {

// A check that the value is a whole number from i_Min to i_Max; the message repeats the value as it was typed.
std::function<std::string(const std::string&)> WholeNumber(long long i_Min, long long i_Max) {
    // The bounds are captured by value because CLI11 keeps this check and calls it during the
    // parse, after WholeNumber has returned.
    return [=](const std::string& i_Text) -> std::string {
        // strtoll sets errno on overflow but does not clear it on success, so an ERANGE left by an
        // earlier call would refuse a good number.
        errno = 0;
        char* end = nullptr;
        const long long value = std::strtoll(i_Text.c_str(), &end, 10);
        // The whole text has to be used up: "12x" and "1e3" stop at a letter and are refused,
        // while "abc" leaves end at the start of the text.
        if (i_Text.empty() || end == i_Text.c_str() || *end != '\0') return "\"" + i_Text + "\" is not a whole number";
        // A number too long for long long comes back clamped with ERANGE set, so it is refused
        // even if the clamped value equals a bound.
        if (errno == ERANGE || value < i_Min || value > i_Max)
            return "\"" + i_Text + "\" is out of range (" + std::to_string(i_Min) + " to " + std::to_string(i_Max) +
                   ")";
        // CLI11 takes an empty string from a check as accepted and other text as the error to
        // show.
        return {};
    };
}

// A check that the value is a finite number from i_Min to i_Max ("nan", "inf" and 1e308 are refused).
std::function<std::string(const std::string&)> Number(double i_Min, double i_Max, const char* i_Range) {
    // Only the pointer i_Range is captured, not its text, so callers pass a string literal or
    // something else that outlives the parse.
    return [=](const std::string& i_Text) -> std::string {
        char* end = nullptr;
        const double value = std::strtod(i_Text.c_str(), &end);
        // strtod reads "nan" without complaint. Catching it here gives it this message; the finite
        // test below would call it out of range instead.
        if (i_Text.empty() || end == i_Text.c_str() || *end != '\0' || std::isnan(value))
            return "\"" + i_Text + "\" is not a number";
        // "inf" and an overflowing 1e999 both come back as infinity and fail the finite test;
        // 1e308 is still finite and is refused by i_Max.
        if (!std::isfinite(value) || value < i_Min || value > i_Max)
            return "\"" + i_Text + "\" is out of range (" + i_Range + ")";
        return {};
    };
}

} // namespace

// Binds each option to a member of AppOptions, which the parse then fills in; an option that is
// not given leaves its member's default alone. SeedGiven is worked out after the parse, and the
// finished options go to RunGame, whose result is the exit code. Exceptions from the run end in
// ReportFatalError, which gets the options as well.
int main(int argc, char** argv) {
    AppOptions options;
    CLI::App cli{"Gearsaw: arcade car combat. Drive with the mouse or a finger; saws cut, spikes hurt."};
    cli.add_flag("--headless", options.Headless, "Run without a window at a fixed frame time");
    // A check sees its own option only, so 0 passes here with or without --headless.
    cli.add_option("--frames", options.Frames,
                   "Frames to run, up to 100000000 (headless default 600; 0 runs until the window closes, so a "
                   "headless run refuses it)")
        ->check(WholeNumber(0, 100000000));
    // The upper bound is 2^32 - 1, the largest unsigned 32-bit value: 4294967295 passes and
    // 4294967296 is refused.
    cli.add_option("--seed", options.Seed, "Seed of every random draw, so a run replays exactly (0 to 4294967295)")
        ->check(WholeNumber(0, 4294967295LL));
    cli.add_option("--data-dir", options.DataDir, "Folder for saves and logs (default $XDG_DATA_HOME/gearsaw)");
    cli.add_option("--assets", options.Assets, "Asset folder (default: the installed or source assets/)");
    // capture_default_str copies the member's value at this moment into the help text, so the
    // default is kept in AppOptions alone.
    cli.add_option("--scene", options.Scene, "Scene file under the asset folder")->capture_default_str();
    cli.add_option(
        "--screenshot", options.Screenshot,
        "Write a PNG of the last frame (implies an off-screen window); an autopilot run waits for its last end "
        "screen to fade in");
    cli.add_option("--size", options.Size, "Window or screenshot size as WIDTHxHEIGHT")->capture_default_str();
    cli.add_option("--frame-time", options.FrameTime, "Seconds per headless frame, 0.0001 to 1")
        ->capture_default_str()
        ->check(Number(0.0001, 1.0, "0.0001 to 1 seconds"));
    cli.add_flag("--demo", options.Demo, "Show the engine demo scene instead of the game");
    // A vector member collects the values of a repeated option in the order they were typed.
    cli.add_option("--open-screen", options.Actions.OpenScreens,
                   "Open a screen by its key once the scene has settled (Screen_GDPR, ...); repeatable");
    // IsMember compares exactly, so "Won" is refused. The empty default, which means no action, is
    // not checked, since checks run only on values that were typed.
    cli.add_option("--end-level", options.Actions.EndLevel,
                   "End the level once the scene has settled, as the developer shortcuts do, so its end screen opens")
        ->check(CLI::IsMember({"won", "failed", "revive"}));
    cli.add_option("--dev-ad", options.Actions.DevAd,
                   "Play a development ad once the scene has settled, without a network: banner (its strip under the "
                   "HUD), interstitial (the count-down before one) or rewarded (the dummy video screen, development "
                   "builds)")
        ->check(CLI::IsMember({"banner", "interstitial", "rewarded"}));
    // The order on the command line is the order of the taps, so a button that opens a screen goes
    // before the buttons on that screen.
    cli.add_option("--tap", options.Actions.Taps,
                   "Tap the middle of the named UI object as a finger would, one after another once the scene has "
                   "settled (SettingsButton, ...); repeatable. Headless runs last long enough for every action");
    cli.add_flag("--autoplay", options.Autoplay,
                 "Let the autopilot play: it taps the start button, drives by dragging a finger and taps through "
                 "the end screens, printing one line per level");
    // Nothing here ties this or the other autopilot options to --autoplay; the parser accepts them
    // without it.
    cli.add_option("--levels", options.Levels,
                   "Level attempts the autopilot plays, 1 to 1000000: a won and a failed level count one attempt each")
        ->capture_default_str()
        ->check(WholeNumber(1, 1000000));
    cli.add_option("--report", options.Report, "Write the autopilot's results as JSON to this file");
    // The check takes its limit from kMaxLevel but the help text spells the number out, so the two
    // are changed together.
    cli.add_option("--level", options.StartLevel,
                   "Start at this level: it becomes the level reached in the data folder (the autopilot's own "
                   "temporary one unless --data-dir is given); 1 to 1000000")
        ->check(WholeNumber(1, StorageManagerBase::kMaxLevel));
    cli.add_flag("--dev", options.Dev,
                 "Developer shortcuts and a frame-rate counter: F1 win, F2 fail with revive, F3 fail, F4/F5 previous "
                 "and next level, F6 reset level, F7 reset game, F8 counter");
    cli.add_option("--positions", options.Positions,
                   "With the developer tools on: keep writing where the cars and the button to press are on screen "
                   "to this file (window pixels from the top left), for driving the game through the window system");
    // The name is not checked at this point, because the valid ones are in a config file that main
    // does not read; the same goes for --quality.
    cli.add_option("--theme", options.Theme,
                   "Start with the colour theme of this name (one of config/ColorScheme.json, played or not); winning "
                   "moves on to the next playable theme as usual");
    cli.add_flag("--trace-coins", options.TraceCoins,
                 "With --autoplay, print \"coins N\" each time the coins change (for scripts watching a run)");
    cli.add_option("--quality", options.Quality,
                   "Drawing quality preset of config/Quality.json (LOW, MEDIUM, HIGH), remembered like the settings "
                   "screen's choice");
    cli.add_flag(
        "--trace-ads", options.TraceAds,
        "With --autoplay, print \"ad FORMAT opened|closed ... frame N\" as ads show and close (for scripts and "
        "screenshots of ads)");
    cli.add_option("--stop-after-ad", options.StopAfterAdEvent,
                   "With --autoplay, end the run --stop-after-ad-seconds after the first ad event of this kind (for "
                   "screenshots of ads)")
        ->check(CLI::IsMember({"opened", "rewarded", "interstitial"}));
    cli.add_option("--stop-after-ad-seconds", options.StopAfterAdSeconds,
                   "Real seconds between that ad event and the end of the run")
        ->check(CLI::Range(0.0f, 600.0f));
    cli.add_option("--audio-out", options.AudioOut,
                   "With --headless, write the run's sound, mixed on the fixed frame clock, to this WAV file");
    // The option is kept so that --windowed can exclude it: giving both is a parse error rather
    // than one silently winning.
    auto* fullscreen =
        cli.add_flag("--fullscreen", options.Fullscreen, "Play in desktop fullscreen (remembered; F11 or Alt+Enter)");
    cli.add_flag("--windowed", options.Windowed, "Play in a window (remembered)")->excludes(fullscreen);
    cli.set_version_flag("--version", std::string("gearsaw ") + GEARSAW_VERSION);
    // The macro returns from main on --help, --version or a bad option, so none of these reach the
    // handlers or the game below.
    CLI11_PARSE(cli, argc, argv);
    // Counted after the parse, as it is 0 before. The value alone could not tell, since 0 is a
    // seed one may ask for.
    options.SeedGiven = cli.count("--seed") > 0;

    // Both are installed before RunGame, so they are in place while the game loads as well as
    // while it plays.
    engine::CrashLog::Install();
    engine::Termination::Install();
    try {
        return RunGame(options);
    } catch (const engine::AssetError& e) {
        // Handlers are tried from the top, so this one stays ahead of the general one, which could
        // otherwise report an asset error with code 1.
        return ReportFatalError(options, e.what(), engine::kAssetErrorExitCode);
    } catch (const std::exception& e) {
        return ReportFatalError(options, e.what(), 1);
    }
}
