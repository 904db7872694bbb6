#include "platform/files/FolderLock.h"

#include <sys/file.h>

#include <cerrno>
#include <cstring>

namespace wp {

FolderLock::Result FolderLock::Take(const std::string& folder) {
    const std::string path = folder + kFile;
    DataFile::Opened o = DataFile::Open(path, DataFile::Access::ReadWrite, DataFile::kPrivate);
    // A lock file left by another user still locks when opened for reading.
    if (o.status != ReadStatus::Ok && errno == EACCES) {
        DataFile::Opened r = DataFile::Open(path, DataFile::Access::Read);
        if (r.status == ReadStatus::Ok) o = std::move(r);
    }
    if (o.status != ReadStatus::Ok) {
        error_ = o.error;
        return Result::Failed;
    }
    while (::flock(o.file.Get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        error_ = path + ": " + std::strerror(errno);
        return errno == EWOULDBLOCK ? Result::Busy : Result::Failed;
    }
    file_ = std::move(o.file);
    return Result::Held;
}

}  // namespace wp
