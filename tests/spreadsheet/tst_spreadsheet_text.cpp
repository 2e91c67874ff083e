#include <QtTest>

#include <map>

#include "spreadsheet/spreadsheet_text.h"
#include "support/test_main.h"

using namespace vexa;

class SpreadsheetTextTest : public QObject {
    Q_OBJECT

private slots:
    // A number keeps every digit and changes only its separator, whichever
    // it had; a text that is not a number is never touched.
    void numbersTakeTheSeparator_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<uint>("separator");
        QTest::addColumn<QString>("expected");
        QTest::newRow("point to comma") << "42.292" << uint(U',') << "42,292";
        QTest::newRow("comma of a selected row to point") << "67,2" << uint(U'.') << "67.2";
        QTest::newRow("already right") << "-34,31" << uint(U',') << "-34,31";
        QTest::newRow("negative zero") << "-0.00" << uint(U',') << "-0,00";
        QTest::newRow("exponent form") << "1.2346E5" << uint(U',') << "1,2346E5";
        QTest::newRow("no separator") << "1E5" << uint(U',') << "1E5";
        QTest::newRow("spaces kept") << " 67.3 " << uint(U',') << " 67,3 ";
        QTest::newRow("another separator") << "42.292" << uint(U'\u066B') << "42\u066B292";
        QTest::newRow("from another separator") << "42\u066B292" << uint(U'\u066B') << "42\u066B292";
        QTest::newRow("empty") << "" << uint(U',') << "";
        QTest::newRow("two separators") << "1,234.5" << uint(U',') << "1,234.5";
        QTest::newRow("words") << "n.d." << uint(U',') << "n.d.";
        QTest::newRow("a separator alone") << "." << uint(U',') << ".";
    }

    void numbersTakeTheSeparator()
    {
        QFETCH(QString, cell);
        QFETCH(uint, separator);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(numberTextWithSeparator(cell.toStdString(), char32_t(separator))), expected);
    }

    void decimalCommas()
    {
        QVERIFY(hasDecimalComma("67,3"));
        QVERIFY(!hasDecimalComma("67.3"));
        QVERIFY(!hasDecimalComma("Rioja, 2019"));
        QVERIFY(!hasDecimalComma(""));
    }

    // Fields a spreadsheet would split are quoted, in CSV and in the
    // tab-separated text it pastes alike.
    void delimitedTables()
    {
        const std::vector<std::vector<std::string>> rows{
            {"name", "L*"}, {"Rioja; \"Gran\"", "67,3"}, {"two\nlines", "tab\there"}};
        QCOMPARE(delimitedText(rows, ';', "\r\n"),
                 std::string("name;L*\r\n\"Rioja; \"\"Gran\"\"\";67,3\r\n\"two\nlines\";tab\there\r\n"));
        QCOMPARE(delimitedText(rows, '\t', "\n"),
                 std::string("name\tL*\n\"Rioja; \"\"Gran\"\"\"\t67,3\n\"two\nlines\"\t\"tab\there\"\n"));
        QCOMPARE(csvDelimiterFor(U','), ';');
        QCOMPARE(csvDelimiterFor(U'.'), ',');
        QCOMPARE(csvDelimiterFor(U'\u066B'), ',');
    }

    // Headings without the grid's leading spaces; names never changed, also
    // when they look like numbers.
    void gridBlocks()
    {
        const std::map<std::pair<int, int>, std::string> cells{
            {{1, 0}, "    Sample"}, {{5, 0}, "    L*"},      {{1, 4}, "12.5"},
            {{5, 4}, "67.3"},       {{1, 5}, "Ros\xc3\xa9"}, {{5, 5}, "80,1"},
        };
        const GridBlock block{{1, 5}, {4, 5}, [&](int column, int row) { return cells.at({column, row}); }};
        const std::vector<std::vector<std::string>> expected{
            {"Sample", "L*"}, {"12.5", "67,3"}, {"Ros\xc3\xa9", "80,1"}};
        QCOMPARE(spreadsheetRows(block, U','), expected);
    }
};

VEXA_TEST_APPLESS_MAIN(SpreadsheetTextTest)
#include "tst_spreadsheet_text.moc"
