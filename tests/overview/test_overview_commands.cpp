// "dravo --totals", "--export-csv" and "--print-cards" run as a user runs
// them, without a display; the CSV read back with Python's csv module and the
// cards with a PDF reader. None of them changes the group file.

#include "collection/pdf_reader.h"
#include "fixtures/group_fixture.h"
#include "groupdata/group_store.h"
#include "support/file_bytes.h"
#include "support/headless_run.h"
#include "support/test_paths.h"

#include <QDate>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using fixture::Cell;
using fixture::Publisher;

namespace {

// The year a run started today gives the list of month (0..11).
int yearOfList(unsigned month) {
    // Builds today's date as a std::tm (years counted from 1900, months from 0) and asks
    // reportPeriodOf which period the list month falls in; the period's year is an offset added to
    // 2000, so every expected year in these tests follows today's date rather than a fixed one.
    const QDate today = QDate::currentDate();
    std::tm day{};
    day.tm_year = today.year() - 1900;
    day.tm_mon = today.month() - 1;
    day.tm_mday = today.day();
    return 2000 + groupdata::reportPeriodOf(month, day).year;
}

// A March list: every kind, a remark without taking part, someone missing,
// a pioneer since January, and reports of the months before in their
// years' slots. The other slot of March holds decoys.
fixture::Group marchGroup() {
    // The year's parity picks the slot: a list year of 2025 gives now = 1 and before = 0. here(m)
    // writes to the current year's slot, while Cell(m, before) writes to the other one.
    const int year = yearOfList(2);
    const unsigned now = unsigned(year % 2), before = 1 - now;
    const auto here = [now](unsigned m) { return Cell(m, now); };
    Publisher regular("Zoë", "de Vries");
    regular.email("zoe@example.nl");
    // October to December lie in the year before the list's year, so they go in the other slot.
    for (unsigned m : {9u, 10u, 11u})
        regular.cell(Cell(m, before).participated().studies(1));
    for (unsigned m : {0u, 1u, 2u})
        regular.cell(here(m).participated().studies(2));
    // This is the decoy in March's other slot. If the program read the wrong slot, the totals
    // would show 40 studies or 99 hours instead of 2 studies and no hours.
    regular.cell(Cell(2, before).participated().studies(40).hours(99));
    Publisher pioneer("Piet", "Pionier; \"Jr\"");
    // late(2) is what makes March's last column read "ja" on the card, and "Te laat" read "ja" in
    // the CSV, while December and January read "nee".
    pioneer.late(2)
        .cell(Cell(11, before).participated().hours(4))
        .cell(here(0).participated().pioneerStatus(2).hours(55).creditHours(0x0103))
        .cell(here(2).participated().pioneerStatus(2).hours(70).creditHours(0x0205).studies(3));
    // The publishers are added in the order that the CSV rows are expected in. The last publisher
    // has no cell at all and is the one missing report.
    return fixture::Group()
        .month(2)
        .number(4)
        .publisher(regular)
        .publisher(Publisher("Anna", "Bakker").cell(here(2).remark("ziek, thuis")))
        .publisher(pioneer)
        .publisher(Publisher("Hans", "Hulp")
                       .cell(here(2).participated().pioneerStatus(1).hours(30).studies(1)))
        .publisher(Publisher("Sara", "Speciaal").cell(here(2).participated().pioneerStatus(3)))
        .publisher(Publisher("Willem", "Weg").email("willem@example.nl"));
}

} // namespace

// Each test writes the group file into dir and keeps its bytes. At the end it compares them again,
// so any run that rewrote the file fails.
class OverviewCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void totals();
    void csvReadBack();
    void cards();
    void wrongCommandLine_data();
    void wrongCommandLine();

private:
    HeadlessRun dravo(const QStringList& arguments);
    QString writeGroup(const fixture::Group& group);

    // dir holds the group file and every output; home is a separate empty folder handed to each
    // run. Both are removed with the test object.
    QTemporaryDir dir;
    QTemporaryDir home;
    QString program;
};

void OverviewCommandsTest::initTestCase() {
    // If the built program is missing or not executable, the whole test case stops here and the
    // message names the path it looked for.
    program = QDir(testpaths::binaryDir).filePath("dravo");
    QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program));
}

HeadlessRun OverviewCommandsTest::dravo(const QStringList& arguments) {
    return runHeadless(program, arguments, dir.path(), home.path());
}

QString OverviewCommandsTest::writeGroup(const fixture::Group& group) {
    // Every test writes to the same name, so each call overwrites the last. The wrongCommandLine
    // rows refer to {dir}/Groep.k09 by this name.
    QString path = dir.filePath("Groep.k09");
    fixture::writeGroupFile(QFile::encodeName(path).toStdString(), group);
    return path;
}

void OverviewCommandsTest::totals() {
    const QString group = writeGroup(marchGroup());
    const QByteArray before = fileBytes(group);
    const HeadlessRun run = dravo({"--totals", group});
    QCOMPARE(run.errors, QString());
    QCOMPARE(run.exitCode, 0);
    // Traced from marchGroup: only the regular publisher took part, with 2 studies from here(2),
    // not the decoy's 40. The auxiliary pioneer gives 1, 30 and 1, the regular pioneer gives 70
    // hours and 3 studies, and the special pioneer gives 1. Regelmatig 1, Onregelmatig 3 and
    // Inactief 2 agree with the Status column that csvReadBack expects.
    QCOMPARE(run.output, QString("Maand: Maart %1\n"
                                 "Verkondigers met bericht: 1\n"
                                 "Bijbelstudies verkondigers: 2\n"
                                 "Hulppioniers met bericht: 1\n"
                                 "Uren hulppioniers: 30\n"
                                 "Bijbelstudies hulppioniers: 1\n"
                                 "Gewone pioniers met bericht: 1\n"
                                 "Uren gewone pioniers: 70\n"
                                 "Krediet gewone pioniers: 5\n"
                                 "Bijbelstudies gewone pioniers: 3\n"
                                 "Speciale pioniers met bericht: 1\n"
                                 "Ontbrekende berichten: 1\n"
                                 "Regelmatig: 1\n"
                                 "Onregelmatig: 3\n"
                                 "Inactief: 2\n")
                             .arg(yearOfList(2)));
    // Byte-for-byte equality shows that --totals only reads the group file.
    QCOMPARE(fileBytes(group), before);
}

void OverviewCommandsTest::csvReadBack() {
    // The read-back needs Python, so the test is skipped rather than failed on machines without
    // it.
    if (QStandardPaths::findExecutable("python3").isEmpty())
        QSKIP("python3 is not installed");
    const QString group = writeGroup(marchGroup());
    const QByteArray before = fileBytes(group);
    const QString out = dir.filePath("maart.csv");
    const HeadlessRun run = dravo({"--export-csv", out, group});
    QCOMPARE(run.errors, QString());
    QCOMPARE(run.exitCode, 0);
    QVERIFY(fileBytes(out).startsWith("\xEF\xBB\xBF"));
    QCOMPARE(fileBytes(group), before);

    QProcess python;
    // read_csv.py is found next to the test sources. Its standard output is parsed as a JSON array
    // holding one array of strings per CSV row; the run gets 30000 ms to finish.
    python.start("python3", {QFINDTESTDATA("read_csv.py"), out});
    QVERIFY(python.waitForFinished(30000));
    QCOMPARE(python.exitCode(), 0);
    const QJsonArray rows = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    // Names read "last, first". The pioneer's semicolon and quotes and the remark's comma must
    // each come back as one field after the csv module has undone the quoting.
    const QList<QStringList> expected{
        {"Naam", "Soort", "Deelgenomen", "Bijbelstudies", "Uren", "Krediet", "Opmerking", "Te laat",
         "Status"},
        {"de Vries, Zoë", "verkondiger", "ja", "2", "0", "0", "", "nee", "regelmatig"},
        {"Bakker, Anna", "verkondiger", "nee", "0", "0", "0", "ziek, thuis", "nee", "inactief"},
        {"Pionier; \"Jr\", Piet", "gewone pionier", "ja", "3", "70", "5", "", "ja", "onregelmatig"},
        {"Hulp, Hans", "hulppionier", "ja", "1", "30", "0", "", "nee", "onregelmatig"},
        {"Speciaal, Sara", "speciale pionier", "ja", "0", "0", "0", "", "nee", "onregelmatig"},
        {"Weg, Willem", "verkondiger", "nee", "0", "0", "0", "", "nee", "inactief"},
    };
    // The sizes are compared first, so the row loop below never indexes past expected.
    QCOMPARE(rows.size(), expected.size());
    for (int r = 0; r < rows.size(); ++r) {
        QStringList row;
        // A field that is not a JSON string becomes an empty string and then fails the row
        // comparison.
        for (const QJsonValue field : rows[r].toArray())
            row << field.toString();
        QCOMPARE(row, expected[r]);
    }
}

void OverviewCommandsTest::cards() {
    // Text and page counts come from the poppler tools; without them the test is skipped.
    if (!pdf::toolsInstalled())
        QSKIP("poppler-utils (pdftotext, pdfinfo) are not installed");
    fixture::Group group = marchGroup();
    // Six more publishers make twelve in all, one card each, which is enough to need more than one
    // page.
    for (int i = 1; i <= 6; ++i)
        group.publisher(Publisher("Lid", std::to_string(i)));
    const QString groupFile = writeGroup(group);
    const QByteArray before = fileBytes(groupFile);
    const QString out = dir.filePath("kaarten.pdf");
    const HeadlessRun run = dravo({"--print-cards", out, groupFile});
    QCOMPARE(run.errors, QString());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(fileBytes(groupFile), before);

    const QString text = pdf::text(out);
    // Twelve cards, more than one to a page.
    QCOMPARE(text.count("Dienstjaar"), 12);
    QVERIFY(pdf::pages(out) > 1 && pdf::pages(out) < 12);
    const int year = yearOfList(2);
    // With a list year of 2025 this reads "Dienstjaar 2024/2025"; all twelve cards must carry it.
    const QString serviceYear = QString("Dienstjaar %1/%2").arg(year - 1).arg(year);
    QCOMPARE(text.count(serviceYear), 12);

    // The pioneer's card: from December on, the months after March empty.
    const qsizetype start = text.indexOf("Piet Pionier");
    // The card's text runs from the pioneer's name to 80 characters past the first "Gemiddeld"
    // after it, so the average line falls inside the slice.
    QVERIFY(start >= 0);
    const QString card = text.mid(start, text.indexOf("Gemiddeld", start) + 80 - start);
    QVERIFY2(card.contains("Soort: gewone pionier"), qPrintable(card));
    QVERIFY2(card.contains("Status: onregelmatig"), qPrintable(card));
    // Returns the card's first line whose trimmed text starts with the month, with runs of spaces
    // collapsed, or an empty string if there is none.
    const auto line = [&card](const QString& month) {
        const QStringList lines = card.split('\n');
        for (const QString& l : lines)
            if (l.trimmed().startsWith(month))
                return l.simplified();
        return QString();
    };
    // December comes from Cell(11, before), with 4 hours and no credit. January and March come
    // from the current slot, with credits of 3 and 5 on their cards.
    QCOMPARE(line(QString("December %1").arg(year - 1)),
             QString("December %1 ja 0 nee 4 0 nee").arg(year - 1));
    QCOMPARE(line(QString("Januari %1").arg(year)),
             QString("Januari %1 ja 0 nee 55 3 nee").arg(year));
    QCOMPARE(line(QString("Maart %1").arg(year)), QString("Maart %1 ja 3 nee 70 5 ja").arg(year));
    // April has no cell, so its line is only the month and the year, with no values after them.
    QCOMPARE(line(QString("April %1").arg(year)), QString("April %1").arg(year));
    // Worked totals: 4 + 55 + 70 = 129 hours and 0 + 3 + 5 = 8 credit. The average is 129 / 3 =
    // 43,0, because only December, January and March have a report.
    QCOMPARE(line("Totaal"), QString("Totaal 129 8"));
    QVERIFY2(card.contains("Gemiddeld 43,0 uur per maand met bericht (3 maanden)"),
             qPrintable(card));
}

// "{dir}" is replaced with the temporary folder's path in wrongCommandLine. Usage mistakes are
// expected to exit with 2, and the other failures with 1.
void OverviewCommandsTest::wrongCommandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("totals without a file") << QStringList{"--totals"} << 2 << "usage";
    QTest::newRow("csv without an output")
        << QStringList{"--export-csv", "{dir}/Groep.k09"} << 2 << "usage";
    // The output path is the group file itself; the unchanged-bytes check at the end proves the
    // program refused before writing.
    QTest::newRow("cards over the group file")
        << QStringList{"--print-cards", "{dir}/Groep.k09", "{dir}/Groep.k09"} << 1
        << "would overwrite the group file";
    QTest::newRow("missing group file")
        << QStringList{"--totals", "{dir}/Weg.k09"} << 1 << "does not exist";
    // The parent folder "weg" is never created, so the CSV cannot be opened for writing.
    QTest::newRow("csv into a missing folder")
        << QStringList{"--export-csv", "{dir}/weg/uit.csv", "{dir}/Groep.k09"} << 1
        << "cannot write";
}

void OverviewCommandsTest::wrongCommandLine() {
    QFETCH(QStringList, arguments);
    // The group file is written for every row, even rows naming another file, so the final
    // comparison always has a file to check.
    const QString group = writeGroup(marchGroup());
    const QByteArray before = fileBytes(group);
    // Replaces every occurrence in each argument, including both paths of the cards row.
    arguments.replaceInStrings("{dir}", dir.path());
    const HeadlessRun run = dravo(arguments);
    // QTEST compares against the row's "exitCode" column.
    QTEST(run.exitCode, "exitCode");
    QFETCH(QString, message);
    // The message need only appear somewhere in standard error. On failure the whole of standard
    // error is shown.
    QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
    QCOMPARE(fileBytes(group), before);
}

QTEST_GUILESS_MAIN(OverviewCommandsTest)
#include "test_overview_commands.moc"
