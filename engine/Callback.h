/*
 * Holds a small callable in a fixed buffer inside the object, with its type hidden behind two
 * function pointers. invoke_ runs the callable and manage_ moves or destroys it; both are set
 * together and cleared together, so null means empty. An empty callback must not be called: test
 * it with operator bool first.
 */
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace wp {

// A move-only callable stored in place: callbacks made during play (tween
// completions, hook entries) must not touch the heap.
template <typename Sig, std::size_t Capacity = 48>
class Callback;

template <typename R, typename... Args, std::size_t Capacity>
class Callback<R(Args...), Capacity> {
public:
    Callback() = default;
    Callback(std::nullptr_t) {}
    // Shut out for Callback itself, so a move goes to the move constructor and isn't wrapped as a
    // callable.
    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Callback>>>
    Callback(F&& f) {
        using T = std::decay_t<F>;
        static_assert(sizeof(T) <= Capacity, "callback captures too much; capture less or pass a pointer");
        static_assert(alignof(T) <= alignof(std::max_align_t));
        new (storage_) T(std::forward<F>(f));
        invoke_ = [](void* s, Args... args) -> R { return (*static_cast<T*>(s))(std::forward<Args>(args)...); };
        // With a dst it moves the callable there; either way the one in src is destroyed.
        manage_ = [](void* dst, void* src) {
            if (dst) new (dst) T(std::move(*static_cast<T*>(src)));
            static_cast<T*>(src)->~T();
        };
    }
    Callback(Callback&& o) noexcept { MoveFrom(o); }
    Callback& operator=(Callback&& o) noexcept {
        if (this != &o) { Reset(); MoveFrom(o); }
        return *this;
    }
    Callback(const Callback&) = delete;
    Callback& operator=(const Callback&) = delete;
    ~Callback() { Reset(); }

    explicit operator bool() const { return invoke_ != nullptr; }
    R operator()(Args... args) const { return invoke_(const_cast<unsigned char*>(storage_), std::forward<Args>(args)...); }
    void Reset() {
        if (manage_) manage_(nullptr, storage_);
        invoke_ = nullptr;
        manage_ = nullptr;
    }

private:
    // Writes over storage_ without destroying what is there, so this callback must be empty;
    // operator= calls Reset first.
    void MoveFrom(Callback& o) {
        if (o.manage_) {
            o.manage_(storage_, o.storage_);
            invoke_ = o.invoke_;
            manage_ = o.manage_;
            o.invoke_ = nullptr;
            o.manage_ = nullptr;
        }
    }
    alignas(std::max_align_t) unsigned char storage_[Capacity]{};
    R (*invoke_)(void*, Args...) = nullptr;
    void (*manage_)(void*, void*) = nullptr;
};

}  // namespace wp
