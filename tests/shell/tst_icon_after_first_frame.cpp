// The windows shown at start-up carry the icon's small drawings until the
// main window has painted its first frame; then they, and the application,
// carry every drawing.
#include <QPointer>

#include <algorithm>

#include "infowindows/splash_window.h"
#include "shell/icon_after_first_frame.h"
#include "support/shell_fixture.h"
#include "support/test_main.h"

using namespace vexa;
using namespace vexa::test;

namespace {

QList<int> sides(const QIcon& icon)
{
    QList<int> sides;
    for (const QSize& size : icon.availableSizes())
        sides << size.width();
    std::sort(sides.begin(), sides.end());
    return sides;
}

const QList<int> kSmall{16, 22, 24, 32, 48, 64};
const QList<int> kFull{16, 22, 24, 32, 48, 64, 128, 256};

// The drawings the main window's screen window carried when it was first painted.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget& window) : window_(window) { window.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !painted) {
            painted = true;
            iconSides = sides(window_.windowHandle()->icon());
        }
        return false;
    }
    bool painted = false;
    QList<int> iconSides;

private:
    QWidget& window_;
};

} // namespace

class TestIconAfterFirstFrame : public QObject {
    Q_OBJECT

private slots:
    void smallUntilTheFirstFrameThenFull()
    {
        RecordingDialogs dialogs;
        const FixedNumberSettings settings(U'.');
        TForm1 form1(dialogs, settings);
        TForm5 splash;
        QPointer<QWidget> closedEarly = new QWidget;
        QCOMPARE(sides(form1.windowIcon()), kSmall);
        QCOMPARE(sides(splash.windowIcon()), kSmall);

        // The screen window made and not yet exposed, as on a desktop just
        // after the program asks to show it: the offscreen screen exposes
        // a window as it is shown.
        form1.winId();
        giveFullIconAfterFirstFrame(form1, {&form1, &splash, closedEarly});
        delete closedEarly;
        QCoreApplication::processEvents();
        QCOMPARE(sides(form1.windowIcon()), kSmall);
        QVERIFY(QApplication::windowIcon().isNull());

        const FirstPaint firstPaint(form1);
        form1.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form1));
        QTRY_COMPARE(sides(form1.windowHandle()->icon()), kFull);
        QVERIFY(firstPaint.painted);
        QCOMPARE(firstPaint.iconSides, kSmall);
        QCOMPARE(sides(splash.windowIcon()), kFull);
        QCOMPARE(sides(QApplication::windowIcon()), kFull);
    }
};

VEXA_TEST_MAIN(TestIconAfterFirstFrame)
#include "tst_icon_after_first_frame.moc"
