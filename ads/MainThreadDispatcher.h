#pragma once

#include <atomic>
#include <deque>
#include <mutex>

#include "engine/Behaviour.h"
#include "engine/Callback.h"
#include "engine/Routine.h"

namespace wp {

// Carries work from the ad packages' threads onto the main loop: a
// lock-guarded queue that the live dispatcher drains once per frame.
class MainThreadDispatcher : public Behaviour {
public:
    // Stored in place: room for a forwarded package event with its text.
    using Action = Callback<void(), 112>;

    // Safe from any thread, also from inside an action being run. The action
    // runs on the main loop, in the frame update after it was enqueued (or in
    // the same one, when the drain is still going).
    void Enqueue(Action action);
    // Main thread only: routine frames come from the engine's pool, which is
    // not shared with other threads.
    void Enqueue(Routine routine);

    // From any thread: enqueues when a dispatcher is live, else drops the
    // action and says so (a package thread racing the shutdown).
    static bool EnqueueIfLive(Action action);

    static bool Exists();
    // The live dispatcher. A scene without one is a broken set-up: that is
    // logged, and the answer is a dispatcher that drops what it is given, so
    // the game plays on without the ad events.
    static MainThreadDispatcher& Instance();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static int PendingCount();

private:
    // Run by whichever dispatcher is live when the queue is drained.
    using Queued = Callback<void(MainThreadDispatcher&), 128>;
    static void Push(Queued action);

    static inline std::mutex queueLock_;
    static inline std::deque<Queued> executionQueue_;
    static inline std::atomic<MainThreadDispatcher*> instance_{nullptr};
    bool drops_ = false;
};

}  // namespace wp
