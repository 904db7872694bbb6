#include "platform/files/PosixSaveFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/DataFile.h"
#include "platform/files/DataFolder.h"

namespace wp {

PosixSaveFiles::PosixSaveFiles(std::string dataFolder, Sync sync)
    : folder_(DataFolder::Normalise(std::move(dataFolder))), sync_(sync) {}

FileRead PosixSaveFiles::ReadAll(const std::string& path, std::size_t maxBytes) {
    return DataFile::ReadAll(path, maxBytes);
}

FileWrite PosixSaveFiles::WriteAtomic(const std::string& path, std::span<const std::uint8_t> bytes) {
    return DataFile::WriteAtomic(path, bytes, DataFile::kShared,
                                 sync_ == Sync::Full ? DataFile::Sync::Full : DataFile::Sync::None);
}

std::string PosixSaveFiles::TempPathFor(const std::string& path) {
    return DataFile::TempPathFor(path);
}

bool PosixSaveFiles::Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool PosixSaveFiles::Remove(const std::string& path) {
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

}  // namespace wp
