// One line of text measured as a label measures it: the size must be the one
// QLabel itself would choose, in the faces, sizes and weights the windows use,
// or labels sized this way would clip their text or differ from Qt's own.
#include "fonts/design_fonts.h"
#include "fonts/text_line_size.h"
#include "support/test_main.h"

#include <QLabel>
#include <QtTest>

using namespace vexa;

class TestTextLineSize : public QObject {
    Q_OBJECT

private slots:
    void sameAsLabelSizeHint_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<QString>("text");
        QFont boldWindowFont = windowFont();
        boldWindowFont.setBold(true);
        QTest::newRow("window font") << windowFont() << QStringLiteral("Sample's name");
        QTest::newRow("bold, degree sign")
            << boldWindowFont << QStringLiteral("Coordinates with illuminant D65 and 10° observer");
        QTest::newRow("large bold face") << designFont(QStringLiteral("Verdana"), 27, true) << QStringLiteral("VEXA");
        QTest::newRow("one sign") << designFont(QStringLiteral("Verdana"), 13, true) << QStringLiteral("\u00AE");
        QTest::newRow("spaces at both ends") << designFont(QStringLiteral("Arial"), 13, true)
                                             << QStringLiteral("  Wine Laboratory Software - Colour Measurement ");
        QTest::newRow("small") << designFont(QStringLiteral("Arial"), 9) << QStringLiteral("-10");
        QTest::newRow("empty") << windowFont() << QString();
    }

    void sameAsLabelSizeHint()
    {
        QFETCH(QFont, font);
        QFETCH(QString, text);
        QLabel label(text);
        label.setTextFormat(Qt::PlainText);
        label.setFont(font);
        QCOMPARE(textLineSize(font, text), label.sizeHint());
    }
};

VEXA_TEST_MAIN(TestTextLineSize)
#include "tst_text_line_size.moc"
