#include <QtTest>

#include <limits>

#include "samples/shown_number.h"
#include "support/test_main.h"

using namespace vexa;

class ShownNumberTest : public QObject {
    Q_OBJECT
private slots:
    void texts_data();
    void texts();
};

void ShownNumberTest::texts_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");

    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("fixed") << 24.3149 << 2 << "24.31";
    QTest::newRow("a true half away from zero") << 0.25 << 1 << "0.3";
    QTest::newRow("negative half") << -0.125 << 2 << "-0.13";
    QTest::newRow("just below a half") << 0.35 << 1 << "0.3";
    QTest::newRow("zero without sign") << -0.0 << 1 << "0.0";
    QTest::newRow("rounded to zero keeps its sign") << -0.04 << 1 << "-0.0";
    QTest::newRow("below a million") << 999999.94 << 1 << "999999.9";
    QTest::newRow("a million") << 1e6 << 1 << "1e+06";
    QTest::newRow("six digits, half away from zero") << 1234565.0 << 2 << "1.23457e+06";
    QTest::newRow("huge negative") << -1.5e300 << 1 << "-1.5e+300";
    QTest::newRow("infinite") << -inf << 1 << "-inf";
    QTest::newRow("not a number") << -std::numeric_limits<double>::quiet_NaN() << 1 << "nan";
}

void ShownNumberTest::texts()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(shownNumberText(value, decimals)), text);
}

VEXA_TEST_APPLESS_MAIN(ShownNumberTest)
#include "tst_shown_number.moc"
