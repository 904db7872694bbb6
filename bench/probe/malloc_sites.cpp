// Preloaded into the game (or a floor program) to find who allocates per frame:
// every malloc, calloc and realloc between two presented frames is counted by
// its call stack, and at exit the stacks are written out, most frequent first,
// with their count per presented frame.
//   WP_SITES_FILE=path [WP_SITES_FROM=300] [WP_SITES_FRAMES=300] LD_PRELOAD=libmalloc_sites.so program ...
// Counting starts at the WP_SITES_FROM'th present and lasts WP_SITES_FRAMES presents.
#include <dlfcn.h>

#include "StackSites.h"

namespace {

using namespace wp::probe;

constexpr int kDepth = 12, kSlots = 1 << 14;
struct Count {
    long count;
};
SiteTable<Count, kDepth, kSlots> table;
std::atomic<long> presents{0};
long from = 300, frames = 300;

bool Counting() {
    const long p = presents.load(std::memory_order_relaxed);
    return p >= from && p < from + frames;
}

// One stack at a time; allocations while another thread records go uncounted.
void Note() {
    if (inside || !Counting() || !TryLock()) return;
    inside = true;
    const CallStack<kDepth> stack;
    if (const int i = table.Find(stack); i >= 0) ++table.sites[i].count;
    inside = false;
    Unlock();
}

[[gnu::constructor]] void Open() {
    if (const char* v = std::getenv("WP_SITES_FROM")) from = std::atol(v);
    if (const char* v = std::getenv("WP_SITES_FRAMES")) frames = std::max(1L, std::atol(v));
    WarmUnwinder();
}

[[gnu::destructor]] void Dump() {
    const int fd = OpenReport("WP_SITES_FILE");
    if (fd < 0) return;
    auto& sites = table.sites;
    std::sort(std::begin(sites), std::end(sites),
              [](const auto& a, const auto& b) { return a.count > b.count; });
    const double counted = double(std::min(frames, std::max(0L, presents.load() - from)));
    dprintf(fd, "presents counted: %.0f\n", counted);
    for (const auto& s : sites) {
        if (s.count == 0) break;
        dprintf(fd, "\n%.2f per frame (%ld)\n", counted > 0 ? double(s.count) / counted : 0.0, s.count);
        WriteStack(fd, s);
    }
    ::close(fd);
}

}  // namespace

extern "C" {

void* malloc(std::size_t n) {
    Note();
    return __libc_malloc(n);
}
void* calloc(std::size_t a, std::size_t b) {
    Note();
    return __libc_calloc(a, b);
}
void* realloc(void* p, std::size_t n) {
    Note();
    return __libc_realloc(p, n);
}

void SDL_RenderPresent(void* renderer) {
    using Fn = void (*)(void*);
    static Fn next = reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    presents.fetch_add(1, std::memory_order_relaxed);
    next(renderer);
}
}
