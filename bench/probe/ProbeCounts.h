#pragma once
#include <atomic>

namespace wp::bench {
// What the frame probe counts, as laid out in its shared file.
struct ProbeCounts {
    std::atomic<long> presents{0};
    std::atomic<long> mallocs{0};
};
}  // namespace wp::bench
