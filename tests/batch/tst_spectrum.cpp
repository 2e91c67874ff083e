// Spectrum files: how they are sampled, that the quick columns are compute's
// own figures, and the faults that stop a run.
#include "batch/commands.h"
#include "batch/sample_rows.h"
#include "support/test_main.h"

#include <QtTest>

#include <charconv>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using namespace vexa;

namespace {

// A smooth red-wine-like absorbance spectrum for a 2 mm cell.
double redWine(int wavelength)
{
    const double l = wavelength;
    return 0.9 * std::exp(-std::pow((l - 525) / 55, 2)) + 0.6 * std::exp(-(l - 380) / 70) + 0.03;
}

std::string number(double value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
    return std::string(buffer, result.ptr);
}

// A spectrum file of one sample with its absorbances every `step` nm from
// 380 nm to `last`; `suffix` follows each wavelength in the header.
std::string spectrumFile(int step, int last = 780, const std::string& suffix = "",
                         const std::string& row = "Tinto,2,red", double (*absorbance)(int) = redWine)
{
    std::string header = "name,pathlength_mm,wine";
    std::string values = row;
    for (int wavelength = 380; wavelength <= last; wavelength += step) {
        header += "," + std::to_string(wavelength) + suffix;
        values += "," + number(absorbance(wavelength));
    }
    return header + "\n" + values + "\n";
}

struct Output {
    std::string csv;
    std::vector<std::string> notes;
    std::string error;
};

Output spectrum(const std::string& input, bool fullPrecision = false)
{
    std::istringstream in(input);
    std::ostringstream out;
    Output output;
    try {
        spectrumToCsv(in, out, {.fullPrecision = fullPrecision, .delimiter = {}, .journal = {}, .computed = {}},
                      [&](const std::string& note) { output.notes.push_back(note); });
    } catch (const std::exception& e) {
        output.error = e.what();
    }
    output.csv = out.str();
    return output;
}

std::vector<std::string> split(const std::string& line, char delimiter = ',')
{
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, delimiter);)
        fields.push_back(field);
    return fields;
}

// The fields of the second line (the first sample) of a CSV text.
std::vector<std::string> firstRow(const std::string& csv)
{
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line);
    std::getline(in, line);
    return split(line);
}

} // namespace

class TestSpectrum : public QObject {
    Q_OBJECT
private slots:
    void samplingSteps_data();
    void samplingSteps();
    void endAt770IsExtended();
    void quickColumnsAreCompute();
    void badInput_data();
    void badInput();
};

// The same smooth spectrum read every 1, 2, 5 or 10 nm.
void TestSpectrum::samplingSteps_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<int>("notes");
    QTest::newRow("1 nm") << 1 << "" << 0.01 << 0;
    QTest::newRow("2 nm, halfway values at 385 nm and the like") << 2 << "nm" << 0.01 << 0;
    QTest::newRow("10 nm, summed every 10 nm") << 10 << " nm" << 0.05 << 1;
}

void TestSpectrum::samplingSteps()
{
    QFETCH(int, step);
    QFETCH(QString, suffix);
    QFETCH(double, tolerance);
    QFETCH(int, notes);
    const Output five = spectrum(spectrumFile(5), true);
    const Output other = spectrum(spectrumFile(step, 780, suffix.toStdString()), true);
    QCOMPARE(other.error, std::string());
    QCOMPARE(static_cast<int>(other.notes.size()), notes);
    const auto expected = firstRow(five.csv);
    const auto actual = firstRow(other.csv);
    // L*, a*, b* of the reference method: columns 5, 8 and 9.
    for (int column : {4, 7, 8})
        QVERIFY2(std::fabs(std::stod(actual[column]) - std::stod(expected[column])) < tolerance,
                 qPrintable(QString::fromStdString(actual[column] + " against " + expected[column])));
}

void TestSpectrum::endAt770IsExtended()
{
    for (int step : {1, 5}) {
        const Output short770 = spectrum(spectrumFile(step, 770));
        std::string byHand = spectrumFile(step, 770);
        std::string header = byHand.substr(0, byHand.find('\n'));
        std::string values = byHand.substr(byHand.find('\n') + 1);
        values.pop_back();
        for (int wavelength = 770 + step; wavelength <= 780; wavelength += step) {
            header += "," + std::to_string(wavelength);
            values += "," + number(redWine(770));
        }
        const Output extended = spectrum(header + "\n" + values + "\n");
        QCOMPARE(short770.error, std::string());
        QCOMPARE(short770.csv, extended.csv);
        QCOMPARE(short770.notes,
                 std::vector<std::string>{"the spectra end at 770 nm; 775 and 780 nm take the value at 770 nm"});
        QVERIFY(extended.notes.empty());
    }
}

// The quick columns against compute on the four absorbances, as they are
// written in the spectrum file, for both wine types and other cells.
void TestSpectrum::quickColumnsAreCompute()
{
    const std::vector<std::string> rows{"Tinto,2,red", "Rosado,1,rose", "Blanco,10,white", "Brandy,5,brandy"};
    std::string spectra;
    std::string samples = "name,pathlength_mm,wine,A450,A520,A570,A630\n";
    for (const std::string& row : rows) {
        const std::string file = spectrumFile(10, 780, "", row);
        spectra += spectra.empty() ? file : file.substr(file.find('\n') + 1);
        samples += row;
        for (int wavelength : {450, 520, 570, 630})
            samples += "," + number(redWine(wavelength));
        samples += "\n";
    }
    for (bool full : {false, true}) {
        std::istringstream spectraIn(spectra);
        std::istringstream samplesIn(samples);
        std::ostringstream spectraOut;
        std::ostringstream samplesOut;
        spectrumToCsv(spectraIn, spectraOut, {.fullPrecision = full, .delimiter = {}, .journal = {}, .computed = {}});
        ComputeOptions options;
        options.fullPrecision = full;
        computeToCsv(samplesIn, samplesOut, options);
        std::istringstream spectraLines(spectraOut.str());
        std::istringstream samplesLines(samplesOut.str());
        std::string spectrumLine;
        std::string sampleLine;
        std::getline(spectraLines, spectrumLine);
        std::getline(samplesLines, sampleLine);
        int count = 0;
        while (std::getline(spectraLines, spectrumLine) && std::getline(samplesLines, sampleLine)) {
            const auto quick = split(spectrumLine);
            const auto computed = split(sampleLine);
            QCOMPARE(quick.size(), std::size_t(13));
            QCOMPARE(quick[9], computed[4]);  // L*
            QCOMPARE(quick[10], computed[7]); // a*
            QCOMPARE(quick[11], computed[8]); // b*
            ++count;
        }
        QCOMPARE(count, 4);
    }
}

void TestSpectrum::badInput_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("message");

    const std::string good = spectrumFile(5);
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return QString::fromStdString(text);
    };
    const std::string at450 = "," + number(redWine(450)) + ",";

    QTest::newRow("missing wavelength") << replaced(",385,", ",")
                                        << "the header has no column 385 (a spectrum in 5 nm steps needs every "
                                           "wavelength from 380 nm to 780 nm, or to 770 nm)";
    QTest::newRow("stops short") << QString::fromStdString(spectrumFile(5, 700))
                                 << "the header has no column 705 (a spectrum in 5 nm steps needs every wavelength "
                                    "from 380 nm to 780 nm, or to 770 nm)";
    QTest::newRow("uneven step") << QString::fromStdString(spectrumFile(3))
                                 << "the wavelengths are 3 nm apart; a spectrum needs steps of 1, 2, 5 or 10 nm";
    QTest::newRow("wavelength twice") << replaced(",385,", ",450nm,") << "the header names the wavelength 450 nm twice";
    QTest::newRow("no pathlength column")
        << replaced("pathlength_mm", "cell") << "the header has no column pathlength_mm";
    QTest::newRow("not a number") << replaced(at450, ",0.4x,")
                                  << "line 2, 450: '0.4x' is not a valid floating point value";
    QTest::newRow("empty value") << replaced(at450, ",,") << "line 2, 450: no value";
    QTest::newRow("fewer points than columns") << QString::fromStdString(good.substr(0, good.rfind(',')) + "\n")
                                               << "line 2: 83 fields where the header has 84";
    QTest::newRow("negative pathlength") << replaced("Tinto,2,", "Tinto,-2,")
                                         << "line 2, pathlength_mm: '-2' is not a pathlength above 0 mm";
    QTest::newRow("zero pathlength") << replaced("Tinto,2,", "Tinto,0,")
                                     << "line 2, pathlength_mm: '0' is not a pathlength above 0 mm";
    QTest::newRow("wine type") << replaced(",red,", ",tawny,")
                               << "line 2, wine: 'tawny' is not a wine type (red, rose, white or brandy)";
}

void TestSpectrum::badInput()
{
    QFETCH(QString, input);
    QFETCH(QString, message);
    const Output output = spectrum(input.toStdString());
    QCOMPARE(QString::fromStdString(output.error), message);
}

VEXA_TEST_APPLESS_MAIN(TestSpectrum)
#include "tst_spectrum.moc"
