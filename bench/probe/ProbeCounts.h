#pragma once
#include <atomic>

namespace wp::bench {
// What the frame probe counts, as laid out in its shared file.
struct ProbeCounts {
    std::atomic<long> presents{0};
    std::atomic<long> mallocs{0};
    // CLOCK_MONOTONIC when the first present returned (0 until then): the
    // first pixel on screen, for start-up measured from outside.
    std::atomic<long long> firstPresentNs{0};
    // Of the mallocs, those made through operator new: the game's own C++ (the
    // C libraries, SDL and the GL driver, call malloc itself).
    std::atomic<long> news{0};
    // CLOCK_MONOTONIC when the first present that showed a texture returned: a
    // program's first picture of its own art (a launch colour before it is a clear).
    std::atomic<long long> firstPictureNs{0};
};
}  // namespace wp::bench
