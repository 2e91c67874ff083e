// The main window from the keyboard: Tab order, Enter, the wine-type
// arrows and the menu shortcuts. CTest runs these once more on an X server
// under GTK's platform theme, as GNOME desktops run Qt programs, since a
// desktop theme may change what keys do.

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

#include "support/shell_fixture.h"
#include "support/test_main.h"

using namespace vexa;
using vexa::test::parts;
using vexa::test::Shell;

namespace {

// Whether a library whose file name holds `name` is loaded in this process.
bool libraryLoaded(const char* name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A theme that cannot be loaded is silently left out by Qt, and the
        // run would test nothing new.
        if (qgetenv("QT_QPA_PLATFORMTHEME") == "gtk3")
            QVERIFY2(libraryLoaded("libqgtk3"), "GTK's platform theme is not loaded: install qt6-gtk-platformtheme");
    }

    // Enter in every input field and on either wine type calculates, with
    // the main keyboard's key and the keypad's.
    void enterInEveryFieldCalculates_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        for (const char* control : {"NomMuestra", "Espesor", "PrimLong", "SegLong", "TercLong", "CuartLong",
                                    "RadioButton1", "RadioButton2"}) {
            QTest::addRow("%s, Return", control) << QString::fromLatin1(control) << int(Qt::Key_Return);
            QTest::addRow("%s, keypad Enter", control) << QString::fromLatin1(control) << int(Qt::Key_Enter);
        }
    }

    void enterInEveryFieldCalculates()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        Shell shell;
        shell.calculateWorkedExample(); // typed, then Enter in the 630 nm field
        QCOMPARE(shell.form1.NumFila, 2);
        auto* widget = shell.form1.findChild<QWidget*>(control);
        QVERIFY(widget);
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(shell.form1.NumFila, 3);
        QCOMPARE(shell.row(2), shell.row(1));
        QVERIFY(shell.dialogs.messages.isEmpty() && shell.dialogs.errors.isEmpty());
        QVERIFY(shell.ui.RadioButton1->isChecked()); // Enter is no click on "White, Brandy"
    }

    // Every arrow moves the wine type, in a row of two buttons as in a
    // column: Down and Right to the next, Up and Left to the one before,
    // round from the last to the first.
    void arrowsMoveTheWineType_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        for (int from : {1, 2}) {
            for (const auto& [key, name] : {std::pair{Qt::Key_Up, "Up"}, std::pair{Qt::Key_Down, "Down"},
                                            std::pair{Qt::Key_Left, "Left"}, std::pair{Qt::Key_Right, "Right"}})
                QTest::addRow("RadioButton%d, %s", from, name) << from << int(key);
        }
    }

    void arrowsMoveTheWineType()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        Shell shell;
        QRadioButton* start = from == 1 ? shell.ui.RadioButton1 : shell.ui.RadioButton2;
        QRadioButton* other = from == 1 ? shell.ui.RadioButton2 : shell.ui.RadioButton1;
        start->setChecked(true);
        start->setFocus();
        QTest::keyClick(start, Qt::Key(key));
        QVERIFY(other->isChecked());
        QVERIFY(!start->isChecked());
        QCOMPARE(QApplication::focusWidget(), other);

        // And the choice counts: white and brandy are referred to 10 mm.
        shell.calculateWorkedExample();
        QCOMPARE(shell.form1.EspesorRef, other == shell.ui.RadioButton2 ? 10 : 2);
    }

    void ctrlXInAnEditExits()
    {
        Shell shell;
        QTest::keyClicks(shell.ui.NomMuestra, "Rioja");
        shell.ui.NomMuestra->selectAll();
        QTest::keyClick(shell.ui.NomMuestra, Qt::Key_X, Qt::ControlModifier);
        QVERIFY(!shell.form1.isVisible());
        QCOMPARE(shell.ui.NomMuestra->text(), QString("Rioja")); // nothing was cut
    }

    void tabNeverReachesTheGridOrCalculate()
    {
        Shell shell;
        auto& f = shell.form1;
        parts(f).NomMuestra->setFocus();
        QStringList visited;
        for (int i = 0; i < 9; ++i) {
            visited << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(visited, (QStringList{"NomMuestra", "Espesor", "PrimLong", "SegLong", "TercLong", "CuartLong",
                                       "Guardar", "RadioButton1", "NomMuestra"}));
    }

    void enterRunsCalculateExceptOnSave()
    {
        Shell shell;
        auto& f = shell.form1;
        shell.calculate("A", "2", {"0.5", "0.6", "0.4", "0.2"});
        QTest::keyClick(parts(f).RadioButton1, Qt::Key_Return);
        QCOMPARE(f.NumFila, 3);
        QSignalSpy save(parts(f).Guardar1, &QAction::triggered);
        parts(f).Guardar->setFocus();
        QTest::keyClick(parts(f).Guardar, Qt::Key_Return);
        QCOMPARE(save.count(), 1);
        QCOMPARE(f.NumFila, 3);
    }
};

VEXA_TEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
