#pragma once

#include <string_view>

#include "persistence/StringData.h"

namespace wp {

// A name that exists once per game mode. "MODE" 0 is score mode; any other
// value is time mode.
struct ModePair {
    std::string_view score;
    std::string_view time;

    constexpr std::string_view For(int mode) const { return mode == 0 ? score : time; }
    // Reads "MODE" from the store now; the choice is never cached.
    std::string_view Current() const;
};

struct ModePairs {
    static constexpr ModePair SCORE{StringData::SCOREUSE, StringData::SCOREUSETIME};
    static constexpr ModePair HIGHSCORE{StringData::HIGHSCORE, StringData::HIGHSCORETIME};
    static constexpr ModePair PATH{StringData::Path, StringData::PathTime};
};

}  // namespace wp
