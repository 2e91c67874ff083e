// The programs load only the system's libraries. A library left in the folder
// they are started from, under the name of one they use, is not loaded: a
// blank entry in a program's run path would make the loader look there first.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "support/test_main.h"

class LibrarySearchTest : public QObject {
    Q_OBJECT

private slots:
    void libraryInCurrentFolderNotLoaded_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("vexa-batch") << QStringLiteral(VEXA_BATCH_PROGRAM);
        QTest::newRow("vexa") << QStringLiteral(VEXA_PROGRAM);
    }

    void libraryInCurrentFolderNotLoaded()
    {
        QFETCH(QString, program);
        const QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(QFile::copy(QStringLiteral(VEXA_PLANTED_LIBRARY), folder.filePath(QStringLiteral("liblcms2.so.2"))));

        QProcess run;
        run.setWorkingDirectory(folder.path());
        run.start(program, {QStringLiteral("--version")});
        QVERIFY(run.waitForFinished(60000));
        QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("planted-library-loaded"))));
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), 0);
    }
};

VEXA_TEST_GUILESS_MAIN(LibrarySearchTest)
#include "tst_library_search.moc"
