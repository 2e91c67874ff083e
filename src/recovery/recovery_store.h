#pragma once

// Recovery files. While the program runs, each session owns one recovery file
// in the recovery folder, where the grid's unsaved results are written as a
// results file, and holds a lock on a lock file beside it. The system drops
// the lock when the process ends, however it ends (a kill or a power cut
// included), so a recovery file whose lock nobody holds is left from a
// session that did not end normally. Two sessions never share a file.
//
// The folder holds what the user has not saved, so it is used only when no
// other user can read it or put anything into it; every file in it is
// readable by its owner alone.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "fileio/locked_file.h"
#include "resultsfile/results_file.h"

namespace vexa {

// $XDG_STATE_HOME/vexa, or ~/.local/state/vexa when that variable is unset
// or not an absolute path.
std::filesystem::path defaultRecoveryFolder();

// A recovery file left by a session that is gone.
class LeftRecovery {
public:
    LeftRecovery(std::filesystem::path file, std::filesystem::file_time_type written)
        : file_(std::move(file)), written_(written)
    {
    }

    const std::filesystem::path& file() const { return file_; }
    std::filesystem::file_time_type written() const { return written_; }

    // Reads it. It must be whole, as a session writes it: a file cut short or
    // changed since fails even where the results file's reader would take
    // it. Throws FileError, NotAResultsFile.
    ResultsTable read() const;
    // Removes the file and its lock file. Throws FileError.
    void remove() const;
    // Keeps a file that cannot be read out of the way under the name it had
    // and ".damaged", where no session offers it again. Returns the new name.
    // Throws FileError.
    std::filesystem::path setAside() const;
    // Keeps it as a results file of the user's own in the same folder, named
    // "recovered-" and the time it was written, where no session offers it
    // again. Returns the new name. Throws FileError.
    std::filesystem::path keepAsResultsFile() const;

private:
    std::filesystem::path file_;
    std::filesystem::file_time_type written_;
};

// The recovery files of sessions that are gone, newest first. While this
// object lives, no other session is offered them.
class LeftRecoveries {
public:
    const std::vector<LeftRecovery>& files() const { return files_; }

private:
    friend class RecoveryStore;
    std::optional<LockedFile> offering_;
    std::vector<LeftRecovery> files_;
};

class RecoveryStore {
public:
    // Makes the folder (readable by its owner only) if it is missing, makes
    // sure that it is private (see makePrivateFolder) and claims a new
    // recovery file in it. Throws FileError.
    explicit RecoveryStore(std::filesystem::path folder);
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;
    // Releases the lock. The recovery file stays if it was written and not
    // removed: it is then offered to the next session.
    ~RecoveryStore();

    const std::filesystem::path& folder() const { return folder_; }
    const std::filesystem::path& file() const { return file_; }

    // Replaces this session's recovery file with the table, with the results
    // file's safe save; the file is readable by its owner alone. Throws
    // FileError, UnsavableCell.
    void write(const ResultsTable& table);
    // Removes this session's recovery file, if there is one.
    void remove();

    // The recovery files of sessions that are gone: files of the user's own,
    // newest first. Empty while another session is being offered them.
    LeftRecoveries findLeft() const;

private:
    std::filesystem::path folder_;
    std::filesystem::path file_;
    std::filesystem::path lockFile_;
    std::optional<LockedFile> lock_;
};

} // namespace vexa
