#pragma once

#include <sys/types.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/files/DataFile.h"

namespace wp {

// A file of the data folder that only grows by appends (the log, the
// analytics events), kept under a size: past it the file becomes "<name>.1",
// replacing the older one, and a new file starts. Safe to call from any thread.
class RotatingFile {
  public:
    static constexpr std::uint64_t kLimit = 1 << 20;

    RotatingFile(std::string path, mode_t mode, std::uint64_t limit = kLimit);

    // Opens the file now rather than at the first append; false with LastError if it cannot.
    bool Open();
    // The text in one write, so lines from two threads never mix.
    bool Append(std::string_view text);
    std::string LastError() const;
    const std::string& Path() const { return path_; }

  private:
    bool OpenLocked();
    void RotateLocked();

    const std::string path_;
    const mode_t mode_;
    const std::uint64_t limit_;
    mutable std::mutex mutex_;
    FileHandle file_;
    std::uint64_t size_ = 0;
    std::string error_;
};

}  // namespace wp
