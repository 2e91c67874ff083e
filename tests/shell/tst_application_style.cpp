// The program's style draws every window exactly as the desktop's own style
// does, the menu bar's overflow arrow included. It only reads that arrow when
// the button is first shown instead of when the menu bar is made.
#include <QMainWindow>
#include <QMenuBar>
#include <QStyleFactory>
#include <QToolButton>
#include <memory>

#include "shell/application_style.h"
#include "support/shell_fixture.h"
#include "support/test_main.h"

using namespace vexa;

namespace {

// A window whose menu bar has more menus than fit across it.
std::unique_ptr<QMainWindow> crowdedMenuWindow()
{
    auto window = std::make_unique<QMainWindow>();
    for (int i = 1; i <= 12; ++i)
        window->menuBar()->addMenu(QStringLiteral("Menu number %1").arg(i))->addAction(QStringLiteral("Item"));
    window->setCentralWidget(new QWidget);
    window->resize(300, 120);
    return window;
}

QToolButton* overflowButton(QMainWindow& window)
{
    return window.menuBar()->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"),
                                                     Qt::FindDirectChildrenOnly);
}

// The crowded window and VEXA's main window as they show on the screen.
QList<QImage> shownWindows()
{
    QList<QImage> images;
    const auto crowded = crowdedMenuWindow();
    crowded->show();
    if (!QTest::qWaitForWindowExposed(crowded.get()))
        qWarning("window not exposed");
    QTest::qWait(20);
    images << crowded->grab().toImage();
    vexa::test::Shell shell;
    images << shell.form1.grab().toImage();
    return images;
}

} // namespace

class ApplicationStyleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { desktopStyle_ = QApplication::style()->name(); }

    void overflowArrowReadWhenShown()
    {
        QApplication::setStyle(new ApplicationStyle);
        const auto window = crowdedMenuWindow();
        QToolButton* button = overflowButton(*window);
        QVERIFY(button);
        QVERIFY(button->icon().isNull());

        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTRY_VERIFY(button->isVisible());
        const std::unique_ptr<QStyle> desktop(QStyleFactory::create(desktopStyle_));
        const QIcon arrow =
            desktop->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, window->menuBar());
        QVERIFY(!arrow.isNull());
        QCOMPARE(button->icon().pixmap(16).toImage(), arrow.pixmap(16).toImage());
    }

    void windowsLookAsInTheDesktopStyle()
    {
        QApplication::setStyle(new ApplicationStyle);
        const QList<QImage> ours = shownWindows();
        QApplication::setStyle(QStyleFactory::create(desktopStyle_));
        const QList<QImage> desktop = shownWindows();
        QCOMPARE(ours.size(), desktop.size());
        for (qsizetype i = 0; i < ours.size(); ++i)
            QCOMPARE(ours[i], desktop[i]);
    }

private:
    QString desktopStyle_;
};

VEXA_TEST_MAIN(ApplicationStyleTest)
#include "tst_application_style.moc"
