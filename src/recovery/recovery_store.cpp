#include "recovery/recovery_store.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace vexa {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPrefix = "session-";
constexpr const char* kFileExtension = ".qrl";
constexpr const char* kLockExtension = ".lock";

fs::path lockFileOf(const fs::path& file)
{
    fs::path lock = file;
    lock.replace_extension(kLockExtension);
    return lock;
}

// Takes the lock on an open lock file without waiting; false when another
// session holds it.
bool tryLock(int fd)
{
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

void closeFd(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

// Makes the folder and any missing parents; a folder made here is private.
void makeFolder(const fs::path& folder)
{
    std::error_code error;
    if (fs::is_directory(folder, error))
        return;
    if (!folder.parent_path().empty() && folder.parent_path() != folder)
        makeFolder(folder.parent_path());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw FileError(errno);
}

// A lock file of a session that is gone: opened and locked, or -1 when its
// session still runs or the file has gone meanwhile.
int lockLeftFile(const fs::path& file)
{
    const fs::path lock = lockFileOf(file);
    int fd = ::open(lock.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0 && errno == ENOENT)
        fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -1;
    if (!tryLock(fd)) {
        closeFd(fd);
        return -1;
    }
    // Its session may have ended normally while the lock was being taken.
    std::error_code error;
    if (!fs::is_regular_file(fs::symlink_status(file, error))) {
        ::unlink(lock.c_str());
        closeFd(fd);
        return -1;
    }
    return fd;
}

// A lock file left without its recovery file by a session that is gone (one
// that was killed with nothing unsaved) is removed.
void removeLoneLock(const fs::path& lock)
{
    fs::path file = lock;
    file.replace_extension(kFileExtension);
    std::error_code error;
    if (fs::exists(fs::symlink_status(file, error)))
        return;
    const int fd = ::open(lock.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return;
    if (tryLock(fd) && !fs::exists(fs::symlink_status(file, error)))
        ::unlink(lock.c_str());
    closeFd(fd);
}

} // namespace

fs::path defaultRecoveryFolder()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && fs::path(state).is_absolute())
        return fs::path(state) / "vexa";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : "/tmp") / ".local" / "state" / "vexa";
}

LeftRecovery::LeftRecovery(fs::path file, int lockFd) : file_(std::move(file)), lockFd_(lockFd)
{
}

LeftRecovery::LeftRecovery(LeftRecovery&& other) noexcept
    : file_(std::move(other.file_)), lockFd_(std::exchange(other.lockFd_, -1))
{
}

LeftRecovery::~LeftRecovery()
{
    closeFd(lockFd_);
}

ResultsTable LeftRecovery::read() const
{
    return readResultsFile(file_.string());
}

void LeftRecovery::remove()
{
    ::unlink(file_.c_str());
    ::unlink(lockFileOf(file_).c_str());
}

RecoveryStore::RecoveryStore(fs::path folder) : folder_(std::move(folder))
{
    makeFolder(folder_);
    std::random_device random;
    for (int attempt = 0; lockFd_ < 0; ++attempt) {
        if (attempt > 100)
            throw FileError(EEXIST);
        char name[64];
        std::snprintf(name, sizeof name, "%s%ld-%08x", kPrefix, static_cast<long>(::getpid()),
                      static_cast<unsigned>(random()));
        file_ = folder_ / (std::string(name) + kFileExtension);
        lockFile_ = lockFileOf(file_);
        const int fd = ::open(lockFile_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno != EEXIST)
                throw FileError(errno);
            continue;
        }
        // Another session tidying the folder may take the new lock file for
        // one left behind and remove it before it is locked here; then the
        // lock would guard nothing, and another name is tried.
        struct stat locked = {};
        struct stat named = {};
        if (tryLock(fd) && ::fstat(fd, &locked) == 0 && ::stat(lockFile_.c_str(), &named) == 0
            && locked.st_dev == named.st_dev && locked.st_ino == named.st_ino) {
            lockFd_ = fd;
        } else {
            closeFd(fd);
        }
    }
}

RecoveryStore::~RecoveryStore()
{
    ::unlink(lockFile_.c_str());
    closeFd(lockFd_);
}

void RecoveryStore::write(const ResultsTable& table)
{
    saveResultsFile(file_.string(), table);
}

void RecoveryStore::remove()
{
    if (::unlink(file_.c_str()) != 0 && errno != ENOENT)
        throw FileError(errno);
}

std::vector<LeftRecovery> RecoveryStore::findLeft() const
{
    struct Candidate {
        fs::path file;
        fs::file_time_type time;
    };
    std::vector<Candidate> candidates;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_, error)) {
        const fs::path& path = entry.path();
        const std::string name = path.filename().string();
        if (path == file_ || path == lockFile_ || name.rfind(kPrefix, 0) != 0)
            continue;
        if (path.extension() == kLockExtension) {
            removeLoneLock(path);
            continue;
        }
        if (path.extension() != kFileExtension)
            continue;
        if (!entry.is_regular_file(error) || entry.is_symlink(error))
            continue;
        candidates.push_back({path, entry.last_write_time(error)});
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.time > b.time; });

    std::vector<LeftRecovery> left;
    for (const Candidate& candidate : candidates) {
        const int fd = lockLeftFile(candidate.file);
        if (fd >= 0)
            left.emplace_back(candidate.file, fd);
    }
    return left;
}

} // namespace vexa
