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
class Log {
public:
    static void Info(std::string_view line);
    static void Error(std::string_view line);
    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);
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
