// The CIE sums over a transmission spectrum: the white and a grey by
// construction, synthetic spectra against figures computed independently.
#include "spectrum/spectrum_colour.h"
#include "support/test_main.h"

#include <QtTest>

#include <cmath>
#include <functional>
#include <vector>

using namespace vexa;

Q_DECLARE_METATYPE(std::function<double(double)>)

namespace {

using Transmission = std::function<double(double)>;

std::vector<double> sampled(const ReferenceMethod& method, const Transmission& t)
{
    std::vector<double> values;
    for (std::size_t i = 0; i < method.pointCount(); ++i)
        values.push_back(t(method.wavelength(i)));
    return values;
}

double gauss(double wavelength, double centre, double width)
{
    return std::exp(-std::pow((wavelength - centre) / width, 2));
}

} // namespace

class TestReferenceMethod : public QObject {
    Q_OBJECT
private slots:
    void whiteAndGrey_data();
    void whiteAndGrey();
    void whiteOfTheTables();
    void independentSums_data();
    void independentSums();
};

void TestReferenceMethod::whiteAndGrey_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<double>("transmittance");
    QTest::addColumn<double>("lightness");
    // L* of a neutral grey: 116 (T)^(1/3) - 16.
    for (int step : {5, 10}) {
        QTest::addRow("clear, %d nm", step) << step << 1.0 << 100.0;
        QTest::addRow("grey 0.5, %d nm", step) << step << 0.5 << 116 * std::cbrt(0.5) - 16;
        QTest::addRow("dark grey 0.005, %d nm", step) << step << 0.005 << 0.005 * 24389.0 / 27;
    }
}

void TestReferenceMethod::whiteAndGrey()
{
    QFETCH(int, step);
    QFETCH(double, transmittance);
    QFETCH(double, lightness);
    const ReferenceMethod method(step);
    const ColourCoordinates c = method.colour(std::vector<double>(method.pointCount(), transmittance));
    QVERIFY(std::fabs(c.Y - 100 * transmittance) < 1e-12);
    QVERIFY(std::fabs(c.X - method.white().X * transmittance) < 1e-12);
    QVERIFY(std::fabs(c.L - lightness) < 1e-9);
    QVERIFY(std::fabs(c.a) < 1e-9);
    QVERIFY(std::fabs(c.b) < 1e-9);
}

// The tables' white against the one CIE 15 publishes for D65 and the 10
// degree observer (94.811, 100, 107.304, from 1 nm data): the 5 nm sums
// come within a few hundredths.
void TestReferenceMethod::whiteOfTheTables()
{
    const Tristimulus white = ReferenceMethod().white();
    QVERIFY(std::fabs(white.X - 94.811) < 0.005);
    QVERIFY(std::fabs(white.Y - 100) < 1e-12);
    QVERIFY(std::fabs(white.Z - 107.304) < 0.03);
}

// Figures from ArgyllCMS 2.3.1 (Debian's argyll package):
// `spec2cie -i D65 -o 1964_10` on the same spectra given every 5 nm from 380
// to 780 nm. Argyll integrates on its own finer tables, so the two agree to
// a few hundredths, not to the last digit.
void TestReferenceMethod::independentSums_data()
{
    QTest::addColumn<Transmission>("transmission");
    QTest::addColumn<double>("X");
    QTest::addColumn<double>("Y");
    QTest::addColumn<double>("Z");

    QTest::newRow("grey") << Transmission([](double) { return 0.5; }) << 47.4055 << 50.0 << 53.6523;
    QTest::newRow("red wine") << Transmission([](double l) {
        return std::pow(10, -(0.9 * gauss(l, 525, 55) + 0.6 * std::exp(-(l - 380) / 70) + 0.03));
    }) << 46.4274 << 31.1554 << 38.4063;
    QTest::newRow("white wine") << Transmission([](double l) {
        return std::pow(10, -(0.8 * std::exp(-(l - 380) / 45) + 0.01));
    }) << 84.7508 << 91.5470 << 70.6012;
    QTest::newRow("blue-green") << Transmission([](double l) { return std::pow(10, -(0.7 * gauss(l, 640, 60) + 0.1)); })
                                << 44.3822 << 58.3723 << 85.1450;
}

void TestReferenceMethod::independentSums()
{
    QFETCH(Transmission, transmission);
    QFETCH(double, X);
    QFETCH(double, Y);
    QFETCH(double, Z);
    const ReferenceMethod method;
    const Tristimulus sums = method.tristimulus(sampled(method, transmission));
    QVERIFY2(std::fabs(sums.X - X) < 0.04, qPrintable(QString::number(sums.X, 'f', 4)));
    QVERIFY2(std::fabs(sums.Y - Y) < 0.04, qPrintable(QString::number(sums.Y, 'f', 4)));
    QVERIFY2(std::fabs(sums.Z - Z) < 0.04, qPrintable(QString::number(sums.Z, 'f', 4)));
}

VEXA_TEST_APPLESS_MAIN(TestReferenceMethod)
#include "tst_reference_method.moc"
