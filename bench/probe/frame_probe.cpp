// Preloaded into a program the benchmarks watch from outside: counts its
// presented frames and every malloc of the process (not only operator new, which
// it counts apart as well), into a small file the watcher maps and reads while
// the program runs.
//   WP_PROBE_FILE=path LD_PRELOAD=libframe_probe.so program ...
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <ctime>

#include "ProbeCounts.h"

extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);

namespace {

wp::bench::ProbeCounts local;
wp::bench::ProbeCounts* counts = &local;

// Maps the file before main; a program without the variable counts into nothing.
[[gnu::constructor]] void Open() {
    const char* path = std::getenv("WP_PROBE_FILE");
    if (!path) return;
    int fd = ::open(path, O_RDWR | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return;
    if (::ftruncate(fd, sizeof(wp::bench::ProbeCounts)) == 0) {
        void* p = ::mmap(nullptr, sizeof(wp::bench::ProbeCounts), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (p != MAP_FAILED) counts = static_cast<wp::bench::ProbeCounts*>(p);
    }
    ::close(fd);
}

void Count(std::atomic<long>& c) {
    c.fetch_add(1, std::memory_order_relaxed);
}

// A texture was drawn since the last present.
std::atomic<bool> textured{false};

long long MonotonicNs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

void NoteOnce(std::atomic<long long>& at) {
    if (at.load(std::memory_order_relaxed) == 0) at.store(MonotonicNs());
}

template <typename Fn>
Fn Next(const char* name) {
    return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

void NoteTexture(const void* texture) {
    if (texture) textured.store(true, std::memory_order_relaxed);
}

}  // namespace

extern "C" {

void* malloc(std::size_t n) {
    Count(counts->mallocs);
    return __libc_malloc(n);
}
void* calloc(std::size_t a, std::size_t b) {
    Count(counts->mallocs);
    return __libc_calloc(a, b);
}
void* realloc(void* p, std::size_t n) {
    Count(counts->mallocs);
    return __libc_realloc(p, n);
}
}

namespace wp::bench {
// Each new is also one of the mallocs.
inline void NoteNew() {
    Count(counts->news);
}
}  // namespace wp::bench

#include "CountingNew.h"

extern "C" {

// Every way SDL's renderer draws a texture.
int SDL_RenderCopy(void* r, void* t, const void* src, const void* dst) {
    static auto next = Next<decltype(&SDL_RenderCopy)>("SDL_RenderCopy");
    NoteTexture(t);
    return next(r, t, src, dst);
}
int SDL_RenderCopyF(void* r, void* t, const void* src, const void* dst) {
    static auto next = Next<decltype(&SDL_RenderCopyF)>("SDL_RenderCopyF");
    NoteTexture(t);
    return next(r, t, src, dst);
}
int SDL_RenderCopyEx(void* r, void* t, const void* src, const void* dst, double angle, const void* centre,
                     int flip) {
    static auto next = Next<decltype(&SDL_RenderCopyEx)>("SDL_RenderCopyEx");
    NoteTexture(t);
    return next(r, t, src, dst, angle, centre, flip);
}
int SDL_RenderCopyExF(void* r, void* t, const void* src, const void* dst, double angle, const void* centre,
                      int flip) {
    static auto next = Next<decltype(&SDL_RenderCopyExF)>("SDL_RenderCopyExF");
    NoteTexture(t);
    return next(r, t, src, dst, angle, centre, flip);
}
int SDL_RenderGeometry(void* r, void* t, const void* vertices, int nv, const int* indices, int ni) {
    static auto next = Next<decltype(&SDL_RenderGeometry)>("SDL_RenderGeometry");
    NoteTexture(t);
    return next(r, t, vertices, nv, indices, ni);
}

// Both the game and the floor programs present through SDL's renderer.
void SDL_RenderPresent(void* renderer) {
    using Fn = void (*)(void*);
    static Fn next = reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    Count(counts->presents);
    next(renderer);
    NoteOnce(counts->firstPresentNs);
    if (textured.exchange(false, std::memory_order_relaxed)) NoteOnce(counts->firstPictureNs);
}
}
