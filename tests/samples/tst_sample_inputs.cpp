#include <QtTest>

#include "samples/sample_inputs.h"
#include "support/test_main.h"

using namespace vexa;

class SampleInputsTest : public QObject {
    Q_OBJECT
private slots:
    void checkOrder_data();
    void checkOrder();
    void readsEveryInput();
};

// Five texts (pathlength, 450, 520, 570, 630 nm) and the first fault they
// give: every empty input is found before any text is converted.
void SampleInputsTest::checkOrder_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("field");
    QTest::addColumn<bool>("missing");
    QTest::addColumn<QString>("message");

    QTest::newRow("all empty") << QStringList{"", "", "", "", ""} << 0 << true << "no value";
    QTest::newRow("450 empty") << QStringList{"2", "", "0.6", "0.4", "0.2"} << 1 << true << "no value";
    QTest::newRow("empty 630 before a bad pathlength")
        << QStringList{"2.5", "0.5", "0.6", "0.4", ""} << 4 << true << "no value";
    QTest::newRow("pathlength not whole")
        << QStringList{"2.5", "x", "0.6", "0.4", "0.2"} << 0 << false << "'2.5' is not a valid integer value";
    QTest::newRow("spaces are not empty")
        << QStringList{"2", "0.5", " ", "0.4", "0.2"} << 2 << false << "' ' is not a valid floating point value";
    QTest::newRow("the other separator, then a later fault")
        << QStringList{"2", "0.5", "0.6", "0,4", "y"} << 3 << false << "'0,4' is not a valid floating point value";
}

void SampleInputsTest::checkOrder()
{
    QFETCH(QStringList, texts);
    QFETCH(int, field);
    QFETCH(bool, missing);
    QFETCH(QString, message);

    SampleInputTexts inputs;
    for (int i = 0; i < kSampleFieldCount; ++i)
        inputs[i] = texts[i].toStdString();
    try {
        readSampleInputs(inputs, U'.');
        QFAIL("the inputs were read");
    } catch (const SampleInputError& e) {
        QCOMPARE(e.fieldIndex(), field);
        QCOMPARE(e.missing(), missing);
        QCOMPARE(QString::fromStdString(e.what()), message);
    }
}

void SampleInputsTest::readsEveryInput()
{
    const SampleReadings r = readSampleInputs({"$A", "0,5", " 1,25E1 ", ",", "-3"}, U',');
    QCOMPARE(r.pathlength, 10);
    QCOMPARE(r.absorbances.a450, 0.5);
    QCOMPARE(r.absorbances.a520, 12.5);
    QCOMPARE(r.absorbances.a570, 0.0);
    QCOMPARE(r.absorbances.a630, -3.0);
}

VEXA_TEST_APPLESS_MAIN(SampleInputsTest)
#include "tst_sample_inputs.moc"
