// The map from a colour result to the results grid: each value lands in its
// own column, in that column's format.
#include <QtTest>

#include "samples/result_columns.h"
#include "support/test_main.h"
#include "support/worked_example.h"

using namespace vexa;

class ResultColumnsTest : public QObject {
    Q_OBJECT

private slots:
    void workedExampleByColumn_data()
    {
        QTest::addColumn<uint>("separator");
        QTest::newRow("point") << uint(U'.');
        QTest::newRow("comma") << uint(U','); // the grid shows a point under both
    }

    void workedExampleByColumn()
    {
        QFETCH(uint, separator);
        const auto texts = resultCellTexts(test::kWorkedExample, char32_t(separator));
        for (int column = kFirstValueColumn; column <= kLastValueColumn; ++column)
            QCOMPARE(QString::fromStdString(texts[column - kFirstValueColumn]),
                     test::kWorkedExampleCells[column - kFirstValueColumn]);
    }

    void columnFormats()
    {
        const struct {
            ResultColumn column;
            int precision, decimals;
        } expected[] = {{kXColumn, 5, 3},      {kYColumn, 5, 3},   {kZColumn, 5, 3}, {kLightnessColumn, 3, 1},
                        {kChromaColumn, 4, 2}, {kHueColumn, 4, 2}, {kAColumn, 4, 2}, {kBColumn, 4, 2}};
        for (const auto& e : expected) {
            const auto f = cellFormatOfColumn(e.column);
            QCOMPARE(f.precision, e.precision);
            QCOMPARE(f.decimals, e.decimals);
        }
    }
};

VEXA_TEST_APPLESS_MAIN(ResultColumnsTest)
#include "tst_result_columns.moc"
