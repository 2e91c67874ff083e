#pragma once

// Recovery files. While the program runs, each session owns one recovery file
// in the recovery folder, where the grid's unsaved results are written as a
// results file, and holds a lock on a lock file beside it. The system drops
// the lock when the process ends, however it ends (a kill or a power cut
// included), so a recovery file whose lock nobody holds is left from a
// session that did not end normally. Two sessions never share a file.

#include <filesystem>
#include <string>
#include <vector>

#include "resultsfile/results_file.h"

namespace vexa {

// $XDG_STATE_HOME/vexa, or ~/.local/state/vexa when that variable is unset
// or not an absolute path.
std::filesystem::path defaultRecoveryFolder();

// A recovery file left by a session that is gone. While this object lives it
// holds that file's lock, so no other session offers the same file.
class LeftRecovery {
public:
    LeftRecovery(std::filesystem::path file, int lockFd);
    LeftRecovery(LeftRecovery&& other) noexcept;
    LeftRecovery& operator=(LeftRecovery&&) = delete;
    ~LeftRecovery();

    const std::filesystem::path& file() const { return file_; }
    // Reads it. Throws FileError, NotAResultsFile.
    ResultsTable read() const;
    // Removes the file and its lock file.
    void remove();

private:
    std::filesystem::path file_;
    int lockFd_;
};

class RecoveryStore {
public:
    // Makes the folder (readable by its owner only) if it is missing and
    // claims a new recovery file in it. Throws FileError.
    explicit RecoveryStore(std::filesystem::path folder);
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;
    // Releases the lock. The recovery file stays if it was written and not
    // removed: it is then offered to the next session.
    ~RecoveryStore();

    const std::filesystem::path& folder() const { return folder_; }
    const std::filesystem::path& file() const { return file_; }

    // Replaces this session's recovery file with the table, with the results
    // file's safe save. Throws FileError, UnsavableCell.
    void write(const ResultsTable& table);
    // Removes this session's recovery file, if there is one.
    void remove();

    // The recovery files of sessions that are gone, newest first, each
    // locked for this session until the object returned lets it go.
    std::vector<LeftRecovery> findLeft() const;

private:
    std::filesystem::path folder_;
    std::filesystem::path file_;
    std::filesystem::path lockFile_;
    int lockFd_ = -1;
};

} // namespace vexa
