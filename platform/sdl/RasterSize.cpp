/*
 * Decides for each owner whether to use the exact size asked or a rounded-up one. Choose finds the
 * owner's record in a hash table, updates its run of unchanged frames and answers from that run's
 * length. Forget drops stale records, then rebuilds the table.
 */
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
    // For 100, log2 times 4 is about 26.58, raised to 27, and 2^6.75 rounds up to 108. The small
    // subtraction keeps 16 at 16 despite rounding error.
    int rung = static_cast<int>(std::ceil(std::exp2(std::ceil(std::log2(px) * 4.0 - 1e-6) / 4.0)));
    return rung < px ? px : rung;
}

namespace {
std::size_t SlotOf(const void* owner, std::size_t slots) {
    // The mask needs a power-of-two slot count: 256, then doubled.
    return HashMix(reinterpret_cast<std::uintptr_t>(owner), 0) & (slots - 1);
}
}  // namespace

RasterSize::Seen* RasterSize::Find(const void* owner) {
    if (slots_.empty()) return nullptr;
    for (std::size_t i = SlotOf(owner, slots_.size());; i = (i + 1) & (slots_.size() - 1)) {
        if (slots_[i].owner == owner) return &slots_[i];
        if (!slots_[i].owner) return nullptr;
    }
}

// Does not check for duplicates, so Find must have missed first.
RasterSize::Seen& RasterSize::Insert(const Seen& s) {
    // At most half full, so every probe ends at a free slot soon.
    if (2 * (used_ + 1) > static_cast<int>(slots_.size())) Rehash(slots_.empty() ? 256 : 2 * slots_.size());
    std::size_t i = SlotOf(s.owner, slots_.size());
    while (slots_[i].owner) i = (i + 1) & (slots_.size() - 1);
    slots_[i] = s;
    ++used_;
    return slots_[i];
}

void RasterSize::Rehash(std::size_t slots) {
    spare_.swap(slots_);
    slots_.assign(slots, Seen{});
    // Insert counts each record again.
    used_ = 0;
    for (const Seen& s : spare_)
        if (s.owner) Insert(s);
}

RasterSize::Size RasterSize::Choose(const void* owner, int w, int h, std::uint64_t frame) {
    Seen* s = Find(owner);
    if (!s) {
        Insert(Seen{owner, w, h, frame, frame});
        return {w, h, true, true};
    }
    // Repeat calls within a frame keep the run; a skipped frame breaks it.
    bool held = s->w == w && s->h == h && s->frame + 1 >= frame;
    *s = Seen{owner, w, h, frame, held ? s->since : frame};
    // A size held from frame 10 turns exact at frame 18.
    if (frame - s->since >= kSettleFrames) return {w, h, true, false};
    return {Rung(w), Rung(h), false, false};
}

void RasterSize::Forget(std::uint64_t olderThanFrame) {
    if (used_ <= kKeptRecords) return;
    for (Seen& s : slots_)
        if (s.owner && s.frame < olderThanFrame) s = Seen{};
    Rehash(slots_.size());  // the probe chains are broken where records went
}

}  // namespace wp
