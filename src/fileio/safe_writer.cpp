#include "fileio/safe_writer.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

#include "fileio/safe_writer_testing.h"
#include "fileio/temporary_cleanup.h"

namespace vexa {

namespace {

int openFile(const char* path, int flags, mode_t mode)
{
    return ::open(path, flags, mode);
}

} // namespace

WriterCalls systemWriterCalls()
{
    return {&::write, &::fsync, &::rename, &::linkat, &::fchmod, &openFile};
}

namespace {

WriterCalls calls = systemWriterCalls();

void noteOnStandardError(const std::string& path, const std::string& note)
{
    std::fprintf(stderr, "%s: %s\n", path.c_str(), note.c_str());
}

WriterNoteHandler noteHandler = &noteOnStandardError;

constexpr const char* kAccessAcl = "system.posix_acl_access";

// A descriptor closed when it goes out of scope, unless released.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A link that another user made in a folder others may write to is not
// followed: whoever can write the folder could point it anywhere, and the
// save would then write into a file of their choosing. A link of the
// saving user's own, or of the folder's owner, is followed.
void refuseForeignLink(const std::string& link, const struct stat& st)
{
    if (st.st_uid == ::geteuid())
        return;
    const std::string folder = folderOf(link);
    struct stat folderStat {};
    if (::stat(folder.empty() ? "." : folder.c_str(), &folderStat) != 0)
        throw FileError(errno);
    if (st.st_uid != folderStat.st_uid && (folderStat.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        throw FileError(EACCES, "It is a link that another user made in a folder others may write to; "
                                "it is not followed");
}

// The file a path names in the end: a symbolic link is followed to its
// target (which need not exist yet), as writing through the link would.
std::string followLinks(std::string path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        refuseForeignLink(path, st);
        std::vector<char> target(PATH_MAX + 1);
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0)
            throw FileError(errno);
        if (static_cast<std::size_t>(length) >= target.size())
            throw FileError(ENAMETOOLONG);
        std::string next(target.data(), static_cast<std::size_t>(length));
        path = next.starts_with('/') ? next : folderOf(path) + next;
    }
    throw FileError(ELOOP);
}

void writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = calls.write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw FileError(errno);
        }
        if (written == 0)
            throw FileError(EIO);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Puts the data on the disk. A file system that cannot flush (EINVAL) keeps
// the data all the same.
void flush(int fd)
{
    if (calls.fsync(fd) != 0 && errno != EINVAL)
        throw FileError(errno);
}

// Temporary files end in ".<host>-<pid>.vexa-part", after the machine and
// the process that write them. A program killed while it writes one leaves
// it behind; a later save into the same folder recognises it by that ending
// and removes it once no process of that number runs on this machine.
constexpr std::string_view kTemporarySuffix = ".vexa-part";

// This machine's name, as far as it can stand in a file name.
const std::string& hostTag()
{
    static const std::string tag = [] {
        char host[256] = {};
        std::string tag;
        if (::gethostname(host, sizeof host - 1) == 0)
            for (const char* c = host; *c && tag.size() < 32; ++c)
                tag += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return tag.empty() ? std::string("host") : tag;
    }();
    return tag;
}

// A name for a temporary file beside `target`: hidden, after the target, with
// random letters so that nobody can guess it in advance, and the writer's
// machine and process at the end.
std::string temporaryNameFor(const std::string& target)
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    const auto slash = target.rfind('/');
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string name = folderOf(target) + "." + base.substr(0, 160) + ".";
    for (int i = 0; i < 8; ++i)
        name += kLetters[random() % (sizeof kLetters - 1)];
    name += "." + hostTag() + "-" + std::to_string(::getpid());
    name += kTemporarySuffix;
    return name;
}

// The process that wrote a temporary file of this machine, by its name;
// 0 for any other name.
pid_t writerOf(std::string_view name)
{
    if (!name.starts_with('.') || !name.ends_with(kTemporarySuffix))
        return 0;
    name.remove_suffix(kTemporarySuffix.size());
    const auto dash = name.rfind('-');
    if (dash == std::string_view::npos || !name.substr(0, dash).ends_with("." + hostTag()))
        return 0;
    const std::string_view digits = name.substr(dash + 1);
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    return error == std::errc() && end == digits.data() + digits.size() && pid > 0 ? pid : 0;
}

// Removes the temporary files that killed writers of this user left in the
// folder. A file whose process still runs may be another save under way
// and stays.
void removeLeftovers(const std::string& folder) noexcept
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t pid = writerOf(entry->d_name);
        if (pid == 0 || pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH)
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)
            && st.st_uid == ::geteuid())
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

std::string descriptorPath(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

// An unnamed file can be given a name only through /proc; without it the
// writer makes a named temporary file instead.
int openUnnamed(const std::string& folder, mode_t mode)
{
    const int fd = calls.open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd >= 0 && ::access(descriptorPath(fd).c_str(), F_OK) != 0) {
        ::close(fd);
        errno = EOPNOTSUPP;
        return -1;
    }
    return fd;
}

// Whether a name now stands for the file open as `fd`. In a folder others
// may write, a name can be swapped at any moment: the new file is checked
// before it takes the target's name and after.
bool nameIsFile(const std::string& name, int fd)
{
    struct stat byName {};
    struct stat open {};
    return ::lstat(name.c_str(), &byName) == 0 && ::fstat(fd, &open) == 0 && byName.st_dev == open.st_dev
           && byName.st_ino == open.st_ino;
}

FileError replacedWhileSaving()
{
    return FileError(EBUSY, "Another program replaced the file while it was saved");
}

// A file is saved by writing a new one beside it that then takes its name;
// a folder that takes no new file cannot be saved into.
FileError lockedFolder(bool targetExists)
{
    return FileError(EACCES, targetExists
                                 ? "The folder takes no new file, and a file is saved by putting a complete "
                                   "new one in its place; the file is left as it was. Save it in another folder"
                                 : "The folder takes no new file. Save it in another folder");
}

bool unnamedFilesUnsupported(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// Copies the extended attributes, the access control list among them, of
// the old file to the new one. An attribute the user may not set (a
// security label) is left to the file system's default; an access control
// list that cannot be kept fails the save, since without it the mode's group
// bits would grant the whole owning group what the list's mask allowed.
void copyExtendedAttributes(int from, int to)
{
    const ssize_t listSize = ::flistxattr(from, nullptr, 0);
    if (listSize <= 0)
        return;
    std::vector<char> names(static_cast<std::size_t>(listSize));
    const ssize_t got = ::flistxattr(from, names.data(), names.size());
    if (got < 0)
        return;
    for (std::size_t at = 0; at < static_cast<std::size_t>(got); at += std::strlen(names.data() + at) + 1) {
        const char* name = names.data() + at;
        const bool isAcl = std::strcmp(name, kAccessAcl) == 0;
        const ssize_t size = ::fgetxattr(from, name, nullptr, 0);
        std::vector<char> value(size > 0 ? static_cast<std::size_t>(size) : 0);
        const ssize_t valueSize = size < 0 ? size : ::fgetxattr(from, name, value.data(), value.size());
        if (valueSize < 0 || ::fsetxattr(to, name, value.data(), static_cast<std::size_t>(valueSize), 0) != 0) {
            if (isAcl)
                throw FileError(errno);
        }
    }
}

// Errors by which a file system says that it keeps no permissions.
bool permissionsUnsupported(int error)
{
    return error == ENOSYS || error == EPERM || error == ENOTSUP || error == EOPNOTSUPP;
}

// "rw-r-----" for 0640.
std::string permissionText(mode_t mode)
{
    std::string text = "rwxrwxrwx";
    for (int bit = 0; bit < 9; ++bit)
        if ((mode & (0400 >> bit)) == 0)
            text[static_cast<std::size_t>(bit)] = '-';
    return text;
}

// Gives the new file what the old one had: owner and group where the user may
// keep them, permissions, access control list and extended attributes. Where
// the file system cannot take the permissions, the new file has those it
// gives every file; the returned note says so when they are more open than
// the old file's.
std::string keepAttributes(int oldFd, const struct stat& old, int newFd)
{
    mode_t mode = old.st_mode & 07777;
    if (::fchown(newFd, old.st_uid, old.st_gid) != 0) {
        // Without privileges the saving user owns the file; the group is kept
        // when the user belongs to it.
        [[maybe_unused]] const int ignored = ::fchown(newFd, static_cast<uid_t>(-1), old.st_gid);
    }
    struct stat now {};
    if (::fstat(newFd, &now) != 0)
        throw FileError(errno);
    if (now.st_gid != old.st_gid)
        mode &= ~mode_t(070); // another group must not gain what the old group had
    // A list inherited from the folder's default is not the old file's.
    if (::fremovexattr(newFd, kAccessAcl) != 0 && errno != ENODATA && !permissionsUnsupported(errno))
        throw FileError(errno);
    std::string note;
    if (calls.fchmod(newFd, mode) != 0) {
        if (!permissionsUnsupported(errno))
            throw FileError(errno);
        if (::fstat(newFd, &now) == 0 && (now.st_mode & 0777 & ~mode) != 0)
            note = "The file system there keeps no permissions: the file now has " + permissionText(now.st_mode)
                   + " where the old one had " + permissionText(mode);
    }
    copyExtendedAttributes(oldFd, newFd);
    return note;
}

} // namespace

WriterNoteHandler replaceWriterNoteHandler(WriterNoteHandler handler)
{
    const WriterNoteHandler old = noteHandler;
    noteHandler = handler ? handler : &noteOnStandardError;
    return old;
}

WriterCalls replaceWriterCalls(const WriterCalls& replacement)
{
    const WriterCalls old = calls;
    calls = replacement;
    return old;
}

WriteCall replaceWriteCall(WriteCall call)
{
    const WriteCall old = calls.write;
    calls.write = call ? call : &::write;
    return old;
}

SafeFileWriter::SafeFileWriter(const std::string& path, SafeWriteOptions options)
{
    if (path.empty())
        throw FileError(ENOENT);

    target_ = followLinks(path);
    folder_ = folderOf(target_);

    // A device or pipe at the name, links followed by the system as opening
    // it would follow them (also /dev/stdout and the like).
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode) || !options.writeIntoDevices)
            throw notAFile(st.st_mode);
        // Without a reader a pipe refuses at once instead of waiting for one.
        fd_ = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd_ < 0) {
            if (errno == ENXIO)
                throw FileError(ENXIO, "No program is reading from the pipe");
            throw FileError(errno);
        }
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
        mode_ = Mode::Direct;
        return;
    }

    if (target_.ends_with('/'))
        throw FileError(EISDIR);

    // The old file, if any: the user must be allowed to write it, and it
    // must be a plain file. Opening it changes nothing in it.
    Descriptor existing(::open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW));
    struct stat old {};
    if (existing.get() < 0) {
        if (errno != ENOENT)
            throw FileError(errno);
    } else {
        if (::fstat(existing.get(), &old) != 0)
            throw FileError(errno);
        if (!S_ISREG(old.st_mode))
            throw notAFile(old.st_mode);
        targetExists_ = true;
    }

    // A new file starts readable by its owner alone until it has the old
    // file's permissions; a file with no predecessor gets the usual ones.
    const mode_t createMode = targetExists_ ? 0600 : 0666;
    fd_ = openUnnamed(folder_, createMode);
    if (fd_ >= 0) {
        mode_ = Mode::Unnamed;
    } else {
        int error = errno;
        if (unnamedFilesUnsupported(error)) {
            for (int attempt = 0; attempt < 100; ++attempt) {
                const std::string name = temporaryNameFor(target_);
                fd_ = calls.open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                                 createMode);
                error = errno;
                if (fd_ >= 0) {
                    temporary_ = name;
                    cleanupSlot_ = listTemporaryFile(name.c_str());
                    break;
                }
                if (error != EEXIST)
                    break;
            }
            mode_ = Mode::Named;
        }
        if (fd_ < 0) {
            if (error == EACCES || error == EPERM)
                throw lockedFolder(targetExists_);
            throw FileError(error);
        }
    }
    removeLeftovers(folder_);
    if (targetExists_) {
        try {
            note_ = keepAttributes(existing.get(), old, fd_);
        } catch (...) {
            discard(); // no destructor runs for a constructor that throws
            throw;
        }
    }
}

SafeFileWriter SafeFileWriter::standardOutput()
{
    SafeFileWriter writer;
    writer.fd_ = STDOUT_FILENO;
    writer.ownsFd_ = false;
    writer.mode_ = Mode::Direct;
    return writer;
}

SafeFileWriter::SafeFileWriter(SafeFileWriter&& other) noexcept
    : target_(std::move(other.target_)),
      folder_(std::move(other.folder_)),
      temporary_(std::move(other.temporary_)),
      cleanupSlot_(other.cleanupSlot_),
      fd_(other.fd_),
      ownsFd_(other.ownsFd_),
      targetExists_(other.targetExists_),
      committed_(other.committed_),
      failed_(other.failed_),
      mode_(other.mode_),
      note_(std::move(other.note_))
{
    other.temporary_.clear();
    other.cleanupSlot_ = -1;
    other.fd_ = -1;
}

SafeFileWriter::~SafeFileWriter()
{
    discard();
}

void SafeFileWriter::discard() noexcept
{
    if (fd_ >= 0 && ownsFd_)
        ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    temporary_.clear();
    unlistTemporaryFile(cleanupSlot_);
    cleanupSlot_ = -1;
}

void SafeFileWriter::write(std::string_view bytes)
{
    if (fd_ < 0 || committed_)
        throw FileError(EBADF);
    try {
        writeAll(fd_, bytes);
    } catch (const FileError&) {
        failed_ = true;
        throw;
    }
}

void SafeFileWriter::commit()
{
    if (committed_)
        return;
    if (fd_ < 0 || failed_)
        throw FileError(EIO);

    if (mode_ == Mode::Direct) {
        struct stat st {};
        if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode))
            flush(fd_);
        committed_ = true;
        discard();
        return;
    }

    flush(fd_);
    if (mode_ == Mode::Unnamed) {
        // The new file gets a name: the target's own when there is no old
        // file, otherwise a temporary one that then replaces the old file.
        const std::string source = descriptorPath(fd_);
        bool published = false;
        if (!targetExists_) {
            if (calls.linkat(AT_FDCWD, source.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) == 0)
                published = true;
            else if (errno != EEXIST)
                throw FileError(errno);
        }
        for (int attempt = 0; !published && temporary_.empty() && attempt < 100; ++attempt) {
            const std::string name = temporaryNameFor(target_);
            const int slot = listTemporaryFile(name.c_str());
            if (calls.linkat(AT_FDCWD, source.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                temporary_ = name;
                cleanupSlot_ = slot;
                break;
            }
            const int error = errno;
            unlistTemporaryFile(slot);
            if (error != EEXIST)
                throw FileError(error);
        }
        if (!published && temporary_.empty())
            throw FileError(EEXIST);
        if (published) {
            if (!nameIsFile(target_, fd_))
                throw replacedWhileSaving();
            committed_ = true;
            discard();
            flushFolder();
            if (!note_.empty())
                noteHandler(target_, note_);
            return;
        }
    }

    if (!nameIsFile(temporary_, fd_)) {
        temporary_.clear(); // the name is no longer ours to remove
        throw replacedWhileSaving();
    }
    if (calls.rename(temporary_.c_str(), target_.c_str()) != 0)
        throw FileError(errno);
    temporary_.clear();
    if (!nameIsFile(target_, fd_))
        throw replacedWhileSaving();
    committed_ = true;
    discard();
    flushFolder();
    if (!note_.empty())
        noteHandler(target_, note_);
}

void SafeFileWriter::flushFolder() noexcept
{
    // Makes the new name itself durable; a folder that cannot be flushed
    // still holds the new file.
    const int folder = ::open(folder_.empty() ? "." : folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        calls.fsync(folder);
        ::close(folder);
    }
}

void writeFileSafely(const std::string& path, std::string_view bytes, SafeWriteOptions options)
{
    SafeFileWriter writer(path, options);
    writer.write(bytes);
    writer.commit();
}

namespace {

bool identityOf(const std::string& path, struct stat& st)
{
    return ::stat(path.c_str(), &st) == 0;
}

} // namespace

bool isSameFile(const std::string& a, const std::string& b)
{
    struct stat first {};
    struct stat second {};
    return identityOf(a, first) && identityOf(b, second) && first.st_dev == second.st_dev
           && first.st_ino == second.st_ino;
}

bool isSameFileAsDescriptor(const std::string& path, int fd)
{
    struct stat first {};
    struct stat second {};
    return identityOf(path, first) && ::fstat(fd, &second) == 0 && first.st_dev == second.st_dev
           && first.st_ino == second.st_ino;
}

} // namespace vexa
