#pragma once

// A file held under an exclusive lock (flock) while this object lives. The
// system drops the lock when the process ends, however it ends (a kill or a
// power cut included), so a lock that nobody holds tells that its holder is
// gone. Locks are only taken, never waited for.

#include <filesystem>
#include <optional>

#include "fileio/file_error.h"

namespace vexa {

class LockedFile {
public:
    // Makes a new file at `path`, readable by its owner alone, and locks it.
    // Empty when the name is taken. Throws FileError for anything else.
    static std::optional<LockedFile> createNew(const std::filesystem::path& path);
    // Locks the file at `path`, making it when it is missing. Empty when
    // another process holds its lock or it cannot be opened; a link at the
    // name is not followed.
    static std::optional<LockedFile> tryLock(const std::filesystem::path& path);

    LockedFile(LockedFile&& other) noexcept;
    LockedFile& operator=(LockedFile&& other) noexcept;
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;
    // Releases the lock; the file stays.
    ~LockedFile();

    // Whether `path` still names the locked file: another process may have
    // removed it, or put another file in its place, before it was locked.
    bool isNamed(const std::filesystem::path& path) const;

private:
    explicit LockedFile(int fd) : fd_(fd) {}
    int fd_;
};

} // namespace vexa
