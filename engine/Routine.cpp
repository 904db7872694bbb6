/*
 * Gives coroutine frames their memory and records what a suspended routine waits for. A frame is
 * taken from a pool by the promise's operator new and goes back through operator delete when its
 * handle is destroyed. The awaitables only stamp the promise with values from RoutineClock; the
 * scheduler compares those stamps later to decide when to resume. Awaiting a child routine runs it
 * on the spot and links it to the parent's promise only if it has to wait.
 */
#include "engine/Routine.h"

#include <cassert>
#include <cstdlib>
#include <exception>
#include <memory>
#include <vector>

#include "engine/Log.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define WP_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define WP_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define WP_POISON(p, n) ((void)(p), (void)(n))
#define WP_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace wp {

double RoutineClock::time = 0;
std::uint64_t RoutineClock::frame = 0;

namespace {

// Routine frames come from size classes of reusable blocks, so starting a
// routine during play reuses memory instead of asking the heap.
class FramePool {
public:
    static FramePool& Get() {
        static FramePool pool;
        return pool;
    }
    void* Allocate(std::size_t size) {
        int c = ClassOf(size);
        if (c < 0) return std::malloc(size);  // larger than any class: rare, and still correct
        auto& fl = free_[c];
        if (fl.empty()) Grow(c);
        void* p = fl.back();
        fl.pop_back();
        WP_UNPOISON(p, kSizes[c]);
        return p;
    }
    void Free(void* p, std::size_t size) {
        // No header records a block's class, so size must be the one given to Allocate, or the
        // block would join the wrong list.
        int c = ClassOf(size);
        if (c < 0) {
            std::free(p);
            return;
        }
        WP_POISON(p, kSizes[c]);
        free_[c].push_back(p);
    }

private:
    static constexpr std::size_t kSizes[] = {256, 512, 1024, 2048, 4096};
    static constexpr int kClasses = 5;
    static constexpr int kPerChunk = 32;
    // Picks the smallest class that fits: 300 bytes gives class 1 (512), while 5000 gives -1 and
    // goes to the heap.
    static int ClassOf(std::size_t size) {
        for (int i = 0; i < kClasses; ++i)
            if (size <= kSizes[i]) return i;
        return -1;
    }
    void Grow(int c) {
        chunks_.push_back(std::make_unique<std::max_align_t[]>(kSizes[c] * kPerChunk / sizeof(std::max_align_t)));
        auto* base = reinterpret_cast<unsigned char*>(chunks_.back().get());
        free_[c].reserve(free_[c].size() + kPerChunk * 2);
        // Pushed from the top down, so that pop_back hands out the lowest address first.
        for (int i = kPerChunk - 1; i >= 0; --i) {
            void* p = base + i * kSizes[c];
            WP_POISON(p, kSizes[c]);
            free_[c].push_back(p);
        }
    }
    std::vector<void*> free_[kClasses];
    std::vector<std::unique_ptr<std::max_align_t[]>> chunks_;
};

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) noexcept { return FramePool::Get().Allocate(size); }

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept { FramePool::Get().Free(p, size); }

void Routine::promise_type::unhandled_exception() {
    // Exceptions never cross the frame loop: a routine that throws is a bug.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine threw: ") + e.what());
    } catch (...) {
        Log::Error("routine threw an unknown exception");
    }
    std::abort();
}

bool Routine::await_suspend(Handle parent) noexcept {
    handle_.promise().wait = WaitKind::None;
    handle_.resume();
    if (handle_.done()) return false;  // ended without waiting: the parent goes straight on
    // The parent's promise owns the child from here on, so this object's destructor leaves it
    // alone and Innermost can reach it.
    parent.promise().child = Release();
    return true;
}

void Seconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::WaitKind::Seconds;
    p.wakeTime = RoutineClock::time + seconds;
    // Ready refuses to resume in the frame stamped here, so even Seconds(0) waits for the next
    // one.
    p.suspendFrame = RoutineClock::frame;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::WaitKind::NextFrame;
    p.suspendFrame = RoutineClock::frame;
}

}  // namespace wp
