/*
 * Replaces the global operator new and delete so that a thread can total the bytes and calls it
 * requests between start and stop. The flag and the tally are thread-local, which keeps other
 * threads' allocations out.
 */
#include "HeapUse.h"

#include <cstdlib>
#include <new>

namespace wp::test {
namespace {
thread_local bool counting = false;
thread_local HeapUse counted;
}  // namespace

void Count(std::size_t n);

void StartCountingHeap() {
    counted = {};
    counting = true;
}
HeapUse StopCountingHeap() {
    counting = false;
    return counted;
}

// Called by every operator new of the binary.
void Count(std::size_t n) {
    if (!counting) return;
    counted.bytes += n;
    ++counted.calls;
}
}  // namespace wp::test

void* operator new(std::size_t n) {
    wp::test::Count(n);
    // malloc(0) may return null, which would be taken for exhausted memory, so an empty request
    // asks for one byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
