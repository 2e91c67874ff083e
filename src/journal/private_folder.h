#pragma once

// A folder that only its user may enter, for files that hold the user's
// own records.

#include <filesystem>

namespace vexa {

// Makes the folder if it is missing (it and any parents made here readable
// by their owner only), then checks it: a folder itself, not a link to one,
// owned by the user who runs the program and closed to group and others.
// Anything else is not used, since another user could read or replace what
// is kept in it. Throws FileError saying which rule the folder breaks.
void requirePrivateFolder(const std::filesystem::path& folder);

} // namespace vexa
