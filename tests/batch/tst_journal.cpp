// vexa-batch and the journal of readings, as a user runs them: samples
// recorded with --journal, the export computed again to the same figures,
// the chain checked before and after a record is changed behind its back.
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

#include <filesystem>

#include "batch/batch_process.h"
#include "support/test_main.h"

using namespace vexa::test;

namespace {

// vexa-batch with its data folder in `data`, where the user's own journal goes.
Run vexaBatchWithData(const QStringList& arguments, const QString& data)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VEXA_BATCH_PROGRAM), arguments);
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

void execute(const QString& journal, const QByteArray& sql)
{
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(journal).constData(), &db), SQLITE_OK);
    const int result = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    QCOMPARE(result, SQLITE_OK);
}

} // namespace

class BatchJournalTest : public QObject {
    Q_OBJECT

private slots:
    void exportComputesToTheSameFigures_data()
    {
        QTest::addColumn<QString>("delimiter");
        QTest::newRow("comma") << ",";
        QTest::newRow("semicolon") << ";";
    }
    void exportComputesToTheSameFigures()
    {
        QFETCH(QString, delimiter);
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("data"));
        const Run computed = vexaBatchWithData({"compute", kSamples, "--delimiter", delimiter, "--journal"}, data);
        QCOMPARE(computed.status, 0);
        const QString journal = data + QStringLiteral("/vexa/journal.sqlite");
        QCOMPARE(std::filesystem::status(journal.toStdString()).permissions(),
                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

        const QString exported = dir.filePath(QStringLiteral("export.csv"));
        const Run exportRun = vexaBatchWithData({"journal", "export", "-o", exported, "--delimiter", delimiter}, data);
        QVERIFY2(exportRun.status == 0, exportRun.err.constData());
        const QByteArray csv = readFile(exported);
        QCOMPARE(csv.count('\n'), 5);
        QVERIFY(csv.contains(",batch,") || csv.contains(";batch;"));

        // The export is a sample file: computed again, it gives every figure back.
        const Run again = vexaBatch({"compute", exported});
        QCOMPARE(again.status, 0);
        QCOMPARE(again.out, computed.out);

        const Run verified = vexaBatchWithData({"journal", "verify"}, data);
        QCOMPARE(verified.status, 0);
        QCOMPARE(verified.out, QByteArray("4 records intact\n"));
    }

    void verifyNamesTheChangedRecord()
    {
        QTemporaryDir dir;
        const QString journal = dir.filePath(QStringLiteral("lab.sqlite"));
        QCOMPARE(vexaBatch({"compute", kSamples, "--journal", journal}).status, 0);
        QCOMPARE(vexaBatch({"spectrum", QStringLiteral(VEXA_EXAMPLES_DIR "/scans.csv"), "--journal=" + journal}).status,
                 0);
        const Run exported = vexaBatch({"journal", "export", "--journal", journal, "--name", "RED"});
        QCOMPARE(exported.out.count("\n"), 3); // Young red and Aged red
        QCOMPARE(exported.out.count(",reference,"), 2);

        execute(journal, "UPDATE records SET a520 = 0.61 WHERE seq = 2");
        const Run verified = vexaBatch({"journal", "verify", "--journal", journal});
        QCOMPARE(verified.status, 1);
        QVERIFY2(verified.out.startsWith("record 2 (") && verified.out.endsWith(") has been changed\n"),
                 verified.out.constData());
    }

    void unusableInputsAreRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");
        QTest::newRow("no journal") << QStringList{"journal", "verify", "--journal", "missing.sqlite"}
                                    << "vexa-batch: cannot read missing.sqlite: File not found.\n";
        QTest::newRow("not a journal") << QStringList{"journal", "verify", "--journal", "garbage.sqlite"}
                                       << "vexa-batch: garbage.sqlite is damaged.\n";
        QTest::newRow("not a date") << QStringList{"journal",        "export", "--journal",
                                                   "garbage.sqlite", "--from", "1/3/2026"}
                                    << "vexa-batch: '1/3/2026' is not a date (YYYY-MM-DD).\n";
    }
    void unusableInputsAreRefused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("garbage.sqlite")), QByteArray(4096, 'x'));
        const Run run = vexaBatch(arguments, dir.path());
        QCOMPARE(run.status, 2);
        QCOMPARE(QString::fromUtf8(run.err), error);
        QVERIFY(run.out.isEmpty());
    }
};

VEXA_TEST_GUILESS_MAIN(BatchJournalTest)
#include "tst_journal.moc"
