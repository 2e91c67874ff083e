#pragma once

// The one way VEXA writes a file. The new contents go to a temporary file in
// the target's folder that no other name reaches while it is written (made
// unnamed where the file system allows, otherwise under a fresh name created
// exclusively and never opened again by that name). Every write is checked;
// the data is flushed to the disk; only then does the new file take the
// target's name, in one step, and the folder is flushed too. Until that step
// the old file stays as it was, so a failure at any point, a full disk or a
// killed program leaves either the old file or the new one, never a mix.
//
// An existing file keeps its permissions, owner (where the user may keep
// it), access control list and extended attributes; a symbolic link is
// written through to the file it names and stays a link, unless another
// user made it in a folder others may write to. A file system that keeps no
// permissions (vfat, some network and FUSE file systems) gets the file
// without them; the writer says so when the new file is more open than the
// old one was.
//
// A folder that takes no new file is refused, even where the old file itself
// could be written: rewriting it in place could leave a mix of old and new.

#include <cstddef>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "fileio/file_error.h"

namespace vexa {

struct SafeWriteOptions {
    // A device or a pipe standing at the target's name is written into, as
    // the user who named it as an output asks; otherwise it is refused. It
    // is never replaced by a file.
    bool writeIntoDevices = false;
};

class SafeFileWriter {
public:
    // Prepares the new file. Throws FileError when the target cannot be
    // written: a folder, a file the user may not write, a device or pipe
    // not allowed by the options, a folder that cannot take a new file.
    explicit SafeFileWriter(const std::string& path, SafeWriteOptions options = {});
    // Writes into standard output (a file, pipe or terminal the caller was given).
    static SafeFileWriter standardOutput();
    // Without commit() the new file is discarded and the old one stays.
    ~SafeFileWriter();
    SafeFileWriter(SafeFileWriter&& other) noexcept;
    SafeFileWriter& operator=(SafeFileWriter&&) = delete;
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    // Appends bytes. Throws FileError.
    void write(std::string_view bytes);
    // Flushes the new contents to the disk and gives them the target's name.
    // Throws FileError; the old file is then unchanged.
    void commit();

private:
    enum class Mode { Unnamed, Named, Direct };
    SafeFileWriter() = default;
    void discard() noexcept;
    void flushFolder() noexcept;

    std::string target_;    // the file the name leads to, links followed
    std::string folder_;    // its folder, with a trailing slash, or empty for the current one
    std::string temporary_; // the temporary file's name, once it has one
    int cleanupSlot_ = -1;  // its entry in the list removed on a signal
    int fd_ = -1;           // where the bytes go
    bool ownsFd_ = true;
    bool targetExists_ = false;
    bool committed_ = false;
    bool failed_ = false;
    Mode mode_ = Mode::Unnamed;
    std::string note_; // for the user once the file is saved
};

// Writes the bytes as the file at `path` in one go. Throws FileError.
void writeFileSafely(const std::string& path, std::string_view bytes, SafeWriteOptions options = {});

// Where the writer's notes go: a saved file that could not keep the old
// file's permissions, say. Each note names the file. The notes go to
// standard error until a front end installs its own handler.
using WriterNoteHandler = void (*)(const std::string& path, const std::string& note);
WriterNoteHandler replaceWriterNoteHandler(WriterNoteHandler handler);

// Whether two paths (links followed) name the same file: same device and
// inode. False when either does not exist.
bool isSameFile(const std::string& a, const std::string& b);
// Whether a path names the file open as `fd` (standard input, say).
bool isSameFileAsDescriptor(const std::string& path, int fd);

} // namespace vexa
