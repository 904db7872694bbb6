// Preloaded into the game (or a floor program) to find who allocates per frame:
// every malloc, calloc and realloc between two presented frames is counted by
// its call stack, and at exit the stacks are written out, most frequent first,
// with their count per presented frame.
//   WP_SITES_FILE=path [WP_SITES_FROM=300] [WP_SITES_FRAMES=300] LD_PRELOAD=libmalloc_sites.so program ...
// Counting starts at the WP_SITES_FROM'th present and lasts WP_SITES_FRAMES presents.
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);

namespace {

constexpr int kDepth = 12, kSlots = 1 << 14;
struct Site {
    void* frames[kDepth];
    int depth;
    long count;
};
Site sites[kSlots];
std::atomic<long> presents{0};
long from = 300, frames = 300;
std::atomic_flag busy = ATOMIC_FLAG_INIT;  // one stack at a time; others go uncounted
thread_local bool inside = false;

bool Counting() {
    const long p = presents.load(std::memory_order_relaxed);
    return p >= from && p < from + frames;
}

void Note() {
    if (inside || !Counting() || busy.test_and_set(std::memory_order_acquire)) return;
    inside = true;
    void* stack[kDepth + 2];
    const int n = ::backtrace(stack, kDepth + 2) - 2;  // without Note and the wrapper
    std::uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < n; ++i) h = (h ^ reinterpret_cast<std::uintptr_t>(stack[i + 2])) * 1099511628211ull;
    for (std::size_t i = h & (kSlots - 1), probes = 0; probes < kSlots;
         i = (i + 1) & (kSlots - 1), ++probes) {
        Site& s = sites[i];
        if (s.count == 0) {
            std::memcpy(s.frames, stack + 2, sizeof(void*) * std::size_t(n));
            s.depth = n;
        } else if (s.depth != n || std::memcmp(s.frames, stack + 2, sizeof(void*) * std::size_t(n)) != 0) {
            continue;
        }
        ++s.count;
        break;
    }
    inside = false;
    busy.clear(std::memory_order_release);
}

[[gnu::constructor]] void Open() {
    if (const char* v = std::getenv("WP_SITES_FROM")) from = std::atol(v);
    if (const char* v = std::getenv("WP_SITES_FRAMES")) frames = std::max(1L, std::atol(v));
    void* warm[2];
    ::backtrace(warm, 2);  // loads the unwinder now, not inside a malloc
}

[[gnu::destructor]] void Dump() {
    const char* path = std::getenv("WP_SITES_FILE");
    if (!path) return;
    inside = true;
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return;
    std::sort(std::begin(sites), std::end(sites),
              [](const Site& a, const Site& b) { return a.count > b.count; });
    const double counted = double(std::min(frames, std::max(0L, presents.load() - from)));
    dprintf(fd, "presents counted: %.0f\n", counted);
    for (const Site& s : sites) {
        if (s.count == 0) break;
        dprintf(fd, "\n%.2f per frame (%ld)\n", counted > 0 ? double(s.count) / counted : 0.0, s.count);
        ::backtrace_symbols_fd(const_cast<void* const*>(s.frames), s.depth, fd);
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
