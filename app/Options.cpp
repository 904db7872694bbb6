/*
 * Parses the command line into AppOptions and produces the help text, both from the one table
 * kFlags. ParseOptions finds the row for each argument, then either sets the row's switch or hands
 * the value to its apply function, which checks it, stores it and returns an empty string or an
 * error message. The first error ends the parse. HelpText and FlagHelps walk the same rows, and
 * the key and exit code tables at the end also feed the manual page.
 */
#include "app/Options.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iterator>
#include <string_view>

#include "engine/Translations.h"

namespace wp {

namespace {

// A bad value as the error line shows it: long enough to recognise, never
// the whole of a value someone pasted by the kilobyte.
std::string Shown(std::string_view v) {
    constexpr std::size_t kMax = 80;
    // Up to 80 bytes pass unchanged. A value of 5000 bytes is shown as its first 80, followed by
    // "... (5000 bytes)".
    if (v.size() <= kMax) return std::string(v);
    return std::string(v.substr(0, kMax)) + "... (" + std::to_string(v.size()) + " bytes)";
}

template <typename T>
bool ParseNumber(std::string_view s, T& out) {
    // from_chars takes no leading space or plus sign, and accepts a minus sign just for signed
    // types. A number too large for T comes back as an error, not wrapped.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The end check refuses trailing text, so "12px" is not read as 12.
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

std::string Screen(AppOptions& o, std::string_view v) {
    auto x = v.find('x');
    int w = 0, h = 0;
    // Splits at the first x: 1080x1920 gives 1080 and 1920, while 10x20x30 fails because "20x30"
    // is not wholly a number. The missing x is tested first, since the substr calls rely on its
    // position.
    if (x == std::string_view::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) ||
        w < 16 || h < 16 || w > 8192 || h > 8192)
        return "--screen wants WIDTHxHEIGHT in pixels (16 to 8192), got '" + Shown(v) + "'";
    // Stored after both numbers have passed, so a bad value never leaves half a size behind.
    o.screenW = w;
    o.screenH = h;
    return {};
}

std::string ReadableFile(std::string_view flag, std::string_view v, std::string& out) {
    std::error_code ec;
    // The overload with ec reports a path that cannot be examined as not a regular file instead of
    // throwing. Folders are refused as well.
    if (!std::filesystem::is_regular_file(std::filesystem::path(v), ec))
        return std::string(flag) + ": no such file '" + Shown(v) + "'";
    out = v;
    return {};
}

std::string Seed(AppOptions& o, std::string_view v) {
    std::uint64_t s = 0;
    // The type is unsigned, so "-1" fails to parse instead of becoming a huge seed.
    if (!ParseNumber(v, s)) return "--seed wants a non-negative integer, got '" + Shown(v) + "'";
    o.seed = s;
    return {};
}

// A calendar day as YYYY-MM-DD, so a script meets the same daily board whenever it runs.
std::string Date(AppOptions& o, std::string_view v) {
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int y = 0, m = 0, d = 0;
    // The length is tested first, which makes the fixed positions after it valid to read. A part
    // can still parse as negative, as the month in 2024--1-05 does; the range checks below catch
    // that.
    const bool shaped = v.size() == 10 && v[4] == '-' && v[7] == '-' && ParseNumber(v.substr(0, 4), y) &&
                        ParseNumber(v.substr(5, 2), m) && ParseNumber(v.substr(8, 2), d);
    // Years divisible by 100 are leap years if 400 divides them too: 2000-02-29 is accepted and
    // 1900-02-29 is refused.
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // The order matters: m is known to be 1 to 12 before it indexes kDays. The table gives
    // February 29 days, and the last test takes the 29th away in other years.
    if (!shaped || y < 1 || m < 1 || m > 12 || d < 1 || d > kDays[m - 1] || (m == 2 && d == 29 && !leap))
        return "--date wants a calendar day as YYYY-MM-DD, got '" + Shown(v) + "'";
    o.dateYear = y;
    o.dateMonth = m;
    o.dateDay = d;
    return {};
}

std::string Frames(AppOptions& o, std::string_view v) {
    long n = 0;
    if (!ParseNumber(v, n) || n < 0)
        return "--frames wants a count of frames (0 or more), got '" + Shown(v) + "'";
    o.frames = n;
    return {};
}

std::string Fps(AppOptions& o, std::string_view v) {
    int n = 0;
    if (!ParseNumber(v, n) || n < 1 || n > 1000) return "--fps wants 1 to 1000, got '" + Shown(v) + "'";
    o.fps = n;
    // Lets the caller tell a rate that was asked for from the default, even when the two are
    // equal.
    o.fpsGiven = true;
    return {};
}

std::string Levels(AppOptions& o, std::string_view v) {
    int n = 0;
    if (!ParseNumber(v, n) || n < 1)
        return "--levels wants a count of levels (1 or more), got '" + Shown(v) + "'";
    o.levels = n;
    // Switches can be turned on but not off, so the place of --autoplay on the command line makes
    // no difference.
    o.autoplay = true;
    return {};
}

std::string Screenshot(AppOptions& o, std::string_view v) {
    namespace fs = std::filesystem;
    fs::path p(v);
    std::error_code ec;
    // A bare file name has no parent path and goes to the working directory. Otherwise the folder
    // must exist already; a missing one is reported here, before the game runs.
    if (v.empty() || (p.has_parent_path() && !fs::is_directory(p.parent_path(), ec)))
        return "--screenshot: no folder for '" + Shown(v) + "'";
    o.screenshotFile = v;
    return {};
}

std::string LanguageFlag(AppOptions& o, std::string_view v) {
    // The code has to match exactly, including case, so pt_br is refused where pt_BR is listed.
    for (const Language& l : Languages())
        if (l.code == v) return (o.language = v, std::string());
    std::string codes;
    // The list in the message comes from Languages(), so it follows the languages there are. The
    // separator goes in front of each code but the first.
    for (const Language& l : Languages()) codes += (codes.empty() ? "" : ", ") + std::string(l.code);
    return "--language wants one of " + codes + ", got '" + Shown(v) + "'";
}

// One command line option. The name includes its dashes; value is the placeholder shown in the
// help and in the "needs a value" error, and is empty for switches.
struct Flag {
    std::string_view name, value, help;
    std::string (*apply)(AppOptions&, std::string_view);  // null for switches
    // The bool a switch sets. ParseOptions uses it when apply is null, so a row must have one or
    // the other.
    bool AppOptions::*sw;
};

// The rows appear in the help and the manual page in this order. Names must be unique: the lookup
// does not stop at a match, so a later duplicate would win.
constexpr Flag kFlags[] = {
    {"--screen", "WxH", "emulated phone screen in pixels (default 1080x1920)", Screen, nullptr},
    {"--data-dir", "DIR",
     "where preferences, saved boards and the log live (default ~/.local/share/whiskerpop)",
     [](AppOptions& o, std::string_view v) {
         // Empty would quietly mean the default folder, not the one asked for.
         if (v.empty()) return std::string("--data-dir wants a folder, got ''");
         o.dataDir = v;
         return std::string();
     },
     nullptr},
    {"--settings", "FILE", "settings file (default: the shipped settings.json)",
     [](AppOptions& o, std::string_view v) { return ReadableFile("--settings", v, o.settingsFile); },
     nullptr},
    {"--sandbox", "FILE", "behaviour of the stand-in ad networks and services",
     [](AppOptions& o, std::string_view v) { return ReadableFile("--sandbox", v, o.sandboxFile); }, nullptr},
    {"--seed", "N", "seed of the game's random draws", Seed, nullptr},
    {"--date", "YYYY-MM-DD", "the local calendar day the game sees (default: the clock's)", Date, nullptr},
    {"--headless", "", "no window: fixed frame time, pictures only as screenshots", nullptr,
     &AppOptions::headless},
    {"--frames", "N", "stop after N frames", Frames, nullptr},
    {"--screenshot", "FILE", "write the last frame as a PNG on exit", Screenshot, nullptr},
    {"--language", "CODE", "the texts' language for this run: en, de, fr, es or pt_BR (default: the setting)",
     LanguageFlag, nullptr},
    {"--script", "FILE",
     "play the commands in FILE, or as they arrive on standard input for '-' (headless: exit when it ends)",
     [](AppOptions& o, std::string_view v) {
         // A single dash is not a file name, so it skips the file check and is stored as it is.
         if (v == "-") return (o.scriptFile = "-", std::string());
         return ReadableFile("--script", v, o.scriptFile);
     },
     nullptr},
    {"--autoplay", "", "the game plays itself through the same taps a finger makes", nullptr,
     &AppOptions::autoplay},
    {"--levels", "N",
     "autoplay (implied) stops after N levels, won or lost, and prints levels, scores and time", Levels,
     nullptr},
    {"--fps", "N", "frames per second (headless frame time 1/N; window pacing)", Fps, nullptr},
    {"--realtime", "", "headless frames keep to the wall clock", nullptr, &AppOptions::realtime},
    {"--help", "", "show this text", nullptr, &AppOptions::help},
    {"--version", "", "show the version", nullptr, &AppOptions::version},
};

}  // namespace

// Starts after the program name. An option given twice keeps its later value. On an error the
// options read so far stay in the result, so the caller has to look at error before using them.
ParsedOptions ParseOptions(int argc, const char* const* argv) {
    ParsedOptions out;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i], value;
        bool inlineValue = false;
        // Splits at the first equals sign, so --data-dir=a=b gives the value "a=b". With
        // --data-dir= the value is empty but counts as given, and the next argument is not taken
        // for it.
        if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        const Flag* flag = nullptr;
        for (const Flag& f : kFlags)
            if (f.name == arg) flag = &f;
        if (!flag) {
            // Shows the argument as typed, since arg may have lost its value by now.
            out.error = "unknown option '" + Shown(argv[i]) + "' (see --help)";
            return out;
        }
        if (!flag->apply) {
            if (inlineValue) {
                out.error = std::string(arg) + " takes no value";
                return out;
            }
            out.options.*(flag->sw) = true;
            continue;
        }
        if (!inlineValue) {
            if (i + 1 >= argc) {
                out.error = std::string(arg) + " needs a value: " + std::string(flag->value);
                return out;
            }
            // The next argument is taken whatever it looks like, even one with leading dashes, and
            // i moves past it so that it is not read as an option.
            value = argv[++i];
        }
        out.error = flag->apply(out.options, value);
        if (!out.error.empty()) return out;
    }
    return out;
}

const char* const kKeysHelp[][2] = {
    {"Escape",
     "close the open shop, leaderboard or wheel panel, else pause or resume; quit where the game "
     "has no pause button (the home screen)"},
    {"P", "pause or resume"},
    {"M", "sound on or off"},
};
// The length is known here, beside the initialiser; other files loop up to this count. The same
// goes for the exit codes.
const std::size_t kKeysHelpCount = std::size(kKeysHelp);
const char* const kExitCodesHelp[][2] = {
    {"0", "done"},
    {"1", "failure (no window, a screenshot that could not be written, an autoplay player that got stuck)"},
    {"2", "bad command line"},
    {"3", "bad script line"},
    {"4", "another game is already running with the data folder (headless; the window says so and exits 0)"},
};
const std::size_t kExitCodesHelpCount = std::size(kExitCodesHelp);

std::vector<FlagHelp> FlagHelps() {
    std::vector<FlagHelp> out;
    for (const Flag& f : kFlags) out.push_back({f.name, f.value, f.help});
    return out;
}

std::string HelpText() {
    std::string s =
        "Usage: whiskerpop [options]\n\nA casual puzzle game: tap groups of cats to pop them.\n\nOptions:\n";
    for (const Flag& f : kFlags) {
        std::string left = "  " + std::string(f.name) + (f.value.empty() ? "" : " " + std::string(f.value));
        // Pads to column 22 but leaves at least two spaces. "  --seed N" has 10 characters and is
        // filled to 22; a left side of 30 would become 32 and push its text to the right instead
        // of being cut.
        left.resize(std::max<std::size_t>(left.size() + 2, 22), ' ');
        s += left + std::string(f.help) + "\n";
    }
    s += "\nKeys in the window:\n";
    for (const auto& k : kKeysHelp) {
        std::string left = "  " + std::string(k[0]);
        // A fixed width is enough for these short names, but resize would cut one that ran past 22
        // characters.
        left.resize(22, ' ');
        s += left + k[1] + "\n";
    }
    // Written by hand, not from kExitCodesHelp, so a new exit code has to be added in both places.
    s += "\nExit codes: 0 done, 1 failure, 2 bad command line, 3 bad script line,\n"
         "4 the data folder is in use by another game.\n";
    return s;
}

}  // namespace wp
