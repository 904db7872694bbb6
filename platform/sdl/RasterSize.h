#pragma once

#include <cstdint>
#include <vector>

namespace wp {

// Picks the pixel size a picture is rasterised at for one element. The first
// size an element asks for, and a size it has held for kSettleFrames frames,
// is used exactly; while its size keeps changing (a scale tween, even in the
// slow tail of its easing) the request is rounded up to a coarse ladder, so an
// animation reuses a handful of rasters instead of making new ones each time.
// An element is known by itself, not by its picture: a pooled number that comes
// back showing another digit goes on where its size was, not as a newcomer.
class RasterSize {
  public:
    struct Size {
        int w, h;
        bool exact;
        // First sight of the element. Exact; but a pooled piece popping in on a
        // scale tween is first seen at whatever size its first frame has, and
        // made exact each of them was a raster of its own: a cache may serve a
        // scaled newcomer with a ladder raster it already has.
        bool newcomer;
    };
    Size Choose(const void* owner, int w, int h, std::uint64_t frame);
    // Drops records not refreshed since the frame, once there are more than
    // kKeptRecords: below that an element that comes back after a while (a
    // pooled piece, a panel) is still known and gets no first-sight raster.
    void Forget(std::uint64_t olderThanFrame);
    int Count() const { return used_; }
    static int Rung(int px);  // smallest ladder rung >= px
    static constexpr std::uint64_t kSettleFrames = 8;
    static constexpr int kKeptRecords = 1024;

  private:
    struct Seen {
        const void* owner = nullptr;  // null: a free slot
        int w = 0, h = 0;
        std::uint64_t frame = 0;  // last asked
        std::uint64_t since = 0;  // first asked at this size, in an unbroken run of frames
    };
    // Open addressing in one table that keeps its storage: a new element never
    // costs an allocation of its own.
    Seen* Find(const void* owner);
    Seen& Insert(const Seen& s);
    void Rehash(std::size_t slots);
    std::vector<Seen> slots_, spare_;
    int used_ = 0;
};

std::uint64_t HashMix(std::uint64_t h, std::uint64_t v);

}  // namespace wp
