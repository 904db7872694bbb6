#include "platform/files/PosixSaveFiles.h"

#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/files/DataFolder.h"

namespace wp {

namespace {

std::string Reason(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Closes the descriptor on every path out.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Release() {
        int f = fd;
        fd = -1;
        return f;
    }
};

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
bool Replace(const std::string& temp, const std::string& path) {
    struct stat st {};
    const bool swappable = ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (swappable && ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0) {
        ::unlink(temp.c_str());  // a crash before this leaves only a stale temporary file
        return true;
    }
    return ::rename(temp.c_str(), path.c_str()) == 0;
}

}  // namespace

PosixSaveFiles::PosixSaveFiles(std::string dataFolder, Sync sync)
    : folder_(DataFolder::Normalise(std::move(dataFolder))), sync_(sync) {}

FileRead PosixSaveFiles::ReadAll(const std::string& path, std::size_t maxBytes) {
    FileRead r;
    Fd f(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (f.fd < 0) {
        r.status = errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
        r.error = Reason(path);
        return r;
    }
    struct stat st {};
    if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        r.status = ReadStatus::Failed;
        r.error = path + ": not a regular file";
        return r;
    }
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
        ssize_t n = ::read(f.fd, bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            r.status = ReadStatus::Failed;
            r.error = Reason(path);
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

FileWrite PosixSaveFiles::WriteAtomic(const std::string& path, std::span<const std::uint8_t> bytes) {
    // Kept per thread, so a write after the first takes nothing from the heap.
    thread_local std::string temp;
    temp.assign(path).append(kTempSuffix);
    Fd f(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (f.fd < 0) return {false, Reason(temp)};
    auto fail = [&](const std::string& why) {
        ::close(f.Release());
        ::unlink(temp.c_str());
        return FileWrite{false, why};
    };
    if (!WriteFully(f.fd, bytes.data(), bytes.size())) return fail(Reason(temp));
    if (sync_ == Sync::Full && ::fsync(f.fd) != 0) return fail(Reason(temp));
    if (::close(f.Release()) != 0) {
        ::unlink(temp.c_str());
        return {false, Reason(temp)};
    }
    if (!Replace(temp, path)) {
        FileWrite w{false, Reason(path)};
        ::unlink(temp.c_str());
        return w;
    }
    return {true, {}};
}

bool PosixSaveFiles::Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool PosixSaveFiles::Remove(const std::string& path) {
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

}  // namespace wp
