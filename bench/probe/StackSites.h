#pragma once
// What the probes that charge allocations to call stacks share: glibc's own
// allocator (their wrappers call it directly, as dlsym itself allocates), a
// guard so the probe never records itself, a table of call stacks and the
// report written at exit. Each probe is one library of one source; internal
// linkage keeps this state out of the program it watches.
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);
extern "C" void* __libc_memalign(std::size_t, std::size_t);
extern "C" void __libc_free(void*);

namespace wp::probe {
namespace {

// Set while a thread records: what the unwinder allocates then is not recorded.
thread_local bool inside = false;
std::atomic_flag busy = ATOMIC_FLAG_INIT;  // one thread in the tables at a time

inline bool TryLock() {
    return !busy.test_and_set(std::memory_order_acquire);
}
inline void Lock() {
    while (!TryLock()) {
    }
}
inline void Unlock() {
    busy.clear(std::memory_order_release);
}

// The stack of whoever called the allocator: inlined into the probe's hook, so
// the first two frames are that hook and the wrapper, and are left out.
template <int Depth>
struct CallStack {
    void* raw[Depth + 2];
    int depth;
    [[gnu::always_inline]] CallStack() : depth(std::max(0, ::backtrace(raw, Depth + 2) - 2)) {}
    void* const* Frames() const { return raw + 2; }
};

// Call stacks by open addressing; Counts is what a probe keeps for each.
template <class Counts, int Depth, int Slots>
struct SiteTable {
    static_assert((Slots & (Slots - 1)) == 0, "slots: a power of two");
    struct Site : Counts {
        void* frames[Depth];
        int depth;
    };
    Site sites[Slots];

    // The stack's slot, claimed on its first call; -1 once the table is full.
    int Find(const CallStack<Depth>& stack) {
        const int n = stack.depth;
        void* const* frames = stack.Frames();
        std::uint64_t h = 1469598103934665603ull;
        for (int i = 0; i < n; ++i) h = (h ^ reinterpret_cast<std::uintptr_t>(frames[i])) * 1099511628211ull;
        for (std::size_t i = h & (Slots - 1), probes = 0; probes < Slots;
             i = (i + 1) & (Slots - 1), ++probes) {
            Site& s = sites[i];
            if (s.depth == 0) {
                std::memcpy(s.frames, frames, sizeof(void*) * std::size_t(n));
                s.depth = n;
                return int(i);
            }
            if (s.depth == n && std::memcmp(s.frames, frames, sizeof(void*) * std::size_t(n)) == 0)
                return int(i);
        }
        return -1;
    }
};

// Loads the unwinder before main, not inside a malloc.
inline void WarmUnwinder() {
    void* warm[2];
    ::backtrace(warm, 2);
}

// The report file the variable names, or -1. From here on this thread's
// allocations are not recorded: the report must not change what it reports.
inline int OpenReport(const char* variable) {
    const char* path = std::getenv(variable);
    if (!path) return -1;
    inside = true;
    return ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
}

template <class Site>
void WriteStack(int fd, const Site& s) {
    ::backtrace_symbols_fd(const_cast<void* const*>(s.frames), s.depth, fd);
}

}  // namespace
}  // namespace wp::probe
