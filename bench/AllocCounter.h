#pragma once
// Counts every call of the global operator new in the binary that includes
// this header (exactly one source per binary may).
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string_view>

namespace wp::bench {
inline std::atomic<long> allocations{0};
// While set (and WP_ALLOC_TRACE is in the environment), each allocation's
// call stack goes to stderr: where a goal is missed, this says why.
// WP_ALLOC_TRACE=heap traces at malloc instead, where a binary counts it.
inline std::atomic<bool> tracing{false};
inline thread_local bool inTrace = false;
enum class TraceAt { New, Heap };
// Kept out of line: the stack it prints skips exactly itself and its caller.
[[gnu::noinline]] inline void Trace(TraceAt at) {
    if (!tracing.load(std::memory_order_relaxed) || inTrace) return;
    inTrace = true;
    static const char* wanted = std::getenv("WP_ALLOC_TRACE");
    if (wanted && (std::string_view(wanted) == "heap") == (at == TraceAt::Heap)) {
        void* frames[24];
        int n = backtrace(frames, 24);
        (void)!write(2, "--- alloc\n", 10);
        backtrace_symbols_fd(frames + 2, n - 2, 2);
    }
    inTrace = false;
}
inline long Allocations() {
    return allocations.load(std::memory_order_relaxed);
}
}  // namespace wp::bench

namespace wp::bench {
// Inline, so the stack a trace prints starts at operator new's caller.
[[gnu::always_inline]] inline void NoteNew() {
    allocations.fetch_add(1, std::memory_order_relaxed);
    Trace(TraceAt::New);
}
}  // namespace wp::bench

#include "probe/CountingNew.h"
