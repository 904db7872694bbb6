#pragma once

#include <cstdint>

namespace wp {

// One seedable generator for the game's draws (xoshiro128**), so a seed
// replays a game exactly.
class Random {
public:
    static void Seed(std::uint64_t seed);
    // Uniform integer in [minInclusive, maxExclusive); returns min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in [min, max].
    static float Range(float min, float max);
    static float Value();  // [0, 1]

    // A separate generator for visual noise (shakes, particles), so animations
    // never change which cats a seed deals.
    static int FxRange(int minInclusive, int maxExclusive);
    static float FxValue();
};

}  // namespace wp
