// The recovery folder as other sessions and other users leave it: which
// folders are used, which files are offered, which are tidied away, which are
// set aside as damaged and which are none of the store's business.
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <random>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fileio/input_file.h"
#include "recovery/recovery_store.h"
#include "support/test_main.h"

using namespace vexa;
namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;

void touch(const fs::path& path, const std::string& bytes = {})
{
    FILE* file = std::fopen(path.c_str(), "wb");
    QVERIFY(file);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

std::string bytesOf(const fs::path& path)
{
    return readFileWithin(path.string(), std::size_t(4) << 20, "too large");
}

ResultsTable samples(int count, const std::string& first = "Left")
{
    ResultsTable table(count + 1);
    for (int row = 1; row <= count; ++row) {
        table.setCell(1, row, row == 1 ? first : "Sample " + std::to_string(row));
        table.setCell(5, row, std::to_string(40 + row) + ".25");
    }
    return table;
}

// The recovery file of a session that ended without removing it.
fs::path leaveFile(const fs::path& folder, const ResultsTable& table)
{
    RecoveryStore session(folder);
    session.write(table);
    return session.file();
}

std::vector<std::string> namesOf(const LeftRecoveries& left)
{
    std::vector<std::string> names;
    for (const LeftRecovery& file : left.files())
        names.push_back(file.file().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

fs::perms permissionsOf(const fs::path& path)
{
    return fs::symlink_status(path).permissions();
}

int openDescriptors()
{
    return int(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

} // namespace

class RecoveryStoreTest : public QObject {
    Q_OBJECT

private slots:
    void whatIsOffered()
    {
        QTemporaryDir dir;
        const fs::path folder = dir.path().toStdString();
        fs::permissions(folder, fs::perms::owner_all);
        const fs::path noLock = leaveFile(folder, samples(1)); // no lock file at all
        const fs::path freeLock = leaveFile(folder, samples(1));
        touch(fs::path(freeLock).replace_extension(".lock")); // a lock file nobody holds
        RecoveryStore live(folder);                           // its session still runs
        live.write(samples(1));
        touch(folder / "session-4-gone.lock");      // a lock without its file
        touch(folder / "day.qrl", bytesOf(noLock)); // the user's own file
        fs::create_symlink(folder / "day.qrl", folder / "session-5-link.qrl");
        const bool root = ::geteuid() == 0;
        if (root) { // a file another user put there
            const fs::path foreign = leaveFile(folder, samples(1));
            QCOMPARE(::chown(foreign.c_str(), kNobody, kNobody), 0);
        }

        RecoveryStore store(folder);
        {
            const LeftRecoveries left = store.findLeft();
            std::vector<std::string> expected{noLock.filename(), freeLock.filename()};
            std::sort(expected.begin(), expected.end());
            QCOMPARE(namesOf(left), expected);
            for (const LeftRecovery& file : left.files())
                QCOMPARE(file.read(), samples(1));

            // While one session offers them, another does not.
            RecoveryStore other(folder);
            QVERIFY(other.findLeft().files().empty());
        }
        QVERIFY(!fs::exists(folder / "session-4-gone.lock"));
        QVERIFY(fs::exists(fs::path(live.file()).replace_extension(".lock")));
        QVERIFY(fs::exists(folder / "day.qrl"));

        // Removing an offered file takes its lock file along.
        {
            const LeftRecoveries left = store.findLeft();
            for (const LeftRecovery& file : left.files())
                file.remove();
        }
        QVERIFY(store.findLeft().files().empty());
        QVERIFY(!fs::exists(fs::path(freeLock).replace_extension(".lock")));
        QVERIFY(fs::exists(live.file()));
    }

    void ownFileComesAndGoes()
    {
        QTemporaryDir dir;
        const fs::path folder = fs::path(dir.path().toStdString()) / "state" / "vexa"; // made when missing
        const mode_t umask = ::umask(022);
        fs::path file;
        {
            RecoveryStore store(folder);
            file = store.file();
            QVERIFY(!fs::exists(file));
            const ResultsTable table = samples(2, "Secret cuvée");
            store.write(table);
            QCOMPARE(permissionsOf(file), fs::perms::owner_read | fs::perms::owner_write);
            store.remove();
            QVERIFY(!fs::exists(file));
            store.write(table);
            store.write(samples(3));
            QCOMPARE(permissionsOf(file), fs::perms::owner_read | fs::perms::owner_write);
            QCOMPARE(permissionsOf(store.folder()), fs::perms::owner_all);
            QCOMPARE(permissionsOf(store.folder().parent_path()), fs::perms::owner_all);
        }
        ::umask(umask);
        // A file written and not removed outlives its store, unlocked: the
        // next session is offered it.
        QVERIFY(fs::exists(file));
        RecoveryStore next(folder);
        const LeftRecoveries left = next.findLeft();
        QCOMPARE(left.files().size(), std::size_t(1));
        QCOMPARE(left.files().front().read(), samples(3));
    }

    // A folder that another user could read, or fill, or swap for another, is
    // not used: nothing is written into it.
    void foldersOthersCouldReach_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("used");
        QTest::newRow("private, under a shared folder that keeps entries apart") << "sticky" << true;
        QTest::newRow("open to group and others") << "0755" << false;
        QTest::newRow("a link to a private folder") << "link" << false;
        QTest::newRow("another user's") << "foreign" << false;
        QTest::newRow("under a folder others may change") << "0777 above" << false;
        QTest::newRow("under another user's folder") << "foreign above" << false;
    }

    void foldersOthersCouldReach()
    {
        QFETCH(QString, kind);
        QFETCH(bool, used);
        if (kind.startsWith("foreign") && ::geteuid() != 0)
            QSKIP("only the administrator can give a folder to another user here");
        QTemporaryDir dir;
        const fs::path above = fs::path(dir.path().toStdString()) / "above";
        const fs::path folder = above / "vexa";
        fs::create_directory(above);
        fs::permissions(above, fs::perms::owner_all);
        if (kind == "link") {
            fs::create_directory(above / "elsewhere");
            fs::permissions(above / "elsewhere", fs::perms::owner_all);
            fs::create_directory_symlink(above / "elsewhere", folder);
        } else {
            fs::create_directory(folder);
            fs::permissions(folder, fs::perms::owner_all);
        }
        if (kind == "sticky")
            fs::permissions(above, fs::perms::all | fs::perms::sticky_bit);
        else if (kind == "0755")
            fs::permissions(folder, fs::perms(0755));
        else if (kind == "foreign")
            QCOMPARE(::chown(folder.c_str(), kNobody, kNobody), 0);
        else if (kind == "0777 above")
            fs::permissions(above, fs::perms::all);
        else if (kind == "foreign above")
            QCOMPARE(::chown(above.c_str(), kNobody, kNobody), 0);

        if (used) {
            RecoveryStore store(folder);
            store.write(samples(1));
            QVERIFY(fs::exists(store.file()));
            return;
        }
        try {
            RecoveryStore store(folder);
            store.write(samples(1));
            QFAIL("the folder was used");
        } catch (const FileError& e) {
            QVERIFY(!std::string(e.what()).empty());
        }
        QVERIFY(fs::is_empty(folder));
    }

    // A left file that is not whole, as a session writes it, is not read,
    // however it was damaged; set aside, it is not offered again.
    void damagedFilesAreSetAside_data()
    {
        QTest::addColumn<QByteArray>("damage");
        QTest::newRow("cut after whole lines") << QByteArray("lines");
        QTest::newRow("cut inside a line") << QByteArray("bytes");
        QTest::newRow("without the end line") << QByteArray("no end");
        QTest::newRow("empty") << QByteArray("empty");
        QTest::newRow("random bytes") << QByteArray("random");
        QTest::newRow("2 MiB") << QByteArray("large");
        QTest::newRow("600 lines") << QByteArray("600");
    }

    void damagedFilesAreSetAside()
    {
        QFETCH(QByteArray, damage);
        QTemporaryDir dir;
        const fs::path folder = dir.path().toStdString();
        fs::permissions(folder, fs::perms::owner_all);
        const ResultsTable table = samples(3, "Alpha");
        const fs::path file = leaveFile(folder, table);
        const std::string whole = bytesOf(file);
        std::string bytes;
        if (damage == "lines") { // 18 of 36 lines: two blocks of two rows, columns moved
            std::size_t end = 0;
            for (int line = 0; line < 18; ++line)
                end = whole.find("\r\n", end) + 2;
            bytes = whole.substr(0, end);
        } else if (damage == "bytes") {
            bytes = whole.substr(0, whole.size() - 40);
        } else if (damage == "no end") {
            bytes = encodeResultsFile(table);
        } else if (damage == "random") {
            std::mt19937 random(7);
            for (int i = 0; i < 4096; ++i)
                bytes += char(random());
        } else if (damage == "large") {
            bytes.assign(std::size_t(2) << 20, 'x');
        } else if (damage == "600") {
            for (int i = 0; i < 600; ++i)
                bytes += "1\r\n";
            bytes += whole.substr(whole.rfind("\r\n", whole.size() - 3) + 2);
        }
        touch(file, bytes);

        RecoveryStore store(folder);
        {
            const LeftRecoveries left = store.findLeft();
            QCOMPARE(left.files().size(), std::size_t(1));
            const LeftRecovery& damaged = left.files().front();
            QVERIFY_THROWS_EXCEPTION(std::exception, damaged.read());
            const fs::path aside = damaged.setAside();
            QCOMPARE(aside, fs::path(file.string() + ".damaged"));
            QCOMPARE(bytesOf(aside), bytes);
        }
        QVERIFY(store.findLeft().files().empty());
    }

    void manyLeftFilesHoldFewDescriptors()
    {
        QTemporaryDir dir;
        const fs::path folder = dir.path().toStdString();
        fs::permissions(folder, fs::perms::owner_all);
        const std::string bytes = bytesOf(leaveFile(folder, samples(1)));
        for (int i = 1; i < 300; ++i)
            touch(folder / ("session-1-" + std::to_string(i) + ".qrl"), bytes);
        RecoveryStore store(folder);
        const int before = openDescriptors();
        const LeftRecoveries left = store.findLeft();
        QCOMPARE(left.files().size(), std::size_t(300));
        QVERIFY2(openDescriptors() - before <= 2, qPrintable(QString::number(openDescriptors() - before)));
    }
};

VEXA_TEST_GUILESS_MAIN(RecoveryStoreTest)
#include "tst_recovery_store.moc"
