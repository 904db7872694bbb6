#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace wp {

// What the command line asks for.
struct AppOptions {
    int screenW = 1080, screenH = 1920;
    std::string dataDir;       // empty: the XDG data home
    std::string settingsFile;  // empty: the asset folder's settings.json
    std::string sandboxFile;   // ad and service stand-ins' behaviour
    std::string scriptFile;
    std::string screenshotFile;
    std::optional<std::uint64_t> seed;
    std::optional<long> frames;
    int fps = 60;
    bool fpsGiven = false;
    bool headless = false;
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

}  // namespace wp
