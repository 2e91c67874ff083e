#pragma once

// Files in a test's temporary folder: their bytes, their names as the system
// calls take them, what a folder holds, and the message a file operation
// fails with.

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QtTest>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "fileio/file_error.h"

namespace vexa::test {

inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The path as the system calls take it.
inline std::string local(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// Every name in the folder, hidden ones too.
inline QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The message of the FileError that `step` throws, or "no error".
inline std::string failureOf(const std::function<void()>& step)
{
    try {
        step();
    } catch (const FileError& e) {
        return e.what();
    }
    return "no error";
}

// The user that failureAsUnprivilegedUser runs as when the test runs as root
// (nobody, nogroup): permissions stop it as they stop any user.
inline constexpr uid_t kUnprivilegedUser = 65534;
inline constexpr gid_t kUnprivilegedGroup = 65534;

// failureOf(step), run as a user whom permissions stop: as the test's own
// user, or, when the test runs as root (as in CI), in a child process that
// has dropped to kUnprivilegedUser and kUnprivilegedGroup, so that rows about
// permissions run there too instead of being skipped.
inline std::string failureAsUnprivilegedUser(const std::function<void()>& step)
{
    if (::geteuid() != 0)
        return failureOf(step);
    int channel[2];
    if (::pipe(channel) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string failure = "cannot become an unprivileged user";
        if (::setgroups(0, nullptr) == 0 && ::setresgid(kUnprivilegedGroup, kUnprivilegedGroup, kUnprivilegedGroup) == 0
            && ::setresuid(kUnprivilegedUser, kUnprivilegedUser, kUnprivilegedUser) == 0)
            failure = failureOf(step);
        [[maybe_unused]] const ssize_t written = ::write(channel[1], failure.data(), failure.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string failure;
    char buffer[512];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        failure.append(buffer, static_cast<std::size_t>(got));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return failure;
}

// Gives a file or folder to the user failureAsUnprivilegedUser runs as (when
// the test runs as root; otherwise it is the test's own already).
inline void giveToUnprivilegedUser(const QString& path, gid_t group = kUnprivilegedGroup)
{
    if (::geteuid() == 0)
        QVERIFY(::chown(local(path).c_str(), kUnprivilegedUser, group) == 0);
}

} // namespace vexa::test
