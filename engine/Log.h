#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wp {

enum class LogLevel { Info, Error };

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

// The engine's log: plain information and error lines, fanned out to sinks the
// platform installs (stderr, the data folder's file) and to test captures.
//
// The log is the main loop's (the thread that started the program): sinks are
// added, removed and written there only, so a sink needs no lock. Info and Error
// may be called from any thread; a line from another thread waits in one queue
// and reaches the sinks, in the order it was said, at the main loop's next line,
// its next frame (Deliver) or the next sink removed.
class Log {
public:
    static void Info(std::string_view line);
    static void Error(std::string_view line);
    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);
    // Main loop: writes what other threads said since the last call.
    static void Deliver();
};

// Keeps every line; tests install one to check what the game said.
class CaptureSink : public LogSink {
public:
    CaptureSink() { Log::AddSink(this); }
    ~CaptureSink() override { Log::RemoveSink(this); }
    void Write(LogLevel level, std::string_view line) override { lines.push_back({level, std::string(line)}); }
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    struct Line {
        LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;
};

}  // namespace wp
