#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wp {

// What the command line asks for.
struct AppOptions {
    int screenW = 1080, screenH = 1920;
    std::string dataDir;       // empty: the XDG data home
    std::string settingsFile;  // empty: the asset folder's settings.json
    std::string sandboxFile;   // ad and service stand-ins' behaviour
    std::string scriptFile;
    std::string screenshotFile;
    std::string language;  // empty: the player's setting
    std::optional<std::uint64_t> seed;
    int dateYear = 0, dateMonth = 0, dateDay = 0;  // --date; year 0: the machine's clock
    std::optional<long> frames;
    int fps = 60;
    bool fpsGiven = false;
    bool headless = false;
    bool autoplay = false;
    std::optional<int> levels;  // autoplay stops after this many
    bool realtime = false;
    bool help = false;
    bool version = false;
};

struct ParsedOptions {
    AppOptions options;
    std::string error;  // one line; empty when the command line is good
};

ParsedOptions ParseOptions(int argc, const char* const* argv);
std::string HelpText();

// Every flag as --help shows it, for the manual page.
struct FlagHelp {
    std::string_view name, value, help;
};
std::vector<FlagHelp> FlagHelps();
// What --help and the manual page say about keys and exit codes.
extern const char* const kKeysHelp[][2];
extern const std::size_t kKeysHelpCount;
extern const char* const kExitCodesHelp[][2];
extern const std::size_t kExitCodesHelpCount;

}  // namespace wp
