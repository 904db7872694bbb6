/*
 * Checks the queue that carries work from any thread into the main loop: actions are enqueued, and
 * the live dispatcher runs them in order during the next engine frame. The queue is shared by all
 * dispatchers but drained by the live one alone, and it is emptied when that one is destroyed. The
 * last test puts real worker threads against a running main loop.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "ads/MainThreadDispatcher.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace wp::test {
namespace {

// Member order matters: log is built before the engine and outlives it, and d is created inside
// the engine. SetUp awakens the engine, which is what makes d the live dispatcher.
struct Dispatcher : ::testing::Test {
    CaptureSink log;
    Engine engine;
    MainThreadDispatcher* d = &engine.PersistentRoot().CreateChild("Dispatcher").AddComponent<MainThreadDispatcher>();
    void SetUp() override { engine.Awaken(); }
    void Frame() { engine.Frame(1.0f / 60.0f); }
};

TEST_F(Dispatcher, RunsActionsInOrderInTheNextUpdateIncludingOnesEnqueuedWhileDraining) {
    ASSERT_TRUE(MainThreadDispatcher::Exists());
    std::vector<int> order;
    auto& live = MainThreadDispatcher::Instance();
    live.Enqueue([&] {
        order.push_back(1);
        // The drain must cope with the queue growing while it runs an action. At this point 2 is
        // already queued, so 3 lands behind it and the single frame yields 1, 2, 3.
        MainThreadDispatcher::Instance().Enqueue([&] { order.push_back(3); });
    });
    live.Enqueue([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty());
    Frame();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// Holds a pointer to the caller's vector across the wait for the next frame, so the vector must
// outlive the routine.
Routine Steps(std::vector<int>* out) {
    out->push_back(1);
    co_await NextFrame();
    out->push_back(2);
}

TEST(DispatcherSetUp, TheLiveDispatcherMovesToThePersistentRoot) {
    Engine engine;
    auto& d = engine.ScreenRoot().CreateChild("Dispatcher").AddComponent<MainThreadDispatcher>();
    engine.Awaken();
    EXPECT_TRUE(d.GetElement().IsChildOf(&engine.PersistentRoot())) << "it outlives screen changes";
}

TEST_F(Dispatcher, EnqueuedRoutineRunsItsFirstStepInTheDrain) {
    std::vector<int> steps;
    d->Enqueue(Steps(&steps));
    Frame();
    EXPECT_EQ(steps, std::vector<int>{1});
    Frame();
    EXPECT_EQ(steps, (std::vector<int>{1, 2}));
}

TEST_F(Dispatcher, SecondDispatcherStaysInertAndTheLiveOnesEndClearsTheQueue) {
    auto& second = engine.ScreenRoot().CreateChild("Dispatcher2").AddComponent<MainThreadDispatcher>();
    // Awaken runs a second time to reach the component just added; the first dispatcher must stay
    // the live one.
    engine.Awaken();
    EXPECT_EQ(&MainThreadDispatcher::Instance(), d);
    EXPECT_TRUE(second.GetElement().IsChildOf(&engine.ScreenRoot())) << "an inert one is left where it is";
    int ran = 0;
    second.Enqueue([&] { ++ran; });  // the queue is shared; only the live one drains it
    engine.DestroyNow(d->GetElement());
    EXPECT_FALSE(MainThreadDispatcher::Exists());
    EXPECT_FALSE(MainThreadDispatcher::EnqueueIfLive([&] { ++ran; }));
    EXPECT_EQ(MainThreadDispatcher::PendingCount(), 0);
    Frame();
    EXPECT_EQ(ran, 0);

    // Asked for with none live: an error line, and a dispatcher that drops the work; the game goes on.
    MainThreadDispatcher::Instance().Enqueue([&] { ++ran; });
    EXPECT_TRUE(log.Contains("no dispatcher object is present in the scene"));
    EXPECT_EQ(MainThreadDispatcher::PendingCount(), 0);
    Frame();
    EXPECT_EQ(ran, 0);
}

// Workers enqueue while the main loop drains; every action runs on the main
// thread, inside a frame, in each worker's order, and none is lost.
TEST_F(Dispatcher, WorkerThreadsEnqueueWhileTheMainLoopDrains) {
    constexpr int kWorkers = 4, kEach = 2000;
    const auto mainThread = std::this_thread::get_id();
    std::atomic<bool> inFrame{false};
    // Plain ints are enough because the actions that change them are expected on the main thread,
    // which also reads them.
    int offMain = 0, outsideFrame = 0, outOfOrder = 0, total = 0;
    int last[kWorkers];
    // Starting at -1 makes a worker's first action, i = 0, pass the check against last[t] + 1.
    std::fill(std::begin(last), std::end(last), -1);
    std::atomic<int> started{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < kWorkers; ++t)
        workers.emplace_back([&, t] {
            ++started;
            for (int i = 0; i < kEach; ++i)
                MainThreadDispatcher::Instance().Enqueue([&, t, i] {
                    if (std::this_thread::get_id() != mainThread) ++offMain;
                    if (!inFrame) ++outsideFrame;
                    if (i != last[t] + 1) ++outOfOrder;
                    last[t] = i;
                    ++total;
                });
        });
    auto frame = [&] {
        inFrame = true;
        Frame();
        inFrame = false;
    };
    // Frames keep coming while the workers run, however slowly they are scheduled.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Ends when all 4 * 2000 = 8000 actions have run. The deadline turns a lost action into a
    // failed check instead of an endless loop.
    for (int frames = 1; total < kWorkers * kEach && std::chrono::steady_clock::now() < deadline; ++frames) {
        frame();
        if (started == kWorkers && frames % 64 == 0) std::this_thread::yield();
    }
    for (auto& w : workers) w.join();
    // The loop may have stopped at the deadline with workers still enqueuing. After the join
    // nothing more can arrive, so one last frame drains the rest.
    frame();
    EXPECT_EQ(total, kWorkers * kEach);
    EXPECT_EQ(offMain, 0);
    EXPECT_EQ(outsideFrame, 0);
    EXPECT_EQ(outOfOrder, 0);
}

}  // namespace
}  // namespace wp::test
