// The window and the journal of readings: each sample Calculate enters is
// recorded with its inputs, and so are clear, open and save; a journal that
// cannot be written never stops a sample and is reported once; the History
// window lists, filters, exports and enters past samples again; the
// tooltip shows a row's inputs.
#include "support/shell_fixture.h"
#include "support/test_main.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextDocument>

#include <filesystem>

#include "journal/sha256.h"
#include "journal/sqlite_journal.h"
#include "shell/history_window.h"
#include "shell/sample_tooltip.h"
#include "shell/window_journal.h"

using namespace vexa;
using vexa::test::Shell;

namespace {

class RememberedPreference : public JournalPreference {
public:
    bool keep() const override { return keep_; }
    void setKeep(bool keep) override { keep_ = keep; }

private:
    bool keep_ = true;
};

// A shell whose journal is a file in a temporary folder.
struct JournalShell {
    JournalShell()
        : path(std::filesystem::path(dir.path().toStdString()) / "vexa" / "journal.sqlite"),
          journal(shell.dialogs, preference, [this](std::string&) -> std::unique_ptr<JournalStore> {
              if (unwritable)
                  throw JournalError("cannot write " + path.string() + ": Disk full");
              return std::make_unique<SqliteJournal>(path, SqliteJournal::Mode::Record);
          })
    {
        shell.form1.setJournal(&journal);
    }

    std::vector<JournalRecord> records(bool events = false)
    {
        std::vector<JournalRecord> found;
        JournalQuery query;
        query.events = events;
        query.samples = !events;
        SqliteJournal(path, SqliteJournal::Mode::Read).read(query, [&](const JournalRecord& r) { found.push_back(r); });
        return found;
    }

    void calculateWhite()
    {
        shell.ui.RadioButton2->setChecked(true);
        shell.calculate("Blanco", "10", {"0.120", "0.045", "0.030", "0.020"});
        shell.ui.RadioButton1->setChecked(true);
    }

    HistoryWindow& history()
    {
        shell.form1.findChild<QMenu*>(QStringLiteral("Archivo"))->actions().last()->trigger();
        auto* window = shell.form1.findChild<HistoryWindow*>();
        if (!window)
            qFatal("no History window");
        return *window;
    }

    QString tooltip(int row)
    {
        QTextDocument document;
        document.setHtml(shell.form1.findChild<SampleTooltip*>()->toolTip(row));
        return document.toPlainText().simplified();
    }

    QTemporaryDir dir;
    std::filesystem::path path;
    Shell shell;
    RememberedPreference preference;
    bool unwritable = false;
    WindowJournal journal;
};

QStringList recordTexts(const JournalRecord& r)
{
    QStringList texts{QString::fromStdString(r.name)};
    for (const std::string& cell : r.cellTexts)
        texts << QString::fromStdString(cell);
    return texts;
}

} // namespace

class WindowJournalTest : public QObject {
    Q_OBJECT

private slots:
    void calculateRecordsEachSample()
    {
        JournalShell j;
        j.shell.calculateWorkedExample();
        j.calculateWhite();
        const auto samples = j.records();
        QCOMPARE(samples.size(), 2u);
        QCOMPARE(recordTexts(samples[0]), j.shell.row(1));
        QCOMPARE(recordTexts(samples[1]), j.shell.row(2));
        const JournalRecord& white = samples[1];
        QCOMPARE(white.wine, "White, Brandy");
        QCOMPARE(white.pathlengthText, "10");
        QCOMPARE(white.absorbanceTexts[0], "0.120");
        QCOMPARE(white.absorbances.a450, 0.12);
        QCOMPARE(white.row, 2);
        QCOMPARE(white.source, JournalSource::Window);
        QVERIFY(j.shell.dialogs.messages.isEmpty());

        QCOMPARE(j.tooltip(2).contains(QStringLiteral("White, Brandy \u00B7 10 mm \u00B7 A 0.120 / 0.045 / 0.030 / "
                                                      "0.020 calculated ")),
                 true);

        // Saved, cleared and opened again: the opened rows find their records.
        const QString saved = j.dir.filePath(QStringLiteral("day.qrl"));
        j.shell.dialogs.fileAnswers << QStringList{saved} << QStringList{saved};
        j.shell.ui.Guardar1->trigger();
        j.shell.ui.Abrir1->trigger();
        QCOMPARE(j.shell.row(2), recordTexts(white));
        QVERIFY(j.tooltip(2).contains(QStringLiteral("White, Brandy \u00B7 10 mm")));
        QVERIFY(j.tooltip(3).isEmpty());

        QStringList events;
        for (const JournalRecord& r : j.records(true))
            events << QStringLiteral("%1 %2 %3")
                          .arg(journalKindName(r.kind), QString::fromStdString(r.rows),
                               QString::fromStdString(r.file).section(QLatin1Char('/'), -1));
        QCOMPARE(events, (QStringList{"save 1-2 day.qrl", "clear 1-2 ", "open 1-2 day.qrl"}));
        QCOMPARE(j.records(true).back().fileSha256.size(), 64u);
    }

    void importedScansNameTheirFile()
    {
        // Each imported sample's record names its scan file, the file's
        // checksum and the scan's place in it; a sample typed afterwards
        // names none.
        JournalShell j;
        QTest::keyClicks(j.shell.ui.Espesor, "1");
        const QString scans = QStringLiteral(VEXA_EXAMPLES_DIR "/scans/reds.jdx");
        j.shell.dialogs.fileAnswers << QStringList{scans};
        j.shell.form1.findChild<QAction*>(QStringLiteral("ImportScans1"))->trigger();
        QCOMPARE(j.shell.dialogs.errors, QStringList());
        j.shell.calculateWorkedExample();

        const auto samples = j.records();
        QCOMPARE(samples.size(), 3u);
        const std::string file = QFileInfo(scans).absoluteFilePath().toStdString();
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(samples[i].file, file);
            QCOMPARE(samples[i].fileSha256, fileSha256(file));
            QCOMPARE(samples[i].filePart, "block " + std::to_string(i + 1));
            QCOMPARE(recordTexts(samples[i]), j.shell.row(i + 1));
        }
        QCOMPARE(samples[2].file, std::string());
        QCOMPARE(samples[2].filePart, std::string());
    }

    void anUnwritableJournalIsToldOnce()
    {
        JournalShell j;
        j.unwritable = true;
        j.shell.calculateWorkedExample();
        j.calculateWhite();
        QCOMPARE(j.shell.row(1).first(), QStringLiteral("Crianza"));
        QCOMPARE(j.shell.row(2).first(), QStringLiteral("Blanco"));
        QCOMPARE(j.shell.dialogs.messages.size(), 1);
        QVERIFY(j.shell.dialogs.messages[0].contains(QStringLiteral("Disk full")));
        QVERIFY(j.shell.dialogs.messages[0].contains(QStringLiteral("Samples are not being recorded")));
        QVERIFY(j.shell.dialogs.errors.isEmpty());
    }

    void theJournalTurnedOffSaysSo()
    {
        JournalShell j;
        HistoryWindow& history = j.history();
        auto* keep = history.findChild<QCheckBox*>(QStringLiteral("KeepJournal"));
        QVERIFY(keep->isChecked());
        keep->click();
        QVERIFY(!j.preference.keep());
        QVERIFY(history.findChild<QLabel*>(QStringLiteral("JournalState"))->text().contains(QStringLiteral("off")));
        j.shell.calculateWorkedExample();
        QCOMPARE(j.records().size(), 0u);
        keep->click();
        j.shell.calculateWorkedExample();
        QCOMPARE(j.records().size(), 1u);
    }

    void historyListsFiltersExportsAndAddsToGrid()
    {
        JournalShell j;
        j.shell.calculateWorkedExample();
        j.calculateWhite();
        j.shell.ui.Nuevo1->trigger();
        j.shell.ui.NomMuestra->setText(QStringLiteral("typed"));

        HistoryWindow& history = j.history();
        QVERIFY(history.isVisible());
        auto* table = history.findChild<QTableView*>(QStringLiteral("Samples"));
        QCOMPARE(table->model()->rowCount(), 2);
        QCOMPARE(table->model()->index(0, 1).data().toString(), QStringLiteral("Blanco")); // newest first

        history.findChild<QLineEdit*>(QStringLiteral("Filter"))->setText(QStringLiteral("WHITE"));
        QCOMPARE(table->model()->rowCount(), 1);
        history.findChild<QLineEdit*>(QStringLiteral("Filter"))->clear();

        table->selectAll();
        const QString exported = j.dir.filePath(QStringLiteral("history.csv"));
        j.shell.dialogs.fileAnswers << QStringList{exported};
        history.findChild<QPushButton*>(QStringLiteral("Export"))->click();
        QFile file(exported);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        QCOMPARE(lines.size(), 4); // the header, two samples, the end
        QVERIFY(lines[1].contains(",Crianza,2,\"Red, Rosé\",0.5,0.6,0.4,0.2,"));

        history.findChild<QPushButton*>(QStringLiteral("AddToGrid"))->click();
        QCOMPARE(j.shell.row(1), recordTexts(j.records()[0]));
        QCOMPARE(j.shell.row(2), recordTexts(j.records()[1]));
        QCOMPARE(j.shell.ui.NomMuestra->text(), QStringLiteral("typed"));
        QVERIFY(j.shell.ui.RadioButton1->isChecked());
        QCOMPARE(j.records().size(), 4u); // entered again: calculated again
        QVERIFY(j.shell.dialogs.errors.isEmpty());
    }

    void aLongJournalIsReadAPageAtATime()
    {
        JournalShell j;
        std::vector<JournalRecord> records;
        for (int i = 0; i < 450; ++i) {
            records.push_back(newJournalRecord(JournalKind::Sample, JournalSource::Batch));
            records.back().name = "S" + std::to_string(i);
        }
        j.journal.store()->append(records);

        HistoryWindow& history = j.history();
        auto* table = history.findChild<QTableView*>(QStringLiteral("Samples"));
        QVERIFY(table->model()->rowCount() < 450);
        QVERIFY(history.findChild<QLabel*>(QStringLiteral("JournalState"))->text().startsWith("450 samples"));
        while (table->model()->canFetchMore({}))
            table->model()->fetchMore({});
        QCOMPARE(table->model()->rowCount(), 450);
        QCOMPARE(table->model()->index(449, 1).data().toString(), QStringLiteral("S0"));

        // Nothing chosen: the export holds every sample, read or not.
        history.findChild<QLineEdit*>(QStringLiteral("Filter"))->setText(QStringLiteral("S1"));
        const QString exported = j.dir.filePath(QStringLiteral("all.csv"));
        j.shell.dialogs.fileAnswers << QStringList{exported};
        history.findChild<QPushButton*>(QStringLiteral("Export"))->click();
        QFile file(exported);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().count('\n'), 1 + 1 + 10 + 100); // the header, S1, S10-S19, S100-S199
    }
};

VEXA_TEST_MAIN(WindowJournalTest)
#include "tst_journal.moc"
