#pragma once

#include <cstdint>

namespace wp {

// Game-state flags of the current board.
struct GAMEINFO {
    static inline bool GAMEWIN = false;
    static inline bool CLEAR = false;
    static inline bool GAMEPAUSE = false;
    static inline bool GAMELOSE = false;
    static inline bool REWARD = false;
};

struct SCORE {
    static constexpr std::int32_t ScoreTarget = 10500;
    static constexpr std::int32_t ScoreUpleveLTarget = 10000;
    static constexpr std::int32_t Score1Cat = 100;
    static constexpr std::int32_t PercentScore = 20;
    static constexpr std::int32_t ScoreBonusCat = 20;
    static constexpr std::int32_t ScoreWheel = 100;

    // The running score a level must reach; the target is cumulative over levels.
    static constexpr std::int32_t Target(std::int32_t level) {
        std::int32_t base = ScoreTarget + level * ScoreUpleveLTarget;
        return base + PercentScore * base / 100;
    }
    // Points of each cat of a group of n.
    static constexpr std::int32_t PerCat(std::int32_t n) { return Score1Cat + ScoreBonusCat * (n - 2); }
};

// The armed item; at most one is set.
struct SKILL {
    static inline bool PAW = false;
    static inline bool RERANGE = false;
    static inline bool BOMB = false;
    static inline bool RAINBOW = false;
    // The armed item has been taken by a tap and its routine is running.
    static inline bool INUSE = false;
};

struct TIMEGAME {
    static inline float TimeSecon = 300;
    static inline float TimeReward = 5;
    static inline bool CheckTimeReward = false;
};

// The board's input lock.
struct TouchCat {
    static inline bool touchCat = false;
};

// Which item tutorial card is showing, and whether its free item is pending.
struct TouchItemTutorials {
    static inline bool BOMBTUTORIALS = false;
    static inline bool EXCHAGETUTORIALS = false;
    static inline bool CATPAWTUTORIALS = false;
    static inline bool CATRAINBOWTUTORIALS = false;
    static inline bool CHECKTUTORIALS = false;

    // A card left showing when its screen goes would block every tap on the
    // next board with nothing on screen to explain it; the tutorial stays not
    // done and is offered again at its level.
    static void CloseCards();
};

// Base share, in percent, of the dominant colour of a new board.
struct CatPercent {
    static inline std::int32_t percent = 35;
};

}  // namespace wp
