#pragma once

#include <optional>
#include <string>
#include <vector>

#include "server/Redis.h"

namespace wp::server {

// Everything the server is told: a settings file (--settings FILE, JSON with the
// members below in snake case) and then flags, which win.
struct ServerSettings {
    std::string listen = "127.0.0.1:8787";
    RedisAddress redis{"127.0.0.1:6379", {}, "whiskerpop"};
    std::string keyFile;
    std::string configKey;  // read from keyFile, never from a flag
    std::vector<std::string> leaderboards = {"wp_leaderboard_score", "wp_leaderboard_time"};
    int threads = 256;  // a keep-alive connection holds one worker while it is open
    int waitReplicas = 0;
    int waitTimeoutMs = 500;
    int scoreLimit = 30;  // submissions per player per window
    int scoreWindowSeconds = 60;
    long long eventsCap = 1000000;
    bool readReplicas = false;  // public board reads from a replica found through Sentinel
    bool verbose = false;
};

struct ParsedCommand {
    ServerSettings settings;
    std::string loadConfigDir;  // set for "load-config DIR"
};

// Gives the error text on a bad flag, an unreadable settings or key file.
std::optional<ParsedCommand> ParseCommandLine(int argc, char** argv, std::string& error);
std::string Usage();

}  // namespace wp::server
