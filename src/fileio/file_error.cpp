#include "fileio/file_error.h"

#include <cerrno>
#include <sys/stat.h>

namespace vexa {

FileError::FileError(int errorNumber)
    : std::runtime_error(fileErrorMessage(errorNumber)), errorNumber_(errorNumber), ownMessage_(false)
{
}

FileError::FileError(int errorNumber, const std::string& message)
    : std::runtime_error(message), errorNumber_(errorNumber), ownMessage_(true)
{
}

FileError notAFile(mode_t mode)
{
    if (S_ISDIR(mode))
        return FileError(EISDIR, "It is a folder, not a file");
    if (S_ISFIFO(mode))
        return FileError(EINVAL, "It is a pipe (FIFO), not a file");
    if (S_ISSOCK(mode))
        return FileError(EINVAL, "It is a socket, not a file");
    return FileError(EINVAL, "It is a device, not a file");
}

std::string fileErrorMessage(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT:
        return "File not found";
    case ENOTDIR:
    case ENAMETOOLONG:
        return "Invalid filename";
    case EMFILE:
    case ENFILE:
        return "Too many open files";
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: // a folder cannot be opened as a file, nor replaced by one
        return "File access denied";
    case ENOSPC:
    case EDQUOT:
        return "Disk full";
    case ELOOP:
        return "Too many symbolic links in the file's path (a link that leads back to itself?)";
    case EFBIG:
        return "File too large";
    default:
        return "I/O error " + std::to_string(errorNumber);
    }
}

} // namespace vexa
