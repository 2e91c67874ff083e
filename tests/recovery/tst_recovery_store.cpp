// The recovery folder as other sessions leave it: which files are offered,
// which are tidied away and which are none of the store's business.
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "recovery/recovery_store.h"
#include "support/test_main.h"

using namespace vexa;
namespace fs = std::filesystem;

namespace {

void touch(const fs::path& path, const std::string& bytes = {})
{
    FILE* file = std::fopen(path.c_str(), "wb");
    QVERIFY(file);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

std::string oneSample()
{
    ResultsTable table(2);
    table.setCell(1, 1, "Left");
    return encodeResultsFile(table);
}

} // namespace

class RecoveryStoreTest : public QObject {
    Q_OBJECT

private slots:
    void whatIsOffered()
    {
        QTemporaryDir dir;
        const fs::path folder = dir.path().toStdString();
        touch(folder / "session-1-dead.qrl", oneSample()); // no lock file at all
        touch(folder / "session-2-dead.qrl", oneSample()); // a lock file nobody holds
        touch(folder / "session-2-dead.lock");
        touch(folder / "session-3-live.qrl", oneSample()); // its session still runs
        const int held = ::open((folder / "session-3-live.lock").c_str(), O_RDWR | O_CREAT, 0600);
        QVERIFY(held >= 0 && ::flock(held, LOCK_EX) == 0);
        touch(folder / "session-4-gone.lock");  // a lock without its file
        touch(folder / "day.qrl", oneSample()); // the user's own file
        fs::create_symlink(folder / "day.qrl", folder / "session-5-link.qrl");

        RecoveryStore store(folder);
        {
            const std::vector<LeftRecovery> left = store.findLeft();
            std::vector<std::string> offered;
            for (const LeftRecovery& file : left) {
                offered.push_back(file.file().filename().string());
                QCOMPARE(file.read().cell(1, 1), "Left");
            }
            std::sort(offered.begin(), offered.end());
            QCOMPARE(offered, (std::vector<std::string>{"session-1-dead.qrl", "session-2-dead.qrl"}));

            // While one session offers them, another does not.
            RecoveryStore other(folder);
            QVERIFY(other.findLeft().empty());
        }
        QVERIFY(!fs::exists(folder / "session-4-gone.lock"));
        QVERIFY(fs::exists(folder / "session-3-live.lock"));
        QVERIFY(fs::exists(folder / "day.qrl"));

        // Removing an offered file takes its lock file along.
        for (LeftRecovery& left : store.findLeft())
            left.remove();
        QVERIFY(store.findLeft().empty());
        QVERIFY(!fs::exists(folder / "session-2-dead.lock"));
        QVERIFY(fs::exists(folder / "session-3-live.qrl"));
        ::close(held);
    }

    void ownFileComesAndGoes()
    {
        QTemporaryDir dir;
        const fs::path folder = dir.path().toStdString();
        fs::path file;
        {
            RecoveryStore store(folder);
            file = store.file();
            QVERIFY(!fs::exists(file));
            ResultsTable table(3);
            table.setCell(1, 2, "Second");
            store.write(table);
            QCOMPARE(readResultsFile(file.string()), table);
            store.remove();
            QVERIFY(!fs::exists(file));
            store.write(table);
        }
        // A file written and not removed outlives its store, unlocked: the
        // next session is offered it.
        QVERIFY(fs::exists(file));
        RecoveryStore next(folder);
        QCOMPARE(next.findLeft().size(), std::size_t(1));
    }
};

VEXA_TEST_GUILESS_MAIN(RecoveryStoreTest)
#include "tst_recovery_store.moc"
