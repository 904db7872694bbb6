#pragma once

#include <string_view>

#include "persistence/DailyPlay.h"
#include "persistence/StringData.h"

namespace wp {

// A name that exists once per game mode. "MODE" 0 is score mode; any other
// value is time mode. The daily board, while it is played, has its own.
struct ModePair {
    std::string_view score;
    std::string_view time;
    std::string_view daily;

    constexpr std::string_view For(int mode) const { return mode == 0 ? score : time; }
    // Reads "MODE" from the store now; the choice is never cached.
    std::string_view Current() const;
    // The board runs against the clock: time mode, and not the daily board.
    static bool TimeMode();
};

struct ModePairs {
    static constexpr ModePair SCORE{StringData::SCOREUSE, StringData::SCOREUSETIME, DailyPlay::SCORE};
    static constexpr ModePair HIGHSCORE{StringData::HIGHSCORE, StringData::HIGHSCORETIME, DailyPlay::BEST};
    static constexpr ModePair PATH{StringData::Path, StringData::PathTime, DailyPlay::Path};
    // One level index for both modes.
    static constexpr ModePair LEVEL{StringData::CURRENT, StringData::CURRENT, DailyPlay::LEVEL};
};

}  // namespace wp
