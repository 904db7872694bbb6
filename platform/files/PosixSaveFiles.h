#pragma once

#include <string>
#include <string_view>

#include "persistence/SaveFiles.h"

namespace wp {

// Saved-board files on a POSIX file system. A write goes to a temporary file
// beside the target (DataFile::WriteAtomic), is synced, and is renamed over the target, so a crash at any
// point leaves either the previous board or the new one, both whole. The
// folder is not synced after the rename: a power cut may bring back the
// previous board, which is the same promise the preference store makes.
class PosixSaveFiles : public SaveFiles {
  public:
    enum class Sync { Full, None };  // None only for measuring what the syncs cost

    explicit PosixSaveFiles(std::string dataFolder, Sync sync = Sync::Full);

    std::string DataPath() const override { return folder_; }
    FileRead ReadAll(const std::string& path, std::size_t maxBytes) override;
    FileWrite WriteAtomic(const std::string& path, std::span<const std::uint8_t> bytes) override;
    bool Exists(const std::string& path) override;
    bool Remove(const std::string& path) override;

    static std::string TempPathFor(const std::string& path);

  private:
    std::string folder_;
    Sync sync_;
};

}  // namespace wp
