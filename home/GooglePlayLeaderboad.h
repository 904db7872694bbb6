#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Routine.h"
#include "gameui/BestScoreReports.h"
#include "home/GameServicesPackage.h"
#include "home/PlayGameLeaderboardData.h"

namespace wp {

// Signs the player in, reports both best scores and loads both leaderboards,
// names and pictures, into the two static lists the home screen shows.
class GooglePlayLeaderboad : public Behaviour, public BestScoreReports {
  public:
    static inline GooglePlayLeaderboad* Instance = nullptr;

    // Wired by the scene set-up; the identifiers are settings.
    gameservices::Package* services = nullptr;
    std::string scoreLeaderboardId, timeLeaderboardId;
    // The game screen's copy only reports; the home screen's signs in and loads.
    bool loadAtStart = true;

    std::shared_ptr<gameservices::Leaderboard> lbDataScore, lbDataTime;
    // Outlive any one component: the last loaded entries stay while the app runs.
    static inline std::vector<PlayGameLeaderboardData> leadersScore, leadersTime;
    // The list holds only the player's own best: no server answered its load.
    static inline bool offlineScore = false, offlineTime = false;
    // Both lists empty and online again, as at start-up.
    static void ForgetLeaders();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // A report is kept in the store until the game services take it, and sent
    // again after each sign-in, so a score reported offline is not lost.
    void PostScore() override;
    void PostScoreTime() override;
    void PostDailyScore() override;
    void ParseLeaderboardScore(std::string IdLeaderBoard);
    void ParseLeaderboardTime(std::string IdLeaderBoard);
    std::string IdUse() const;
    // The last profile among `users` with the id; none when no one matches.
    static std::shared_ptr<const gameservices::UserProfile> FindUser(const gameservices::Profiles& users,
                                                                     const std::string& userId);

  private:
    enum Board { kScore = 0, kTime = 1 };
    void Report(std::string_view bestKey, std::string_view pendingKey, const std::string& id);
    void Parse(Board board, std::string id);
    void ScoresLoaded(Board board, std::uint64_t generation);
    void ProfilesLoaded(Board board, std::uint64_t generation, gameservices::Profiles users);
    bool AllPicturesArrived(Board board) const;
    Routine WaitForPictures(Board board, std::uint64_t generation);
    std::shared_ptr<gameservices::Leaderboard>& Query(Board board) {
        return board == kScore ? lbDataScore : lbDataTime;
    }
    static std::vector<PlayGameLeaderboardData>& Leaders(Board board) {
        return board == kScore ? leadersScore : leadersTime;
    }
    static bool& Offline(Board board) { return board == kScore ? offlineScore : offlineTime; }

    // Each load of a board gets a new generation; answers of an older load
    // are dropped (shared, like the lists they guard).
    static inline std::array<std::uint64_t, 2> generation_{};
    std::array<gameservices::Profiles, 2> profiles_;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace wp
