#pragma once

#include <sys/types.h>

#include <cstddef>
#include <span>
#include <string>

#include "persistence/SaveFiles.h"

namespace wp {

// Owns one file descriptor.
class FileHandle {
  public:
    FileHandle() = default;
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle();
    FileHandle(FileHandle&& o) noexcept : fd_(o.Release()) {}
    FileHandle& operator=(FileHandle&& o) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int Get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int Release();
    bool Close();  // false when close reported a failure (a write that did not land)

  private:
    int fd_ = -1;
};

// Every file the game opens in the data folder goes through here, so that one
// rule holds for all of them: a symbolic link is never followed (a link put
// there could make a save overwrite any file the player can write), anything
// but a regular file is refused before it can block (a FIFO would hang the
// game), files are created with a fixed mode whatever the umask, and a
// replacement goes through a temporary name no other writer shares.
class DataFile {
  public:
    enum class Access { Read, Append, ReadWrite };
    static constexpr mode_t kPrivate = 0600;
    static constexpr mode_t kShared = 0644;

    struct Opened {
        FileHandle file;
        ReadStatus status = ReadStatus::Failed;  // Ok, Missing (reading only) or Failed
        std::string error;                       // "path: why" unless Ok
    };
    // Append and ReadWrite create the file with `mode` when it is missing.
    static Opened Open(const std::string& path, Access access, mode_t mode = kPrivate);

    // The whole file, refused past maxBytes without reading it.
    static FileRead ReadAll(const std::string& path, std::size_t maxBytes);

    enum class Sync { Full, None };
    // Replaces the file in one step through a temporary file named for this
    // process; a crash leaves the old content or the new, never a mix. One
    // thread at a time writes a given file.
    static FileWrite WriteAtomic(const std::string& path, std::span<const std::uint8_t> bytes, mode_t mode,
                                 Sync sync = Sync::Full);
    static FileWrite WriteAtomic(const std::string& path, std::string_view text, mode_t mode);

    static std::string TempPathFor(const std::string& path);
    static void TempPathFor(const std::string& path, std::string& temp);

    // "" when path is missing or a regular file, else why it may not be used.
    static std::string CheckRegular(const std::string& path);
    // The same for an SQLite database and the files SQLite keeps beside it.
    static std::string CheckDatabase(const std::string& path);

    // Removes temporary files a crashed run left in the folder. Only for the
    // owner of the folder's lock: another writer's temporaries look the same.
    static void RemoveStaleTemporaries(const std::string& folder);
    static bool IsTemporaryName(std::string_view name);
};

}  // namespace wp
