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
    // The same for the first present that showed a texture: a program's first
    // picture of its own art (a launch picture before it is plain shapes).
    std::atomic<long long> firstPictureNs{0};
};
}  // namespace wp::bench
