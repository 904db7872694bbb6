#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wp {

class CatItem;
class CreatMap;
class Engine;

// Watches a running game from the outside, once per frame, for the things
// that must hold however long it is played: the board's grid, the counters,
// the level index and the pools' books. It changes nothing; every broken rule
// becomes a violation with the frame it was seen on.
class SoakChecker {
  public:
    struct Violation {
        std::uint64_t frame = 0;
        std::string what;
    };
    // How the boards seen so far ended.
    struct Tally {
        int wins = 0;
        int losses = 0;       // boards lost, revived or not
        int revives = 0;      // lost boards played on to the next level
        int freshStarts = 0;  // games dealt afresh on the lose panel after a game over
    };

    explicit SoakChecker(Engine& engine) : engine_(engine) {}

    // After the frame and its preference commit.
    void AfterFrame();

    const std::vector<Violation>& Violations() const { return violations_; }
    std::size_t ViolationCount() const { return count_; }
    const Tally& GetTally() const { return tally_; }
    std::uint64_t FramesChecked() const { return frames_; }
    // The first violations, one a line ("frame 1234: ..."), and how many more there were.
    std::string Describe(std::size_t max = 20) const;

    // Kept in full up to this many; the rest are counted only.
    static constexpr std::size_t kKept = 200;
    // Longer than any move, fall or slide of a cell.
    static constexpr double kRestSeconds = 1.0;

  private:
    enum class Outcome { None, Won, Lost };
    void Fail(std::string what);
    void CheckCounters();
    void CheckPools();
    bool HandedOut(const CatItem* cell) const;
    bool BoardInPlay(const CreatMap& board);
    void CheckGrid(const CreatMap& board);
    void CheckSettled(const CreatMap& board);
    void CheckResting(const CreatMap& board);
    void CheckLevel(const CreatMap* board);
    void NewBoard(bool sameController, int level);

    Engine& engine_;
    std::uint64_t frames_ = 0;
    std::vector<Violation> violations_;
    std::size_t count_ = 0;
    Tally tally_;
    std::vector<const CatItem*> idleCells_;  // sorted, this frame's
    // Where each of the pool's cells last stood still, and since when (by its index among AllCells).
    struct Rest {
        float x = 0, y = 0;
        double since = 0;
        bool reported = false;
    };
    std::vector<Rest> rest_;

    // The level index, as last seen, and what the current board has done to it.
    int level_ = -1;
    int lastScreen_ = -1;
    const CreatMap* lastBoard_ = nullptr;
    bool lastReTime_ = false;
    Outcome outcome_ = Outcome::None;
    bool raised_ = false;
};

// This process's resident memory in bytes (/proc/self/statm), 0 where unreadable.
std::uint64_t ResidentBytes();

}  // namespace wp
