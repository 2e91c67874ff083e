// Recovery of unsaved results: a window whose process is killed leaves its
// grid in a recovery file that the next window offers and restores cell for
// cell; No removes it; a normal end leaves nothing; a termination signal
// keeps the results without asking; two windows keep a file each.
//
// The killed windows run in a child process: this test program started
// again with VEXA_RECOVERY_CHILD naming the recovery folder.
#include <QAction>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <memory>

#include "support/shell_fixture.h"
#include "recovery/recovery_store.h"
#include "resultsfile/results_file.h"
#include "shell/recovery_offer.h"
#include "shell/results_file_grid.h"
#include "shell/session_end.h"
#include "shell/unsaved_results.h"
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
            if (readResultsFile(store.file().string()) == expected)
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
