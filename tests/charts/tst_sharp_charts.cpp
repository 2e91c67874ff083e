// The sharp copies of the charts for screens with more than one device pixel
// per pixel: the raster itself stays as it is, and the copy shows the same
// picture in finer pixels rather than blown up.
#include "charts/chart_backgrounds.h"
#include "charts/sample_marker.h"
#include "support/test_main.h"

#include <QGuiApplication>
#include <QSet>
#include <QtTest>

#include <functional>

using namespace vexa;

namespace {

const QRgb kRedPixel = qRgb(255, 0, 0);
const QRgb kBlackPixel = qRgb(0, 0, 0);

using DrawChart = std::function<std::unique_ptr<ChartRaster>(qreal)>;

struct Sample {
    int row;
    double lightness;
    double a;
    double b;
};

const Sample kSamples[] = {{3, 45.6, 12.34, 5.67}, {9, 70, 0, 0}, {12, 80, 30, 40}, {27, 2, -8, 66}};

// Both charts at a ratio, with every sample above marked.
std::pair<std::unique_ptr<ChartRaster>, std::unique_ptr<ChartRaster>> markedCharts(qreal ratio)
{
    auto ab = drawAbChart(ratio);
    auto l = drawLScale(ratio);
    for (const Sample& s : kSamples)
        drawSampleMarker(*ab, *l, s.row, s.lightness, s.a, s.b);
    return {std::move(ab), std::move(l)};
}

QSet<QRgb> colours(const QImage& image)
{
    QSet<QRgb> found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            found.insert(image.pixel(x, y) | 0xff000000u);
    return found;
}

// The red pixels' bounding box within `area` (in the image's own pixels),
// as edges: left, top, right, bottom, the right and bottom ones exclusive.
QRectF redBox(const QImage& image, const QRect& area)
{
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = std::max(area.top(), 0); y <= std::min(area.bottom(), image.height() - 1); ++y)
        for (int x = std::max(area.left(), 0); x <= std::min(area.right(), image.width() - 1); ++x)
            if ((image.pixel(x, y) | 0xff000000u) == kRedPixel) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? QRectF() : QRectF(QPointF(left, top), QPointF(right + 1, bottom + 1));
}

QRect scaled(const QRect& r, int factor)
{
    return QRect(r.topLeft() * factor, r.size() * factor);
}

} // namespace

class TestSharpCharts : public QObject {
    Q_OBJECT
private slots:
    void rasterUnchangedAtEveryRatio_data();
    void rasterUnchangedAtEveryRatio();
    void noBlendedColours_data();
    void noBlendedColours();
    void axisLinesStaySharp();
    void markerCentresAtTwiceTheirPosition();
    void numbersDrawnAtDeviceResolution();
    void freshCopiesFollowTheirRatio();
};

void TestSharpCharts::rasterUnchangedAtEveryRatio_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("abDevice");
    QTest::addColumn<QSize>("lDevice");
    QTest::newRow("1") << 1.0 << QSize(303, 303) << QSize(35, 305);
    QTest::newRow("1.25") << 1.25 << QSize(379, 379) << QSize(44, 381);
    QTest::newRow("1.5") << 1.5 << QSize(455, 455) << QSize(53, 458);
    QTest::newRow("2") << 2.0 << QSize(606, 606) << QSize(70, 610);
}

void TestSharpCharts::rasterUnchangedAtEveryRatio()
{
    QFETCH(qreal, ratio);
    QFETCH(QSize, abDevice);
    QFETCH(QSize, lDevice);

    const auto [plainAb, plainL] = markedCharts(1);
    const auto [ab, l] = markedCharts(ratio);
    QCOMPARE(ab->image(), plainAb->image());
    QCOMPARE(l->image(), plainL->image());
    QCOMPARE(ab->deviceImage().size(), abDevice);
    QCOMPARE(l->deviceImage().size(), lDevice);
    if (ratio == 1) {
        QCOMPARE(ab->deviceImage(), ab->image());
        QCOMPARE(ab->devicePixelRatio(), 1.0);
    }
}

void TestSharpCharts::noBlendedColours_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1.5") << 1.5;
    QTest::newRow("2") << 2.0;
    QTest::newRow("3") << 3.0;
}

// A bitmap scaled smoothly mixes the colours of neighbouring pixels; the
// sharp copy holds only the colours the chart is drawn in.
void TestSharpCharts::noBlendedColours()
{
    QFETCH(qreal, ratio);
    const auto [ab, l] = markedCharts(ratio);
    for (const ChartRaster* chart : {ab.get(), l.get()}) {
        const QSet<QRgb> drawn = colours(chart->image());
        QVERIFY(drawn.contains(kRedPixel));
        const QSet<QRgb> shown = colours(chart->deviceImage());
        QVERIFY2(drawn.contains(shown), "colours in the sharp copy that the chart was not drawn in");
    }
}

void TestSharpCharts::axisLinesStaySharp()
{
    const auto ab = drawAbChart(2);
    const QImage& shown = ab->deviceImage();
    const QRgb background = kAbChartBackground | 0xff000000u;
    // The b* axis, x = 45, half-way between two grid lines (y = 130), and the
    // a* axis, y = 255, at x = 130: two device pixels of black, then the
    // background straight away on both sides.
    const QRgb across[] = {background, kBlackPixel, kBlackPixel, background};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(shown.pixel(89 + i, 260) | 0xff000000u, across[i]);
        QCOMPARE(shown.pixel(260, 509 + i) | 0xff000000u, across[i]);
    }
}

void TestSharpCharts::markerCentresAtTwiceTheirPosition()
{
    const auto [ab, l] = markedCharts(2);
    const auto [plainAb, plainL] = markedCharts(1);
    // Each sample's marker alone, away from the others: a box round its cell.
    for (const Sample& s : kSamples) {
        const QPoint abPoint(qRound(45 + 3.5 * s.a), qRound(255 - 3.5 * s.b));
        const QPoint lPoint(20, qRound(289 - 2.8 * s.lightness));
        const std::pair<const ChartRaster*, const ChartRaster*> charts[] = {{plainAb.get(), ab.get()},
                                                                            {plainL.get(), l.get()}};
        const QRect areas[] = {QRect(abPoint - QPoint(8, 9), QSize(18, 16)),
                               QRect(lPoint - QPoint(6, 9), QSize(18, 16))};
        for (int i = 0; i < 2; ++i) {
            const QRectF plain = redBox(charts[i].first->image(), areas[i]);
            const QRectF sharp = redBox(charts[i].second->deviceImage(), scaled(areas[i], 2));
            QVERIFY2(!plain.isNull() && !sharp.isNull(), qPrintable(QString::number(s.row)));
            const QPointF offset = sharp.center() - 2 * plain.center();
            QVERIFY2(qAbs(offset.x()) <= 2 && qAbs(offset.y()) <= 2,
                     qPrintable(QStringLiteral("marker %1 on chart %2 off by (%3, %4)")
                                    .arg(s.row)
                                    .arg(i)
                                    .arg(offset.x())
                                    .arg(offset.y())));
        }
    }
}

// A number blown up from the plain raster is made of 2 x 2 blocks of one
// colour each; drawn as text at the device resolution, its strokes start and
// end on odd device pixels too.
void TestSharpCharts::numbersDrawnAtDeviceResolution()
{
    struct Label {
        const char* name;
        DrawChart draw;
        QRect cell;
    };
    const Label labels[] = {
        {"b* = 70", [](qreal r) { return drawAbChart(r); }, QRect(32, 5, 10, 9)},
        {"a* = -10", [](qreal r) { return drawAbChart(r); }, QRect(4, 257, 13, 9)},
        {"L* = 100", [](qreal r) { return drawLScale(r); }, QRect(0, 4, 14, 9)},
        {"L* = 0", [](qreal r) { return drawLScale(r); }, QRect(9, 284, 5, 9)},
    };
    for (const Label& label : labels) {
        const QImage shown = label.draw(2)->deviceImage().copy(scaled(label.cell, 2));
        int black = 0;
        bool finerThanBlocks = false;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if ((shown.pixel(x, y) | 0xff000000u) == kBlackPixel) {
                    ++black;
                    const QPoint block(x & ~1, y & ~1);
                    for (const QPoint d : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)})
                        finerThanBlocks = finerThanBlocks || shown.pixel(block + d) != shown.pixel(x, y);
                }
        QVERIFY2(black > 0, label.name);
        QVERIFY2(finerThanBlocks, label.name);
    }
}

void TestSharpCharts::freshCopiesFollowTheirRatio()
{
    for (qreal ratio : {1.0, 2.0, 1.0}) {
        auto ab = freshAbChart(ratio);
        const auto l = freshLScale(ratio);
        QCOMPARE(ab->devicePixelRatio(), ratio);
        QCOMPARE(l->devicePixelRatio(), ratio);
        QCOMPARE(ab->deviceImage(), drawAbChart(ratio)->deviceImage());
        QCOMPARE(l->deviceImage(), drawLScale(ratio)->deviceImage());
        QCOMPARE(ab->fillColor(), QColor(kAbChartBackground));
        // A copy marked on is the copy's own: the next one is fresh again.
        setMarkerFonts(*ab, *ab);
        drawAbMarker(*ab, 5, 10, 10);
        QCOMPARE(freshAbChart(ratio)->deviceImage(), drawAbChart(ratio)->deviceImage());
    }
}

VEXA_TEST_GUI_MAIN(TestSharpCharts)
#include "tst_sharp_charts.moc"
