// Tables of scans as instruments and spreadsheets export them: the layout,
// the kind of values told from their words or the option, and what is
// refused, with its line and column.
#include "scans/instrument_table.h"
#include "scans/scan_error.h"
#include "scans/scan_file.h"
#include "support/test_main.h"

#include <QtTest>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

using namespace vexa;

Q_DECLARE_METATYPE(std::optional<TableValues>)

namespace {

QString refusal(const std::string& text, std::optional<TableValues> values = std::nullopt)
{
    try {
        readInstrumentTable(text, values);
    } catch (const ScanError& e) {
        return QString::fromStdString(e.what());
    }
    return "read";
}

} // namespace

class TestInstrumentTable : public QObject {
    Q_OBJECT
private slots:
    void layouts_data();
    void layouts();
    void spreadsheetInWindows1252();
    void savedByLibreOfficeInSpanish();
    void unicodeTextFromSpreadsheets();
    void refused_data();
    void refused();
};

void TestInstrumentTable::layouts_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<std::optional<TableValues>>("values");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("metadata");
    QTest::addColumn<std::vector<double>>("wavelengths");
    QTest::addColumn<std::vector<double>>("second"); // the second sample's absorbances

    QTest::newRow("semicolons, decimal comma, %T, metadata")
        << std::string("Instrument;Cary 60\r\nOperator;M. Ruiz\r\n\r\nMode;%T\r\nnm;Rioja;Rueda\r\n"
                       "450;12,5;80\r\n451;13;10\r\n")
        << std::optional<TableValues>() << QStringList{"Rioja", "Rueda"}
        << QStringList{"Instrument;Cary 60", "Operator;M. Ruiz", "Mode;%T"} << std::vector<double>{450, 451}
        << std::vector<double>{-std::log10(80.0 / 100), -std::log10(10.0 / 100)};
    QTest::newRow("TAB, falling, absorbance in the header")
        << std::string("Wavelength (nm)\tA (Abs)\t\"B; quoted\"\n630\t0.1\t0.25\n520\t0.2\t0.5\n")
        << std::optional<TableValues>() << QStringList{"A (Abs)", "B; quoted"} << QStringList{}
        << std::vector<double>{630, 520} << std::vector<double>{0.25, 0.5};
    QTest::newRow("commas, no words, --values fraction, trailing empty column")
        << std::string("nm,s1,s2,\n450,0.5,0.1,\n452.5,0.5,1,\n") << std::optional(TableValues::FractionTransmittance)
        << QStringList{"s1", "s2"} << QStringList{} << std::vector<double>{450, 452.5} << std::vector<double>{1, -0.0};
    QTest::newRow("no header row") << std::string("450;1;2\n460;3;4\n") << std::optional(TableValues::Absorbance)
                                   << QStringList{"", ""} << QStringList{} << std::vector<double>{450, 460}
                                   << std::vector<double>{2, 4};
}

void TestInstrumentTable::layouts()
{
    QFETCH(std::string, text);
    QFETCH(std::optional<TableValues>, values);
    QFETCH(QStringList, names);
    QFETCH(QStringList, metadata);
    QFETCH(std::vector<double>, wavelengths);
    QFETCH(std::vector<double>, second);
    const InstrumentTable table = readInstrumentTable(text, values);
    QStringList readNames;
    for (const Scan& scan : table.scans)
        readNames << QString::fromStdString(scan.name);
    QCOMPARE(readNames, names);
    QStringList readMetadata;
    for (const std::string& line : table.metadata)
        readMetadata << QString::fromStdString(line);
    QCOMPARE(readMetadata, metadata);
    QCOMPARE(table.scans[1].place, std::string("column 3"));
    QCOMPARE(table.scans[1].wavelengths, wavelengths);
    QCOMPARE(table.scans[1].absorbances, second);
}

void TestInstrumentTable::spreadsheetInWindows1252()
{
    // LibreOffice, es_ES, "Western Europe (Windows-1252)", ';' between fields.
    const std::string bytes = "Espectrofot\xf3metro;UV-1800\nLongitud de onda (nm);Ros\xe9;Tinto a\xf1"
                              "ejo\n"
                              "450;0,125;0,5\n520;0,25;1,25\n";
    const ScanFile file = readScanText(bytes, TableValues::Absorbance);
    QVERIFY(file.readAsWindows1252);
    QCOMPARE(file.format, ScanFormat::InstrumentTable);
    QCOMPARE(file.metadata, std::vector<std::string>{"Espectrofotómetro;UV-1800"});
    QCOMPARE(file.scans.size(), std::size_t(2));
    QCOMPARE(file.scans[0].name, std::string("Rosé"));
    QCOMPARE(file.scans[1].name, std::string("Tinto añejo"));
    QCOMPARE(file.scans[1].absorbances, (std::vector<double>{0.5, 1.25}));
}

void TestInstrumentTable::savedByLibreOfficeInSpanish()
{
    // The %T example table opened in LibreOffice Calc under es_ES and saved as
    // "Text CSV" with ';', Windows-1252: Calc adds empty fields to the
    // shorter lines and writes the blank line as ";;".
    const ScanFile file = readScanFile(VEXA_SCANS_TEST_DATA "/calc_es_tintos.csv", std::nullopt);
    QVERIFY(file.readAsWindows1252);
    QCOMPARE(file.format, ScanFormat::InstrumentTable);
    QCOMPARE(file.scans.size(), std::size_t(2));
    QCOMPARE(file.scans[0].name, std::string("Tinto joven"));
    QCOMPARE(file.scans[1].name, std::string("Tinto añejo"));
    QCOMPARE(file.scans[1].wavelengths.size(), std::size_t(81));
    QCOMPARE(file.scans[1].wavelengths.front(), 380.0);
    QCOMPARE(file.scans[1].wavelengths.back(), 780.0);
    QVERIFY(std::abs(file.scans[0].absorbances.front() + std::log10(0.36974303)) < 1e-12);
    QVERIFY(std::abs(file.scans[1].absorbances.front() + std::log10(0.23072784)) < 1e-12);
}

void TestInstrumentTable::unicodeTextFromSpreadsheets()
{
    // Excel's "Unicode text": UTF-16, little-endian, with a byte order mark, TAB between fields.
    const std::u16string table = u"\uFEFFMode\tAbsorbance\r\nnm\tRosé\r\n450\t0,5\r\n520\t0,25\r\n";
    std::string bytes;
    for (char16_t unit : table) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    const ScanFile file = readScanText(bytes, std::nullopt);
    QCOMPARE(file.scans.size(), std::size_t(1));
    QCOMPARE(file.scans[0].name, std::string("Rosé"));
    QCOMPARE(file.scans[0].absorbances, (std::vector<double>{0.5, 0.25}));
}

void TestInstrumentTable::refused_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<std::optional<TableValues>>("values");
    QTest::addColumn<QString>("message");
    const std::optional<TableValues> told;
    const std::string percentHeader = "Mode;%T\nnm;Rioja;Rueda\n";
    QTest::newRow("kind not told") << std::string("nm;Rioja\n450;0,5\n") << told
                                   << "the table does not say what its values are: give --values absorbance, "
                                      "--values percent (transmittance in %) or --values fraction (transmittance "
                                      "from 0 to 1)";
    QTest::newRow("two kinds told") << std::string("Abs;%T\nnm;Rioja\n450;0,5\n") << told
                                    << "the table's words name more than one kind of value: give --values "
                                       "absorbance, --values percent (transmittance in %) or --values fraction "
                                       "(transmittance from 0 to 1)";
    QTest::newRow("transmittance of 0") << percentHeader + "450;12;0\n"
                                        << told << "line 3, column 3 (Rueda): a transmittance of 0 is not above 0";
    QTest::newRow("above 100 %") << percentHeader + "450;12;5\n451;100,5;5\n"
                                 << told << "line 4, column 2 (Rioja): a transmittance of 100,5 is above 100 %";
    QTest::newRow("fraction above 1") << std::string("nm,T1\n450,0.5\n451,45\n")
                                      << std::optional(TableValues::FractionTransmittance)
                                      << "line 3, column 2 (T1): a transmittance of 45 is above 1 (--values percent "
                                         "reads transmittance in %)";
    QTest::newRow("wavelengths out of order")
        << percentHeader + "450;1;1\n455;1;1\n452;1;1\n"
        << told
        << "line 5, column 1 (nm): the wavelength 452 does not follow the one above "
           "it; the wavelengths must rise or fall throughout";
    QTest::newRow("short row") << percentHeader + "450;1;1\n451;1\n"
                               << told << "line 4: 2 fields where the table has 3";
    QTest::newRow("empty value") << percentHeader + "450;1;\n451;1;1\n" << told << "line 3, column 3 (Rueda): no value";
    QTest::newRow("not a number") << percentHeader + "450;1;x\n451;1;1\n"
                                  << told << "line 3, column 3 (Rueda): 'x' is not a valid floating point value";
    QTest::newRow("no wavelength column") << std::string("name;pathlength_mm;wine;380\nA;2;red;0,5\n") << told
                                          << "line 2: the last row does not begin with a wavelength; an instrument "
                                             "table has the wavelengths in nm in its first column";
}

void TestInstrumentTable::refused()
{
    QFETCH(std::string, text);
    QFETCH(std::optional<TableValues>, values);
    QFETCH(QString, message);
    QCOMPARE(refusal(text, values), message);
}

VEXA_TEST_APPLESS_MAIN(TestInstrumentTable)
#include "tst_instrument_table.moc"
