#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace wp {

enum class ReadStatus { Ok, Missing, TooLarge, Failed };

struct FileRead {
    ReadStatus status = ReadStatus::Missing;
    std::vector<std::uint8_t> bytes;
    std::string error;  // why, when status is not Ok
};

struct FileWrite {
    bool ok = false;
    std::string error;
};

// A write that was accepted and failed later, on the way to the disk.
struct FailedWrite {
    std::string path;
    std::string error;
};

// The saved boards' way to the disk. The platform provides it; persistence
// never touches files itself.
class SaveFiles {
  public:
    virtual ~SaveFiles() = default;

    // The persistent data folder, ending with a separator so that the folder
    // plus a bare file name names a file inside it.
    virtual std::string DataPath() const = 0;
    // The whole file, refused past maxBytes without reading it.
    virtual FileRead ReadAll(const std::string& path, std::size_t maxBytes) = 0;
    // Replaces the file in one step: a crash or a failure leaves either the old
    // content or the new, never a mix. A writer may do it later: ok then means
    // the bytes were taken, and a failure comes out of TakeFailures. Reads,
    // Exists and Remove of a file always come after the writes handed over
    // for it.
    virtual FileWrite WriteAtomic(const std::string& path, std::span<const std::uint8_t> bytes) = 0;
    virtual bool Exists(const std::string& path) = 0;
    virtual bool Remove(const std::string& path) = 0;

    // Returns once every write handed over so far is on the disk or has failed.
    virtual void Flush() {}
    // The writes that failed after they were taken, oldest first, each given once.
    virtual std::vector<FailedWrite> TakeFailures() { return {}; }

    static void Install(SaveFiles* files);
    static SaveFiles* Get();
    // Changes with every Install, so what was worked out from the installed
    // files (their paths) is known to be stale.
    static std::uint64_t Generation();
};

}  // namespace wp
