// Recovery of unsaved results: a window whose process is killed leaves its
// grid in a recovery file that the next window offers and restores cell for
// cell; No removes it; a normal end leaves nothing; a termination signal
// keeps the results without asking; two windows keep a file each. Several
// left files give one question, a damaged one is set aside and told about
// once, and a session ended while the question is open leaves every file.
//
// The killed windows run in a child process: this test program started
// again with VEXA_RECOVERY_CHILD naming the recovery folder.
#include <QAction>
#include <QDir>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>

#include "recovery/recovery_store.h"
#include "resultsfile/results_file.h"
#include "shell/recovery_offer.h"
#include "shell/results_file_grid.h"
#include "shell/session_end.h"
#include "shell/unsaved_results.h"
#include "support/shell_fixture.h"
#include "support/test_main.h"

using namespace vexa;
using vexa::test::parts;
using vexa::test::Shell;

Q_DECLARE_METATYPE(vexa::SaveAnswer)

namespace {

std::filesystem::path folderOf(const QTemporaryDir& dir)
{
    return std::filesystem::path(QFile::encodeName(dir.path()).toStdString());
}

QStringList recoveryFiles(const QString& folder)
{
    return QDir(folder).entryList({"*.qrl"}, QDir::Files);
}

// Calculates `count` samples with names and readings of their own, edits one
// cell in place and selects a row, which rewrites its numbers with commas.
void fillDay(Shell& shell, int count)
{
    TForm1& f = shell.form1;
    for (int i = 1; i <= count; ++i) {
        parts(f).NomMuestra->setText(QString::fromUtf8("Añada %1").arg(i));
        parts(f).Espesor->setText(i % 2 ? "2" : "10");
        parts(f).PrimLong->setText(QString::number(0.1 + 0.01 * i));
        parts(f).SegLong->setText(QString::number(0.2 + 0.007 * i));
        parts(f).TercLong->setText("0.15");
        parts(f).CuartLong->setText(QString::number(0.05 + 0.003 * i));
        parts(f).Calcular->click();
    }
    const QModelIndex name = parts(f).Resultados1->model()->index(0, 0);
    parts(f).Resultados1->model()->setData(name, QString::fromUtf8("Rosé corregido"), Qt::EditRole);
    const QModelIndex cell = parts(f).Resultados1->model()->index(1, 5);
    QTest::mouseClick(parts(f).Resultados1->viewport(), Qt::LeftButton, Qt::NoModifier,
                      parts(f).Resultados1->visualRect(cell).center());
}

// Every cell of the grid down to the row of the next sample, each as UTF-8
// percent-encoded on one line.
QByteArrayList gridCells(const TForm1& f)
{
    QByteArrayList cells;
    for (int row = 0; row <= f.NumFila; ++row)
        for (int column = 0; column <= kLastValueColumn; ++column)
            cells << parts(f).Resultados1->cell(column, row).toUtf8().toPercentEncoding();
    return cells;
}

// The child: fills a day in a window that keeps a recovery file, prints its
// cells and "ready" once the file holds them, and runs until it is ended.
int runChild(int argc, char* argv[], const QByteArray& folder, int samples)
{
    QApplication app(argc, argv);
    RecoveryStore store(folder.toStdString()); // outlives the window, which writes to it at its end
    Shell shell;
    UnsavedResults& unsaved = shell.form1.unsavedResults();
    unsaved.setRecoveryDelay(0);
    unsaved.setRecoveryStore(&store);
    connectSessionEnd(shell.form1);
    fillDay(shell, samples);

    const ResultsTable expected = resultsTableOf(*shell.ui.Resultados1, shell.form1.NumFila);
    QDeadlineTimer deadline(30000);
    for (;;) {
        QCoreApplication::processEvents();
        try {
            if (LeftRecovery(store.file(), {}).read() == expected)
                break;
        } catch (const std::exception&) {
        }
        if (deadline.hasExpired())
            return 3;
        QThread::msleep(10);
    }
    std::fputs((gridCells(shell.form1).join('\n') + "\nready\n").constData(), stdout);
    std::fflush(stdout);
    return app.exec();
}

struct Child {
    QProcess process;
    QByteArrayList cells;
};

// Starts a child with `samples` samples and waits until its recovery file is written.
std::unique_ptr<Child> startChild(const QString& folder, int samples)
{
    auto child = std::make_unique<Child>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VEXA_RECOVERY_CHILD", folder);
    env.insert("VEXA_RECOVERY_SAMPLES", QString::number(samples));
    child->process.setProcessEnvironment(env);
    child->process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // This test's own program, told to run this test: the child part above.
    child->process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("recovery")});
    QByteArray out;
    while (!out.endsWith("\nready\n") && child->process.waitForReadyRead(60000))
        out += child->process.readAllStandardOutput();
    if (!out.endsWith("\nready\n"))
        return nullptr;
    out.chop(int(qstrlen("\nready\n")));
    child->cells = out.split('\n');
    return child;
}

// A recovery file left by a session that ended `secondsAgo` without removing it.
std::filesystem::path leaveFile(const QTemporaryDir& dir, const ResultsTable& table, int secondsAgo = 60)
{
    RecoveryStore session(folderOf(dir));
    session.write(table);
    std::filesystem::last_write_time(session.file(),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::seconds(secondsAgo));
    return session.file();
}

ResultsTable samples(int count, const QString& first)
{
    ResultsTable table(count + 1);
    for (int row = 1; row <= count; ++row) {
        table.setCell(kNameColumn, row, (row == 1 ? first : QString("Sample %1").arg(row)).toStdString());
        table.setCell(kNameColumn + 4, row, QString("%1.25").arg(40 + row).toStdString());
    }
    return table;
}

ResultsTable gridTable(const TForm1& form)
{
    return resultsTableOf(*parts(form).Resultados1, form.NumFila);
}

QByteArray bytesOf(const std::filesystem::path& file)
{
    QFile f(QFile::decodeName(file.c_str()));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A window that keeps a recovery file of its own in the folder.
struct RecoveringShell {
    explicit RecoveringShell(const QTemporaryDir& dir, int delayMs = 0) : store(folderOf(dir))
    {
        shell.form1.unsavedResults().setRecoveryDelay(delayMs);
        shell.form1.unsavedResults().setRecoveryStore(&store);
    }
    void offer() { offerRecovery(shell.form1, shell.dialogs, store); }

    RecoveryStore store;
    Shell shell;
};

} // namespace

class RecoveryTest : public QObject {
    Q_OBJECT

private slots:
    void killedSessionIsOffered_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<bool>("recover");
        QTest::newRow("a full day, recovered") << 50 << true;
        QTest::newRow("one sample, refused") << 1 << false;
    }

    void killedSessionIsOffered()
    {
        QFETCH(int, samples);
        QFETCH(bool, recover);
        QTemporaryDir dir;
        auto child = startChild(dir.path(), samples);
        QVERIFY(child);
        ::kill(pid_t(child->process.processId()), SIGKILL);
        QVERIFY(child->process.waitForFinished(10000));
        const QStringList left = recoveryFiles(dir.path());
        QCOMPARE(left.size(), 1);

        RecoveryStore store(folderOf(dir));
        Shell shell;
        shell.form1.unsavedResults().setRecoveryDelay(0);
        shell.form1.unsavedResults().setRecoveryStore(&store);
        shell.dialogs.yesNoAnswers = {recover};
        offerRecovery(shell.form1, shell.dialogs, store);

        const QString question = samples == 1
                                     ? "VEXA did not close normally. Recover the sample of the last session?"
                                     : QString("VEXA did not close normally. Recover the %1 samples of the last "
                                               "session?")
                                           .arg(samples);
        QCOMPARE(shell.dialogs.questions, QStringList{question});
        QVERIFY(!QFile::exists(dir.filePath(left.first())));
        QVERIFY(shell.dialogs.errors.isEmpty());
        if (recover) {
            QCOMPARE(gridCells(shell.form1), child->cells);
            QCOMPARE(shell.form1.NumFila, samples + 1);
            QCOMPARE(shell.form1.windowTitle(), QString("VEXA - (recovered)"));
            QVERIFY(shell.form1.unsavedResults().hasUnsaved());
            // Kept again, now by this window.
            QTRY_VERIFY(QFile::exists(QFile::decodeName(store.file().c_str())));
        } else {
            QCOMPARE(shell.form1.NumFila, 1);
            QVERIFY(!shell.form1.unsavedResults().hasUnsaved());
            QVERIFY(recoveryFiles(dir.path()).isEmpty());
        }

        // Offered once only.
        shell.dialogs.clear();
        RecoveryStore next(folderOf(dir));
        offerRecovery(shell.form1, shell.dialogs, next);
        QVERIFY(shell.dialogs.questions.isEmpty());
    }

    void terminationKeepsTheResultsWithoutAsking()
    {
        QTemporaryDir dir;
        auto child = startChild(dir.path(), 3);
        QVERIFY(child);
        ::kill(pid_t(child->process.processId()), SIGTERM);
        QVERIFY(child->process.waitForFinished(10000));
        QCOMPARE(child->process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child->process.exitCode(), 0);

        RecoveryStore store(folderOf(dir));
        Shell shell;
        shell.dialogs.yesNoAnswers = {true};
        offerRecovery(shell.form1, shell.dialogs, store);
        QCOMPARE(shell.dialogs.questions.size(), 1);
        QCOMPARE(gridCells(shell.form1), child->cells);
    }

    void normalEndLeavesNothing_data()
    {
        QTest::addColumn<SaveAnswer>("answer");
        QTest::newRow("saved at exit") << SaveAnswer::Save;
        QTest::newRow("discarded at exit") << SaveAnswer::Discard;
    }

    void normalEndLeavesNothing()
    {
        QFETCH(SaveAnswer, answer);
        QTemporaryDir dir;
        const QString folder = dir.filePath("state/vexa"); // made when missing
        {
            RecoveryStore store(QFile::encodeName(folder).toStdString());
            Shell shell;
            shell.form1.unsavedResults().setRecoveryDelay(0);
            shell.form1.unsavedResults().setRecoveryStore(&store);
            shell.calculateWorkedExample();
            QTRY_COMPARE(recoveryFiles(folder).size(), 1);
            const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                              | QFile::WriteOther | QFile::ExeOther;
            QVERIFY(!(QFileInfo(folder).permissions() & others));

            shell.dialogs.saveAnswers = {answer};
            shell.dialogs.fileAnswers = {{dir.filePath("day.qrl")}};
            shell.ui.Salir1->trigger();
            QVERIFY(!shell.form1.isVisible());
            QVERIFY(recoveryFiles(folder).isEmpty());
        }
        QVERIFY(QDir(folder).isEmpty());
    }

    // A termination signal or a logout while the question is open ends the
    // session: whatever the box then answers, every left file stays as it
    // was for the next start.
    void sessionEndedDuringTheQuestion_data()
    {
        QTest::addColumn<int>("sessions");
        QTest::addColumn<bool>("answer");
        QTest::newRow("one session, the box answers No") << 1 << false;
        QTest::newRow("three sessions, the box answers No") << 3 << false;
        QTest::newRow("three sessions, the box answers Yes") << 3 << true;
    }

    void sessionEndedDuringTheQuestion()
    {
        QFETCH(int, sessions);
        QFETCH(bool, answer);
        QTemporaryDir dir;
        QMap<QString, QByteArray> left;
        for (int i = 0; i < sessions; ++i) {
            const std::filesystem::path file = leaveFile(dir, samples(2 + i, "Left"), 60 + i);
            left.insert(QFile::decodeName(file.c_str()), bytesOf(file));
        }
        {
            RecoveringShell next(dir);
            next.shell.dialogs.yesNoAnswers = {answer};
            UnsavedResults& unsaved = next.shell.form1.unsavedResults();
            next.shell.dialogs.whileAsking = [&unsaved] { unsaved.endSession(); };
            next.offer();
            QCOMPARE(next.shell.dialogs.questions.size(), 1);
            QCOMPARE(next.shell.form1.NumFila, 1);
        }
        for (auto file = left.cbegin(); file != left.cend(); ++file)
            QCOMPARE(bytesOf(file.key().toStdString()), file.value());
        QCOMPARE(recoveryFiles(dir.path()).size(), sessions);
    }

    // Yes puts the samples into this session's own recovery file before the
    // left one goes: a crash right after Yes loses nothing.
    void recoveredSamplesAreKeptBeforeTheLeftFileGoes()
    {
        QTemporaryDir dir;
        const ResultsTable table = samples(4, "Rosé");
        const std::filesystem::path left = leaveFile(dir, table);
        RecoveringShell next(dir, 60000); // no write on the timer's account
        next.shell.dialogs.yesNoAnswers = {true};
        next.offer();
        QCOMPARE(gridTable(next.shell.form1), table);
        QVERIFY(!std::filesystem::exists(left));
        QVERIFY(std::filesystem::exists(next.store.file()));
        QCOMPARE(LeftRecovery(next.store.file(), {}).read(), table);
    }

    void leftFileStaysWhileThisSessionCannotKeepIt()
    {
        QTemporaryDir dir;
        const std::filesystem::path left = leaveFile(dir, samples(2, "Kept"));
        {
            RecoveringShell next(dir, 60000);
            std::filesystem::create_directory(next.store.file()); // this session's file cannot be written
            next.shell.dialogs.yesNoAnswers = {true};
            next.offer();
            QCOMPARE(gridTable(next.shell.form1), samples(2, "Kept"));
            QVERIFY(std::filesystem::exists(left));
            std::filesystem::remove(next.store.file());
        }
        RecoveringShell after(dir);
        after.offer();
        QCOMPARE(after.shell.dialogs.questions.size(), 1);
    }

    // Several left files give one question. Yes puts the newest into the grid
    // and keeps the others as results files the user is told about; No
    // removes them all. Either way nothing is asked again.
    void severalSessionsGiveOneQuestion_data()
    {
        QTest::addColumn<bool>("recover");
        QTest::newRow("recovered") << true;
        QTest::newRow("refused") << false;
    }

    void severalSessionsGiveOneQuestion()
    {
        QFETCH(bool, recover);
        QTemporaryDir dir;
        const QList<ResultsTable> tables{samples(3, "Newest"), samples(2, "Middle"), samples(50, "Oldest, full")};
        for (int i = 0; i < tables.size(); ++i)
            leaveFile(dir, tables[i], 60 * (i + 1));
        {
            RecoveringShell next(dir);
            next.shell.dialogs.yesNoAnswers = {recover};
            next.offer();
            QCOMPARE(next.shell.dialogs.questions,
                     QStringList{"VEXA did not close normally. Recover the samples of 3 earlier sessions?"});
            QVERIFY(next.shell.dialogs.errors.isEmpty());
            const QStringList kept = QDir(dir.path()).entryList({"recovered-*.qrl"}, QDir::Files, QDir::Name);
            if (recover) {
                QCOMPARE(gridTable(next.shell.form1), tables[0]);
                QCOMPARE(kept.size(), 2);
                QList<ResultsTable> keptTables;
                for (const QString& name : kept)
                    keptTables << readResultsTable(dir.filePath(name));
                QCOMPARE(keptTables, (QList<ResultsTable>{tables[2], tables[1]})); // named by time, oldest first
                QCOMPARE(next.shell.dialogs.messages.size(), 1);
                const QString& told = next.shell.dialogs.messages.first();
                QVERIFY2(told.contains(dir.path()) && told.contains(kept[0]) && told.contains(kept[1]),
                         qPrintable(told));
                QCOMPARE(recoveryFiles(dir.path()).size(), 3); // the kept two and this session's own
                next.shell.form1.unsavedResults().saved();
            } else {
                QCOMPARE(next.shell.form1.NumFila, 1);
                QVERIFY(kept.isEmpty());
                QVERIFY(next.shell.dialogs.messages.isEmpty());
                QVERIFY(recoveryFiles(dir.path()).isEmpty());
            }
        }
        RecoveringShell after(dir);
        after.offer();
        QVERIFY(after.shell.dialogs.questions.isEmpty());
    }

    // A damaged file is not loaded, and not lost: it is set aside and the
    // user is told once where it is; the whole files are still offered.
    void damagedFileIsSetAsideAndToldOnce()
    {
        QTemporaryDir dir;
        const std::filesystem::path damaged = leaveFile(dir, samples(3, "Alpha"), 60);
        QByteArray bytes = bytesOf(damaged);
        bytes.truncate(int(bytes.indexOf("Gamma")) - 2); // cut inside the names
        QFile file(QFile::decodeName(damaged.c_str()));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        leaveFile(dir, samples(2, "Whole"), 120);

        const QString aside = QFile::decodeName(damaged.c_str()) + ".damaged";
        {
            RecoveringShell next(dir);
            next.shell.dialogs.yesNoAnswers = {true};
            next.offer();
            QCOMPARE(next.shell.dialogs.messages.size(), 1);
            QVERIFY2(next.shell.dialogs.messages.first().contains(aside),
                     qPrintable(next.shell.dialogs.messages.first()));
            QCOMPARE(next.shell.dialogs.questions,
                     QStringList{"VEXA did not close normally. Recover the 2 samples of the last session?"});
            QCOMPARE(gridTable(next.shell.form1), samples(2, "Whole"));
        }
        QFile kept(aside);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), bytes);

        RecoveringShell after(dir);
        after.offer();
        QVERIFY(after.shell.dialogs.messages.isEmpty());
        QCOMPARE(after.shell.dialogs.questions.size(), 1); // the recovered samples, kept by the window before
    }

    void secondWindowKeepsItsOwn()
    {
        QTemporaryDir dir;
        RecoveryStore firstStore(folderOf(dir));
        Shell first;
        first.form1.unsavedResults().setRecoveryDelay(0);
        first.form1.unsavedResults().setRecoveryStore(&firstStore);
        first.calculateWorkedExample("First");
        QTRY_COMPARE(recoveryFiles(dir.path()).size(), 1);

        RecoveryStore secondStore(folderOf(dir));
        Shell second;
        second.form1.unsavedResults().setRecoveryDelay(0);
        second.form1.unsavedResults().setRecoveryStore(&secondStore);
        offerRecovery(second.form1, second.dialogs, secondStore);
        QVERIFY(second.dialogs.questions.isEmpty()); // the first window still runs
        second.calculateWorkedExample("Second");
        second.calculateWorkedExample("Third");
        QTRY_COMPARE(recoveryFiles(dir.path()).size(), 2);

        QCOMPARE(readResultsFile(firstStore.file().string()).cell(kNameColumn, 1), "First");
        const ResultsTable secondTable = readResultsFile(secondStore.file().string());
        QCOMPARE(secondTable.rowCount(), 3);
        QCOMPARE(secondTable.cell(kNameColumn, 1), "Second");
    }
};

int runRecoveryTest(int argc, char* argv[])
{
    const QByteArray childFolder = qgetenv("VEXA_RECOVERY_CHILD");
    if (!childFolder.isEmpty())
        return runChild(argc, argv, childFolder, qEnvironmentVariableIntValue("VEXA_RECOVERY_SAMPLES"));
    QApplication app(argc, argv);
    RecoveryTest test;
    return QTest::qExec(&test, argc, argv);
}
VEXA_TEST_RUN(runRecoveryTest)

#include "tst_recovery.moc"
