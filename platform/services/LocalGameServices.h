#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "home/GameServicesPackage.h"
#include "platform/services/SandboxSettings.h"

struct sqlite3;

namespace wp {

class Engine;

// The game-services package of our own. The local player (id and display
// name) is kept in the data folder, scores in SQLite per leaderboard
// identifier. Answers come a few frames after the call, profile pictures a
// few frames after the names; everything runs on the main loop.
class LocalGameServices : public Behaviour, public gameservices::Package {
public:
    static constexpr const char* kPlayerFile = "player.json";
    static constexpr const char* kDatabaseFile = "gameservices.sqlite3";
    static constexpr std::size_t kMaxPlayerBytes = 64 * 1024;
    static constexpr int kQueryLimit = 25;  // entries one load returns

    // `playerName` is the name setting; empty takes the system's user name.
    LocalGameServices(std::string dataDir, GameServicesSandbox sandbox, std::string playerName);
    ~LocalGameServices() override;
    static LocalGameServices& Install(Engine& engine, std::string dataDir, GameServicesSandbox sandbox,
                                      std::string playerName);

    void InitializeInstance(const gameservices::ClientConfiguration& config) override;
    void SetDebugLogEnabled(bool on) override { debugLog_ = on; }
    void Activate() override { active_ = true; }
    void Authenticate(std::function<void(bool)> done) override;
    std::string LocalUserId() const override;
    void ReportScore(std::int64_t value, const std::string& leaderboardId, std::function<void(bool)> done) override;
    std::shared_ptr<gameservices::Leaderboard> CreateLeaderboard(const std::string& leaderboardId) override;
    void LoadScores(std::shared_ptr<gameservices::Leaderboard> query, std::function<void(bool)> done) override;
    void LoadUsers(std::vector<std::string> userIds, std::function<void(gameservices::Profiles)> done) override;

    const std::string& PlayerName() const { return playerName_; }
    bool Authenticated() const { return authenticated_; }
    void Update() override;

private:
    class Profile;
    void LoadPlayer(const std::string& nameSetting);
    void SavePlayer() const;
    void OpenDatabase();
    void SeedRivals(const std::string& leaderboardId);
    bool StoreScore(const std::string& leaderboardId, const std::string& player, std::int64_t value);
    bool QueryScores(gameservices::Leaderboard& query);
    std::string NameOf(const std::string& playerId, bool& found);
    void Later(int frames, std::function<void()> fire);
    void Debug(const std::string& line) const;

    std::string dataDir_;
    GameServicesSandbox sandbox_;
    std::string playerId_, playerName_;
    sqlite3* db_ = nullptr;
    bool debugLog_ = false, active_ = false, authenticated_ = false;
    std::vector<std::string> seeded_;
    struct Pending {
        int frames;
        std::function<void()> fire;
    };
    std::vector<Pending> pending_;
};

}  // namespace wp
