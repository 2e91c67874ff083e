// Replicate readings gathered into samples: which readings go together, and
// their means and spread against figures worked out by hand (the CIEDE2000
// differences with Sharma, Wu and Dalal's formulae, computed apart).
#include "samples/replicate_groups.h"
#include "support/test_main.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace vexa;

namespace {

struct Reading {
    std::string name;
    double L, a, b;
    double Y = 0;
};
using Readings = std::vector<Reading>;

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

bool near(double actual, double expected, double tolerance = 1e-9)
{
    return std::fabs(actual - expected) < tolerance;
}

bool matches(const std::optional<double>& actual, double expected)
{
    if (std::isnan(expected))
        return !actual.has_value();
    return actual && near(*actual, expected);
}

} // namespace

Q_DECLARE_METATYPE(Readings)

class TestReplicateGroups : public QObject {
    Q_OBJECT
private slots:
    void firstSample_data();
    void firstSample();
    void namesAsHeadersCompare();
};

// The summary of the first sample of each table.
void TestReplicateGroups::firstSample_data()
{
    QTest::addColumn<Readings>("readings");
    QTest::addColumn<long>("count");
    QTest::addColumn<double>("L");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("C");
    QTest::addColumn<double>("h");
    QTest::addColumn<double>("Y");
    QTest::addColumn<double>("sdL");
    QTest::addColumn<double>("sdA");
    QTest::addColumn<double>("sdB");
    QTest::addColumn<double>("largest");

    QTest::newRow("one reading") << Readings{{"Tinto", 40, 35, 12, 11.25}} << 1L << 40.0 << 35.0 << 12.0
                                 << std::hypot(35.0, 12.0) << std::atan2(12.0, 35.0) * 180 / M_PI << 11.25 << kNone
                                 << kNone << kNone << 0.0;
    // Hues of 2.86, 357.40 and 351.83 degrees: their mean angle would be
    // 237 degrees, a blue; the mean a*, b* (21, -1) keeps the rosé red.
    QTest::newRow("across the hue origin") << Readings{{"Rosado", 60, 20, 1, 28},
                                                       {"Otro", 10, 0, 0},
                                                       {"Rosado", 61, 22, -1, 29},
                                                       {"Rosado", 59, 21, -3, 27}}
                                           << 3L << 60.0 << 21.0 << -1.0 << std::sqrt(442.0) << 357.2736890060937
                                           << 28.0 << 1.0 << 1.0 << 2.0 << 2.8048889114033737;
    QTest::newRow("two alike") << Readings{{"Blanco", 95, -2, 10, 88}, {"Blanco", 95, -2, 10, 88}} << 2L << 95.0 << -2.0
                               << 10.0 << std::hypot(2.0, 10.0) << std::atan2(10.0, -2.0) * 180 / M_PI << 88.0 << 0.0
                               << 0.0 << 0.0 << 0.0;
}

void TestReplicateGroups::firstSample()
{
    QFETCH(Readings, readings);
    QFETCH(long, count);
    QFETCH(double, L);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, C);
    QFETCH(double, h);
    QFETCH(double, Y);
    QFETCH(double, sdL);
    QFETCH(double, sdA);
    QFETCH(double, sdB);
    QFETCH(double, largest);
    ReplicateGroups groups;
    for (const Reading& r : readings) {
        ColourCoordinates c;
        c.L = r.L;
        c.a = r.a;
        c.b = r.b;
        c.X = r.Y / 2;
        c.Y = r.Y;
        c.Z = r.Y * 2;
        groups.add(r.name, c);
    }
    const ReplicateSummary s = groups.summaries().front();
    QCOMPARE(s.name, readings.front().name);
    QCOMPARE(s.count, count);
    QVERIFY(near(s.mean.L, L));
    QVERIFY(near(s.mean.a, a));
    QVERIFY(near(s.mean.b, b));
    QVERIFY(near(s.mean.C, C));
    QVERIFY2(near(s.mean.h, h, 1e-7), qPrintable(QString::number(s.mean.h, 'g', 17)));
    QVERIFY(near(s.mean.X, Y / 2) && near(s.mean.Y, Y) && near(s.mean.Z, Y * 2));
    QVERIFY(matches(s.sdL, sdL));
    QVERIFY(matches(s.sdA, sdA));
    QVERIFY(matches(s.sdB, sdB));
    QVERIFY2(near(s.largestDeltaE00, largest, 1e-6), qPrintable(QString::number(s.largestDeltaE00, 'g', 17)));
}

// Case and the spaces around a name do not part readings; anything else
// does, suffixes such as "-2" included. Samples come in first-reading order.
void TestReplicateGroups::namesAsHeadersCompare()
{
    ReplicateGroups groups;
    for (const char* name : {"Tinto", " tinto ", "Tinto-2", "TINTO", "Tinto (2)", "Rosé", "ROSé"})
        groups.add(name, {});
    const auto summaries = groups.summaries();
    QCOMPARE(summaries.size(), std::size_t(4));
    QCOMPARE(summaries[0].name, std::string("Tinto"));
    QCOMPARE(summaries[0].count, 3L);
    QCOMPARE(summaries[1].name, std::string("Tinto-2"));
    QCOMPARE(summaries[2].name, std::string("Tinto (2)"));
    QCOMPARE(summaries[3].count, 2L);
}

VEXA_TEST_APPLESS_MAIN(TestReplicateGroups)
#include "tst_replicate_groups.moc"
