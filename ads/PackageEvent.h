#pragma once

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace wp {

// An event of an outside package: handlers attached with Add run, in the
// order they were attached, each time the package raises it. Packages may
// raise from their own threads, so the list is guarded and handlers run
// outside the lock (a handler may attach another, or drop the raising object).
template <typename... Args>
class PackageEvent {
public:
    using Handler = std::function<void(Args...)>;

    void Add(Handler h) {
        std::lock_guard lock(mutex_);
        handlers_.push_back(std::move(h));
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        handlers_.clear();
    }
    int Count() const {
        std::lock_guard lock(mutex_);
        return static_cast<int>(handlers_.size());
    }
    void Raise(Args... args) const {
        std::vector<Handler> copy;
        {
            std::lock_guard lock(mutex_);
            copy = handlers_;
        }
        for (auto& h : copy) h(args...);
    }

private:
    mutable std::mutex mutex_;
    std::vector<Handler> handlers_;
};

}  // namespace wp
