#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "support/SoakChecker.h"

namespace wp {

// The whole game in this process, as the binary runs it headless (real
// preference database, saved boards and log in a temporary data folder, the
// ad and game-service stand-ins), played by the autoplay player with fixed
// frame times and watched by a SoakChecker after every frame.
struct SoakOptions {
    int mode = 0;     // "MODE": 0 score mode, 1 time mode
    int levels = 20;  // boards played to their end, won or lost
    std::uint64_t seed = 1;
    int warmupLevels = 5;  // resident memory is measured against what it is after these
    // Left alone the player wins almost every board (a board pays more than
    // the target climbs), so the soak stages what ends games: every
    // poorEvery-th board dealt starts a run of boards with a single pair,
    // lasting until the game starts afresh; in time mode every
    // clockOutEvery-th board the player puts the phone down until the clock
    // has run out. 0 stages nothing.
    int poorEvery = 9;
    int clockOutEvery = 13;
};

struct SoakResult {
    int levels = 0;  // boards ended, as the player counted them
    SoakChecker::Tally tally;
    std::uint64_t frames = 0;
    double gameSeconds = 0, wallSeconds = 0;
    // Resident memory: after the first board, after the warm-up, the most seen after it, at the end.
    std::uint64_t rssFirst = 0, rssWarm = 0, rssPeak = 0, rssFinal = 0;
    int poorBoards = 0, clockOuts = 0;  // staged
    bool stuck = false;
    std::size_t violationCount = 0;
    std::string violations;                 // the first ones, a line each
    std::map<std::string, int> errorLines;  // the game's error log lines, by text
    std::string Summary() const;            // one line of figures
};

SoakResult RunSoak(const SoakOptions& options);

}  // namespace wp
