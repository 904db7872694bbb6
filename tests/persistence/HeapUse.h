#pragma once

#include <cstddef>

namespace wp::test {

// What the calling thread asked of the heap while counting was on. The
// binary's operator new (HeapUse.cpp) keeps the tally.
struct HeapUse {
    std::size_t bytes = 0;
    std::size_t calls = 0;
};

extern thread_local bool heapCounting;
extern thread_local HeapUse heapCounted;

template <typename F>
HeapUse HeapUseOf(F&& f) {
    heapCounted = {};
    heapCounting = true;
    f();
    heapCounting = false;
    return heapCounted;
}

}  // namespace wp::test
