/*
 * Runs posted functions one at a time, in order, on a worker thread; lock_ guards the queue and
 * both flags, and destruction waits for the function already running.
 */
#include "platform/services/EventThread.h"

namespace wp {

EventThread::EventThread() : thread_([this] { Run(); }) {}

EventThread::~EventThread() {
    {
        std::lock_guard l(lock_);
        stop_ = true;
        work_.clear();
    }
    wake_.notify_one();
    thread_.join();
}

void EventThread::Post(std::function<void()> work) {
    {
        std::lock_guard l(lock_);
        if (stop_) return;
        work_.push_back(std::move(work));
    }
    wake_.notify_one();
}

bool EventThread::Idle() const {
    std::lock_guard l(lock_);
    return work_.empty() && !busy_;
}

void EventThread::Run() {
    std::unique_lock l(lock_);
    for (;;) {
        wake_.wait(l, [this] { return stop_ || !work_.empty(); });
        if (stop_) return;
        auto next = std::move(work_.front());
        work_.pop_front();
        busy_ = true;
        // Unlocked during the call, so the work itself may use Post; busy_ keeps Idle false
        // meanwhile.
        l.unlock();
        next();
        l.lock();
        busy_ = false;
    }
}

}  // namespace wp
