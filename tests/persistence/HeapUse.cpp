#include "HeapUse.h"

#include <cstdlib>
#include <new>

namespace wp::test {
thread_local bool heapCounting = false;
thread_local HeapUse heapCounted;
}  // namespace wp::test

void* operator new(std::size_t n) {
    if (wp::test::heapCounting) {
        wp::test::heapCounted.bytes += n;
        ++wp::test::heapCounted.calls;
    }
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return ::operator new(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
