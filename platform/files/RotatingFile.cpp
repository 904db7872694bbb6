#include "platform/files/RotatingFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace wp {

RotatingFile::RotatingFile(std::string path, mode_t mode, std::uint64_t limit)
    : path_(std::move(path)), mode_(mode), limit_(limit) {}

bool RotatingFile::Open() {
    std::lock_guard lock(mutex_);
    return OpenLocked();
}

bool RotatingFile::OpenLocked() {
    if (file_) return true;
    DataFile::Opened o = DataFile::Open(path_, DataFile::Access::Append, mode_);
    if (o.status != ReadStatus::Ok) {
        error_ = std::move(o.error);
        return false;
    }
    struct stat st {};
    ::fstat(o.file.Get(), &st);
    size_ = static_cast<std::uint64_t>(st.st_size);
    file_ = std::move(o.file);
    return true;
}

// rename() replaces "<name>.1" itself, a link there included, and never
// follows one.
void RotatingFile::RotateLocked() {
    file_.Close();
    ::rename(path_.c_str(), (path_ + ".1").c_str());
    size_ = 0;
}

bool RotatingFile::Append(std::string_view text) {
    std::lock_guard lock(mutex_);
    if (file_ && size_ > 0 && size_ + text.size() > limit_) RotateLocked();
    if (!OpenLocked()) return false;
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(file_.Get(), p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error_ = path_ + ": " + std::strerror(n < 0 ? errno : ENOSPC);
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
        size_ += static_cast<std::uint64_t>(n);
    }
    return true;
}

std::string RotatingFile::LastError() const {
    std::lock_guard lock(mutex_);
    return error_;
}

}  // namespace wp
