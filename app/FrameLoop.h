#pragma once

#include <functional>
#include <optional>
#include <string>

namespace wp {

class CommandFeed;
class Session;

struct LoopConfig {
    std::optional<long> frames;  // stop after this many
    std::string screenshotFile;  // written when the loop ends
    bool exitWhenScriptEnds = false;
    CommandFeed* feed = nullptr;     // commands arriving on standard input, in place of a script file
    std::function<bool()> finished;  // ends the loop when it returns true (the autoplay player)
};

// Exit codes of the game.
enum ExitCode { kExitOk = 0, kExitFailure = 1, kExitUsage = 2, kExitScript = 3, kExitFolderBusy = 4 };

// The frame loop around the session's steps: the backend's events and pacing,
// and the script. Returns the process exit code.
int RunFrames(Session& session, const LoopConfig& config);

}  // namespace wp
