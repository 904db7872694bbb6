#pragma once
// The global operator new and delete replaced by ones that count: each new
// calls wp::bench::NoteNew(), then malloc. Include it in exactly one source
// of a binary (or a preloaded probe), after defining NoteNew there as inline.
#include <cstdlib>
#include <new>

// The counting operators pair malloc with free; GCC cannot see that the
// replaced operator new is the malloc it warns about.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    wp::bench::NoteNew();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    wp::bench::NoteNew();
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {
    return operator new(n, t);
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
