/*
 * Turns the command line into a LaunchOptions value, and holds the usage, help and version texts.
 * ParseLaunchOptions goes through the arguments once, left to right; flags that take a value pull
 * it from the next argument through two small lambdas, which also write the error text. The first
 * bad flag or value ends the parse with nullopt, so callers never get half-read options. Nothing
 * is opened or looked up here: file and directory names are stored as given.
 */
#include "platform/app/LaunchOptions.h"

#include <charconv>
#include <cstdlib>

namespace qb {

namespace {

// Succeeds only when the whole text is one number: "12a", "", " 12" and "+12" fail, and so does a
// value too large for long long. A leading minus is accepted, so callers check the range
// themselves.
bool ParseInt(const std::string& text, long long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// strtof stops at the first character it can't use, so `end` must have reached the end of the
// text. Empty text needs its own test, since there `end` equals the end without any number having
// been read.
bool ParseFloat(const std::string& text, float& out) {
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size();
}

}  // namespace

// LaunchHelp includes this text as well, so a new flag needs its line here and in the list there,
// besides its branch in ParseLaunchOptions.
const char* LaunchUsage() {
    return "usage: quellbrook [--headless] [--scene NAME] [--level N] [--seed S] [--input FILE]\n"
           "                  [--frames N] [--data-dir DIR] [--assets DIR] [--reset-progress]\n"
           "                  [--report FILE|-] [--watch OBJECT]... [--screenshot FILE]\n"
           "                  [--size WxH] [--safe-area L,T,R,B] [--services FILE]\n"
           "                  [--remote-config FILE] [--replay FILE] [--help] [--version]\n"
           "                  [--developer] [--date YYYY-MM-DD] [--clipboard TEXT]\n";
}

std::string LaunchVersion() {
    return std::string("quellbrook ") + QB_VERSION + "\n";
}

std::string LaunchHelp() {
    return std::string("Quellbrook: draw one line to keep the dogs safe from the bees.\n\n") +
           LaunchUsage() +
           "\n"
           "  --size WxH           window size in pixels (default: the last one, else 540x960)\n"
           "  --level N            start level N directly instead of the menu\n"
           "  --data-dir DIR       keep progress in DIR instead of the user data folder\n"
           "  --reset-progress     start again from a first run\n"
           "  --assets DIR         read the game's data from DIR instead of the installed copy\n"
           "  --safe-area L,T,R,B  pretend the screen has a notch: insets in pixels\n"
           "  --headless           no window and no sound: play an --input script for\n"
           "                       --frames N frames and write a --report (see docs/cli.md)\n"
           "  --scene NAME, --seed S, --watch OBJECT, --screenshot FILE: developer tools\n"
           "  --services FILE      test ads, network and consent behaviour (docs/cli.md)\n"
           "  --remote-config FILE remote configuration values and fetch outcome\n"
           "  --replay FILE        play a recorded attempt again (headless or in a window)\n"
           "  --developer          show the developer's switches (the menu's HideUI toggle)\n"
           "  --date YYYY-MM-DD    take this day for today (the daily challenge)\n"
           "  --clipboard TEXT     a headless run's clipboard text at launch\n"
           "  --help, --version    print this or the version and quit\n"
           "\n"
           "Keys: F11 or Alt+Enter toggles fullscreen.\n"
           "Progress: progress.db in the user data folder\n"
           "  ($XDG_DATA_HOME or ~/.local/share, then Quellbrook/Quellbrook/).\n";
}

// The month is checked before it is used as an index into kDays. February gets its extra day in
// leap years: 2024-02-29 passes, as does 2000-02-29 because 2000 divides by 400, while 2100-02-29
// is refused.
bool ValidDate(int year, int month, int day) {
    if (year < 1970 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

// `args` must not include the program's name, since the first element is already read as a flag. A
// flag given twice keeps its last value, except --watch, which adds to a list. `error` is written
// only on failure.
std::optional<LaunchOptions> ParseLaunchOptions(const std::vector<std::string>& args,
                                                std::string& error) {
    LaunchOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        // A reference to the element, not to the position: when `value` moves `i` on, `flag` still
        // names the flag for the error messages.
        const std::string& flag = args[i];
        // Takes the next argument and steps past it, so the loop doesn't read it as a flag. It is
        // taken as it stands, even if it begins with a dash, which lets "--report -" through.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = flag + ": expected a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // Both bounds are included. The range is tested in long long, so the callers' casts to
        // narrower types lose nothing.
        auto intValue = [&](long long lo, long long hi, long long& out) {
            std::string v;
            if (!value(v)) return false;
            if (!ParseInt(v, out) || out < lo || out > hi) {
                error = flag + ": expected an integer from " + std::to_string(lo) + " to " +
                        std::to_string(hi) + ", got '" + v + "'";
                return false;
            }
            return true;
        };
        long long n = 0;
        std::string s;
        if (flag == "--headless") {
            o.headless = true;
        } else if (flag == "--help" || flag == "-h") {
            o.help = true;
        } else if (flag == "--version") {
            o.version = true;
        } else if (flag == "--assets") {
            if (!value(o.assetsDir)) return std::nullopt;
        } else if (flag == "--reset-progress") {
            o.resetProgress = true;
        } else if (flag == "--developer") {
            o.developer = true;
        } else if (flag == "--clipboard") {
            if (!value(o.clipboard)) return std::nullopt;
            // Kept apart from the text, so that an empty text given on purpose can be told from no
            // flag at all.
            o.clipboardGiven = true;
        } else if (flag == "--date") {
            if (!value(s)) return std::nullopt;
            long long y = 0, m = 0, d = 0;
            // The length test comes first and makes the fixed positions below valid. For
            // "2024-02-29" the pieces are "2024", "02" and "29"; at four characters or fewer they
            // fit an int. A piece such as "-1" does parse, but ValidDate then refuses it.
            if (s.size() != 10 || s[4] != '-' || s[7] != '-' || !ParseInt(s.substr(0, 4), y) ||
                !ParseInt(s.substr(5, 2), m) || !ParseInt(s.substr(8, 2), d) ||
                !ValidDate(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d))) {
                error = "--date: expected a day of the calendar as YYYY-MM-DD, got '" + s + "'";
                return std::nullopt;
            }
            o.dateYear = static_cast<int>(y);
            o.dateMonth = static_cast<int>(m);
            o.dateDay = static_cast<int>(d);
        } else if (flag == "--scene") {
            if (!value(o.scene)) return std::nullopt;
        } else if (flag == "--seed") {
            // The upper bound, 2 to the power 62, still fits a signed long long, so the cast to
            // unsigned keeps the value.
            if (!intValue(0, (1ll << 62), n)) return std::nullopt;
            o.seed = static_cast<uint64_t>(n);
        } else if (flag == "--replay") {
            if (!value(o.replayFile)) return std::nullopt;
        } else if (flag == "--input") {
            if (!value(o.inputFile)) return std::nullopt;
        } else if (flag == "--frames") {
            // The upper limit equals the last frame an input script may name.
            if (!intValue(1, 100'000'000, n)) return std::nullopt;
            o.frames = static_cast<int>(n);
        } else if (flag == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (flag == "--services") {
            if (!value(o.servicesFile)) return std::nullopt;
        } else if (flag == "--remote-config") {
            if (!value(o.remoteConfigFile)) return std::nullopt;
        } else if (flag == "--report") {
            if (!value(o.reportFile)) return std::nullopt;
        } else if (flag == "--watch") {
            if (!value(s)) return std::nullopt;
            o.watch.push_back(s);
        } else if (flag == "--screenshot") {
            if (!value(o.screenshotFile)) return std::nullopt;
        } else if (flag == "--level") {
            if (!intValue(1, 10000, n)) return std::nullopt;
            o.level = static_cast<int>(n);
        } else if (flag == "--size") {
            if (!value(s)) return std::nullopt;
            // Splits at the first 'x', so a second one ends up in the height and makes ParseInt
            // fail. The smallest size accepted is 90x160 and the largest 8192 each way.
            const auto x = s.find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !ParseInt(s.substr(0, x), w) ||
                !ParseInt(s.substr(x + 1), h) || w < 90 || h < 160 || w > 8192 || h > 8192) {
                error = "--size: expected WIDTHxHEIGHT such as 540x960, got '" + s + "'";
                return std::nullopt;
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
            o.sizeGiven = true;
        } else if (flag == "--safe-area") {
            if (!value(s)) return std::nullopt;
            size_t start = 0;
            for (int k = 0; k < 4; ++k) {
                // The first three numbers end at a comma and the fourth at the end of the text.
                // "0,80,0,40" is cut at 1, 4 and 6, leaving "40" for the last. With too few
                // numbers a comma is not found; with five, the last piece is "4,5", say, which
                // ParseFloat refuses.
                const size_t comma = k < 3 ? s.find(',', start) : s.size();
                if (comma == std::string::npos ||
                    !ParseFloat(s.substr(start, comma - start), o.safeInsets[k]) ||
                    o.safeInsets[k] < 0) {
                    error = "--safe-area: expected four pixel insets L,T,R,B, got '" + s + "'";
                    return std::nullopt;
                }
                start = comma + 1;
            }
        } else {
            // Arguments without a flag before them end up here too, as there are no positional
            // ones.
            error = "unknown flag '" + flag + "'";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace qb
