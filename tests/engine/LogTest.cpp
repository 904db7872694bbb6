/*
 * Checks that lines logged on other threads are held back and then written to the sinks by the
 * main thread, in order. A frame, an explicit delivery, a line logged on the main thread or the
 * removal of a sink each brings the waiting lines out. The recording sink notes the writing thread
 * beside each line, so a test can check both the order and the thread.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace wp {
namespace {

// Each line with the thread that wrote it.
class ThreadedSink : public LogSink {
  public:
    // Registration happens in the constructor body, when both vectors already exist, because lines
    // may arrive as soon as the sink is known.
    ThreadedSink() { Log::AddSink(this); }
    ~ThreadedSink() override { Log::RemoveSink(this); }
    void Write(LogLevel, std::string_view line) override {
        lines.emplace_back(std::string(line));
        threads.push_back(std::this_thread::get_id());
    }
    // Neither vector has a lock of its own; the sink relies on the log not writing to it from two
    // threads at once.
    std::vector<std::string> lines;
    std::vector<std::thread::id> threads;
};

TEST(Log, LinesFromOtherThreadsReachTheSinksOnTheMainLoopInOrder) {
    ThreadedSink sink;
    Engine engine;
    std::thread([] {
        Log::Info("worker 1");
        Log::Error("worker 2");
    }).join();
    EXPECT_TRUE(sink.lines.empty()) << "written on the worker";
    engine.Frame(0.016f);
    Log::Info("main");
    // No frame runs between this worker and the next main line, so "worker 3" can precede "main
    // again" only if logging on the main thread first writes what is waiting.
    std::thread([] { Log::Info("worker 3"); }).join();
    Log::Info("main again");
    EXPECT_EQ(sink.lines,
              (std::vector<std::string>{"worker 1", "worker 2", "main", "worker 3", "main again"}));
    for (std::thread::id t : sink.threads) EXPECT_EQ(t, std::this_thread::get_id());
}

TEST(Log, ASinkRemovedTakesTheWaitingLinesFirst) {
    ThreadedSink last;
    std::thread([] { Log::Info("said at shutdown"); }).join();
    // Removal has to hand over the waiting line before it drops the sink. The destructor removes
    // the same sink once more at the end of the test.
    Log::RemoveSink(&last);
    EXPECT_EQ(last.lines, std::vector<std::string>{"said at shutdown"});
}

TEST(Log, AWorkerOutrunningTheMainLoopHasItsSurplusCounted) {
    ThreadedSink sink;
    std::thread([] {
        for (int i = 0; i < 5000; ++i) Log::Info("flood");
    }).join();
    // No engine runs here, so the waiting lines are delivered by hand.
    Log::Deliver();
    ASSERT_FALSE(sink.lines.empty());
    EXPECT_EQ(sink.lines.back(), "log: 904 lines from other threads were dropped");
    EXPECT_EQ(sink.lines.size(), 4097u);
}

// Under ThreadSanitizer: workers log while the main loop writes and delivers.
TEST(Log, ManyThreadsLoggingAtOnceLoseNoLine) {
    ThreadedSink sink;
    constexpr int kThreads = 4, kLines = 200;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) Log::Info("w" + std::to_string(t));
        });
    for (int i = 0; i < kLines; ++i) Log::Info("main");
    for (auto& w : workers) w.join();
    Log::Deliver();
    // Four workers and the main thread write 200 lines each, 1000 in all, which stays below the
    // number at which lines are dropped.
    EXPECT_EQ(sink.lines.size(), static_cast<std::size_t>((kThreads + 1) * kLines));
    for (std::thread::id t : sink.threads) ASSERT_EQ(t, std::this_thread::get_id());
}

// Under ThreadSanitizer: the session is set up on a worker (adding its sinks)
// while the main thread logs the window it makes.
TEST(Log, SinksAddedOnAWorkerWhileTheMainLoopWrites) {
    ThreadedSink first;
    std::vector<std::unique_ptr<ThreadedSink>> added;
    std::thread worker([&added] {
        for (int i = 0; i < 50; ++i) added.push_back(std::make_unique<ThreadedSink>());
    });
    for (int i = 0; i < 500; ++i) Log::Info("window");
    worker.join();
    Log::Info("after");
    // The first sink was there throughout and gets all 500 lines plus the last one. How many the
    // added sinks catch depends on timing, so only their last line is checked, written after the
    // join when all are registered.
    EXPECT_EQ(first.lines.size(), 501u);
    for (const auto& s : added) EXPECT_EQ(s->lines.back(), "after");
}

}  // namespace
}  // namespace wp
