#pragma once

#include <string>
#include <string_view>

namespace wp {

// How the stand-ins for the outside services behave in a run: how long a
// load takes, whether it fills, how a show ends. Read from
// assets/ads-sandbox.json, or from the file given with --sandbox.

struct AdNetworkSandbox {
    float latency = 1.0f;  // game seconds before a load answers
    bool fillInterstitial = true, fillBanner = true, fillReward = true;
    std::string failMessage = "No fill";
};

struct UnitySandbox {
    float latency = 1.5f;
    bool fill = true;
    // "finished", "skipped" (the close button shows at once; closing before
    // the end skips) or "failed" (the show fails without a card).
    std::string showResult = "finished";
};

struct AnalyticsSandbox {
    std::string dependencyStatus = "Available";  // a DependencyStatus name
    int checkMilliseconds = 200;                  // on the package's thread
};

struct GameServicesSandbox {
    bool signIn = true;
    int answerFrames = 2;   // frames before a sign-in, report, score or profile answer
    int pictureFrames = 4;  // further frames before the profile pictures arrive
    // A few made-up players on each leaderboard, so it has rows; only when
    // asked, and named as what they are.
    bool rivals = false;
};

struct SandboxSettings {
    AdNetworkSandbox admob, facebook;
    UnitySandbox unity;
    AnalyticsSandbox analytics;
    GameServicesSandbox gameServices;
};

// A missing or damaged file logs a line and gives the defaults above;
// members it lacks keep their defaults too.
SandboxSettings LoadSandboxSettings(const std::string& path);
SandboxSettings ParseSandboxSettings(std::string_view json, std::string_view source);

}  // namespace wp
