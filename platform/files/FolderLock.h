#pragma once

#include <string>

#include "platform/files/DataFile.h"

namespace wp {

// One game (or writing tool) at a time per data folder: an advisory lock on a
// file in it, held for the life of the process and let go by the kernel when
// the process ends, however it ends. Two copies on one folder would each write
// back the values they read at start over the other's.
class FolderLock {
  public:
    static constexpr const char* kFile = "game.lock";
    enum class Result { Held, Busy, Failed };

    // folder ends with a separator.
    Result Take(const std::string& folder);
    const std::string& Error() const { return error_; }

  private:
    FileHandle file_;
    std::string error_;
};

}  // namespace wp
