#include "platform/LogSinks.h"

#include <cerrno>
#include <cstring>

namespace wp {

namespace {

const char* Prefix(LogLevel level) {
    return level == LogLevel::Error ? "[error] " : "[info] ";
}

// One fprintf per line: stdio locks the stream for the call, so lines written
// from a worker thread never interleave with the main loop's.
void WriteLine(std::FILE* f, LogLevel level, std::string_view line) {
    std::fprintf(f, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
}

}  // namespace

void StderrSink::Write(LogLevel level, std::string_view line) {
    WriteLine(stderr, level, line);
}

FileSink::FileSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {
    // Said on stderr only: this sink is not installed yet, and the others may not be either.
    if (!file_)
        std::fprintf(stderr, "[error] log: cannot open %s (%s)\n", path.c_str(), std::strerror(errno));
}

FileSink::~FileSink() {
    if (file_) std::fclose(file_);
}

void FileSink::Write(LogLevel level, std::string_view line) {
    if (!file_) return;
    WriteLine(file_, level, line);
    std::fflush(file_);
}

}  // namespace wp
