// Unsaved results: when the grid holds them, and the question every command
// that would discard them asks first (Save, Discard, Cancel), driven through
// the real menus, keys and close box.
#include <QAction>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <map>

#include "support/shell_fixture.h"
#include "resultsfile/results_file.h"
#include "shell/results_file_grid.h"
#include "shell/unsaved_results.h"
#include "support/test_main.h"

using namespace vexa;
using vexa::test::parts;
using vexa::test::RecordingDialogs;
using vexa::test::Shell;

namespace {

enum class Way { Exit, CloseBox, CtrlXInEdit, New, Open };
enum class Case { NothingUnsaved, SaveConfirmed, SaveCancelled, SaveFailing, Discard, Cancel };

// A case of askBeforeDiscarding: whether the command goes on, and the caption
// it leaves when it does not.
struct Situation {
    Case situation;
    const char* name;
    bool goesOn;
    const char* captionKept;
};

bool quits(Way way)
{
    return way == Way::Exit || way == Way::CloseBox || way == Way::CtrlXInEdit;
}

void takeWay(Shell& shell, Way way)
{
    TForm1& f = shell.form1;
    switch (way) {
    case Way::Exit:
        parts(f).Salir1->trigger();
        break;
    case Way::CloseBox:
        f.close();
        break;
    case Way::CtrlXInEdit:
        parts(f).NomMuestra->setFocus();
        QTest::keyClick(parts(f).NomMuestra, Qt::Key_X, Qt::ControlModifier);
        break;
    case Way::New:
        parts(f).NomMuestra->setFocus();
        QTest::keyClick(parts(f).NomMuestra, Qt::Key_N, Qt::ControlModifier);
        break;
    case Way::Open:
        parts(f).Abrir1->trigger();
        break;
    }
}

void writeFile(const QString& path, const ResultsTable& table)
{
    saveResultsFile(QFile::encodeName(path).toStdString(), table);
}

} // namespace

Q_DECLARE_METATYPE(Way)
Q_DECLARE_METATYPE(Case)

class UnsavedResultsTest : public QObject {
    Q_OBJECT

private slots:
    void whatCountsAsUnsaved()
    {
        Shell shell;
        TForm1& f = shell.form1;
        UnsavedResults& unsaved = f.unsavedResults();
        QTemporaryDir dir;
        const QString path = dir.filePath("day.qrl");
        QVERIFY(!unsaved.hasUnsaved()); // a fresh start

        // A text typed into the empty grid is no sample.
        parts(f).Resultados1->store().setData(parts(f).Resultados1->model()->index(0, 0), "typo", Qt::EditRole);
        QVERIFY(!unsaved.hasUnsaved());

        shell.calculateWorkedExample();
        QVERIFY(unsaved.hasUnsaved());

        shell.dialogs.fileAnswers = {{path}};
        parts(f).Guardar1->trigger();
        QVERIFY(!unsaved.hasUnsaved());

        // Selecting a row rewrites its numbers with commas: no change.
        parts(f).Resultados1->setFocus();
        QTest::keyClick(parts(f).Resultados1, Qt::Key_Down);
        QCOMPARE(parts(f).Resultados1->selectedRow(), 2);
        QTest::keyClick(parts(f).Resultados1, Qt::Key_Up);
        QVERIFY(parts(f).Resultados1->cell(kAColumn, 1).contains(','));
        QVERIFY(!unsaved.hasUnsaved());

        // A cell edited in place counts, also while its editor is still open.
        QTest::keyClick(parts(f).Resultados1, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        QTest::keyClicks(editor, "x");
        QVERIFY(!unsaved.hasUnsaved());
        shell.dialogs.saveAnswers = {SaveAnswer::Cancel};
        parts(f).Nuevo1->trigger();
        QCOMPARE(shell.dialogs.questions.size(), 1);
        QVERIFY(unsaved.hasUnsaved());
        QCOMPARE(f.NumFila, 2);

        // Opening a file leaves nothing unsaved, nor does clearing.
        shell.dialogs.saveAnswers = {SaveAnswer::Discard};
        shell.dialogs.fileAnswers = {{path}};
        parts(f).Abrir1->trigger();
        QCOMPARE(f.NumFila, 2);
        QVERIFY(!unsaved.hasUnsaved());
        shell.calculateWorkedExample();
        shell.dialogs.saveAnswers = {SaveAnswer::Discard};
        parts(f).Borrartodo1->trigger();
        QVERIFY(!unsaved.hasUnsaved());
        QCOMPARE(shell.dialogs.questions.size(), 3);
    }

    void askBeforeDiscarding_data()
    {
        QTest::addColumn<Way>("way");
        QTest::addColumn<Case>("situation");
        // Whether the command goes on after the question, and the caption it
        // leaves when it does not.
        QTest::addColumn<bool>("goesOn");
        QTest::addColumn<QString>("captionKept");

        const std::pair<Way, const char*> ways[] = {{Way::Exit, "Exit"},
                                                    {Way::CloseBox, "close box"},
                                                    {Way::CtrlXInEdit, "Ctrl+X in an edit"},
                                                    {Way::New, "New (Ctrl+N)"},
                                                    {Way::Open, "Open"}};
        const Situation situations[] = {
            {Case::NothingUnsaved, "nothing unsaved", true, ""},
            {Case::SaveConfirmed, "Save", true, ""},
            {Case::SaveCancelled, "Save, dialog cancelled", false, "VEXA - Coordenadas"},
            {Case::SaveFailing, "Save, failing", false, "VEXA - Coordinates"},
            {Case::Discard, "Discard", true, ""},
            {Case::Cancel, "Cancel", false, "VEXA - Coordinates"},
        };
        for (const auto& [way, wayName] : ways)
            for (const Situation& s : situations)
                QTest::addRow("%s, %s", wayName, s.name)
                    << way << s.situation << s.goesOn << QString::fromLatin1(s.captionKept);
    }

    void askBeforeDiscarding()
    {
        QFETCH(Way, way);
        QFETCH(Case, situation);
        QFETCH(bool, goesOn);
        QFETCH(QString, captionKept);

        QTemporaryDir dir;
        const QString savedPath = dir.filePath("day.qrl");
        const QString otherPath = dir.filePath("other.qrl");
        ResultsTable other(2);
        other.setCell(1, 1, "Other");
        writeFile(otherPath, other);

        Shell shell;
        TForm1& f = shell.form1;
        RecordingDialogs& dialogs = shell.dialogs;
        shell.calculateWorkedExample("Crianza");
        shell.calculateWorkedExample("Reserva");
        const ResultsTable day = resultsTableOf(*parts(f).Resultados1, f.NumFila);
        if (situation == Case::NothingUnsaved) {
            dialogs.fileAnswers = {{savedPath}};
            parts(f).Guardar1->trigger();
        }
        shell.numbering.RadioButton1->click(); // numbering on, which Open turns off
        dialogs.clear();

        const std::map<Case, SaveAnswer> answers = {{Case::SaveConfirmed, SaveAnswer::Save},
                                                    {Case::SaveCancelled, SaveAnswer::Save},
                                                    {Case::SaveFailing, SaveAnswer::Save},
                                                    {Case::Discard, SaveAnswer::Discard},
                                                    {Case::Cancel, SaveAnswer::Cancel}};
        if (answers.count(situation))
            dialogs.saveAnswers = {answers.at(situation)};
        if (situation == Case::SaveConfirmed)
            dialogs.fileAnswers << QStringList{savedPath};
        if (situation == Case::SaveCancelled)
            dialogs.fileAnswers << QStringList{};
        if (situation == Case::SaveFailing)
            dialogs.fileAnswers << QStringList{dir.filePath("missing/day.qrl")};
        dialogs.fileAnswers << QStringList{otherPath}; // for Open's own dialog

        takeWay(shell, way);

        const bool asked = situation != Case::NothingUnsaved;
        if (asked) {
            const QString end = quits(way)        ? "quitting"
                                : way == Way::New ? "clearing the grid"
                                                  : "opening another file";
            QCOMPARE(dialogs.questions, QStringList{"The results have not been saved. Save them before " + end + "?"});
        } else {
            QVERIFY(dialogs.questions.isEmpty());
        }
        QCOMPARE(dialogs.errors.size(), situation == Case::SaveFailing ? 1 : 0);

        // Saved under the chosen name when asked to, the whole day.
        const bool saved = situation == Case::NothingUnsaved || situation == Case::SaveConfirmed;
        QCOMPARE(QFile::exists(savedPath), saved);
        if (saved)
            QCOMPARE(readResultsFile(QFile::encodeName(savedPath).toStdString()), day);

        QCOMPARE(f.isVisible(), !(goesOn && quits(way)));
        if (goesOn) {
            QVERIFY(!f.unsavedResults().hasUnsaved());
            if (way == Way::New) {
                QCOMPARE(f.NumFila, 1);
                QCOMPARE(f.windowTitle(), QString("VEXA - Coordinates"));
            } else if (way == Way::Open) {
                QCOMPARE(f.NumFila, 2);
                QCOMPARE(parts(f).Resultados1->cell(kNameColumn, 1), QString("Other"));
                QCOMPARE(f.windowTitle(), QString("VEXA - other.qrl"));
                QVERIFY(!shell.form4.numberingOn());
            }
        } else {
            // Nothing lost, nothing else done: the day is still there, unsaved.
            QCOMPARE(resultsTableOf(*parts(f).Resultados1, f.NumFila), day);
            QCOMPARE(f.NumFila, 3);
            QVERIFY(f.unsavedResults().hasUnsaved());
            QCOMPARE(f.windowTitle(), captionKept);
            QVERIFY(shell.form4.numberingOn());
        }
    }
};

VEXA_TEST_MAIN(UnsavedResultsTest)
#include "tst_unsaved_results.moc"
