// The journal's CSV: the columns vexa-batch compute reads, numbers that read
// back exactly in either decimal convention, and text kept as text.
#include <QtTest>

#include "journal/journal_csv.h"
#include "journal/journal_fixture.h"
#include "support/test_main.h"

using namespace vexa;
using namespace vexa::test;

class JournalCsvTest : public QObject {
    Q_OBJECT

private slots:
    void rows_data()
    {
        QTest::addColumn<QChar>("delimiter");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("start");
        QTest::newRow("comma") << QChar(',') << "Crianza"
                               << ",Crianza,2,\"Red, Rosé\",0.30000000000000004,0.6,";
        QTest::newRow("semicolon") << QChar(';') << "Crianza"
                                   << ";Crianza;2;Red, Rosé;0,30000000000000004;0,6;";
        QTest::newRow("formula") << QChar(',') << "=1+1"
                                 << ",'=1+1,2,";
    }
    void rows()
    {
        QFETCH(QChar, delimiter);
        QFETCH(QString, name);
        QFETCH(QString, start);
        const JournalCsv csv(delimiter.toLatin1());
        JournalRecord record = sampleRecord(name.toStdString(), 0.1 + 0.2);
        const QString header = QString::fromStdString(csv.header());
        QVERIFY(header.startsWith(QStringLiteral("time%1id%1name%1pathlength_mm%1wine%1A450%1A520%1A570%1A630%1X%1Y%1Z"
                                                 "%1L*%1C*%1h%1a*%1b*%1method")
                                      .arg(delimiter)));
        const QString row = QString::fromStdString(csv.row(record));
        QVERIFY2(
            row.startsWith(QString::fromStdString(record.time) + delimiter + QString::fromStdString(record.id) + start),
            qPrintable(row));
        QCOMPARE(row.count(delimiter == ',' ? QStringLiteral(",\"Red, Rosé\",") : QStringLiteral(";Red, Rosé;")), 1);
        const QString d(delimiter);
        const QString typed = name.startsWith('=') ? "'" + name : name;
        QVERIFY2(row.endsWith(d + "window" + d + d + d + d + typed + d + "1\n"), qPrintable(row));
    }
};

VEXA_TEST_APPLESS_MAIN(JournalCsvTest)
#include "tst_csv.moc"
