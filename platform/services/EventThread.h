#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace wp {

// A package's own thread: runs posted work in order, away from the main loop.
// Work still queued when it is destroyed is dropped.
class EventThread {
public:
    EventThread();
    ~EventThread();
    EventThread(const EventThread&) = delete;
    EventThread& operator=(const EventThread&) = delete;

    void Post(std::function<void()> work);
    // True once everything posted so far has run (tests wait on it).
    bool Idle() const;

private:
    void Run();
    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> work_;
    bool stop_ = false;
    bool busy_ = false;
    std::thread thread_;  // last: starts once the rest is built
};

}  // namespace wp
