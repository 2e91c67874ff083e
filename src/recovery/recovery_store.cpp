#include "recovery/recovery_store.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string_view>
#include <unistd.h>
#include <utility>

#include "fileio/file_names.h"
#include "fileio/input_file.h"
#include "fileio/private_folder.h"
#include "fileio/safe_writer.h"

namespace vexa {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPrefix = "session-";
constexpr const char* kFileExtension = ".qrl";
constexpr const char* kLockExtension = ".lock";
// Held by the session that is offering the left files, so that no other
// offers them at the same time; never removed.
constexpr const char* kOfferingLock = "offering.lock";
constexpr const char* kDamagedExtension = ".damaged";

// The line after the table. The results file's reader takes a file cut
// short after any whole line, moving the columns; a recovery file that does
// not end with this line is known to be cut short.
constexpr std::string_view kEndLine = "VEXA recovery file ends here\r\n";

fs::path lockFileOf(const fs::path& file)
{
    fs::path lock = file;
    lock.replace_extension(kLockExtension);
    return lock;
}

// A lock file left without its recovery file by a session that is gone (one
// that was killed with nothing unsaved) is removed.
void removeLoneLock(const fs::path& lock)
{
    fs::path file = lock;
    file.replace_extension(kFileExtension);
    std::error_code error;
    if (fs::exists(fs::symlink_status(file, error)))
        return;
    const std::optional<LockedFile> locked = LockedFile::tryLock(lock);
    if (locked && locked->isNamed(lock) && !fs::exists(fs::symlink_status(file, error))) {
        try {
            removeFileName(lock);
        } catch (const FileError&) {
        }
    }
}

// Whether the session that wrote the file is gone: nobody holds its lock.
// Locking only to look leaves the file to this session: every session looks
// under the offering lock.
bool isLeft(const fs::path& file)
{
    const fs::path lock = lockFileOf(file);
    const std::optional<LockedFile> locked = LockedFile::tryLock(lock);
    if (!locked || !locked->isNamed(lock))
        return false;
    // Its session may have ended normally while the lock was being taken.
    if (!isOwnFile(file)) {
        try {
            removeFileName(lock);
        } catch (const FileError&) {
        }
        return false;
    }
    return true;
}

// "2026-12-13-081235", in local time; now for a time that could not be read.
std::string timeText(fs::file_time_type time)
{
    if (time == fs::file_time_type::min())
        time = fs::file_time_type::clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(time));
    std::tm local{};
    ::localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d-%H%M%S", &local);
    return text;
}

// `stem` and `extension`, or with "-2", "-3" and so on before the extension:
// the first name that `claim` takes.
template <typename Claim>
fs::path firstFreeName(const fs::path& folder, const std::string& stem, const std::string& extension, Claim claim)
{
    for (int number = 1; number < 1000; ++number) {
        const std::string suffix = number == 1 ? std::string() : "-" + std::to_string(number);
        const fs::path name = folder / (stem + suffix + extension);
        if (claim(name))
            return name;
    }
    throw FileError(EEXIST);
}

} // namespace

fs::path defaultRecoveryFolder()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && fs::path(state).is_absolute())
        return fs::path(state) / "vexa";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : "/tmp") / ".local" / "state" / "vexa";
}

ResultsTable LeftRecovery::read() const
{
    const std::string bytes =
        readFileWithin(file_.string(), kMaxResultsFileSize + kEndLine.size(), "It is larger than any recovery file");
    if (!std::string_view(bytes).ends_with(kEndLine))
        throw NotAResultsFile("it is cut short");
    const std::string_view results(bytes.data(), bytes.size() - kEndLine.size());
    ResultsTable table = decodeResultsFile(results);
    if (encodeResultsFile(table) != results)
        throw NotAResultsFile("its lines do not make nine columns of the same length");
    return table;
}

void LeftRecovery::remove() const
{
    removeFileName(file_);
    removeFileName(lockFileOf(file_));
}

fs::path LeftRecovery::setAside() const
{
    const fs::path aside = firstFreeName(file_.parent_path(), file_.filename().string(), kDamagedExtension,
                                         [this](const fs::path& name) { return renameWithoutReplacing(file_, name); });
    removeFileName(lockFileOf(file_));
    return aside;
}

fs::path LeftRecovery::keepAsResultsFile() const
{
    const fs::path kept = firstFreeName(file_.parent_path(), "recovered-" + timeText(written_), kFileExtension,
                                        [this](const fs::path& name) { return renameWithoutReplacing(file_, name); });
    removeFileName(lockFileOf(file_));
    // Without the end line it is a results file like any other, also when it
    // holds a full grid, which leaves no room for a line more.
    const std::string bytes = readFileWithin(kept.string(), kMaxResultsFileSize + kEndLine.size(), "too large");
    if (std::string_view(bytes).ends_with(kEndLine))
        shortenFile(kept, bytes.size() - kEndLine.size());
    return kept;
}

RecoveryStore::RecoveryStore(fs::path folder) : folder_(std::move(folder))
{
    makePrivateFolder(folder_);
    std::random_device random;
    for (int attempt = 0; !lock_; ++attempt) {
        if (attempt > 100)
            throw FileError(EEXIST);
        char name[64];
        std::snprintf(name, sizeof name, "%s%ld-%08x", kPrefix, static_cast<long>(::getpid()),
                      static_cast<unsigned>(random()));
        file_ = folder_ / (std::string(name) + kFileExtension);
        lockFile_ = lockFileOf(file_);
        std::optional<LockedFile> locked = LockedFile::createNew(lockFile_);
        // Another session tidying the folder may take the new lock file for
        // one left behind and remove it before it is locked here; then the
        // lock would guard nothing, and another name is tried.
        if (locked && locked->isNamed(lockFile_))
            lock_ = std::move(locked);
    }
}

RecoveryStore::~RecoveryStore()
{
    try {
        removeFileName(lockFile_);
    } catch (const FileError&) {
    }
}

void RecoveryStore::write(const ResultsTable& table)
{
    // Made first so that the file the writer replaces, and whose permissions
    // it keeps, is readable by its owner alone.
    createPrivateFile(file_);
    if (!isOwnFile(file_))
        throw FileError(EPERM, "Something other than this session's recovery file stands at its name");
    writeFileSafely(file_.string(), encodeResultsFile(table) + std::string(kEndLine));
}

void RecoveryStore::remove()
{
    removeFileName(file_);
}

LeftRecoveries RecoveryStore::findLeft() const
{
    LeftRecoveries left;
    left.offering_ = LockedFile::tryLock(folder_ / kOfferingLock);
    if (!left.offering_)
        return left;

    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_, error)) {
        const fs::path& path = entry.path();
        const std::string name = path.filename().string();
        if (path == file_ || path == lockFile_ || name.rfind(kPrefix, 0) != 0)
            continue;
        if (path.extension() == kLockExtension)
            removeLoneLock(path);
        else if (path.extension() == kFileExtension && isOwnFile(path) && isLeft(path))
            left.files_.emplace_back(path, entry.last_write_time(error));
    }
    std::sort(left.files_.begin(), left.files_.end(), [](const LeftRecovery& a, const LeftRecovery& b) {
        return a.written() != b.written() ? a.written() > b.written() : a.file() > b.file();
    });
    return left;
}

} // namespace vexa
