#include "engine/Log.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <utility>

namespace wp {

namespace {

// Namespace scope, so set before main runs, on the thread that runs it.
const std::thread::id kMainLoop = std::this_thread::get_id();

// Beyond this many waiting lines (a worker logging while no frame runs) the
// rest are counted, and the count is said instead.
constexpr std::size_t kMostWaiting = 4096;

struct Waiting {
    std::mutex lock;
    std::vector<std::pair<LogLevel, std::string>> lines;
    std::size_t dropped = 0;
    std::atomic<bool> any{false};
};

Waiting& FromOtherThreads() {
    static Waiting waiting;
    return waiting;
}

std::vector<LogSink*>& Sinks() {
    static std::vector<LogSink*> sinks;
    return sinks;
}

// A session may be set up (and add its sinks) on a worker while the main
// thread logs the window it makes.
std::mutex& SinksLock() {
    static std::mutex lock;
    return lock;
}

bool OnMainLoop() {
    return std::this_thread::get_id() == kMainLoop;
}

void Write(LogLevel level, std::string_view line) {
    std::lock_guard g(SinksLock());
    for (LogSink* s : Sinks()) s->Write(level, line);
}

void Emit(LogLevel level, std::string_view line) {
    if (OnMainLoop()) {
        Log::Deliver();  // what other threads said first came first
        Write(level, line);
        return;
    }
    Waiting& w = FromOtherThreads();
    std::lock_guard g(w.lock);
    if (w.lines.size() < kMostWaiting)
        w.lines.emplace_back(level, std::string(line));
    else
        ++w.dropped;
    w.any.store(true, std::memory_order_release);
}

}  // namespace

void Log::Info(std::string_view line) {
    Emit(LogLevel::Info, line);
}
void Log::Error(std::string_view line) {
    Emit(LogLevel::Error, line);
}
void Log::AddSink(LogSink* sink) {
    std::lock_guard g(SinksLock());
    Sinks().push_back(sink);
}

void Log::RemoveSink(LogSink* sink) {
    Deliver();  // a sink going last must not take waiting lines with it
    std::lock_guard g(SinksLock());
    auto& s = Sinks();
    s.erase(std::remove(s.begin(), s.end(), sink), s.end());
}

void Log::Deliver() {
    Waiting& w = FromOtherThreads();
    if (!OnMainLoop() || !w.any.load(std::memory_order_acquire)) return;
    std::vector<std::pair<LogLevel, std::string>> lines;
    std::size_t dropped = 0;
    {
        std::lock_guard g(w.lock);
        lines.swap(w.lines);
        dropped = std::exchange(w.dropped, 0);
        w.any.store(false, std::memory_order_relaxed);
    }
    for (const auto& [level, text] : lines) Write(level, text);
    if (dropped > 0)
        Write(LogLevel::Error, "log: " + std::to_string(dropped) + " lines from other threads were dropped");
}

bool CaptureSink::Contains(std::string_view text) const {
    return Count(text) > 0;
}

int CaptureSink::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [&](const Line& l) { return l.text.find(text) != std::string::npos; }));
}

}  // namespace wp
