// The command line of the game, parsed. Errors name the flag; the caller exits with 2.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qb {

struct LaunchOptions {
    bool headless = false;
    std::string scene;  // empty: the game's launch scene
    uint64_t seed = 1;
    std::string inputFile;   // headless input script
    std::string replayFile;  // a recorded attempt to play again
    int frames = -1;         // headless: frames to run (default 600); window: quit after N
    std::string dataDir;     // empty: the user data folder
    std::string assetsDir;   // empty: found next to the executable or installed
    std::string reportFile;  // "-" for stdout; empty: no report
    std::vector<std::string> watch;
    std::string screenshotFile;
    int level = 0;  // > 0: start this level directly
    bool resetProgress = false;
    bool developer = false;  // shows the developer's switches (the menu's HideUI toggle)
    int width = 540;         // window size (or offscreen size of a headless screenshot)
    int height = 960;
    bool sizeGiven = false;              // --size was on the command line
    float safeInsets[4] = {0, 0, 0, 0};  // left, top, right, bottom in pixels
    /// Desktop SDK behaviour (test ads, network, consent); empty: the game's own file in
    /// a window, none (ads off, online) in a headless run.
    std::string servicesFile;
    /// Desktop remote configuration source; empty: the game's own file in a window, none
    /// (no remote values) in a headless run.
    std::string remoteConfigFile;
    /// --date YYYY-MM-DD: the day the game takes for today (the daily challenge); 0 = the
    /// device's local date.
    int dateYear = 0, dateMonth = 0, dateDay = 0;
    /// --clipboard TEXT: what the clipboard holds at launch in a headless run (which keeps a
    /// clipboard of its own); `clipboardGiven` tells an empty text from none.
    std::string clipboard;
    bool clipboardGiven = false;
    bool help = false;
    bool version = false;
};

/// True for a date of the calendar (1970 to 9999).
bool ValidDate(int year, int month, int day);

/// Parses argv; on a bad flag returns nullopt and fills error.
std::optional<LaunchOptions> ParseLaunchOptions(const std::vector<std::string>& args,
                                                std::string& error);
/// The one-line synopsis printed after a bad flag.
const char* LaunchUsage();
/// --help: what the game is, every flag, the keys and where progress is kept.
std::string LaunchHelp();
/// --version: "quellbrook 1.0.0".
std::string LaunchVersion();

}  // namespace qb
