#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Behaviour.h"

namespace wp {

class CatItem;
class CreatMap;

// Plays the real game through the pointer path a finger takes: starts a game
// from the home screen, taps groups (mostly the largest, sometimes a seeded
// random one), arms and aims items when the board offers little, presses the
// hinted item of a tutorial card, watches the stand-in's videos on the reward
// panels (closing each once its countdown is over) and skips them when none
// comes, spins the wheel, goes on from level to level and starts a new game
// after a loss. It lives on the persistent root, so it outlasts screens.
class AutoPlayer : public Behaviour {
  public:
    static inline AutoPlayer* Instance = nullptr;

    struct Config {
        std::uint64_t seed = 1;
        std::optional<int> levels;       // stop after this many boards ended (won or lost)
        float thinkSeconds = 0.25f;      // game time between two actions
        float videoPatienceSeconds = 4;  // a reward panel whose video does not come is skipped
        float stallSeconds = 120;        // game time with nothing to do before giving up
    };
    // Revived: the board ended below its target and the revive video carried the player on.
    enum class Outcome { Won, Lost, Revived };
    struct LevelResult {
        int level = 0;  // 1-based, as the level label shows it
        Outcome outcome = Outcome::Won;
        int score = 0;
        double gameSeconds = 0;
    };

    Config config;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    bool Done() const { return done_; }
    bool Stuck() const { return stuck_; }  // stopped because nothing could be done
    const std::vector<LevelResult>& Results() const { return results_; }
    // "level 1 won, score 13200" lines and a closing "N levels in ..." line.
    std::string Report() const;
    static std::string_view OutcomeName(Outcome outcome);
    static std::string ResultLine(const LevelResult& result);

  private:
    struct Group {
        int row = 0, col = 0, size = 0;
    };
    void Watch();
    void Stall();
    bool PressFirstOf(std::initializer_list<std::string_view> operations);
    bool HandlePanels();
    bool PlayBoard(CreatMap& board);
    bool AimItem(CreatMap& board);
    bool ArmItem(CreatMap& board, int bestGroup);
    bool TapCell(CatItem* cell);
    const std::vector<Group>& Groups(const CreatMap& board);
    void Record(Outcome outcome, int level, int score);

    std::mt19937_64 rng_;
    float nextAction_ = 0;
    float panelSince_ = -1;  // when the reward panel now shown was first seen
    std::string panelSeen_;
    bool offerAnswered_ = false;
    int lastLevel_ = -1, lastScore_ = 0;
    bool loseSeen_ = false;
    bool revivePending_ = false;
    float loseSince_ = 0;
    bool done_ = false, stuck_ = false;
    float lastAction_ = 0;
    std::vector<LevelResult> results_;
    std::vector<Group> groups_;
    std::vector<char> seen_;
    std::vector<std::pair<int, int>> stack_;
    std::chrono::steady_clock::time_point wallStart_;
};

}  // namespace wp
