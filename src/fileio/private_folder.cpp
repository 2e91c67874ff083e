#include "fileio/private_folder.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace vexa {

namespace fs = std::filesystem;

namespace {

constexpr mode_t kGroupAndOthers = S_IRWXG | S_IRWXO;

void makeFolderAndParents(const fs::path& folder)
{
    struct stat st {};
    if (::lstat(folder.c_str(), &st) == 0)
        return; // whatever it is, the checks below judge it
    const fs::path parent = folder.parent_path();
    if (!parent.empty() && parent != folder)
        makeFolderAndParents(parent);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw FileError(errno);
}

std::string modeText(mode_t mode)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// A folder above the private one: whoever may rename its entries could put
// another folder in the private one's place.
void checkFolderAbove(const fs::path& folder)
{
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0)
        throw FileError(errno);
    if (st.st_uid != ::geteuid() && st.st_uid != 0)
        throw FileError(EPERM, folder.string() + " belongs to another user");
    const bool othersMayWrite = (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    if (othersMayWrite && (st.st_mode & S_ISVTX) == 0)
        throw FileError(EPERM,
                        folder.string() + " may be changed by other users (permissions " + modeText(st.st_mode) + ")");
}

} // namespace

void makePrivateFolder(const fs::path& folder)
{
    makeFolderAndParents(folder);

    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0)
        throw FileError(errno);
    if (S_ISLNK(st.st_mode))
        throw FileError(EPERM, "It is a link, not a folder");
    if (!S_ISDIR(st.st_mode))
        throw FileError(ENOTDIR, "It is not a folder");
    if (st.st_uid != ::geteuid())
        throw FileError(EPERM, "It belongs to another user");
    if ((st.st_mode & kGroupAndOthers) != 0)
        throw FileError(EPERM, "Other users may open it (permissions " + modeText(st.st_mode) + ")");

    // The folders above, as the system finds them (links resolved).
    std::error_code error;
    const fs::path real = fs::canonical(folder, error);
    if (error)
        throw FileError(error.value());
    for (fs::path above = real.parent_path(); !above.empty(); above = above.parent_path()) {
        checkFolderAbove(above);
        if (above == above.root_path())
            break;
    }
}

bool isOwnFile(const fs::path& file)
{
    struct stat st {};
    return ::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

bool createPrivateFile(const fs::path& file)
{
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) {
        if (errno == EEXIST)
            return false;
        throw FileError(errno);
    }
    ::close(fd);
    return true;
}

} // namespace vexa
