// File > Import scans: each spectrum becomes a grid row exactly as typing its
// four absorbances and pressing Calculate makes it, and a fault anywhere
// enters nothing.
#include <QtTest>

#include <fstream>

#include "shell/sample_tooltip.h"
#include "shell/unsaved_results.h"
#include "support/shell_fixture.h"
#include "support/test_main.h"

using namespace vexa;
using namespace vexa::test;

namespace {

const QString kScans = QStringLiteral(VEXA_EXAMPLES_DIR "/scans/");

// The absorbances at 450, 520, 570 and 630 nm of the two red wines of the
// spectrum CSV example, which examples/scans/ holds in instrument formats.
QList<QStringList> redsAsTyped()
{
    QFile file(QStringLiteral(VEXA_EXAMPLES_DIR "/scans.csv"));
    file.open(QIODevice::ReadOnly);
    const QStringList header = QString::fromUtf8(file.readLine()).trimmed().split(',');
    QList<QStringList> reds;
    while (!file.atEnd()) {
        const QStringList fields = QString::fromUtf8(file.readLine()).trimmed().split(',');
        if (fields.value(2) != "red")
            continue;
        QStringList typed{fields[0]};
        for (const char* wavelength : {"450", "520", "570", "630"})
            typed << fields[header.indexOf(wavelength)];
        reds << typed;
    }
    return reds;
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return file.fileName();
}

QList<QStringList> gridRows(Shell& shell, int count)
{
    QList<QStringList> rows;
    for (int row = 1; row <= count; ++row)
        rows << shell.row(row);
    return rows;
}

} // namespace

class ScanImportTest : public QObject {
    Q_OBJECT

private slots:
    void sameAsTyping()
    {
        Shell typed;
        const QList<QStringList> reds = redsAsTyped();
        QCOMPARE(reds.size(), 2);
        for (int round = 0; round < 2; ++round)
            for (const QStringList& wine : reds)
                typed.calculate(wine[0], "1", wine.mid(1));

        Shell imported;
        QTest::keyClicks(imported.ui.Espesor, "1");
        imported.dialogs.fileAnswers << QStringList{kScans + "reds.jdx", kScans + "reds_percent_t.csv"};
        imported.form1.findChild<QAction*>("ImportScans1")->trigger();

        QCOMPARE(imported.dialogs.errors, QStringList());
        QCOMPARE(imported.dialogs.fileDialogs.size(), 1);
        QVERIFY(imported.dialogs.fileDialogs[0].allowMultiSelect);
        QCOMPARE(imported.form1.NumFila, 5);
        QCOMPARE(gridRows(imported, 5), gridRows(typed, 5));
        QCOMPARE(imported.ui.Imagen->raster().image(), typed.ui.Imagen->raster().image());
        QCOMPARE(imported.ui.Image2->raster().image(), typed.ui.Image2->raster().image());
        QVERIFY(imported.form1.unsavedResults().hasUnsaved());

        // A whole scan's row shows the reference method too, as spectrum
        // gives it for this wine.
        const auto* tooltip = imported.ui.Resultados1->findChild<SampleTooltip*>();
        QVERIFY(tooltip);
        QVERIFY2(tooltip->toolTip(1).contains(
                     QString::fromUtf8("whole scan: L* 52.8 \u00B7 a* 64.66 \u00B7 b* -18.09 \u00B7 \u0394E00 2.89")),
                 qPrintable(tooltip->toolTip(1)));
        QVERIFY(!typed.ui.Resultados1->findChild<SampleTooltip*>()->toolTip(1).contains("whole scan"));
    }

    void faultsEnterNothing_data()
    {
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<int>("rowsUsed");
        QTest::addColumn<QString>("error");
        QTest::newRow("a transmittance of 0")
            << QByteArray("Mode;%T\nnm;Tinto\n450;50\n520;0\n570;50\n630;50\n") << 0
            << "second.csv: line 4, column 2 (Tinto): a transmittance of 0 is not above 0.";
        QTest::newRow("no 570 nm") << QByteArray("Abs\n450;1\n520;1\n630;1\n") << 0
                                   << "second.csv: column 2: the scan has no value at 570 nm; the four-wavelength "
                                      "method reads 450, 520, 570 and 630 nm and does not interpolate.";
        QTest::newRow("more spectra than rows left")
            << QByteArray("Abs\n450;1;1\n520;1;1\n570;1;1\n630;1;1\n") << 47
            << "second.csv: column 3: the spectra do not fit in the 3 rows left in the grid; nothing was entered.";
    }

    void faultsEnterNothing()
    {
        QFETCH(QByteArray, second);
        QFETCH(int, rowsUsed);
        QFETCH(QString, error);
        QTemporaryDir dir;
        Shell shell;
        shell.form1.NumFila += rowsUsed;
        const QList<QStringList> before = gridRows(shell, 50);
        QTest::keyClicks(shell.ui.Espesor, "1");
        shell.dialogs.fileAnswers << QStringList{kScans + "reds.jdx", writeFile(dir, "second.csv", second)};
        shell.form1.findChild<QAction*>("ImportScans1")->trigger();
        QCOMPARE(shell.dialogs.errors, QStringList{error});
        QCOMPARE(gridRows(shell, 50), before);
        QCOMPARE(shell.form1.NumFila, 1 + rowsUsed);
        QVERIFY(!shell.form1.unsavedResults().hasUnsaved());
    }

    void pathlengthAskedFirst()
    {
        Shell shell;
        shell.dialogs.fileAnswers << QStringList{kScans + "reds.jdx"};
        shell.form1.findChild<QAction*>("ImportScans1")->trigger();
        QCOMPARE(shell.dialogs.messages, QStringList{"Pathlength cell?"});
        QCOMPARE(shell.form1.NumFila, 1);
    }
};

VEXA_TEST_MAIN(ScanImportTest)
#include "tst_scan_import.moc"
