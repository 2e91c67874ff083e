// The journal file: records kept whole and in order, the chain of hashes
// that shows a record changed, removed or inserted behind the program's
// back, the private folder, a damaged file moved aside, and the size a
// record takes.
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "journal/journal_fixture.h"
#include "journal/sqlite_journal.h"
#include "support/test_main.h"

using namespace vexa;
using namespace vexa::test;
namespace fs = std::filesystem;

namespace {

// Runs SQL on the journal file as another program would.
void tamper(const fs::path& path, const char* sql)
{
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int result = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    const QString message = error ? QString::fromUtf8(error) : QString();
    sqlite3_free(error);
    sqlite3_close(db);
    QVERIFY2(result == SQLITE_OK, qPrintable(message));
}

std::vector<JournalRecord> readAll(const JournalStore& store, JournalQuery query = {})
{
    std::vector<JournalRecord> records;
    store.read(query, [&](const JournalRecord& record) { records.push_back(record); });
    return records;
}

mode_t modeOf(const fs::path& path)
{
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_mode & 07777;
}

} // namespace

class JournalStoreTest : public QObject {
    Q_OBJECT

private slots:
    void recordsComeBackWhole()
    {
        QTemporaryDir dir;
        const fs::path folder = fs::path(dir.path().toStdString()) / "data" / "vexa";
        const fs::path path = folder / "journal.sqlite";
        {
            SqliteJournal journal(path, SqliteJournal::Mode::Record);
            JournalRecord first = sampleRecord("Crianza", 0.1 + 0.2); // a double with every digit used
            first.name = "Crianza7";
            journal.append(first);
            JournalRecord open = newJournalRecord(JournalKind::Open, JournalSource::Window);
            open.file = "/home/lab/day.qrl";
            open.fileSha256 = std::string(64, 'a');
            open.rows = "1-3";
            journal.append(open);
            JournalRecord second = sampleRecord("Albariño");
            journal.append(second);
            QCOMPARE(second.seq, 3);
            QCOMPARE(second.previousHash, open.hash);
        }
        QCOMPARE(modeOf(folder), mode_t(0700));
        QCOMPARE(modeOf(path), mode_t(0600));

        SqliteJournal journal(path, SqliteJournal::Mode::Read);
        JournalQuery newestFirst;
        newestFirst.newestFirst = true;
        const auto samples = readAll(journal, newestFirst);
        QCOMPARE(samples.size(), 2u);
        QCOMPARE(samples[0].name, "Albariño");
        const JournalRecord& crianza = samples[1];
        QCOMPARE(crianza.name, "Crianza7");
        QCOMPARE(crianza.nameTyped, "Crianza");
        QCOMPARE(crianza.wine, "Red, Rosé");
        QCOMPARE(crianza.absorbances.a450, 0.1 + 0.2);
        QCOMPARE(crianza.colour.X, computeColourCoordinates({0.1 + 0.2, 0.6, 0.4, 0.2}, 2, 2).X);
        QCOMPARE(crianza.cellTexts[7], "7.90");
        QCOMPARE(recordHash(crianza), crianza.hash);

        JournalQuery eventsOnly;
        eventsOnly.samples = false;
        eventsOnly.events = true;
        const auto events = readAll(journal, eventsOnly);
        QCOMPARE(events.size(), 1u);
        QCOMPARE(events[0].kind, JournalKind::Open);
        QCOMPARE(events[0].rows, "1-3");
        QCOMPARE(journal.check().message(), "3 records intact");
    }

    void queries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("all") << ""
                             << ""
                             << ""
                             << "" << QStringList{"Crianza", "Reserva", "Albariño"};
        QTest::newRow("text in any case") << "RES"
                                          << ""
                                          << ""
                                          << "" << QStringList{"Reserva"};
        QTest::newRow("text in the wine") << "white"
                                          << ""
                                          << ""
                                          << "" << QStringList{"Albariño"};
        QTest::newRow("wildcards are text") << "r_s"
                                            << "%"
                                            << ""
                                            << "" << QStringList{};
        QTest::newRow("name") << ""
                              << "a"
                              << ""
                              << "" << QStringList{"Crianza", "Reserva", "Albariño"};
        QTest::newRow("one day") << ""
                                 << ""
                                 << "2026-03-02"
                                 << "2026-03-02" << QStringList{"Reserva"};
        QTest::newRow("from a day on") << ""
                                       << ""
                                       << "2026-03-02"
                                       << "" << QStringList{"Reserva", "Albariño"};
        QTest::newRow("up to a day") << ""
                                     << ""
                                     << ""
                                     << "2026-03-01" << QStringList{"Crianza"};
    }
    void queries()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, names);
        QTemporaryDir dir;
        SqliteJournal journal(fs::path(dir.path().toStdString()) / "journal.sqlite", SqliteJournal::Mode::Record);
        const std::pair<const char*, const char*> samples[] = {
            {"Crianza", "2026-03-01T23:59:59.999+01:00"},
            {"Reserva", "2026-03-02T00:00:00.000+01:00"},
            {"Albariño", "2026-03-03T08:00:00.000-05:00"},
        };
        for (const auto& [sampleName, time] : samples) {
            JournalRecord record = sampleRecord(sampleName);
            record.time = time;
            if (record.name == "Albariño")
                record.wine = "White, Brandy";
            journal.append(record);
        }
        JournalRecord clear = newJournalRecord(JournalKind::Clear, JournalSource::Window);
        journal.append(clear);
        JournalQuery query;
        query.text = text.toStdString();
        query.name = name.toStdString();
        query.fromDate = from.toStdString();
        query.toDate = to.toStdString();
        QStringList found;
        for (const JournalRecord& record : readAll(journal, query))
            found << QString::fromStdString(record.name);
        QCOMPARE(found, names);
    }

    void tamperingShows_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("message");
        QTest::newRow("a value changed") << "UPDATE records SET a450 = 0.51 WHERE seq = 2"
                                         << "record 2 (ID2) has been changed";
        QTest::newRow("a name changed") << "UPDATE records SET name = 'Gran reserva' WHERE seq = 3"
                                        << "record 3 (ID3) has been changed";
        QTest::newRow("a hash recomputed by hand") << "UPDATE records SET hash = zeroblob(32) WHERE seq = 1"
                                                   << "record 1 (ID1) has been changed";
        QTest::newRow("a record removed") << "DELETE FROM records WHERE seq = 2"
                                          << "record 3 (ID3) follows a record that has been removed";
        QTest::newRow("the first record removed") << "DELETE FROM records WHERE seq = 1"
                                                  << "record 2 (ID2) follows a record that has been removed";
        QTest::newRow("a record inserted")
            << "INSERT INTO records (seq, id, time, kind, source, previous_hash, hash) "
               "SELECT 5, 'x', time, 'clear', 'window', zeroblob(32), zeroblob(32) FROM records WHERE seq = 1"
            << "record 5 (x) has been inserted";
    }
    void tamperingShows()
    {
        QFETCH(QString, sql);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const fs::path path = fs::path(dir.path().toStdString()) / "journal.sqlite";
        QStringList ids;
        {
            SqliteJournal journal(path, SqliteJournal::Mode::Record);
            for (const char* name : {"One", "Two", "Three", "Four"}) {
                JournalRecord record = sampleRecord(name);
                journal.append(record);
                ids << QString::fromStdString(record.id);
            }
            QVERIFY(journal.check().intact);
        }
        tamper(path, sql.toUtf8().constData());
        for (int i = ids.size(); i >= 1; --i)
            message.replace(QStringLiteral("ID%1").arg(i), ids[i - 1]);
        const JournalCheck check = SqliteJournal(path, SqliteJournal::Mode::Read).check();
        QVERIFY(!check.intact);
        QCOMPARE(QString::fromStdString(check.message()), message);
    }

    void twoWritersKeepOneChain()
    {
        QTemporaryDir dir;
        const fs::path path = fs::path(dir.path().toStdString()) / "journal.sqlite";
        SqliteJournal window(path, SqliteJournal::Mode::Record);
        SqliteJournal batch(path, SqliteJournal::Mode::Record);
        for (int i = 0; i < 10; ++i) {
            JournalRecord record = sampleRecord("S" + std::to_string(i));
            (i % 3 == 0 ? batch : window).append(record);
        }
        QCOMPARE(window.check().message(), "10 records intact");
    }

    void unsafePlacesAreRefused_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::newRow("folder open to others") << "chmod";
        QTest::newRow("folder is a link") << "link";
        QTest::newRow("folder is a file") << "file";
        QTest::newRow("journal is a link") << "journal-link";
    }
    void unsafePlacesAreRefused()
    {
        QFETCH(QString, setup);
        QTemporaryDir dir;
        const fs::path root = dir.path().toStdString();
        const fs::path folder = root / "vexa";
        if (setup == "chmod") {
            fs::create_directory(folder);
            fs::permissions(folder, fs::perms(0755));
        } else if (setup == "link") {
            fs::create_directory(root / "elsewhere");
            fs::permissions(root / "elsewhere", fs::perms(0700));
            fs::create_directory_symlink(root / "elsewhere", folder);
        } else if (setup == "file") {
            std::ofstream(folder) << "x";
        } else {
            fs::create_directory(folder);
            fs::permissions(folder, fs::perms(0700));
            std::ofstream(root / "other.sqlite") << "";
            fs::create_symlink(root / "other.sqlite", folder / "journal.sqlite");
        }
        QVERIFY_THROWS_EXCEPTION(JournalError, SqliteJournal(folder / "journal.sqlite", SqliteJournal::Mode::Record));
    }

    void damagedJournalIsMovedAside()
    {
        QTemporaryDir dir;
        const fs::path path = fs::path(dir.path().toStdString()) / "journal.sqlite";
        {
            SqliteJournal journal(path, SqliteJournal::Mode::Record);
            JournalRecord record = sampleRecord("Old");
            journal.append(record);
        }
        {
            // The header's magic overwritten: no longer a database.
            std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
            file.write("garbage garbage!", 16);
        }
        QVERIFY_THROWS_EXCEPTION(JournalError, SqliteJournal(path, SqliteJournal::Mode::Read));

        SqliteJournal journal(path, SqliteJournal::Mode::Record);
        const fs::path aside = journal.movedAside();
        QVERIFY(!aside.empty());
        QCOMPARE(aside.parent_path(), path.parent_path());
        QVERIFY(aside.filename().string().starts_with("journal-damaged-"));
        QCOMPARE(fs::file_size(aside) > 16, true);
        QCOMPARE(journal.check().message(), "0 records intact");
        JournalRecord record = sampleRecord("New");
        journal.append(record);
        QCOMPARE(record.seq, 1);
    }

    void aRecordTakesLittleRoom()
    {
        QTemporaryDir dir;
        const fs::path path = fs::path(dir.path().toStdString()) / "journal.sqlite";
        constexpr int kRecords = 2000;
        {
            SqliteJournal journal(path, SqliteJournal::Mode::Record);
            for (int i = 0; i < kRecords; ++i) {
                JournalRecord record = sampleRecord("Sample " + std::to_string(i), 0.5 + i * 1e-4);
                record.row = i % 50 + 1;
                journal.append(record);
            }
        } // the last connection folds the log into the file
        QVERIFY2(fs::file_size(path) <= 600u * kRecords, qPrintable(QString::number(fs::file_size(path) / kRecords)));
    }
};

VEXA_TEST_APPLESS_MAIN(JournalStoreTest)
#include "tst_store.moc"
