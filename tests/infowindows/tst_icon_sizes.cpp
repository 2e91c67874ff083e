// The icon at every size a desktop asks for: the window icon offers each one,
// hands out the picture drawn for a size rather than a scaled copy of another,
// and the files installed for desktops hold what their names say.
#include "infowindows/pictures.h"
#include "support/test_main.h"

#include <QFile>
#include <QImage>
#include <QTest>
#include <QXmlStreamReader>

using namespace vexa;

class TestIconSizes : public QObject {
    Q_OBJECT

private slots:
    void eachSizeIsDrawnForItsPlace_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("desktopFile");
        for (int size : {16, 22, 24, 48, 64, 128, 256})
            QTest::addRow("%d", size) << size << QStringLiteral(VEXA_ASSETS_DIR "/vexa-%1.png").arg(size);
        QTest::newRow("32, 16 colours") << 32 << QStringLiteral(VEXA_ASSETS_DIR "/vexa.png");
    }

    void eachSizeIsDrawnForItsPlace()
    {
        QFETCH(int, size);
        QFETCH(QString, desktopFile);

        const QImage drawn(desktopFile);
        QCOMPARE(drawn.size(), QSize(size, size));
        QVERIFY(drawn.hasAlphaChannel());
        const QImage argb = drawn.convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(qAlpha(argb.pixel(0, 0)), 0);                       // no square backdrop
        QCOMPARE(qAlpha(argb.pixel(size - 1, 0)), 0);

        const QIcon icon = applicationIcon();
        QVERIFY(icon.availableSizes().contains(QSize(size, size)));
        const QImage offered = icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(offered, argb);
    }

    // The small icon the windows carry at start-up: the same drawings, the
    // large ones left out.
    void smallIconHoldsTheDrawingsUpTo64()
    {
        const QIcon full = applicationIcon();
        const QIcon small = smallApplicationIcon();
        QCOMPARE(small.availableSizes(), full.availableSizes().mid(0, 6));
        QCOMPARE(small.availableSizes().last(), QSize(64, 64));
        for (const QSize& size : small.availableSizes())
            QCOMPARE(small.pixmap(size).toImage(), full.pixmap(size).toImage());
    }

    // On a screen scaled to 200 %, a place of n pixels takes the picture
    // drawn for 2n device pixels, not a blown-up copy of the one for n.
    void scaledScreensTakeTheLargerDrawing_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("drawnFile");
        QTest::newRow("16") << 16 << QStringLiteral(VEXA_ASSETS_DIR "/vexa.png");
        for (int size : {24, 32, 64, 128})
            QTest::addRow("%d", size) << size << QStringLiteral(VEXA_ASSETS_DIR "/vexa-%1.png").arg(2 * size);
    }

    void scaledScreensTakeTheLargerDrawing()
    {
        QFETCH(int, size);
        QFETCH(QString, drawnFile);
        const QPixmap offered = applicationIcon().pixmap(QSize(size, size), 2.0);
        QCOMPARE(offered.size(), QSize(2 * size, 2 * size));
        QImage pixels = offered.toImage().convertToFormat(QImage::Format_ARGB32);
        pixels.setDevicePixelRatio(1);
        QCOMPARE(pixels, QImage(drawnFile).convertToFormat(QImage::Format_ARGB32));
    }

    void scalableIconIsSquareSvg()
    {
        QFile file(QStringLiteral(VEXA_ASSETS_DIR "/vexa.svg"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QVERIFY(xml.readNextStartElement());
        QCOMPARE(xml.name(), QStringLiteral("svg"));
        QCOMPARE(xml.namespaceUri(), QStringLiteral("http://www.w3.org/2000/svg"));
        QCOMPARE(xml.attributes().value("viewBox"), QStringLiteral("0 0 256 256"));
        int paths = 0;
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QStringLiteral("path"))
                ++paths;
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QVERIFY(paths > 0);
    }
};

VEXA_TEST_MAIN(TestIconSizes)
#include "tst_icon_sizes.moc"
