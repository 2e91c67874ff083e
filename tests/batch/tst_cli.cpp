// The program as users run it: exit statuses, what it prints, and the files
// it leaves (or does not leave) behind.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "batch_process.h"
#include "common/version.h"
#include "resultsfile/results_file.h"
#include "shell/chart_image.h"
#include "support/shell_fixture.h"
#include "support/test_main.h"

using namespace vexa::test;

namespace {

const QByteArray kCsvHeader = "name,pathlength_mm,wine,A450,A520,A570,A630\n";
const QByteArray kGood = "Crianza,2,red,0.5,0.6,0.4,0.2\n";
const QByteArray kBad = "Bad,2,red,0.5,O.6,0.4,0.2\n";

// The window's two charts once the example file's samples are calculated in
// it: the a*-b* chart and the L* scale, 2 pixels apart on white, as the chart
// command lays them out.
QImage windowChartsOfExampleFile()
{
    Shell shell;
    shell.calculate("Crianza", "2", {"0.5", "0.6", "0.4", "0.2"});
    shell.calculate("Rosado", "2", {"0.2", "0.1", "0.3", "0.6"});
    shell.ui.RadioButton2->setChecked(true);
    shell.calculate("Albarino", "10", {"0.120", "0.045", "0.030", "0.020"});
    shell.calculate("Brandy solera", "1", {"0.35", "0.12", "0.08", "0.05"});
    const QImage& ab = shell.ui.Imagen->raster().image();
    const QImage& l = shell.ui.Image2->raster().image();
    QImage both(ab.width() + 2 + l.width(), std::max(ab.height(), l.height()), QImage::Format_RGB32);
    both.fill(Qt::white);
    QPainter painter(&both);
    painter.drawImage(0, 0, ab);
    painter.drawImage(ab.width() + 2, 0, l);
    return both;
}

} // namespace

class TestCli : public QObject {
    Q_OBJECT
private slots:
    void helpAndVersion();
    void computeExampleFile();
    void failedRunLeavesNoFile();
    void keepGoing();
    void chart();
    void referenceNeedsAFile();
    void windows1252Input();
    void spectrumExampleFiles();
    void messagesSayWhatToDo_data();
    void messagesSayWhatToDo();
    void spanishCalcFiles_data();
    void spanishCalcFiles();
    void replicateSpread();
};

void TestCli::helpAndVersion()
{
    const Run version = vexaBatch({"--version"});
    QCOMPARE(version.status, 0);
    QCOMPARE(version.out.trimmed(), QByteArray("vexa-batch " VEXA_VERSION));

    const Run help = vexaBatch({"--help"});
    QCOMPARE(help.status, 0);
    QVERIFY(help.out.contains("compute") && help.out.contains("chart"));
    const Run computeHelp = vexaBatch({"compute", "--help"});
    QCOMPARE(computeHelp.status, 0);
    QVERIFY(computeHelp.out.contains("--keep-going") && computeHelp.out.contains("--full"));

    for (const QStringList& wrong :
         {QStringList{}, QStringList{"compute"}, QStringList{"colour", "x.csv"}, QStringList{"chart", "x.csv"}}) {
        const Run run = vexaBatch(wrong);
        QVERIFY2(run.status == 2, qPrintable(wrong.join(' ')));
        QVERIFY(!run.err.isEmpty());
    }
}

// The example of the README, as printed there.
void TestCli::computeExampleFile()
{
    const Run run = vexaBatch({"compute", QStringLiteral(VEXA_EXAMPLES_DIR "/samples.csv")});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.out, QByteArray("name,X,Y,Z,L*,C*,h,a*,b*\n"
                                 "Crianza,42.292,37.023,33.550,67.3,24.31,18.96,22.99,7.90\n"
                                 "Rosado,41.573,56.827,69.128,80.1,35.02,191.60,-34.31,-7.03\n"
                                 "Albariño,85.527,91.126,81.608,96.5,11.51,98.29,-1.66,11.39\n"
                                 "Brandy solera,15.295,12.773,0.576,42.4,67.92,72.55,20.37,64.79\n"));
}

void TestCli::failedRunLeavesNoFile()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("bad.csv"), kCsvHeader + kGood + kBad + kGood);
    writeFile(dir.filePath("old.csv"), "old results\n");

    // A new file is not made, and an existing one is left as it was.
    for (const QString& output : {QStringLiteral("new.csv"), QStringLiteral("old.csv")}) {
        const Run run = vexaBatch({"compute", "bad.csv", "-o", output}, dir.path());
        QCOMPARE(run.status, 2);
        QCOMPARE(run.err,
                 QByteArray("vexa-batch: bad.csv: line 3, A520: 'O.6' is not a valid floating point value.\n"));
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"bad.csv", "old.csv"}));
    QCOMPARE(readFile(dir.filePath("old.csv")), QByteArray("old results\n"));

    const Run missing = vexaBatch({"compute", "none.csv", "-o", "out.csv"}, dir.path());
    QCOMPARE(missing.status, 2);
    QVERIFY(missing.err.startsWith("vexa-batch: none.csv: cannot read it"));
    QVERIFY(!QFile::exists(dir.filePath("out.csv")));

    // An output that cannot be made is named, not the input.
    writeFile(dir.filePath("good.csv"), kCsvHeader + kGood);
    const Run unwritable = vexaBatch({"compute", "good.csv", "-o", "no/such/dir.csv"}, dir.path());
    QCOMPARE(unwritable.status, 2);
    QCOMPARE(unwritable.err, QByteArray("vexa-batch: cannot write no/such/dir.csv: No such file or directory.\n"));

    // A good run replaces the old file.
    QCOMPARE(vexaBatch({"compute", "good.csv", "-o", "old.csv"}, dir.path()).status, 0);
    QCOMPARE(readFile(dir.filePath("old.csv")),
             QByteArray("name,X,Y,Z,L*,C*,h,a*,b*\nCrianza,42.292,37.023,33.550,67.3,24.31,18.96,22.99,7.90\n"));
}

void TestCli::keepGoing()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("bad.csv"), kCsvHeader + kGood + kBad);
    const Run run = vexaBatch({"compute", "bad.csv", "--keep-going", "-o", "out.csv"}, dir.path());
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err, QByteArray("vexa-batch: bad.csv: line 3, A520: 'O.6' is not a valid floating point value.\n"));
    QCOMPARE(readFile(dir.filePath("out.csv")),
             QByteArray("name,X,Y,Z,L*,C*,h,a*,b*,error\n"
                        "Crianza,42.292,37.023,33.550,67.3,24.31,18.96,22.99,7.90,\n"
                        "Bad,,,,,,,,,A520: 'O.6' is not a valid floating point value.\n"));

    // A results file takes the good rows only, and the status still tells of the bad one.
    const Run toResultsFile = vexaBatch({"compute", "bad.csv", "--keep-going", "-o", "out.qrl"}, dir.path());
    QCOMPARE(toResultsFile.status, 1);
    QCOMPARE(toResultsFile.err, run.err);
    QCOMPARE(vexa::readResultsFile(dir.filePath("out.qrl").toStdString()).rowCount(), 2);
}

void TestCli::chart()
{
    QTemporaryDir dir;
    const Run run =
        vexaBatch({"chart", QStringLiteral(VEXA_EXAMPLES_DIR "/samples.csv"), "-o", "chart.png"}, dir.path());
    QCOMPARE(run.status, 0);
    const QImage window = windowChartsOfExampleFile();
    const QImage picture = QImage(dir.filePath("chart.png")).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.size(), QSize(303 + 2 + 35, 305));
    QCOMPARE(picture, window);

    // A chart marks one grid's worth of samples.
    QByteArray many = kCsvHeader;
    for (int i = 0; i < 51; ++i)
        many += kGood;
    writeFile(dir.filePath("many.csv"), many);
    const Run tooMany = vexaBatch({"chart", "many.csv", "-o", "many.png"}, dir.path());
    QCOMPARE(tooMany.status, 2);
    QVERIFY(tooMany.err.contains("at most 50"));
    QVERIFY(!QFile::exists(dir.filePath("many.png")));
}

// The reference is looked for before the rows are written: the samples are
// read twice, which standard input cannot be.
void TestCli::referenceNeedsAFile()
{
    QProcess process;
    process.start(QStringLiteral(VEXA_BATCH_PROGRAM), {"compute", "-", "--reference", "Crianza"});
    process.write(kCsvHeader + kGood);
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 2);
    QVERIFY(process.readAllStandardError().contains("give a file, not standard input"));
}

// A file saved as plain CSV by a spreadsheet on Windows: read as
// Windows-1252 with one note, from a file and from a pipe alike, and its
// names come back the same through a results file and out again.
void TestCli::windows1252Input()
{
    QTemporaryDir dir;
    const QByteArray samples = "name;pathlength_mm;wine;A450;A520;A570;A630\n"
                               "Ros\xe9 a\xf1"
                               "ejo;2;Red, Ros\xe9;0,5;0,6;0,4;0,2\n";
    writeFile(dir.filePath("w.csv"), samples);
    const QByteArray results = "name;X;Y;Z;L*;C*;h;a*;b*\n"
                               "Ros\xc3\xa9 a\xc3\xb1"
                               "ejo;42,292;37,023;33,550;67,3;24,31;18,96;22,99;7,90\n";

    const Run file = vexaBatch({"compute", "w.csv"}, dir.path());
    QCOMPARE(file.status, 0);
    QCOMPARE(file.out, results);
    QCOMPARE(file.err, QByteArray("vexa-batch: w.csv is not UTF-8; read as Windows-1252.\n"));

    QProcess pipe;
    pipe.setWorkingDirectory(dir.path());
    pipe.start(QStringLiteral(VEXA_BATCH_PROGRAM), {"compute", "-"});
    pipe.write(samples);
    pipe.closeWriteChannel();
    QVERIFY(pipe.waitForFinished(60000));
    QCOMPARE(pipe.exitCode(), 0);
    QCOMPARE(pipe.readAllStandardOutput(), results);
    QCOMPARE(pipe.readAllStandardError(),
             QByteArray("vexa-batch: standard input is not UTF-8; read as Windows-1252.\n"));

    const Run qrl = vexaBatch({"compute", "w.csv", "-o", "w.qrl"}, dir.path());
    QCOMPARE(qrl.status, 0);
    QCOMPARE(qrl.err, file.err);
    QCOMPARE(vexaBatch({"convert", "w.qrl", "-o", "back.csv", "--delimiter", ";"}, dir.path()).status, 0);
    QCOMPARE(readFile(dir.filePath("back.csv")), results);
}

// The README's spectrum example: the same wines every 5 nm and every 1 nm
// give the same table. A bad file writes nothing; chart reads spectra too.
void TestCli::spectrumExampleFiles()
{
    // dEab_quick by hand for the young red: the root of 0.1^2 + 1.02^2 + 7.1^2.
    const QByteArray expected =
        "name,X,Y,Z,L*,C*,h,a*,b*,L*_quick,a*_quick,b*_quick,dE00_quick,dEab_quick,CI,tint,yellow_pct,red_pct,"
        "blue_pct,dA_pct\n"
        "Young red,35.756,20.871,34.292,52.8,67.14,344.40,64.66,-18.09,52.7,63.64,-25.19,2.89,7.17,10.834,0.311,21.6,"
        "69.7,8.7,78.2\n"
        "Aged red,34.412,24.792,14.621,56.9,48.25,28.11,42.55,22.73,56.9,39.86,19.69,1.54,4.06,11.009,0.781,39.1,50.2,"
        "10.7,50.3\n"
        "Rosé,85.436,83.721,83.815,93.3,12.47,20.27,11.70,4.32,93.5,12.65,2.94,1.39,1.69,1.456,0.794,42.9,54.1,3.0,"
        "57.6\n"
        "White,88.864,96.450,81.364,98.6,15.95,107.10,-4.69,15.24,98.5,-3.45,13.49,1.57,2.15,0.297,17.262,93.1,5.4,"
        "1.5,-777.2\n";
    for (const char* file : {"scans.csv", "scans_1nm.csv"}) {
        const Run run = vexaBatch({"spectrum", QStringLiteral(VEXA_EXAMPLES_DIR "/") + file});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.out, expected);
    }

    QTemporaryDir dir;
    writeFile(dir.filePath("short.csv"), "name,pathlength_mm,wine,380,385,390\nA,2,red,0.1,0.1,0.1\n");
    const Run bad = vexaBatch({"spectrum", "short.csv", "-o", "out.csv"}, dir.path());
    QCOMPARE(bad.status, 2);
    QVERIFY(bad.err.startsWith("vexa-batch: short.csv: the header has no column 395"));
    QVERIFY(!QFile::exists(dir.filePath("out.csv")));

    const Run chart =
        vexaBatch({"chart", QStringLiteral(VEXA_EXAMPLES_DIR "/scans.csv"), "-o", "chart.png"}, dir.path());
    QCOMPARE(chart.status, 0);
    QCOMPARE(QImage(dir.filePath("chart.png")).size(), QSize(303 + 2 + 35, 305));
}

// Mistakes a user can act on, told so: the message names the fault and
// the way out, and nothing is written.
void TestCli::messagesSayWhatToDo_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input"); // in.csv, when given
    QTest::addColumn<QByteArray>("err");
    QTest::newRow("mistyped command")
        << QStringList{"comptue", "in.csv"} << QByteArray()
        << QByteArray("vexa-batch: unknown command 'comptue'; did you mean 'compute'? The commands: compute, "
                      "spectrum, convert, chart, sheet, journal.\nRun 'vexa-batch --help' for the commands.\n");
    const QByteArray unknownOutput = " is not a kind of file vexa-batch writes: it writes CSV (.csv), results "
                                     "files (.qrl or .txt), PNG pictures (.png) and PDF files (.pdf).\n";
    QTest::newRow("output of a kind not written, compute")
        << QStringList{"compute", "in.csv", "-o", "out.xlsx"} << kCsvHeader + kGood
        << "vexa-batch: the output out.xlsx" + unknownOutput;
    QTest::newRow("output of a kind not written, convert")
        << QStringList{"convert", "in.csv", "-o", "out.ods"} << QByteArray("name,X,Y,Z,L*,C*,h,a*,b*\n")
        << "vexa-batch: the output out.ods" + unknownOutput;
    QTest::newRow("decimal commas in a comma file")
        << QStringList{"compute", "in.csv", "-o", "out.csv"} << kCsvHeader + "Crianza,2,red,0,5,0,6,0,4,0,2\n"
        << QByteArray("vexa-batch: in.csv: line 2: 11 fields where the header has 7; its numbers seem split at "
                      "decimal commas: with decimal commas, separate the fields with ';'.\n");
    QTest::newRow("decimal commas in a comma file of results")
        << QStringList{"convert", "in.csv", "-o", "out.qrl"}
        << QByteArray("name,X,Y,Z,L*,C*,h,a*,b*\nRosado,41,573,56,827,69,128,80,1,35,02,191,60,-34,31,-7,03\n")
        << QByteArray("vexa-batch: in.csv: line 2: 17 fields where the header has 9; its numbers seem split at "
                      "decimal commas: with decimal commas, separate the fields with ';'.\n");
    QTest::newRow("one field too many is only counted")
        << QStringList{"compute", "in.csv", "-o", "out.csv"} << kCsvHeader + "Crianza,2,red,0.5,0.6,0.4,0.2,0\n"
        << QByteArray("vexa-batch: in.csv: line 2: 8 fields where the header has 7.\n");
}

void TestCli::messagesSayWhatToDo()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, err);
    QTemporaryDir dir;
    if (!input.isEmpty())
        writeFile(dir.filePath("in.csv"), input);
    const Run run = vexaBatch(arguments, dir.path());
    QCOMPARE(run.status, 2);
    QCOMPARE(run.err, err);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), input.isEmpty() ? QStringList() : QStringList{"in.csv"});
}

// Files LibreOffice Calc wrote as its default "Text CSV" under es_ES.UTF-8
// (soffice --headless --convert-to csv): fields separated by commas, numbers
// quoted with a decimal comma, text in Windows-1252 ("Albariño"). Every
// command that reads them reads the numbers as Calc meant them.
void TestCli::spanishCalcFiles_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("out"); // standard output, or the CSV file written
    const QString samples = QStringLiteral(VEXA_BATCH_TEST_DATA "/calc_es/samples.csv");
    const QString spectra = QStringLiteral(VEXA_BATCH_TEST_DATA "/calc_es/spectra.csv");
    const QString results = QStringLiteral(VEXA_BATCH_TEST_DATA "/calc_es/results.csv");
    QTest::newRow("compute") << QStringList{"compute", samples}
                             << QByteArray("name,X,Y,Z,L*,C*,h,a*,b*\n"
                                           "Crianza,42.292,37.023,33.550,67.3,24.31,18.96,22.99,7.90\n"
                                           "Albariño,85.527,91.126,81.608,96.5,11.51,98.29,-1.66,11.39\n");
    QTest::newRow("spectrum")
        << QStringList{"spectrum", spectra}
        << QByteArray("name,X,Y,Z,L*,C*,h,a*,b*,L*_quick,a*_quick,b*_quick,dE00_quick,dEab_quick,CI,tint,"
                      "yellow_pct,red_pct,blue_pct,dA_pct\n"
                      "Young red,35.756,20.871,34.292,52.8,67.14,344.40,64.66,-18.09,52.7,63.64,-25.19,2.89,7.17,"
                      "10.834,0.311,21.6,69.7,8.7,78.2\n"
                      "Aged red,34.412,24.792,14.621,56.9,48.25,28.11,42.55,22.73,56.9,39.86,19.69,1.54,4.06,"
                      "11.009,0.781,39.1,50.2,10.7,50.3\n");
    // Calc drops the trailing zeros of the grid's texts.
    QTest::newRow("convert") << QStringList{"convert", results, "-o", "r.qrl"}
                             << QByteArray("name,X,Y,Z,L*,C*,h,a*,b*\n"
                                           "Crianza,42.292,37.023,33.55,67.3,24.31,18.96,22.99,7.9\n"
                                           "Rosado,41.573,56.827,69.128,80.1,35.02,191.6,-34.31,-7.03\n");
    QTest::newRow("chart") << QStringList{"chart", samples, "-o", "c.png"} << QByteArray();
    QTest::newRow("sheet") << QStringList{"sheet", spectra, "-o", "s.pdf"} << QByteArray();
}

void TestCli::spanishCalcFiles()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, out);
    QTemporaryDir dir;
    const Run run = vexaBatch(arguments, dir.path());
    QVERIFY2(run.status == 0, run.err.constData());
    const QByteArray note = "vexa-batch: " + arguments[1].toUtf8() + " is not UTF-8; read as Windows-1252.\n";
    QCOMPARE(run.err, arguments[1].endsWith("samples.csv") ? note : QByteArray());
    if (arguments.contains("r.qrl")) {
        // Rows read back as calculated, not as selected ones: X to b* with a point.
        QCOMPARE(vexaBatch({"convert", "r.qrl", "-o", "r.csv"}, dir.path()).status, 0);
        QCOMPARE(readFile(dir.filePath("r.csv")), out);
    } else if (arguments.size() > 2) {
        QVERIFY(QFileInfo(dir.filePath(arguments.last())).size() > 0);
    } else {
        QCOMPARE(run.out, out);
    }
}

// Two wines read as one sample spread 46 CIEDE2000 units (the README's dE00
// of Rosado from Crianza): beyond --max-spread 40 the status is 1 and the
// file is written whole; --max-spread alone and --replicates with a results
// file or --reference are refused.
void TestCli::replicateSpread()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("in.csv"), "sample," + kCsvHeader + "W," + kGood + "W,Rosado,2,rose,0.2,0.1,0.3,0.6\n");
    const Run wide = vexaBatch({"compute", "in.csv", "--replicates", "--max-spread", "40"}, dir.path());
    QCOMPARE(wide.status, 1);
    QCOMPARE(wide.err, QByteArray());
    const QList<QByteArray> lines = wide.out.split('\n');
    QCOMPARE(lines[0], QByteArray("name,n,X,Y,Z,L*,C*,h,a*,b*,sd_L*,sd_a*,sd_b*,dE00_max,spread_ok"));
    QVERIFY2(lines[1].startsWith("W,2,") && lines[1].endsWith(",no"), lines[1].constData());
    QCOMPARE(lines[1].split(',')[13].left(3), QByteArray("46."));
    QCOMPARE(vexaBatch({"compute", "in.csv", "--replicates", "--max-spread", "50"}, dir.path()).status, 0);

    const Run alone = vexaBatch({"compute", "in.csv", "--max-spread", "1"}, dir.path());
    QCOMPARE(alone.status, 2);
    QVERIFY2(alone.err.contains("--max-spread requires --replicates"), alone.err.constData());
    const Run qrl = vexaBatch({"compute", "in.csv", "--replicates", "-o", "out.qrl"}, dir.path());
    QCOMPARE(qrl.status, 2);
    QCOMPARE(qrl.err,
             QByteArray("vexa-batch: in.csv: --replicates writes one CSV row a sample; write CSV (-o OUT.csv).\n"));
    QVERIFY(!QFile::exists(dir.filePath("out.qrl")));
    const Run reference = vexaBatch({"compute", "in.csv", "--replicates", "--reference", "W"}, dir.path());
    QCOMPARE(reference.status, 2);
    QCOMPARE(reference.err, QByteArray("vexa-batch: in.csv: --replicates writes one CSV row a sample; --reference and "
                                       "--swatch do not go with it.\n"));
}

VEXA_TEST_MAIN(TestCli)
#include "tst_cli.moc"
