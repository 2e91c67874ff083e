// The main window on a screen too small for its layout: a 1024 x 768 screen
// scaled to 150 % (682 x 512 pixels). The window stays on the screen, its
// controls scroll, each can be brought into view and focused, and the charts
// are drawn at the screen's device pixel ratio.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include "charts/chart_backgrounds.h"
#include "shell/chart_image.h"
#include "shell/screen_fit.h"
#include "support/shell_fixture.h"
#include "support/test_main.h"

using namespace vexa;
using vexa::test::parts;
using vexa::test::Shell;

namespace {

QScrollArea* scroller(TForm1& form)
{
    return form.findChild<QScrollArea*>(QStringLiteral("ClientScroller"));
}

// Whether the whole of `control` shows in the scrolling part of the window.
bool inView(TForm1& form, QWidget* control)
{
    QWidget* viewport = scroller(form)->viewport();
    const QRect shown(control->mapTo(viewport, QPoint(0, 0)), control->size());
    return viewport->rect().contains(shown);
}

QList<QWidget*> buttonsAndEdits(TForm1& form)
{
    QList<QWidget*> controls;
    for (QWidget* w : scroller(form)->widget()->findChildren<QWidget*>())
        if (qobject_cast<QPushButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QRadioButton*>(w))
            if (w->isVisibleTo(&form))
                controls << w;
    return controls;
}

void scrollTo(TForm1& form, bool end)
{
    for (QScrollBar* bar : {scroller(form)->horizontalScrollBar(), scroller(form)->verticalScrollBar()})
        bar->setValue(end ? bar->maximum() : bar->minimum());
}

} // namespace

class SmallScreenTest : public QObject {
    Q_OBJECT

private slots:
    void screenIsSmallAndScaled()
    {
        QScreen* screen = QGuiApplication::primaryScreen();
        QCOMPARE(screen->devicePixelRatio(), 1.5);
        QVERIFY(screen->geometry().width() < 700);
    }

    void frameFitsEachDirection_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("frame");
        const QRect designed(-4, -4, 1032, 748);
        QTest::newRow("large screen") << QRect(0, 0, 1280, 1024) << designed;
        QTest::newRow("too narrow") << QRect(0, 0, 800, 1024) << QRect(0, -4, 800, 748);
        QTest::newRow("too low") << QRect(0, 0, 1280, 700) << QRect(-4, 0, 1032, 700);
        QTest::newRow("too small, panel on the left") << QRect(40, 0, 642, 512) << QRect(40, 0, 642, 512);
    }

    void frameFitsEachDirection()
    {
        QFETCH(QRect, available);
        QFETCH(QRect, frame);
        QCOMPARE(frameWithin(QRect(-4, -4, 1032, 748), available), frame);
    }

    void windowWithinTheScreen()
    {
        Shell shell;
        TForm1& form = shell.form1;
        const QRect available = form.screen()->availableGeometry();
        QVERIFY2(available.contains(form.frameGeometry()), "restored window larger than the screen");
        form.showMaximized();
        QTRY_VERIFY(form.isMaximized());
        QVERIFY(available.contains(form.frameGeometry()));

        // The controls' page is as large as their layout, all of which the
        // scroll bars reach.
        QWidget* page = scroller(form)->widget();
        QVERIFY(page->width() > scroller(form)->viewport()->width());
        QVERIFY(page->height() > scroller(form)->viewport()->height());
        for (QWidget* w : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(page->rect().contains(w->geometry()) || w->objectName() == QStringLiteral("Panel1"),
                     qPrintable(w->objectName()));
    }

    // Whatever part is in view, giving a control the focus (as a command
    // does after a prompt) brings it into view.
    void everyButtonAndEditScrollsIntoViewAndTakesFocus()
    {
        Shell shell;
        TForm1& form = shell.form1;
        form.showMaximized();
        QTRY_VERIFY(form.isMaximized());
        const QList<QWidget*> controls = buttonsAndEdits(form);
        QVERIFY(controls.contains(parts(form).Calcular));
        QVERIFY(controls.contains(parts(form).Guardar));
        QVERIFY(controls.contains(parts(form).CuartLong));
        for (bool fromEnd : {false, true}) {
            for (QWidget* control : controls) {
                scrollTo(form, fromEnd);
                parts(form).NomMuestra->setFocus(Qt::OtherFocusReason);
                control->setFocus(Qt::OtherFocusReason);
                QVERIFY2(control->hasFocus(), qPrintable(control->objectName()));
                QVERIFY2(inView(form, control), qPrintable(control->objectName()));
            }
        }
    }

    void tabBringsEachStopIntoView()
    {
        Shell shell;
        TForm1& form = shell.form1;
        form.showMaximized();
        QTRY_VERIFY(form.isMaximized());
        parts(form).NomMuestra->setFocus();
        scrollTo(form, true);
        const QList<QWidget*> stops{parts(form).Espesor,      parts(form).PrimLong,  parts(form).SegLong,
                                    parts(form).TercLong,     parts(form).CuartLong, parts(form).Guardar,
                                    parts(form).RadioButton1, parts(form).NomMuestra};
        for (QWidget* expected : stops) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), expected);
            QVERIFY2(inView(form, expected), qPrintable(expected->objectName()));
        }
    }

    void chartsShownAtTheDeviceRatio()
    {
        Shell shell;
        TForm1& form = shell.form1;
        for (ChartImage* chart : {parts(form).Imagen, parts(form).Image2})
            QCOMPARE(chart->raster().devicePixelRatio(), 1.5);
        // What the commands read is the chart at one pixel per pixel.
        QCOMPARE(parts(form).Imagen->raster().image(), drawAbChart()->image());
        QCOMPARE(parts(form).Image2->raster().image(), drawLScale()->image());

        // On screen, one pixel of the sharp copy to each device pixel.
        QImage shown = parts(form).Imagen->grab().toImage().convertToFormat(QImage::Format_RGB32);
        shown.setDevicePixelRatio(1);
        const QImage& sharp = parts(form).Imagen->raster().deviceImage();
        const QSize common = shown.size().boundedTo(sharp.size());
        QVERIFY(common.width() >= 450 && common.height() >= 450);
        QCOMPARE(shown.copy(QRect(QPoint(0, 0), common)), sharp.copy(QRect(QPoint(0, 0), common)));
    }
};

VEXA_TEST_MAIN(SmallScreenTest)
#include "tst_small_screen.moc"
