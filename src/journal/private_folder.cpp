#include "journal/private_folder.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "fileio/file_error.h"

namespace vexa {

namespace fs = std::filesystem;

namespace {

void makeFolder(const fs::path& folder)
{
    struct stat info;
    if (::lstat(folder.c_str(), &info) == 0)
        return;
    if (errno != ENOENT)
        throw FileError(errno);
    if (folder.has_parent_path() && folder.parent_path() != folder)
        makeFolder(folder.parent_path());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw FileError(errno);
}

} // namespace

void requirePrivateFolder(const fs::path& folder)
{
    makeFolder(folder);
    struct stat info;
    if (::lstat(folder.c_str(), &info) != 0)
        throw FileError(errno);
    if (S_ISLNK(info.st_mode))
        throw FileError(ELOOP, "the folder " + folder.string() + " is a link; a real folder is needed");
    if (!S_ISDIR(info.st_mode))
        throw FileError(ENOTDIR, folder.string() + " is not a folder");
    if (info.st_uid != ::geteuid())
        throw FileError(EPERM, "the folder " + folder.string() + " belongs to another user");
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        throw FileError(EPERM, "the folder " + folder.string() + " is open to other users (chmod 700 closes it)");
}

} // namespace vexa
