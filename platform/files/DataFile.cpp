#include "platform/files/DataFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace wp {

namespace {

constexpr std::string_view kTempMark = ".tmp-";

const char* KindOf(mode_t m) {
    if (S_ISLNK(m)) return "a symbolic link";
    if (S_ISFIFO(m)) return "a FIFO";
    if (S_ISDIR(m)) return "a folder";
    if (S_ISSOCK(m)) return "a socket";
    if (S_ISCHR(m) || S_ISBLK(m)) return "a device";
    return "not a regular file";
}

std::string NotRegular(const std::string& path, mode_t m) {
    return path + ": is " + std::string(KindOf(m)) + ", refused";
}

std::string Reason(const std::string& path, int err) {
    if (err == ELOOP) return path + ": is a symbolic link, refused";
    // A FIFO without a reader, opened for writing without blocking, or a device.
    if (err == ENXIO) {
        struct stat st {};
        return NotRegular(path, ::lstat(path.c_str(), &st) == 0 ? st.st_mode : S_IFCHR);
    }
    return path + ": " + std::strerror(err);
}

bool WriteFully(int fd, const std::uint8_t* p, std::size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

// Puts temp in place of path in one atomic step. Swapping the two names and
// then removing the old content spares ext4 the write-out it starts when a
// rename replaces a file (150 us a save here); where swapping is not
// possible (no target yet, another file system) a plain rename does it.
std::string Replace(const std::string& temp, const std::string& path) {
    struct stat st {};
    const bool exists = ::lstat(path.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) return NotRegular(path, st.st_mode) + " (not replaced)";
    if (exists && ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0) {
        ::unlink(temp.c_str());  // a crash before this leaves only a stale temporary file
        return {};
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) return Reason(path, errno);
    return {};
}

// O_EXCL refuses a name that exists, link or not; whatever is there was left
// by a run that died (the name carries this process's id), so it goes and we
// try again.
int CreateTemporary(const std::string& temp, mode_t mode) {
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(temp.c_str(), flags, mode);
    if (fd < 0 && errno == EEXIST && ::unlink(temp.c_str()) == 0) fd = ::open(temp.c_str(), flags, mode);
    if (fd >= 0) ::fchmod(fd, mode);  // the umask may have taken bits away, or given none
    return fd;
}

}  // namespace

FileHandle::~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
}

FileHandle& FileHandle::operator=(FileHandle&& o) noexcept {
    if (this != &o) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = o.Release();
    }
    return *this;
}

int FileHandle::Release() {
    int f = fd_;
    fd_ = -1;
    return f;
}

bool FileHandle::Close() {
    return fd_ < 0 || ::close(Release()) == 0;
}

DataFile::Opened DataFile::Open(const std::string& path, Access access, mode_t mode) {
    Opened o;
    const int base = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC |
                     (access == Access::Read     ? O_RDONLY
                      : access == Access::Append ? O_WRONLY | O_APPEND
                                                 : O_RDWR);
    int fd = -1;
    if (access == Access::Read) {
        fd = ::open(path.c_str(), base);
    } else {
        // Created here, the mode is ours to set; an existing file keeps the player's.
        for (int attempt = 0; attempt < 2 && fd < 0; ++attempt) {
            fd = ::open(path.c_str(), base | O_CREAT | O_EXCL, mode);
            if (fd >= 0) {
                ::fchmod(fd, mode);
                break;
            }
            if (errno != EEXIST) break;
            fd = ::open(path.c_str(), base);
            if (fd < 0 && errno != ENOENT) break;  // ENOENT: removed meanwhile, create it again
        }
    }
    if (fd < 0) {
        o.status = errno == ENOENT && access == Access::Read ? ReadStatus::Missing : ReadStatus::Failed;
        o.error = Reason(path, errno);
        return o;
    }
    o.file = FileHandle(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        o.error = Reason(path, errno);
        o.file = FileHandle();
        return o;
    }
    if (!S_ISREG(st.st_mode)) {
        o.error = NotRegular(path, st.st_mode);
        o.file = FileHandle();
        return o;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    o.status = ReadStatus::Ok;
    return o;
}

FileRead DataFile::ReadAll(const std::string& path, std::size_t maxBytes) {
    FileRead r;
    Opened o = Open(path, Access::Read);
    if (o.status != ReadStatus::Ok) {
        r.status = o.status;
        r.error = std::move(o.error);
        return r;
    }
    struct stat st {};
    ::fstat(o.file.Get(), &st);
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        r.status = ReadStatus::TooLarge;
        r.error = path + ": " + std::to_string(st.st_size) + " bytes";
        return r;
    }
    // Read to the end rather than trusting the size: the file may change under us.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (bytes.size() >= maxBytes) break;
            bytes.resize(std::min(maxBytes, bytes.size() + 4096));
        }
        ssize_t n = ::read(o.file.Get(), bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            r.status = ReadStatus::Failed;
            r.error = Reason(path, errno);
            return r;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    r.status = ReadStatus::Ok;
    r.bytes = std::move(bytes);
    return r;
}

FileWrite DataFile::WriteAtomic(const std::string& path, std::span<const std::uint8_t> bytes, mode_t mode,
                                Sync sync) {
    // Kept per thread, so a write after the first takes nothing from the heap.
    thread_local std::string temp;
    TempPathFor(path, temp);
    FileHandle f(CreateTemporary(temp, mode));
    if (!f) return {false, Reason(temp, errno)};
    auto fail = [&](int err) {
        f.Close();
        ::unlink(temp.c_str());
        return FileWrite{false, Reason(temp, err)};
    };
    if (!WriteFully(f.Get(), bytes.data(), bytes.size())) return fail(errno);
    if (sync == Sync::Full && ::fsync(f.Get()) != 0) return fail(errno);
    if (!f.Close()) return fail(errno);
    if (std::string why = Replace(temp, path); !why.empty()) {
        ::unlink(temp.c_str());
        return {false, why};
    }
    return {true, {}};
}

FileWrite DataFile::WriteAtomic(const std::string& path, std::string_view text, mode_t mode) {
    return WriteAtomic(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, mode);
}

void DataFile::TempPathFor(const std::string& path, std::string& temp) {
    char id[24];
    std::snprintf(id, sizeof id, "%d", static_cast<int>(::getpid()));
    temp.assign(path).append(kTempMark).append(id);
}

std::string DataFile::TempPathFor(const std::string& path) {
    std::string temp;
    TempPathFor(path, temp);
    return temp;
}

std::string DataFile::CheckRegular(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? std::string() : Reason(path, errno);
    return S_ISREG(st.st_mode) ? std::string() : NotRegular(path, st.st_mode);
}

std::string DataFile::CheckDatabase(const std::string& path) {
    for (const char* side : {"", "-wal", "-shm", "-journal"})
        if (std::string bad = CheckRegular(path + side); !bad.empty()) return bad;
    return {};
}

bool DataFile::IsTemporaryName(std::string_view name) {
    return name.find(kTempMark) != std::string_view::npos || name.ends_with(".tmp");
}

void DataFile::RemoveStaleTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (dirent* e = ::readdir(dir)) {
        // unlinkat removes a link itself, never what it points to.
        if (IsTemporaryName(e->d_name)) ::unlinkat(::dirfd(dir), e->d_name, 0);
    }
    ::closedir(dir);
}

}  // namespace wp
