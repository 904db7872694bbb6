#pragma once

#include <string>
#include <string_view>

#include "engine/Log.h"
#include "platform/files/RotatingFile.h"

namespace wp {

// A log line as it leaves the game: one line of printable text. Control
// characters (a terminal escape, a line break in a server's answer) come out
// as \n, \r, \t or \xHH, so nothing from outside can forge a line or drive
// the terminal.
std::string PrintableLine(std::string_view line);

// Plain lines, "[info] text" or "[error] text", on stderr.
class StderrSink : public LogSink {
  public:
    void Write(LogLevel level, std::string_view line) override;
};

// Appends to a file (log.txt in the data folder), kept to 1 MiB and one
// older file. Each line is written at once so a crash keeps everything said
// before it.
class FileSink : public LogSink {
  public:
    explicit FileSink(const std::string& path);

    bool IsOpen() const { return open_; }
    void Write(LogLevel level, std::string_view line) override;

  private:
    RotatingFile file_;
    bool open_ = false;
};

}  // namespace wp
