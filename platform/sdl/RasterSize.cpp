#include "platform/sdl/RasterSize.h"

#include <cmath>

namespace wp {

std::uint64_t HashMix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h * 0xff51afd7ed558ccdull;
}

int RasterSize::Rung(int px) {
    // Quarter-octave steps: at most 19% larger than asked.
    if (px <= 8) return 8;
    int rung = static_cast<int>(std::ceil(std::exp2(std::ceil(std::log2(px) * 4.0 - 1e-6) / 4.0)));
    return rung < px ? px : rung;
}

RasterSize::Size RasterSize::Choose(const void* owner, std::uint64_t picture, int w, int h,
                                    std::uint64_t frame) {
    std::uint64_t key = HashMix(reinterpret_cast<std::uintptr_t>(owner), picture);
    auto [it, firstSight] = seen_.try_emplace(key, Seen{w, h, frame, frame});
    Seen& s = it->second;
    bool held = s.w == w && s.h == h && s.frame + 1 >= frame;
    s = Seen{w, h, frame, held ? s.since : frame};
    if (firstSight || frame - s.since >= kSettleFrames) return {w, h, true};
    return {Rung(w), Rung(h), false};
}

void RasterSize::Forget(std::uint64_t olderThanFrame) {
    std::erase_if(seen_, [&](const auto& kv) { return kv.second.frame < olderThanFrame; });
}

}  // namespace wp
