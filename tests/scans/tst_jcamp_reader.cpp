// The JCAMP-DX reader against files and points that other software made:
// written_*.jdx were written by npm's convert-to-jcamp in each of its forms,
// and written_*points.txt are the points npm's jcampconverter reads from
// them; worked_*.jdx hold one short series in every compressed form, as the
// format's description works it through. Then what must be refused, and how.
#include "scans/jcamp_reader.h"
#include "scans/scan_error.h"
#include "support/test_main.h"

#include <QtTest>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace vexa;

namespace {

std::string fixture(const QString& name)
{
    const QString path = QStringLiteral(VEXA_SCANS_TEST_DATA "/") + name;
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct Point {
    double x, y;
};

std::vector<Point> points(const QString& name)
{
    std::istringstream in(fixture(name));
    std::vector<Point> result;
    for (Point p; in >> p.x >> p.y;)
        result.push_back(p);
    return result;
}

// A simple file around data lines.
std::string uvVis(const std::string& labels, const std::string& data)
{
    return "##TITLE=Test\n##JCAMP-DX=5.01\n##DATA TYPE=UV/VIS SPECTRUM\n##XUNITS=NANOMETERS\n##YUNITS=ABSORBANCE\n"
           + labels + data + "##END=\n";
}

QString refusal(const std::string& text)
{
    try {
        readJcampDx(text);
    } catch (const ScanError& e) {
        return QString::fromStdString(e.what());
    }
    return "read";
}

} // namespace

class TestJcampReader : public QObject {
    Q_OBJECT
private slots:
    void sameAsAnotherReader_data();
    void sameAsAnotherReader();
    void workedExamples_data();
    void workedExamples();
    void compoundFile();
    void refused_data();
    void refused();
};

void TestJcampReader::sameAsAnotherReader_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("transmittance");
    for (const char* form : {"fix", "pac", "sqz", "dif", "difdup"})
        QTest::addRow("%s", form) << QString("written_%1.jdx").arg(form) << "written_points.txt" << false;
    // jcampconverter reads no points from the comma-separated form; the
    // points are those of every other form of the same data.
    QTest::addRow("csv") << "written_csv.jdx"
                         << "written_points.txt" << false;
    QTest::addRow("falling, transmittance") << "written_falling_transmittance.jdx"
                                            << "written_falling_points.txt" << true;
}

void TestJcampReader::sameAsAnotherReader()
{
    QFETCH(QString, file);
    QFETCH(QString, expected);
    QFETCH(bool, transmittance);
    const std::vector<Scan> scans = readJcampDx(fixture(file));
    QCOMPARE(scans.size(), std::size_t(1));
    const std::vector<Point> want = points(expected);
    QVERIFY(want.size() > 200);
    QCOMPARE(scans[0].wavelengths.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        QCOMPARE(scans[0].wavelengths[i], want[i].x);
        QCOMPARE(scans[0].absorbances[i], transmittance ? -std::log10(want[i].y) : want[i].y);
    }
}

void TestJcampReader::workedExamples_data()
{
    QTest::addColumn<QString>("file");
    for (const char* form : {"fix", "pac", "sqz", "dif", "difdup", "difdup_lines"})
        QTest::addRow("%s", form) << QString("worked_%1.jdx").arg(form);
}

void TestJcampReader::workedExamples()
{
    QFETCH(QString, file);
    const std::vector<Scan> scans = readJcampDx(fixture(file));
    QCOMPARE(scans.size(), std::size_t(1));
    const std::vector<double> series{1, 2, 3, 3, 2, 1, 0, -1, -2, -3};
    QCOMPARE(scans[0].absorbances.size(), series.size());
    for (std::size_t i = 0; i < series.size(); ++i) {
        QCOMPARE(scans[0].wavelengths[i], 450.0 + static_cast<double>(i));
        QCOMPARE(scans[0].absorbances[i], series[i] * 0.1);
    }
}

void TestJcampReader::compoundFile()
{
    const std::string text = "##TITLE=Two wines $$ the link block\n##JCAMP-DX=5.01\n##DATA TYPE=LINK\n##BLOCKS=2\n"
                             "##TITLE=Rioja\n##JCAMP-DX=5.01\n##DATA TYPE=UV/VIS SPECTRUM\n##XUNITS=NANOMETERS\n"
                             "##YUNITS=%TRANSMITTANCE\n##NPOINTS=2\n##XYPOINTS=(XY..XY)\n"
                             "450, 10; 520, 1 $$ one pair a line or several\n##END=\n"
                             "##TITLE=Rueda\n##JCAMP-DX=4.24\n##DATA TYPE=UV/VIS SPECTRUM\n##XUNITS=NANOMETERS\n"
                             "##YUNITS=ABSORBANCE\n##XFACTOR=0.5\n##YFACTOR=0.001\n##FIRSTX=450\n##LASTX=451\n"
                             "##NPOINTS=3\n##XYDATA=(X++(Y..Y))\n900 250 251 252\n##END=\n##END=\n";
    const std::vector<Scan> scans = readJcampDx(text);
    QCOMPARE(scans.size(), std::size_t(2));
    QCOMPARE(scans[0].name, std::string("Rioja"));
    QCOMPARE(scans[0].place, std::string("block 1"));
    QCOMPARE(scans[0].wavelengths, (std::vector<double>{450, 520}));
    QCOMPARE(scans[0].absorbances, (std::vector<double>{1, 2}));
    QCOMPARE(scans[1].name, std::string("Rueda"));
    QCOMPARE(scans[1].place, std::string("block 2"));
    QCOMPARE(scans[1].wavelengths, (std::vector<double>{450, 450.5, 451}));
    QCOMPARE(scans[1].absorbances, (std::vector<double>{250 * 0.001, 251 * 0.001, 252 * 0.001}));
}

void TestJcampReader::refused_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<QString>("message");
    const std::string points = "##FIRSTX=450\n##LASTX=452\n##NPOINTS=3\n##XYDATA=(X++(Y..Y))\n";
    QTest::newRow("infrared") << std::string("##TITLE=Polystyrene\n##JCAMP-DX=4.24\n##DATA TYPE=INFRARED SPECTRUM\n"
                                             "##XUNITS=1/CM\n##YUNITS=TRANSMITTANCE\n##XYPOINTS=(XY..XY)\n"
                                             "4000,0.9\n##END=\n")
                              << "line 1: the file is no UV/VIS spectrum in nm: it is an infrared spectrum "
                                 "(##DATA TYPE=INFRARED SPECTRUM, ##XUNITS=1/CM)";
    QTest::newRow("NMR") << std::string("##TITLE=Ethanol\n##JCAMP-DX=5.01\n##DATA TYPE=NMR SPECTRUM\n"
                                        "##XUNITS=HZ\n##YUNITS=ARBITRARY UNITS\n##XYPOINTS=(XY..XY)\n1,2\n##END=\n")
                         << "line 1: the file is no UV/VIS spectrum in nm: it is an NMR spectrum (##DATA TYPE=NMR "
                            "SPECTRUM)";
    QTest::newRow("peak table") << uvVis("##PEAK TABLE=(XY..XY)\n", "450,0.5\n")
                                << "line 1: the file is no UV/VIS spectrum in nm: it is a peak table, not a whole "
                                   "spectrum";
    QTest::newRow("micrometres") << std::string("##TITLE=T\n##DATA TYPE=UV/VIS SPECTRUM\n##XUNITS=MICROMETERS\n"
                                                "##YUNITS=ABSORBANCE\n##XYPOINTS=(XY..XY)\n0.45,1\n##END=\n")
                                 << "line 1: the file is no UV/VIS spectrum in nm: its wavelengths are in "
                                    "MICROMETERS, not in nanometres (##XUNITS=NANOMETERS)";
    QTest::newRow("damaged check value") << uvVis(points, "450AJ\n451CJ\n")
                                         << "line 11: the check value 3 differs from the last value of the line "
                                            "before, 2: a line is damaged";
    QTest::newRow("points short of NPOINTS")
        << uvVis(points, "450AJ\n") << "line 9: ##XYDATA holds 2 points where ##NPOINTS says 3";
    QTest::newRow("a lost line") << uvVis("##FIRSTX=450\n##LASTX=455\n##NPOINTS=6\n##XYDATA=(X++(Y..Y))\n",
                                          "450 1 2\n454 5 6\n")
                                 << "line 11: the line begins at X=454 where point 3 of ##FIRSTX, ##LASTX and "
                                    "##NPOINTS is 452";
    QTest::newRow("DUP of 10^12") << uvVis(points, "450A S000000000000\n")
                                  << "line 10: a repeat count of more than 1000000 points";
    QTest::newRow("DUP beyond NPOINTS") << uvVis(points, "450A Z\n") << "line 10: more points than ##NPOINTS=3";
    QTest::newRow("a million digits") << uvVis(points, "450 " + std::string(1'000'000, '7') + "\n")
                                      << "line 10: a number runs on for more than 64 characters";
    QTest::newRow("BLOCKS of 10^9") << std::string("##TITLE=Many\n##DATA TYPE=LINK\n##BLOCKS=1000000000\n")
                                    << "line 3: ##BLOCKS=1000000000 is more than a file of scans holds (at most "
                                       "10000)";
    QTest::newRow("fewer blocks than BLOCKS")
        << "##TITLE=Two\n##DATA TYPE=LINK\n##BLOCKS=2\n" + uvVis(points, "450 1 2 3\n") + "##END=\n"
        << "line 1: ##BLOCKS=2 but the file holds 1 block";
    QTest::newRow("cut short") << std::string("##TITLE=Cut\n##XYPOINTS=(XY..XY)\n450,1\n")
                               << "line 1: the block begun here has no ##END=; the file is cut short";
    QTest::newRow("transmittance above 1")
        << std::string("##TITLE=T\n##DATA TYPE=UV/VIS SPECTRUM\n##XUNITS=NANOMETERS\n##YUNITS=TRANSMITTANCE\n"
                       "##XYPOINTS=(XY..XY)\n450,0.5\n520,45\n##END=\n")
        << "line 7: a transmittance of 45 is above 1 (TRANSMITTANCE)";
    QTest::newRow("no FIRSTX") << uvVis("##LASTX=452\n##NPOINTS=3\n##XYDATA=(X++(Y..Y))\n", "450 1 2 3\n")
                               << "line 8: ##XYDATA needs ##FIRSTX, ##LASTX and ##NPOINTS before the block's ##END";
    QTest::newRow("missing value") << uvVis(points, "450 1 ? 3\n")
                                   << "line 10: a value is missing ('?'), which a spectrum cannot have";
}

void TestJcampReader::refused()
{
    QFETCH(std::string, text);
    QFETCH(QString, message);
    QCOMPARE(refusal(text), message);
}

VEXA_TEST_APPLESS_MAIN(TestJcampReader)
#include "tst_jcamp_reader.moc"
