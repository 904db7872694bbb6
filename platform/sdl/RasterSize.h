#pragma once

#include <cstdint>
#include <unordered_map>

namespace wp {

// Picks the pixel size a picture is rasterised at for one element. The first
// size an element asks for, and a size it has held for kSettleFrames frames,
// is used exactly; while its size keeps changing (a scale tween, even in the
// slow tail of its easing) the request is rounded up to a coarse ladder, so an
// animation reuses a handful of rasters instead of making new ones each time.
class RasterSize {
  public:
    struct Size {
        int w, h;
        bool exact;
    };
    Size Choose(const void* owner, std::uint64_t picture, int w, int h, std::uint64_t frame);
    // Drops records not refreshed since the frame; the caches call it when they sweep.
    void Forget(std::uint64_t olderThanFrame);
    static int Rung(int px);  // smallest ladder rung >= px
    static constexpr std::uint64_t kSettleFrames = 8;

  private:
    struct Seen {
        int w, h;
        std::uint64_t frame;  // last asked
        std::uint64_t since;  // first asked at this size, in an unbroken run of frames
    };
    std::unordered_map<std::uint64_t, Seen> seen_;  // by owner and picture
};

std::uint64_t HashMix(std::uint64_t h, std::uint64_t v);

}  // namespace wp
