#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "engine/Log.h"

namespace wp {

// Plain lines, "[info] text" or "[error] text", on stderr.
class StderrSink : public LogSink {
  public:
    void Write(LogLevel level, std::string_view line) override;
};

// Appends to a file (log.txt in the data folder). Each line is flushed at once
// so a crash keeps everything said before it.
class FileSink : public LogSink {
  public:
    explicit FileSink(const std::string& path);
    ~FileSink() override;
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    void Write(LogLevel level, std::string_view line) override;

  private:
    std::FILE* file_ = nullptr;
};

}  // namespace wp
