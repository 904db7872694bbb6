#include "ads/MainThreadDispatcher.h"

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace wp {

void MainThreadDispatcher::Awake() {
    MainThreadDispatcher* none = nullptr;
    // A second dispatcher stays inert; the first one keeps the queue.
    if (!instance_.compare_exchange_strong(none, this)) return;
    Element& persistent = GetEngine().PersistentRoot();
    if (&GetElement() != &persistent && !GetElement().IsChildOf(&persistent))
        GetElement().SetParent(&persistent);
}

void MainThreadDispatcher::OnDestroy() {
    MainThreadDispatcher* self = this;
    if (!instance_.compare_exchange_strong(self, nullptr)) return;
    // What was queued belongs to a run that is over; nobody is left to drain it.
    std::lock_guard lock(queueLock_);
    executionQueue_.clear();
}

bool MainThreadDispatcher::Exists() { return instance_.load() != nullptr; }

MainThreadDispatcher& MainThreadDispatcher::Instance() {
    MainThreadDispatcher* live = instance_.load();
    if (live) return *live;
    Log::Error(
        "MainThreadDispatcher: no dispatcher object is present in the scene; "
        "add one to the persistent root at start-up. Its work is dropped.");
    static MainThreadDispatcher dropping;
    dropping.drops_ = true;
    return dropping;
}

void MainThreadDispatcher::Push(Queued action) {
    std::lock_guard lock(queueLock_);
    executionQueue_.push_back(std::move(action));
}

void MainThreadDispatcher::Enqueue(Action action) {
    if (drops_) return;
    // Run straight from the drain rather than from a one-step routine of its
    // own: same frame, same order, and no routine frame is taken for it.
    Push([a = std::move(action)](MainThreadDispatcher&) mutable {
        if (a) a();
    });
}

bool MainThreadDispatcher::EnqueueIfLive(Action action) {
    if (!Exists()) return false;
    Push([a = std::move(action)](MainThreadDispatcher&) mutable {
        if (a) a();
    });
    return true;
}

void MainThreadDispatcher::Enqueue(Routine routine) {
    if (drops_) return;
    Push([r = std::move(routine)](MainThreadDispatcher& d) mutable { d.StartRoutine(std::move(r)); });
}

void MainThreadDispatcher::Update() {
    if (instance_.load() != this) return;
    // Take one action at a time and run it outside the lock: an action may
    // enqueue more, and a worker may enqueue while we run.
    for (;;) {
        Queued next;
        {
            std::lock_guard lock(queueLock_);
            if (executionQueue_.empty()) return;
            next = std::move(executionQueue_.front());
            executionQueue_.pop_front();
        }
        next(*this);
    }
}

int MainThreadDispatcher::PendingCount() {
    std::lock_guard lock(queueLock_);
    return static_cast<int>(executionQueue_.size());
}

}  // namespace wp
