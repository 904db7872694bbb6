#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Sprite.h"

// The calls the leaderboards make of the game-services package (sign-in,
// leaderboards, player profiles). Every completion runs on the main loop.
namespace wp::gameservices {

struct ClientConfiguration {};  // the package's defaults

struct Score {
    std::string userID;
    std::int64_t value = 0;
    int rank = 0;
};

// A query of one leaderboard, every setting but the identifier left at the
// package's defaults. A successful load fills `scores`.
struct Leaderboard {
    std::string id;
    std::vector<Score> scores;
    // The load had no server to ask and gave the player's own best instead.
    bool offline = false;
};

class UserProfile {
public:
    virtual ~UserProfile() = default;
    virtual std::string Id() const = 0;
    virtual std::string UserName() const = 0;
    // None until the picture has arrived.
    virtual std::shared_ptr<const Sprite> GetImage() const = 0;
};

using Profiles = std::vector<std::shared_ptr<const UserProfile>>;

class Package {
public:
    virtual ~Package() = default;
    virtual void InitializeInstance(const ClientConfiguration& config) = 0;
    virtual void SetDebugLogEnabled(bool on) = 0;
    virtual void Activate() = 0;  // becomes the active provider
    virtual void Authenticate(std::function<void(bool success)> done) = 0;
    virtual std::string LocalUserId() const = 0;
    virtual void ReportScore(std::int64_t value, const std::string& leaderboardId,
                             std::function<void(bool success)> done) = 0;
    virtual std::shared_ptr<Leaderboard> CreateLeaderboard(const std::string& leaderboardId) = 0;
    virtual void LoadScores(std::shared_ptr<Leaderboard> query, std::function<void(bool success)> done) = 0;
    // Profiles come in the order of the ids asked for; unknown ids are left out.
    virtual void LoadUsers(std::vector<std::string> userIds, std::function<void(Profiles)> done) = 0;
};

}  // namespace wp::gameservices
