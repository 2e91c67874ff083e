// The safe writer: the order in which data reaches the disk, what an old
// file keeps, and the targets that are not plain files.
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <csignal>
#include <sys/wait.h>
#include <vector>

#include "fileio/safe_writer.h"
#include "fileio/safe_writer_testing.h"
#include "fileio/temporary_cleanup.h"
#include "support/test_files.h"
#include "support/test_main.h"

using namespace vexa;
using namespace vexa::test;

namespace {

// The calls the writer made, in order, by name; fsync of a folder and of a
// file told apart. One call can be made to fail.
QStringList calls;
QString failingCall;
int failingError = 0;
bool unnamedFiles = true;       // false: a file system without O_TMPFILE, as vfat
QString swapAfterRename;        // a program that puts its own file at the name right after the rename
std::vector<std::string> notes; // what the writer told the user

bool failsHere(const QString& name)
{
    calls << name;
    if (name != failingCall)
        return false;
    errno = failingError;
    return true;
}

ssize_t recordedWrite(int fd, const void* data, std::size_t size)
{
    return failsHere("write") ? -1 : ::write(fd, data, size);
}

int recordedFsync(int fd)
{
    struct stat st {};
    ::fstat(fd, &st);
    return failsHere(S_ISDIR(st.st_mode) ? "fsync folder" : "fsync file") ? -1 : ::fsync(fd);
}

int recordedRename(const char* from, const char* to)
{
    return failsHere("rename") ? -1 : ::rename(from, to);
}

int recordedLinkat(int fromFolder, const char* from, int toFolder, const char* to, int flags)
{
    return failsHere("link") ? -1 : ::linkat(fromFolder, from, toFolder, to, flags);
}

// A file system that keeps no permissions gives every file its own (here
// rwxr-xr-x) and refuses to change them; otherwise the call is not recorded.
int fchmodUnlessFailing(int fd, mode_t mode)
{
    if (failingCall != "fchmod")
        return ::fchmod(fd, mode);
    ::fchmod(fd, 0755);
    errno = failingError;
    return -1;
}

int openUnlessUnnamed(const char* path, int flags, mode_t mode)
{
    if (!unnamedFiles && (flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return ::open(path, flags, mode);
}

int renameThenSwap(const char* from, const char* to)
{
    const int result = recordedRename(from, to);
    if (result == 0 && !swapAfterRename.isEmpty()) {
        ::unlink(to);
        writeBytes(QFile::decodeName(to), swapAfterRename.toUtf8());
    }
    return result;
}

void keepNote(const std::string&, const std::string& note)
{
    notes.push_back(note);
}

struct RecordedCalls {
    RecordedCalls(const QString& failing = QString(), int error = 0, bool unnamed = true)
    {
        calls.clear();
        notes.clear();
        failingCall = failing;
        failingError = error;
        unnamedFiles = unnamed;
        original = replaceWriterCalls({&recordedWrite, &recordedFsync, &renameThenSwap, &recordedLinkat,
                                       &fchmodUnlessFailing, &openUnlessUnnamed});
        originalNotes = replaceWriterNoteHandler(&keepNote);
    }
    ~RecordedCalls()
    {
        replaceWriterCalls(original);
        replaceWriterNoteHandler(originalNotes);
        swapAfterRename.clear();
    }
    WriterCalls original;
    WriterNoteHandler originalNotes;
};

mode_t modeOf(const QString& path)
{
    struct stat st {};
    ::stat(local(path).c_str(), &st);
    return st.st_mode & 07777;
}

} // namespace

class SafeWriterTest : public QObject {
    Q_OBJECT

private slots:
    // Data reaches the disk before the new file takes the name, and the
    // name before the save is reported done.
    void flushesBeforeTheNameChanges_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<bool>("unnamed");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("new file") << false << true << QStringList{"write", "fsync file", "link", "fsync folder"};
        QTest::newRow("replacing") << true << true
                                   << QStringList{"write", "fsync file", "link", "rename", "fsync folder"};
        QTest::newRow("replacing, no unnamed files")
            << true << false << QStringList{"write", "fsync file", "rename", "fsync folder"};
    }

    void flushesBeforeTheNameChanges()
    {
        QFETCH(bool, existing);
        QFETCH(bool, unnamed);
        QFETCH(QStringList, order);
        QTemporaryDir dir;
        const QString path = dir.filePath("out.qrl");
        if (existing)
            writeBytes(path, "old");
        {
            RecordedCalls recorded({}, 0, unnamed);
            writeFileSafely(local(path), "new contents");
        }
        QCOMPARE(calls, order);
        QCOMPARE(readBytes(path), QByteArray("new contents"));
        QCOMPARE(entries(dir.path()), QStringList{"out.qrl"});
    }

    // Whatever step fails, the old file is as it was and nothing else is left.
    void failureAtAnyStepKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("unnamed");
        QTest::addColumn<QString>("message");
        QTest::newRow("disk full") << "write" << ENOSPC << true << "Disk full";
        QTest::newRow("flush fails") << "fsync file" << EIO << true << "I/O error 5";
        QTest::newRow("no link") << "link" << EMLINK << true << QString("I/O error %1").arg(EMLINK);
        QTest::newRow("no rename") << "rename" << EXDEV << true << QString("I/O error %1").arg(EXDEV);
        // Without unnamed files the temporary file has a name from the start.
        QTest::newRow("named: disk full") << "write" << ENOSPC << false << "Disk full";
        QTest::newRow("named: permissions fail") << "fchmod" << EIO << false << "I/O error 5";
        QTest::newRow("named: no rename") << "rename" << EXDEV << false << QString("I/O error %1").arg(EXDEV);
    }

    void failureAtAnyStepKeepsTheOldFile()
    {
        QFETCH(QString, call);
        QFETCH(int, error);
        QFETCH(bool, unnamed);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath("out.qrl");
        writeBytes(path, "old");
        std::string failure;
        {
            RecordedCalls recorded(call, error, unnamed);
            failure = failureOf([&] { writeFileSafely(local(path), "new contents"); });
        }
        QCOMPARE(QString::fromStdString(failure), message);
        QCOMPARE(readBytes(path), QByteArray("old"));
        QCOMPARE(entries(dir.path()), QStringList{"out.qrl"});
    }

    // A file system that keeps no permissions (vfat, FUSE without chmod) gets
    // the file all the same; the user hears of it where the file is now
    // more open than before.
    void fileSystemWithoutPermissions_data()
    {
        QTest::addColumn<int>("oldMode");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("note");
        QTest::newRow("vfat, private file")
            << 0600 << EPERM
            << "The file system there keeps no permissions: the file now has rwxr-xr-x where the old one had rw-------";
        QTest::newRow("FUSE, no chmod") << 0755 << ENOSYS << "";
        QTest::newRow("not supported, group file")
            << 0640 << ENOTSUP
            << "The file system there keeps no permissions: the file now has rwxr-xr-x where the old one had rw-r-----";
    }

    void fileSystemWithoutPermissions()
    {
        QFETCH(int, oldMode);
        QFETCH(int, error);
        QFETCH(QString, note);
        QTemporaryDir dir;
        const QString path = dir.filePath("Lunes.qrl");
        writeBytes(path, "old");
        ::chmod(local(path).c_str(), static_cast<mode_t>(oldMode));
        std::string failure;
        std::vector<std::string> told;
        {
            RecordedCalls recorded("fchmod", error, false);
            failure = failureOf([&] { writeFileSafely(local(path), "new"); });
            told = notes;
        }
        QCOMPARE(failure, std::string("no error"));
        QCOMPARE(readBytes(path), QByteArray("new"));
        QCOMPARE(entries(dir.path()), QStringList{"Lunes.qrl"});
        QCOMPARE(told.size(), note.isEmpty() ? 0u : 1u);
        if (!note.isEmpty())
            QCOMPARE(QString::fromStdString(told.front()), note);
    }

    // A writer killed on a file system without unnamed files leaves its
    // hidden temporary file; the next save into that folder removes it, and
    // nothing else.
    void removesLeftoversOfKilledWriters()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("out.csv");
        writeBytes(dir.filePath(".notes.txt.swp"), "not ours");
        {
            RecordedCalls recorded({}, 0, false);
            const pid_t child = ::fork();
            if (child == 0) {
                SafeFileWriter writer(local(path));
                writer.write("partial");
                ::_exit(0); // as killed: no destructor runs
            }
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
        }
        QCOMPARE(entries(dir.path()).size(), 2);
        writeFileSafely(local(dir.filePath("other.csv")), "new");
        QCOMPARE(entries(dir.path()), (QStringList{".notes.txt.swp", "other.csv"}));
    }

    // A program that puts its own file at the name right after the new file
    // took it is found out: the save is not reported done.
    void fileReplacedRightAfterTheRename()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("out.qrl");
        writeBytes(path, "old");
        std::string failure;
        {
            RecordedCalls recorded;
            swapAfterRename = "planted";
            failure = failureOf([&] { writeFileSafely(local(path), "new"); });
        }
        QCOMPARE(failure, std::string("Another program replaced the file while it was saved"));
        QCOMPARE(readBytes(path), QByteArray("planted"));
    }

    // A user who may not give the new file the old one's group: the group's
    // permission bits go, since they would now be granted to another group.
    void groupBitsWhereTheGroupCannotBeKept_data()
    {
        QTest::addColumn<bool>("ownGroup");
        QTest::addColumn<int>("mode");
        QTest::newRow("own group") << true << 0664;
        QTest::newRow("a group the user is not in") << false << 0604;
    }

    void groupBitsWhereTheGroupCannotBeKept()
    {
        QFETCH(bool, ownGroup);
        QFETCH(int, mode);
        if (!ownGroup && ::geteuid() != 0)
            QSKIP("only root can make a file of a group its owner is not in");
        QTemporaryDir dir;
        giveToUnprivilegedUser(dir.path());
        const QString path = dir.filePath("shared.qrl");
        writeBytes(path, "old");
        giveToUnprivilegedUser(path, ownGroup ? kUnprivilegedGroup : 0);
        ::chmod(local(path).c_str(), 0664);
        QCOMPARE(failureAsUnprivilegedUser([&] { writeFileSafely(local(path), "new"); }), std::string("no error"));
        QCOMPARE(readBytes(path), QByteArray("new"));
        QCOMPARE(modeOf(path), static_cast<mode_t>(mode));
    }

    // The access control list and the extended attributes of the old file
    // stay, and with them the group's access: reading, not writing.
    void keepsAccessControlListAndAttributes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("shared.qrl");
        writeBytes(path, "old");
        ::chmod(local(path).c_str(), 0640);
        if (::setxattr(local(path).c_str(), "user.origin", "lab", 3, 0) != 0)
            QSKIP("this file system keeps no extended attributes");
        if (QProcess::execute("setfacl", {"-m", "u:nobody:rw,g::r", local(path).c_str()}) != 0)
            QSKIP("this file system keeps no access control lists");
        const auto acl = [&] {
            QProcess getfacl;
            getfacl.start("getfacl", {"-c", "-p", path});
            getfacl.waitForFinished();
            return getfacl.readAllStandardOutput();
        };
        const QByteArray before = acl();

        writeFileSafely(local(path), "new");

        QCOMPARE(readBytes(path), QByteArray("new"));
        QCOMPARE(acl(), before);
        char value[8] = {};
        QCOMPARE(::getxattr(local(path).c_str(), "user.origin", value, sizeof value), ssize_t(3));
        QCOMPARE(QByteArray(value), QByteArray("lab"));
    }

    // Owner and group stay where the user may keep them (always for root).
    void keepsTheOwner()
    {
        if (::geteuid() != 0)
            QSKIP("only root can give a file to another user");
        QTemporaryDir dir;
        const QString path = dir.filePath("theirs.qrl");
        writeBytes(path, "old");
        QVERIFY(::chown(local(path).c_str(), 65534, 65534) == 0);
        ::chmod(local(path).c_str(), 0604);
        writeFileSafely(local(path), "new");
        struct stat st {};
        ::stat(local(path).c_str(), &st);
        QCOMPARE(st.st_uid, uid_t(65534));
        QCOMPARE(st.st_gid, gid_t(65534));
        QCOMPARE(st.st_mode & 07777, mode_t(0604));
    }

    // In a folder others may write to, a link another user made is not
    // followed: it could point at any file the saving user may write.
    void foreignLinkInSharedFolder()
    {
        if (::geteuid() != 0)
            QSKIP("only root can make a link that belongs to another user");
        QTemporaryDir dir;
        const QString shared = dir.filePath("shared");
        QVERIFY(QDir(dir.path()).mkdir("shared"));
        ::chmod(local(shared).c_str(), 0777);
        const QString victim = dir.filePath("victim");
        writeBytes(victim, "precious");
        const QString link = shared + "/out.csv";
        QVERIFY(QFile::link(victim, link));
        QVERIFY(::lchown(local(link).c_str(), 65534, 65534) == 0);
        QCOMPARE(
            failureOf([&] { writeFileSafely(local(link), "new"); }),
            std::string("It is a link that another user made in a folder others may write to; it is not followed"));
        QCOMPARE(readBytes(victim), QByteArray("precious"));

        // The same link in a folder only its owner writes is followed.
        ::chmod(local(shared).c_str(), 0755);
        QVERIFY(::lchown(local(shared).c_str(), 65534, 65534) == 0);
        QCOMPARE(failureOf([&] { writeFileSafely(local(link), "new"); }), std::string("no error"));
        QCOMPARE(readBytes(victim), QByteArray("new"));
    }

    // A device or pipe is never replaced by a file: refused, or written into
    // where asked; a pipe nobody reads is refused at once, not waited on.
    void devicesAndPipes()
    {
        QTemporaryDir dir;
        const QString fifo = dir.filePath("pipe.csv");
        QVERIFY(::mkfifo(local(fifo).c_str(), 0600) == 0);
        SafeWriteOptions into;
        into.writeIntoDevices = true;

        QCOMPARE(failureOf([&] { writeFileSafely("/dev/null", "x"); }), std::string("It is a device, not a file"));
        QCOMPARE(failureOf([&] { writeFileSafely("/dev/null", "x", into); }), std::string("no error"));
        QVERIFY(QFileInfo("/dev/null").exists() && !QFileInfo("/dev/null").isFile());
        QCOMPARE(failureOf([&] { writeFileSafely(local(fifo), "x"); }), std::string("It is a pipe (FIFO), not a file"));
        QCOMPARE(failureOf([&] { writeFileSafely(local(fifo), "x", into); }),
                 std::string("No program is reading from the pipe"));
        QCOMPARE(failureOf([&] { writeFileSafely(local(dir.path()), "x", into); }),
                 std::string("It is a folder, not a file"));
        QCOMPARE(entries(dir.path()), QStringList{"pipe.csv"});
    }

    // A folder that takes no new file is refused with its reason, even
    // where the file itself could be written, and the file stays byte for
    // byte: rewriting it in place could leave a mix of old and new.
    void lockedFolder()
    {
        QTemporaryDir dir;
        giveToUnprivilegedUser(dir.path());
        const QString path = dir.filePath("Lunes.qrl");
        writeBytes(path, "old contents, longer than the new");
        giveToUnprivilegedUser(path);
        ::chmod(local(dir.path()).c_str(), 0555);
        const std::string replacing = failureAsUnprivilegedUser([&] { writeFileSafely(local(path), "new"); });
        const std::string fresh =
            failureAsUnprivilegedUser([&] { writeFileSafely(local(dir.filePath("new.qrl")), "new"); });
        ::chmod(local(dir.path()).c_str(), 0755);
        QCOMPARE(replacing,
                 std::string("The folder takes no new file, and a file is saved by putting a complete new one "
                             "in its place; the file is left as it was. Save it in another folder"));
        QCOMPARE(fresh, std::string("The folder takes no new file. Save it in another folder"));
        QCOMPARE(readBytes(path), QByteArray("old contents, longer than the new"));
        QCOMPARE(entries(dir.path()), QStringList{"Lunes.qrl"});
    }

    // A program stopped by a signal removes the temporary files it listed
    // and ends by that signal, as it would have without them.
    void signalRemovesListedTemporaryFiles_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("Ctrl-C") << SIGINT;
        QTest::newRow("kill") << SIGTERM;
        QTest::newRow("terminal closed") << SIGHUP;
        QTest::newRow("reader gone") << SIGPIPE;
    }

    void signalRemovesListedTemporaryFiles()
    {
        QFETCH(int, signalNumber);
        QTemporaryDir dir;
        const QString path = dir.filePath(".out.csv.partial");
        writeBytes(path, "partial");
        const std::string name = local(path);
        const pid_t child = ::fork();
        if (child == 0) {
            removeTemporaryFilesOnSignals();
            listTemporaryFile(name.c_str());
            ::raise(signalNumber);
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(WTERMSIG(status), signalNumber);
        QVERIFY(!QFile::exists(path));
    }

    void sameFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("in.csv");
        writeBytes(path, "x");
        QVERIFY(QFile::link(path, dir.filePath("link.csv")));
        QVERIFY(::link(local(path).c_str(), local(dir.filePath("hard.csv")).c_str()) == 0);
        QVERIFY(isSameFile(local(path), local(dir.filePath("link.csv"))));
        QVERIFY(isSameFile(local(path), local(dir.filePath("hard.csv"))));
        QVERIFY(isSameFile(local(path), local(dir.path() + "/./in.csv")));
        QVERIFY(!isSameFile(local(path), local(dir.filePath("missing.csv"))));
    }
};

VEXA_TEST_GUILESS_MAIN(SafeWriterTest)
#include "tst_safe_writer.moc"
