// Scan files through compute and spectrum: the same wines in every format
// give the same figures as the spectrum CSV, samples are named by the file
// where it names none, and a fault anywhere writes nothing.
#include "batch/scan_commands.h"
#include "support/test_main.h"

#include <QtTest>

#include <fstream>
#include <sstream>
#include <string>

using namespace vexa;

namespace {

const std::string kScanExamples = VEXA_EXAMPLES_DIR;

struct ScanRun {
    int status = 0;
    std::string out;
    std::string errors;
};

ScanInputs reds()
{
    return {.wine = "red", .pathlength = "1", .values = std::nullopt};
}

ScanRun computeScans(const std::vector<std::string>& inputs, const ScanInputs& scan = reds(),
                     const std::string& output = {})
{
    std::ostringstream out, errors;
    const int status = runComputeScans(inputs, output, {}, scan, out, errors);
    return {status, out.str(), errors.str()};
}

ScanRun spectrumScans(const std::vector<std::string>& inputs, const ScanInputs& scan = reds(),
                      const SpectrumOptions& options = {})
{
    std::ostringstream out, errors;
    const int status = runSpectrumScans(inputs, {}, options, scan, out, errors);
    return {status, out.str(), errors.str()};
}

// The header and the two red wines of the spectrum CSV's own example.
std::string redsOfSpectrumCsv(const SpectrumOptions& options = {})
{
    std::ostringstream out, errors;
    runSpectrum({kScanExamples + "/scans.csv", ""}, options, out, errors);
    std::istringstream lines(out.str());
    std::string result;
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("name") || line.starts_with("Young red") || line.starts_with("Aged red"))
            result += line + "\n";
    return result;
}

std::string temporaryFile(const QTemporaryDir& dir, const std::string& name, const std::string& bytes)
{
    const std::string path = dir.path().toStdString() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

} // namespace

class TestScanFiles : public QObject {
    Q_OBJECT
private slots:
    void sameFiguresInEveryFormat_data();
    void sameFiguresInEveryFormat();
    void quickMethodAsCompute();
    void namedByTheFile();
    void faultsWriteNothing_data();
    void faultsWriteNothing();
};

void TestScanFiles::sameFiguresInEveryFormat_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("referToMm"); // 0: the wine type's reference cell
    QTest::newRow("JCAMP-DX, DIFDUP") << "reds.jdx" << 0;
    QTest::newRow("instrument table, %T, decimal comma") << "reds_percent_t.csv" << 0;
    QTest::newRow("JCAMP-DX, referred to 10 mm") << "reds.jdx" << 10;
    QTest::newRow("instrument table, referred to 10 mm") << "reds_percent_t.csv" << 10;
}

void TestScanFiles::sameFiguresInEveryFormat()
{
    QFETCH(QString, file);
    QFETCH(int, referToMm);
    SpectrumOptions options;
    if (referToMm)
        options.referTo = referToMm;
    const ScanRun run = spectrumScans({kScanExamples + "/scans/" + file.toStdString()}, reds(), options);
    QCOMPARE(run.status, int(kExitSuccess));
    QCOMPARE(run.errors, std::string());
    QCOMPARE(run.out, redsOfSpectrumCsv(options));
}

void TestScanFiles::quickMethodAsCompute()
{
    // Both files at once: each spectrum's figures are those compute gives
    // for its absorbances at 450, 520, 570 and 630 nm, typed as a sample row.
    std::ifstream table(kScanExamples + "/scans.csv");
    std::string header, row;
    std::getline(table, header);
    std::string samples = "name,pathlength_mm,wine,A450,A520,A570,A630\n";
    std::istringstream headers(header);
    std::vector<std::string> names;
    for (std::string field; std::getline(headers, field, ',');)
        names.push_back(field);
    while (std::getline(table, row)) {
        if (!row.starts_with("Young red") && !row.starts_with("Aged red"))
            continue;
        std::istringstream fields(row);
        std::vector<std::string> values;
        for (std::string field; std::getline(fields, field, ',');)
            values.push_back(field);
        samples += values[0] + ",1,red";
        for (const char* wavelength : {"450", "520", "570", "630"})
            samples += "," + values[std::find(names.begin(), names.end(), wavelength) - names.begin()];
        samples += "\n";
    }
    std::istringstream in(samples);
    std::ostringstream typed;
    computeToCsv(in, typed, {});
    const std::string once = typed.str().substr(typed.str().find('\n') + 1);

    const ScanRun run = computeScans({kScanExamples + "/scans/reds.jdx", kScanExamples + "/scans/reds_percent_t.csv"});
    QCOMPARE(run.status, int(kExitSuccess));
    QCOMPARE(run.out, typed.str() + once);
}

void TestScanFiles::namedByTheFile()
{
    QTemporaryDir dir;
    const std::string one = temporaryFile(dir, "Ribera 2024.jdx",
                                          "##TITLE=\n##DATA TYPE=UV/VIS SPECTRUM\n##XUNITS=NANOMETERS\n"
                                          "##YUNITS=ABSORBANCE\n##XYPOINTS=(XY..XY)\n450,0.5\n520,0.6\n570,0.4\n"
                                          "630,0.2\n##END=\n");
    const std::string two = temporaryFile(dir, "lote.csv", "Abs\n450;0,5;0,5\n520;0,6;0,6\n570;0,4;0,4\n630;0,2;0,2\n");
    const ScanRun run = computeScans({one, two}, {.wine = "red", .pathlength = "2", .values = std::nullopt});
    QCOMPARE(run.status, int(kExitSuccess));
    // The method's worked example, four times.
    const std::string figures = "42.292,37.023,33.550,67.3,24.31,18.96,22.99,7.90\n";
    QCOMPARE(run.out, "name,X,Y,Z,L*,C*,h,a*,b*\nRibera 2024," + figures + "lote column 2," + figures + "lote column 3,"
                          + figures);
}

void TestScanFiles::faultsWriteNothing_data()
{
    QTest::addColumn<std::string>("second");
    QTest::addColumn<QString>("wine");
    QTest::addColumn<QString>("message");
    QTest::newRow("a wavelength of the quick method missing")
        << std::string("Mode;Abs\nnm;A;B\n450;0,5;0,5\n630;0,2;0,2\n") << "red"
        << "vexa-batch: SECOND: column 2 (A): the scan has no value at 520 and 570 nm; the four-wavelength method "
           "reads 450, 520, 570 and 630 nm and does not interpolate.\n";
    QTest::newRow("a file that cannot be read")
        << std::string("nm;A\n450;0,5\n") << "red"
        << "vexa-batch: SECOND: the table does not say what its values are: give --values absorbance, --values "
           "percent (transmittance in %) or --values fraction (transmittance from 0 to 1).\n";
    QTest::newRow("no wine type") << std::string("Abs\n450;1\n") << "rouge"
                                  << "vexa-batch: --wine: 'rouge' is not a wine type (red, rose, white or brandy).\n";
}

void TestScanFiles::faultsWriteNothing()
{
    QFETCH(std::string, second);
    QFETCH(QString, wine);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const std::string secondPath = temporaryFile(dir, "second.csv", second);
    const std::string output = dir.path().toStdString() + "/out.csv";
    const ScanRun run = computeScans({kScanExamples + "/scans/reds.jdx", secondPath},
                                     {.wine = wine.toStdString(), .pathlength = "1", .values = std::nullopt}, output);
    QCOMPARE(run.status, int(kExitFailure));
    QCOMPARE(QString::fromStdString(run.errors),
             QString(message).replace("SECOND", QString::fromStdString(secondPath)));
    QVERIFY(!QFile::exists(QString::fromStdString(output)));
}

VEXA_TEST_APPLESS_MAIN(TestScanFiles)
#include "tst_scan_files.moc"
