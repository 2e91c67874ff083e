#pragma once

// Removing, renaming and shortening files by name.

#include <cstdint>
#include <filesystem>

#include "fileio/file_error.h"

namespace vexa {

// Removes the name (a link itself, not what it leads to). False when there
// was nothing of that name. Throws FileError for anything else.
bool removeFileName(const std::filesystem::path& path);

// Gives a file a new name in the same file system, in one step, unless the
// new name is taken: false then, and nothing changes. Throws FileError.
bool renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

// Cuts a regular file (not a link) down to its first `size` bytes. Throws
// FileError.
void shortenFile(const std::filesystem::path& path, std::uintmax_t size);

} // namespace vexa
