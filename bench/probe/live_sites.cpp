// Preloaded into the game (or a floor program) to find what holds the heap:
// every live block is charged to the call stack that made it, and when the
// live total reaches a new high (in steps of a megabyte) the bytes per stack
// are copied aside. At exit those bytes at the peak are written out, most
// first, with the peak and the part in blocks of 128 KB or more.
//   WP_LIVE_FILE=path LD_PRELOAD=liblive_sites.so program ...
// Stacks beyond the table's room are summed apart, not charged to any stack.
#include "StackSites.h"

namespace {

using namespace wp::probe;

constexpr int kDepth = 14, kSites = 1 << 17;           // a few levels make some 60,000 stacks
constexpr std::size_t kBlocks = std::size_t(1) << 21;  // live blocks tracked at once
constexpr std::size_t kBig = 128 * 1024;

struct Held {
    long blocks;
    long bytes, bigBytes;
};
struct Block {
    void* p;
    std::uint32_t size, site;
};
SiteTable<Held, kDepth, kSites> table;
auto& sites = table.sites;
constexpr std::uint32_t kSpilled = kSites;
Held spilled, peakSpilled;  // blocks of the stacks the table had no room for
long peakBytes[kSites], peakBig[kSites], peakBlocks[kSites];
Block blocks[kBlocks];
long live = 0, liveBig = 0, peak = 0, peakAtBig = 0, untracked = 0, unknownFrees = 0;

Held& HeldBy(std::uint32_t site) {
    return site == kSpilled ? spilled : sites[site];
}

std::size_t Slot(const void* p) {
    return (reinterpret_cast<std::uintptr_t>(p) >> 4) * 0x9E3779B97F4A7C15ull >> (64 - 21);
}

void Add(void* p, std::size_t size) {
    if (!p || inside) return;
    inside = true;
    const CallStack<kDepth> stack;
    Lock();
    const int found = table.Find(stack);
    const std::uint32_t site = found < 0 ? kSpilled : std::uint32_t(found);
    std::size_t i = Slot(p), probes = 0;
    while (blocks[i].p && probes++ < kBlocks) i = (i + 1) & (kBlocks - 1);
    if (probes < kBlocks) {
        blocks[i] = {p, std::uint32_t(size), site};
        Held& s = HeldBy(site);
        ++s.blocks;
        s.bytes += long(size);
        live += long(size);
        if (size >= kBig) {
            s.bigBytes += long(size);
            liveBig += long(size);
        }
        if (live > peak + (1 << 20)) {
            peak = live;
            peakAtBig = liveBig;
            peakSpilled = spilled;
            for (int k = 0; k < kSites; ++k)
                peakBytes[k] = sites[k].bytes, peakBig[k] = sites[k].bigBytes,
                peakBlocks[k] = sites[k].blocks;
        }
    } else {
        ++untracked;
    }
    Unlock();
    inside = false;
}

// Backward-shift deletion keeps the probe chains whole without tombstones.
void Remove(void* p) {
    if (!p) return;
    Lock();
    std::size_t i = Slot(p);
    for (std::size_t probes = 0; blocks[i].p != p; i = (i + 1) & (kBlocks - 1))
        if (!blocks[i].p || ++probes >= kBlocks) return ++unknownFrees, Unlock();
    const Block b = blocks[i];
    Held& s = HeldBy(b.site);
    --s.blocks;
    s.bytes -= b.size;
    live -= b.size;
    if (b.size >= kBig) s.bigBytes -= b.size, liveBig -= b.size;
    for (std::size_t j = (i + 1) & (kBlocks - 1); blocks[j].p; j = (j + 1) & (kBlocks - 1)) {
        const std::size_t home = Slot(blocks[j].p);
        if (((j - home) & (kBlocks - 1)) >= ((j - i) & (kBlocks - 1))) {
            blocks[i] = blocks[j];
            i = j;
        }
    }
    blocks[i] = {};
    Unlock();
}

[[gnu::constructor]] void Open() {
    WarmUnwinder();
}

[[gnu::destructor]] void Dump() {
    const int fd = OpenReport("WP_LIVE_FILE");
    if (fd < 0) return;
    static int order[kSites];
    for (int k = 0; k < kSites; ++k) order[k] = k;
    std::sort(order, order + kSites, [](int a, int b) { return peakBytes[a] > peakBytes[b]; });
    dprintf(
        fd,
        "live at peak: %.2f MB, in blocks >= 128 KB: %.2f MB, untracked: %ld, frees of unknown blocks: %ld\n"
        "of stacks beyond the table: %.2f MB in %ld blocks\n",
        peak / 1048576.0, peakAtBig / 1048576.0, untracked, unknownFrees, peakSpilled.bytes / 1048576.0,
        peakSpilled.blocks);
    for (int k : order) {
        if (peakBytes[k] < 64 * 1024) break;
        dprintf(fd, "\n%.2f MB in %ld blocks (big %.2f MB)\n", peakBytes[k] / 1048576.0, peakBlocks[k],
                peakBig[k] / 1048576.0);
        WriteStack(fd, sites[k]);
    }
    ::close(fd);
}

}  // namespace

extern "C" {

void* malloc(std::size_t n) {
    void* p = __libc_malloc(n);
    Add(p, n);
    return p;
}
void* calloc(std::size_t a, std::size_t b) {
    void* p = __libc_calloc(a, b);
    Add(p, a * b);
    return p;
}
void* realloc(void* p, std::size_t n) {
    Remove(p);
    void* q = __libc_realloc(p, n);
    Add(q, n);
    return q;
}
void free(void* p) {
    Remove(p);
    __libc_free(p);
}
void* memalign(std::size_t a, std::size_t n) {
    void* p = __libc_memalign(a, n);
    Add(p, n);
    return p;
}
void* aligned_alloc(std::size_t a, std::size_t n) {
    return memalign(a, n);
}
int posix_memalign(void** out, std::size_t a, std::size_t n) {
    *out = memalign(a, n);
    return *out ? 0 : 12;
}
}
