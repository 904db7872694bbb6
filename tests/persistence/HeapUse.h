#pragma once

#include <cstddef>

namespace wp::test {

// What the calling thread asked of the heap while it was counted. The
// binary's operator new (HeapUse.cpp) keeps the tally.
struct HeapUse {
    std::size_t bytes = 0;
    std::size_t calls = 0;
};

void StartCountingHeap();
HeapUse StopCountingHeap();

template <typename F>
HeapUse HeapUseOf(F&& f) {
    StartCountingHeap();
    f();
    return StopCountingHeap();
}

}  // namespace wp::test
