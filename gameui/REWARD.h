#pragma once

#include <cstdint>

namespace wp {

// Coin rewards of a won level's panel.
struct REWARD {
    static constexpr std::int32_t COINREWARD = 10;
    static constexpr std::int32_t COINREWARDLEVEL = 4;
};

}  // namespace wp
