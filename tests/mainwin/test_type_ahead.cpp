// A month of reports typed into the real program without any pause, as an
// overseer who knows the flow types ahead of the screen: plain reports,
// regular pioneers with hours, remarks through Alt+M and late months through
// Alt+C Up Enter. Every key must land where it was meant, with and without a
// window manager, also while each save waits long for the disk.

#include "support/test_paths.h"
#include "type_ahead.h"

#include <QtTest>

class TypeAheadTest : public QObject {
    Q_OBJECT

private slots:
    void streamLandsCellByCell_data();
    void streamLandsCellByCell();
};

void TypeAheadTest::streamLandsCellByCell_data() {
    QTest::addColumn<bool>("windowManager");
    QTest::addColumn<bool>("slowDisk");
    QTest::addColumn<unsigned>("reportCount");
    // Each kind of report twice; fewer with the slow disk, where every
    // report waits for its saves.
    QTest::newRow("openbox") << true << false << 24u;
    QTest::newRow("openbox, fsync 300 ms slower") << true << true << 12u;
    QTest::newRow("no window manager") << false << false << 24u;
    QTest::newRow("no window manager, fsync 300 ms slower") << false << true << 12u;
}

void TypeAheadTest::streamLandsCellByCell() {
    QFETCH(bool, windowManager);
    QFETCH(bool, slowDisk);
    QFETCH(unsigned, reportCount);
    if (const QString missing = typeahead::missingTools(); !missing.isEmpty())
        QSKIP(qPrintable("not installed (scripts/dev installs them): " + missing));
    typeahead::Display display(windowManager);
    QVERIFY2(display.ok(), qPrintable(display.error()));

    const QString differences =
        typeahead::typeIntoProgram(display, QString(testpaths::binaryDir),
                                   typeahead::monthOfReports(reportCount), slowDisk, 0);
    QVERIFY2(differences.isEmpty(), qPrintable('\n' + differences));
}

QTEST_GUILESS_MAIN(TypeAheadTest)
#include "test_type_ahead.moc"
