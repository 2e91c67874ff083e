// Reading within bounds: only regular files, never waiting on a pipe, and
// never more than the limit.
#include <QtTest>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "fileio/input_file.h"
#include "support/test_files.h"
#include "support/test_main.h"

using namespace vexa;
using namespace vexa::test;

class InputFileTest : public QObject {
    Q_OBJECT

private slots:
    void refusesWhatIsNotAFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("pipe without a writer") << "fifo"
                                               << "It is a pipe (FIFO), not a file";
        QTest::newRow("endless device") << "/dev/zero"
                                        << "It is a device, not a file";
        QTest::newRow("folder") << "folder"
                                << "It is a folder, not a file";
        QTest::newRow("link loop") << "loop"
                                   << "Too many symbolic links in the file's path (a link that leads back to itself?)";
        QTest::newRow("missing") << "missing"
                                 << "File not found";
    }

    void refusesWhatIsNotAFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = kind.startsWith('/') ? kind : dir.filePath(kind);
        if (kind == "fifo")
            QVERIFY(::mkfifo(local(path).c_str(), 0600) == 0);
        else if (kind == "folder")
            QVERIFY(QDir(dir.path()).mkdir(kind));
        else if (kind == "loop")
            QVERIFY(QFile::link(path, path));
        QCOMPARE(QString::fromStdString(failureOf([&] { readFileWithin(local(path), 1000, "too large"); })), message);
        QCOMPARE(QString::fromStdString(failureOf([&] { InputFile file(local(path)); })), message);
    }

    void readsNoMoreThanTheLimit()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("data");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(1000, 'x'));
        file.close();
        QCOMPARE(readFileWithin(local(path), 1000, "too large"), std::string(1000, 'x'));
        QCOMPARE(failureOf([&] { readFileWithin(local(path), 999, "too large"); }), std::string("too large"));
        // A file that tells no size, as /proc files do, is read to its end,
        // and held to the limit as it is read.
        QFile status("/proc/self/status");
        QVERIFY(status.open(QIODevice::ReadOnly));
        QCOMPARE(status.size(), 0);
        const std::string whole = readFileWithin("/proc/self/status", 1 << 20, "too large");
        QVERIFY(whole.size() > 100 && whole.starts_with("Name:") && whole.ends_with('\n'));
        QCOMPARE(failureOf([&] { readFileWithin("/proc/self/status", 10, "too large"); }), std::string("too large"));
    }

    // The stream over a file moves back to where it was, for readers that
    // read a file twice.
    void streamSeeksBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("data");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("header\nrow one\n");
        file.close();
        InputFileStream in(InputFile(local(path)));
        std::string line;
        std::getline(in, line);
        const auto start = in.tellg();
        QCOMPARE(static_cast<long long>(start), 7LL);
        std::getline(in, line);
        QCOMPARE(line, std::string("row one"));
        in.clear();
        in.seekg(start);
        std::getline(in, line);
        QCOMPARE(line, std::string("row one"));
    }
};

VEXA_TEST_APPLESS_MAIN(InputFileTest)
#include "tst_input_file.moc"
