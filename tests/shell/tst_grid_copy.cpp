// Copying from the results grid into a spreadsheet: Ctrl+C on selected rows
// or cells gives a table with a heading line, the numbers in the user's own
// decimal separator and the names as they stand.
#include <QClipboard>
#include <QHeaderView>
#include <QMimeData>

#include "support/shell_fixture.h"
#include "support/test_main.h"

using namespace vexa;
using namespace vexa::test;

namespace {

// The worked example and two more, typed with the user's separator.
void calculateThreeSamples(Shell& shell, const QString& separator)
{
    const auto typed = [&](const char* text) { return QString(text).replace('.', separator); };
    shell.calculate("Crianza", "2", {typed("0.5"), typed("0.6"), typed("0.4"), typed("0.2")});
    shell.calculate("Rosado", "2", {typed("0.2"), typed("0.1"), typed("0.3"), typed("0.6")});
    shell.calculate("Joven", "2", {typed("0.5"), typed("0.6"), typed("0.4"), typed("0.2")});
    // Renamed in the grid: key clicks type ASCII only.
    shell.ui.Resultados1->setCell(kNameColumn, 2, QString("Ros\u00e9 1.5"));
}

void clickCell(StringGrid& grid, int column, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QModelIndex index = grid.model()->index(row - 1, column - 1);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers, grid.visualRect(index).center());
}

void clickRowHeading(StringGrid& grid, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QHeaderView* headings = grid.verticalHeader();
    const QPoint middle(headings->width() / 2,
                        headings->sectionViewportPosition(row - 1) + headings->sectionSize(row - 1) / 2);
    QTest::mouseClick(headings->viewport(), Qt::LeftButton, modifiers, middle);
}

void pressCopy(StringGrid& grid)
{
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
}

} // namespace

class GridCopyTest : public QObject {
    Q_OBJECT

private slots:
    // Rows 1 to 3 selected by their headings, row 2 shown with the commas
    // of a selected row: every number pastes as a number in the user's
    // convention, the name with its point stays as typed.
    void rowsPasteAsNumbers_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("csv");
        const QString point = "Sample\tX\tY\tZ\tL*\tC*\th*\ta*\tb*\n"
                              "Crianza\t42.292\t37.023\t33.550\t67.3\t24.31\t18.96\t22.99\t7.90\n"
                              "Ros\u00e9 1.5\t41.573\t56.827\t69.128\t80.1\t35.02\t191.60\t-34.31\t-7.03\n"
                              "Joven\t42.292\t37.023\t33.550\t67.3\t24.31\t18.96\t22.99\t7.90\n";
        QTest::newRow("point") << "." << point << QString(point).replace('\t', ',').replace("\n", "\r\n");
        const QString comma = "Sample\tX\tY\tZ\tL*\tC*\th*\ta*\tb*\n"
                              "Crianza\t42,292\t37,023\t33,550\t67,3\t24,31\t18,96\t22,99\t7,90\n"
                              "Ros\u00e9 1.5\t41,573\t56,827\t69,128\t80,1\t35,02\t191,60\t-34,31\t-7,03\n"
                              "Joven\t42,292\t37,023\t33,550\t67,3\t24,31\t18,96\t22,99\t7,90\n";
        QTest::newRow("comma") << "," << comma << QString(comma).replace('\t', ';').replace("\n", "\r\n");
    }

    void rowsPasteAsNumbers()
    {
        QFETCH(QString, separator);
        QFETCH(QString, text);
        QFETCH(QString, csv);
        Shell shell(separator == "," ? U',' : U'.');
        calculateThreeSamples(shell, separator);
        StringGrid& grid = *shell.ui.Resultados1;
        clickCell(grid, kXColumn, 2);
        QCOMPARE(grid.cell(kLightnessColumn, 2), QString("80,1"));
        QCOMPARE(grid.cell(kXColumn, 2), QString("41.573"));

        clickRowHeading(grid, 1);
        clickRowHeading(grid, 3, Qt::ShiftModifier);
        pressCopy(grid);

        const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
        QVERIFY(copied);
        QCOMPARE(copied->text(), text);
        QCOMPARE(QString::fromUtf8(copied->data("text/csv")), csv);
        // Selecting by the headings re-marks nothing, and copying changes no cell.
        QCOMPARE(grid.cell(kLightnessColumn, 1), QString("67.3"));
        QCOMPARE(grid.selectedRow(), 2);
        QVERIFY(shell.dialogs.errors.isEmpty());
    }

    // Names a spreadsheet would run as formulas get the apostrophe that
    // vexa-batch's CSV gives them, in both flavours; negative numbers stay.
    void formulaNamesPasteAsText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pasted");
        QTest::newRow("formula") << "=1+1"
                                 << "'=1+1";
        QTest::newRow("link") << "=HYPERLINK(\"http://x\")"
                              << "\"'=HYPERLINK(\"\"http://x\"\")\"";
        QTest::newRow("at") << "@SUM(A1)"
                            << "'@SUM(A1)";
        QTest::newRow("plus") << "+cmd"
                              << "'+cmd";
        QTest::newRow("minus") << "-2"
                               << "'-2";
        QTest::newRow("carriage return") << "\rx"
                                         << "\"'\rx\"";
        QTest::newRow("plain") << "Joven"
                               << "Joven";
    }

    void formulaNamesPasteAsText()
    {
        QFETCH(QString, name);
        QFETCH(QString, pasted);
        Shell shell(U'.');
        calculateThreeSamples(shell, ".");
        StringGrid& grid = *shell.ui.Resultados1;
        grid.setCell(kNameColumn, 3, name);
        clickRowHeading(grid, 2);
        clickRowHeading(grid, 3, Qt::ShiftModifier);
        pressCopy(grid);

        const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
        QVERIFY(copied);
        const QStringList text = copied->text().split('\n');
        QCOMPARE(text.at(2), pasted + "\t42.292\t37.023\t33.550\t67.3\t24.31\t18.96\t22.99\t7.90");
        QVERIFY(text.at(1).endsWith("\t-34.31\t-7.03"));
        const QStringList csv = QString::fromUtf8(copied->data("text/csv")).split("\r\n");
        QCOMPARE(csv.at(2), pasted + ",42.292,37.023,33.550,67.3,24.31,18.96,22.99,7.90");
    }

    // A block of cells, by Shift+click or by dragging from the selected
    // cell; texts that are not numbers are kept, and quoted where a
    // spreadsheet would split them.
    void blockOfCells()
    {
        Shell shell(U',');
        calculateThreeSamples(shell, ",");
        StringGrid& grid = *shell.ui.Resultados1;
        grid.setCell(kNameColumn, 2, "Rosado\t\"joven\"");
        grid.setCell(kYColumn, 2, "n/a");
        clickCell(grid, kNameColumn, 1);
        clickCell(grid, kYColumn, 2, Qt::ShiftModifier);
        pressCopy(grid);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("Sample\tX\tY\n"
                                                               "Crianza\t42,292\t37,023\n"
                                                               "\"Rosado\t\"\"joven\"\"\"\t41,573\tn/a\n"));

        const QPoint from = grid.visualRect(grid.model()->index(0, kAColumn - 1)).center();
        const QPoint to = grid.visualRect(grid.model()->index(2, kBColumn - 1)).center();
        QTest::mousePress(grid.viewport(), Qt::LeftButton, Qt::NoModifier, from);
        QMouseEvent move(QEvent::MouseMove, to, grid.viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &move);
        QTest::mouseRelease(grid.viewport(), Qt::LeftButton, Qt::NoModifier, to);
        QCOMPARE(grid.selectedColumn(), kAColumn);
        QCOMPARE(grid.selectedRow(), 1);
        pressCopy(grid);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("a*\tb*\n22,99\t7,90\n-34,31\t-7,03\n22,99\t7,90\n"));
    }

    // One cell copies its text as it stands, as the grid always did; a cell
    // being edited copies the editor's selected text.
    void oneCellAsItStands()
    {
        Shell shell;
        calculateThreeSamples(shell, ".");
        StringGrid& grid = *shell.ui.Resultados1;
        clickCell(grid, kLightnessColumn, 2);
        pressCopy(grid);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("80,1"));
        QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasFormat("text/csv"));

        QTest::keyClick(&grid, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor && grid.isAncestorOf(editor));
        editor->setSelection(0, 2);
        QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("80"));
    }
};

VEXA_TEST_MAIN(GridCopyTest)
#include "tst_grid_copy.moc"
