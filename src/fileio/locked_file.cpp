#include "fileio/locked_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vexa {

namespace {

bool lockWithoutWaiting(int fd)
{
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

constexpr int kLockOpenFlags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY;

} // namespace

std::optional<LockedFile> LockedFile::createNew(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), kLockOpenFlags | O_CREAT | O_EXCL, 0600);
    if (fd < 0) {
        if (errno == EEXIST)
            return std::nullopt;
        throw FileError(errno);
    }
    LockedFile file(fd);
    if (!lockWithoutWaiting(fd))
        return std::nullopt;
    return file;
}

std::optional<LockedFile> LockedFile::tryLock(const std::filesystem::path& path)
{
    int fd = ::open(path.c_str(), kLockOpenFlags);
    if (fd < 0 && errno == ENOENT)
        fd = ::open(path.c_str(), kLockOpenFlags | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return std::nullopt;
    LockedFile file(fd);
    if (!lockWithoutWaiting(fd))
        return std::nullopt;
    return file;
}

LockedFile::LockedFile(LockedFile&& other) noexcept : fd_(std::exchange(other.fd_, -1))
{
}

LockedFile& LockedFile::operator=(LockedFile&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

LockedFile::~LockedFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool LockedFile::isNamed(const std::filesystem::path& path) const
{
    struct stat locked {};
    struct stat named {};
    return ::fstat(fd_, &locked) == 0 && ::lstat(path.c_str(), &named) == 0 && locked.st_dev == named.st_dev
           && locked.st_ino == named.st_ino;
}

} // namespace vexa
