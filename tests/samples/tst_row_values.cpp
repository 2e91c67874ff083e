#include <QtTest>

#include <map>

#include "samples/result_columns.h"
#include "samples/row_values.h"
#include "support/test_main.h"

using namespace vexa;

namespace {

using Row = std::map<int, std::string>;

RowCellText cellsOf(const Row& row)
{
    return [row](int column) {
        const auto found = row.find(column);
        return found == row.end() ? std::string() : found->second;
    };
}

} // namespace

class RowValuesTest : public QObject {
    Q_OBJECT
private slots:
    void readsCommaAndPoint();
    void firstFaultInReadingOrder_data();
    void firstFaultInReadingOrder();
};

void RowValuesTest::readsCommaAndPoint()
{
    const Row row{{kLightnessColumn, "45,6"},
                  {kChromaColumn, "13.57"},
                  {kHueColumn, "24,68"},
                  {kAColumn, "12.34"},
                  {kBColumn, "5,67"}};
    const RowColour colour = readRowColour(cellsOf(row), U'.');
    QCOMPARE(colour.lab.L, 45.6);
    QCOMPARE(colour.lab.a, 12.34);
    QCOMPARE(colour.lab.b, 5.67);
    QCOMPARE(colour.chroma, 13.57);
    QCOMPARE(colour.hue, 24.68);
}

// Rows with faulty texts, and the column the read-back stops at: b*, then
// a*, then L*, then C* and h.
void RowValuesTest::firstFaultInReadingOrder_data()
{
    QTest::addColumn<QStringList>("texts"); // L*, C*, h, a*, b*
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("message");

    QTest::newRow("all empty") << QStringList{"", "", "", "", ""} << int(kBColumn)
                               << "'' is not a valid floating point value";
    QTest::newRow("a* before L*") << QStringList{"L", "1", "1", "1,2,3", "1"} << int(kAColumn)
                                  << "'1,2,3' is not a valid floating point value";
    QTest::newRow("L* before C*") << QStringList{"L", "C", "1", "1", "1"} << int(kLightnessColumn)
                                  << "'L' is not a valid floating point value";
    QTest::newRow("h last") << QStringList{"1", "1", "h", "1", "1"} << int(kHueColumn)
                            << "'h' is not a valid floating point value";
}

void RowValuesTest::firstFaultInReadingOrder()
{
    QFETCH(QStringList, texts);
    QFETCH(int, column);
    QFETCH(QString, message);

    const int columns[] = {kLightnessColumn, kChromaColumn, kHueColumn, kAColumn, kBColumn};
    Row row;
    for (int i = 0; i < 5; ++i)
        row[columns[i]] = texts[i].toStdString();
    try {
        readRowColour(cellsOf(row), U'.');
        QFAIL("the row was read");
    } catch (const RowValueError& e) {
        QCOMPARE(e.column(), column);
        QCOMPARE(QString::fromStdString(e.what()), message);
    }
}

VEXA_TEST_APPLESS_MAIN(RowValuesTest)
#include "tst_row_values.moc"
