#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace wp {

class RoutineScheduler;
using RoutineId = std::uint64_t;

// A resumable routine: a C++20 coroutine started on a component with
// StartRoutine. Write routines as member functions taking arguments by value,
// never as capturing lambdas (the captures die before the routine does).
// A routine may co_await another: the child runs at once up to its first
// wait, its waits are the parent's, and the parent goes on in the frame the
// child ends. Stopping the parent destroys the child with it.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind : std::uint8_t { None, Seconds, NextFrame, Until };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double wakeTime = 0;
        std::uint64_t suspendFrame = 0;
        bool (*predicate)(void*) = nullptr;
        void* predicateState = nullptr;
        Handle child{};  // the routine this one awaits; owned here while it waits

        ~promise_type() {
            if (child) child.destroy();
        }

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        static Routine get_return_object_on_allocation_failure() { return Routine(); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        static void* operator new(std::size_t size) noexcept;
        static void operator delete(void* p, std::size_t size) noexcept;
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

    // co_await on a child routine.
    bool await_ready() const noexcept { return !handle_; }
    bool await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

    // The routine that is actually waiting: the deepest child of the chain.
    static Handle Innermost(Handle h) noexcept {
        while (h.promise().child) h = h.promise().child;
        return h;
    }

private:
    Handle handle_{};
};

// Awaitables. The scheduler reads the wait from the promise.
struct Seconds {
    float seconds;
    explicit Seconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes on the first frame (after this one) on which the predicate holds.
// The predicate lives in the routine's frame while it waits.
template <typename F>
struct UntilAwaiter {
    F predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        auto& p = h.promise();
        p.wait = Routine::WaitKind::Until;
        p.predicate = [](void* s) { return static_cast<bool>((*static_cast<F*>(s))()); };
        p.predicateState = &predicate;
        MarkSuspended(h);
    }
    void await_resume() const noexcept {}
    static void MarkSuspended(Routine::Handle h) noexcept;
};

template <typename F>
UntilAwaiter<F> Until(F predicate) {
    return UntilAwaiter<F>{std::move(predicate)};
}

// The frame counter and clock the awaitables stamp waits with.
struct RoutineClock {
    static double time;
    static std::uint64_t frame;
};

template <typename F>
void UntilAwaiter<F>::MarkSuspended(Routine::Handle h) noexcept {
    h.promise().suspendFrame = RoutineClock::frame;
}

}  // namespace wp
