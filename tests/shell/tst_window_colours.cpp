// Text stays legible whatever colours the desktop gives: where the window
// fixes a background (the white grid cells) it fixes the text colour with it,
// and elsewhere it follows the desktop's scheme, light or dark. Legible means
// a contrast ratio of at least 4.5, as the Web Content Accessibility
// Guidelines ask of normal text.

#include "support/shell_fixture.h"
#include "support/test_main.h"

#include <QLabel>
#include <QPushButton>
#include <QStyleFactory>
#include <cmath>

#include "shell/application_palette.h"

using namespace vexa;
using vexa::test::Shell;

namespace {

double relativeLuminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

double contrastRatio(const QColor& first, const QColor& second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// A dark scheme as a dark desktop theme sets it for the Fusion style.
QPalette darkDesktop()
{
    QPalette dark;
    const QColor window(53, 53, 53);
    const QColor text(230, 230, 230);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, QColor(35, 35, 35));
    dark.setColor(QPalette::AlternateBase, window);
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Button, window);
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::ToolTipBase, QColor(25, 25, 25));
    dark.setColor(QPalette::ToolTipText, text);
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, QColor(35, 35, 35));
    dark.setColor(QPalette::Light, QColor(90, 90, 90));
    dark.setColor(QPalette::Midlight, QColor(70, 70, 70));
    dark.setColor(QPalette::Mid, QColor(45, 45, 45));
    dark.setColor(QPalette::Dark, QColor(30, 30, 30));
    dark.setColor(QPalette::Shadow, Qt::black);
    return dark;
}

} // namespace

Q_DECLARE_METATYPE(QPalette)

class WindowColoursTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }

    void textIsLegible_data()
    {
        QTest::addColumn<QPalette>("desktop");
        QTest::addColumn<bool>("classicFace");
        QTest::newRow("light scheme") << QApplication::style()->standardPalette() << true;
        QTest::newRow("dark scheme") << darkDesktop() << false;
    }

    void textIsLegible()
    {
        QFETCH(QPalette, desktop);
        QFETCH(bool, classicFace);
        QApplication::setPalette(applicationPalette(desktop));
        Shell shell;
        shell.calculateWorkedExample();

        const QPalette grid = shell.ui.Resultados1->viewport()->palette();
        QCOMPARE(grid.color(QPalette::Base), QColor(Qt::white));
        const QPalette label = shell.form1.findChild<QLabel*>(QStringLiteral("Label6"))->palette();
        const QPalette button = shell.ui.Calcular->palette();
        QCOMPARE(label.color(QPalette::Window) == QColor(kClassicFace), classicFace);

        const struct {
            const char* what;
            QColor text, background;
        } pairs[] = {
            {"grid cell", grid.color(QPalette::Text), grid.color(QPalette::Base)},
            {"label", label.color(QPalette::WindowText), label.color(QPalette::Window)},
            {"button", button.color(QPalette::ButtonText), button.color(QPalette::Button)},
        };
        for (const auto& pair : pairs) {
            const double ratio = contrastRatio(pair.text, pair.background);
            QVERIFY2(ratio >= 4.5,
                     qPrintable(QStringLiteral("%1: %2 on %3, contrast %4")
                                    .arg(QLatin1String(pair.what), pair.text.name(), pair.background.name())
                                    .arg(ratio)));
        }
    }
};

VEXA_TEST_MAIN(WindowColoursTest)
#include "tst_window_colours.moc"
