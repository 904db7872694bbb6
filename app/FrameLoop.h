#pragma once

#include <functional>
#include <optional>
#include <string>

namespace wp {

class Backend;
class CommandFeed;
class Engine;

struct LoopConfig {
    std::optional<long> frames;  // stop after this many
    std::string screenshotFile;  // written when the loop ends
    bool exitWhenScriptEnds = false;
    CommandFeed* feed = nullptr;     // commands arriving on standard input, in place of a script file
    std::function<bool()> finished;  // ends the loop when it returns true (the autoplay player)
};

// Exit codes of the game.
enum ExitCode { kExitOk = 0, kExitFailure = 1, kExitUsage = 2, kExitScript = 3, kExitFolderBusy = 4 };

// The frame loop: events, the script, the frame, the picture, then the
// frame's board writes awaited and the preference commit. Returns the process
// exit code.
int RunFrames(Engine& engine, Backend& backend, const LoopConfig& config);

}  // namespace wp
