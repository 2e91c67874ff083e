// Glories' indices against figures worked out by hand, in cells of 1, 2 and
// 10 mm, and the absorbances that leave an index undefined.
#include "spectrum/glories_indices.h"
#include "support/test_main.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <optional>

using namespace vexa;

namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// A table's figure: NaN stands for an index that has to be missing.
bool matches(const std::optional<double>& actual, double expected)
{
    if (std::isnan(expected))
        return !actual.has_value();
    return actual && std::fabs(*actual - expected) < 1e-9;
}

} // namespace

class TestGloriesIndices : public QObject {
    Q_OBJECT
private slots:
    void byHand_data();
    void byHand();
};

void TestGloriesIndices::byHand_data()
{
    QTest::addColumn<double>("a420");
    QTest::addColumn<double>("a520");
    QTest::addColumn<double>("a620");
    QTest::addColumn<double>("pathlength");
    QTest::addColumn<double>("intensity");
    QTest::addColumn<double>("tint");
    QTest::addColumn<double>("yellow");
    QTest::addColumn<double>("red");
    QTest::addColumn<double>("blue");
    QTest::addColumn<double>("brilliance");

    // 2 mm: x5 gives 1.5, 2.5, 0.5; dA = 1 - 2.0 / 5.0.
    QTest::newRow("young red, 2 mm") << 0.30 << 0.50 << 0.10 << 2.0 << 4.5 << 0.6 << 100.0 / 3 << 500.0 / 9 << 100.0 / 9
                                     << 60.0;
    // 10 mm: as read; more yellow than red gives a negative dA.
    QTest::newRow("white, 10 mm") << 0.12 << 0.04 << 0.02 << 10.0 << 0.18 << 3.0 << 200.0 / 3 << 200.0 / 9 << 100.0 / 9
                                  << -75.0;
    // 1 mm: x10 gives 1.0, 0, 0.5; no tint, no dA, the shares still there.
    QTest::newRow("A520 of 0, 1 mm") << 0.10 << 0.0 << 0.05 << 1.0 << 1.5 << kNone << 200.0 / 3 << 0.0 << 100.0 / 3
                                     << kNone;
    QTest::newRow("water") << 0.0 << 0.0 << 0.0 << 10.0 << 0.0 << kNone << kNone << kNone << kNone << kNone;
}

void TestGloriesIndices::byHand()
{
    QFETCH(double, a420);
    QFETCH(double, a520);
    QFETCH(double, a620);
    QFETCH(double, pathlength);
    QFETCH(double, intensity);
    QFETCH(double, tint);
    QFETCH(double, yellow);
    QFETCH(double, red);
    QFETCH(double, blue);
    QFETCH(double, brilliance);
    const GloriesIndices indices = gloriesIndices(a420, a520, a620, pathlength);
    QVERIFY(std::fabs(indices.intensity - intensity) < 1e-9);
    QVERIFY(matches(indices.tint, tint));
    QVERIFY(matches(indices.yellowPercent, yellow));
    QVERIFY(matches(indices.redPercent, red));
    QVERIFY(matches(indices.bluePercent, blue));
    QVERIFY(matches(indices.redBrilliance, brilliance));
}

VEXA_TEST_APPLESS_MAIN(TestGloriesIndices)
#include "tst_glories_indices.moc"
