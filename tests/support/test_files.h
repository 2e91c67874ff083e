#pragma once

// Files in a test's temporary folder: their bytes, their names as the system
// calls take them, what a folder holds, and the message a file operation
// fails with.

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QtTest>
#include <functional>
#include <string>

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

} // namespace vexa::test
