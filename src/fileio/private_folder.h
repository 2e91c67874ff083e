#pragma once

// A folder that only its user can reach, for files no other user may read,
// plant or swap (as ssh keeps ~/.ssh). The files in it are made readable by
// their owner alone, are never written through a link and are taken for the
// user's own only when the user owns them.

#include <filesystem>

#include "fileio/file_error.h"

namespace vexa {

// Makes the folder, and any missing folder above it, readable by its owner
// alone when it is missing. Then makes sure that no other user can read it,
// write it or put another folder in its place: it must be a folder, not a
// link, owned by the user, with no access for group or others, and every
// folder above it must belong to the user or to the system and be writable by
// no one else (unless, like /tmp, it lets nobody rename or remove another
// user's entries). Throws FileError saying what is wrong.
void makePrivateFolder(const std::filesystem::path& folder);

// Whether the path names a regular file, not a link, owned by the user.
bool isOwnFile(const std::filesystem::path& file);

// Makes an empty file readable and writable by its owner alone. False when
// the name is taken (a link at the name is neither followed nor replaced).
// Throws FileError.
bool createPrivateFile(const std::filesystem::path& file);

} // namespace vexa
