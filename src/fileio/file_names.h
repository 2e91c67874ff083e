#pragma once

// Removing and renaming files by name.

#include <filesystem>

#include "fileio/file_error.h"

namespace vexa {

// Removes the name (a link itself, not what it leads to). False when there
// was nothing of that name. Throws FileError for anything else.
bool removeFileName(const std::filesystem::path& path);

// Gives a file a new name in the same file system, in one step, unless the
// new name is taken: false then, and nothing changes. Throws FileError.
bool renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

} // namespace vexa
