// "dravo --print-pdf OUT.pdf GROUP.k09" run as a user runs it, without a
// display, its PDF read back with a PDF reader.

#include "pdf_reader.h"
#include "support/file_bytes.h"
#include "support/headless_run.h"

#include "fixtures/group_fixture.h"
#include "support/test_paths.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using fixture::Cell;
using fixture::Publisher;

namespace {

// The year slot a run started today uses for a list of a month other than
// January: that of the year of the month before today's.
unsigned todaysSlot() {
    const QDate today = QDate::currentDate();
    // The year is counted from 2000 and taken one lower in January, and its parity picks the slot:
    // in May 2025 that is 25, slot 1, and in January 2025 it is 24, slot 0.
    const int year = today.year() - 2000 - (today.month() == 1 ? 1 : 0);
    return unsigned(year % 2);
}

} // namespace

// Runs the built program as a separate process on group files written into a temporary folder, and
// checks its exit code, its error text, the PDF it writes and the files it must leave alone.
class PrintPdfCommandTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void printsTheReportMonth();
    void pageCounts_data();
    void pageCounts();
    void badInput_data();
    void badInput();

private:
    HeadlessRun dravo(const QStringList& arguments);
    QString writeGroup(const QString& name, const fixture::Group& group);

    // Holds the group files and PDFs that the rows write and is handed to each run; rows reuse it,
    // so leftovers from earlier rows must be removed or tolerated.
    QTemporaryDir dir;
    // Handed to each run as its own folder, and searched afterwards for any settings file that the
    // run wrote.
    QTemporaryDir home;
    QString program;
};

void PrintPdfCommandTest::initTestCase() {
    program = QDir(testpaths::binaryDir).filePath("dravo");
    QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program));
    // A skip in initTestCase skips every test of the class, since all of them read the PDF back
    // with these tools.
    if (!pdf::toolsInstalled())
        QSKIP("poppler-utils (pdftotext, pdfinfo) are not installed");
}

HeadlessRun PrintPdfCommandTest::dravo(const QStringList& arguments) {
    return runHeadless(program, arguments, dir.path(), home.path());
}

QString PrintPdfCommandTest::writeGroup(const QString& name, const fixture::Group& group) {
    QString path = dir.filePath(name);
    fixture::writeGroupFile(QFile::encodeName(path).toStdString(), group);
    return path;
}

void PrintPdfCommandTest::printsTheReportMonth() {
    // The cell in this slot holds the month shown, and the cell in the other slot holds 852, which
    // must not appear in the PDF.
    const unsigned slot = todaysSlot();
    fixture::Group group;
    group.month(4).number(7);
    group.publisher(Publisher("Zoë", "Jansen")
                        .phones("030-2345678", "06-12345678")
                        .cell(Cell(4, slot).participated().studies(3).hours(741))
                        .cell(Cell(4, 1 - slot).hours(852)));
    // With Zoë first and Françoise last there are 40 publishers: rows 1 to 32 fill page one,
    // ending at Lid 32, and page two starts at Lid 33.
    for (int i = 2; i <= 39; ++i)
        group.publisher(Publisher("Lid", std::to_string(i)));
    group.publisher(Publisher("Françoise", "Dubois").cell(Cell(4, slot).remark("Ziek geweest")));
    const QString groupFile = writeGroup("Groep.k09", group);
    // Makes the group file readable by its owner only, so that the mode of the printed file can be
    // compared with it.
    QCOMPARE(::chmod(QFile::encodeName(groupFile).constData(), 0600), 0);
    const QByteArray before = fileBytes(groupFile);
    const QString besideProgram = QFileInfo(program).absolutePath() + "/dravo.ini";
    const bool settingsBeside = QFile::exists(besideProgram);
    const QByteArray settingsBefore = fileBytes(besideProgram);
    const QString out = dir.filePath("lijst.pdf");

    // With umask 022 a newly created file would normally be readable by all, so a mode of 0600
    // shows the output is restricted on purpose; the old mask is restored right after the run.
    const mode_t oldMask = ::umask(022);
    const HeadlessRun run = dravo({"--print-pdf", out, groupFile});
    ::umask(oldMask);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(!run.errors.contains("dravo:"), qPrintable(run.errors));
    // The list holds the group's personal data: no more readable than the group file.
    struct stat printed {};
    QCOMPARE(::stat(QFile::encodeName(out).constData(), &printed), 0);
    QCOMPARE(printed.st_mode & 0777, 0600u);

    QCOMPARE(pdf::pages(out), 2);
    // Splits the extracted text on form feeds, which gives one entry per page.
    const QStringList pages = pdf::text(out).split('\f');
    for (int p = 0; p < 2; ++p) {
        // Months count from zero, as in the captions test where 2 is Maart, so month 4 is headed
        // Mei.
        QVERIFY(pages[p].contains("Overzicht - Mei"));
        QVERIFY(pages[p].contains("Groep #7"));
        QVERIFY(pages[p].contains("Naam"));
        QVERIFY(pages[p].contains("Telefoon"));
        QVERIFY(pages[p].contains("Opm"));
    }
    QVERIFY(pages[0].contains("Zoë Jansen"));
    QVERIFY(pages[0].contains("06-12345678"));
    QVERIFY(pages[0].contains("741"));
    QVERIFY(!pages[0].contains("852")); // the other year's report
    QVERIFY(pages[0].contains("Lid 32"));
    QVERIFY(!pages[0].contains("Lid 33"));
    QVERIFY(pages[1].contains("Lid 33"));
    QVERIFY(pages[1].contains("Françoise Dubois"));
    QVERIFY(pages[1].contains("Ziek geweest"));

    // Neither the group file nor any settings changed.
    QCOMPARE(fileBytes(groupFile), before);
    // Walks the whole home folder, hidden files included, and collects any .ini file or any file
    // whose name holds the program name.
    QStringList settingsWritten;
    for (QDirIterator it(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString file = it.next();
        if (file.endsWith(".ini") || file.contains("dravo", Qt::CaseInsensitive))
            settingsWritten << file;
    }
    QCOMPARE(settingsWritten, QStringList());
    // The settings file next to the program must exist exactly when it did before the run, and
    // must keep its bytes.
    QCOMPARE(QFile::exists(besideProgram), settingsBeside);
    QCOMPARE(fileBytes(besideProgram), settingsBefore);
}

void PrintPdfCommandTest::pageCounts_data() {
    QTest::addColumn<int>("publishers");
    QTest::addColumn<int>("pages");

    QTest::newRow("empty group") << 0 << 1;
    QTest::newRow("32") << 32 << 1;
    QTest::newRow("33") << 33 << 2;
    QTest::newRow("largest group") << 127 << 4;
}

void PrintPdfCommandTest::pageCounts() {
    QFETCH(int, publishers);
    QFETCH(int, pages);

    fixture::Group group;
    // The largest group has its own names, which do not match "Lid n", so its row expects no such
    // names in the text.
    if (publishers == 127) {
        group = fixture::largestGroup();
    } else {
        group.month(0).number(2);
        for (int i = 1; i <= publishers; ++i)
            group.publisher(Publisher("Lid", std::to_string(i)));
    }
    const QString out = dir.filePath("pages.pdf");
    // Removes the previous row's PDF, so a stale file cannot pass the page count.
    QFile::remove(out);
    const HeadlessRun run = dravo({"--print-pdf", out, writeGroup("Pages.k09", group)});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(pdf::pages(out), pages);
    const QString text = pdf::text(out);
    // Each page carries the heading once, so the heading count equals the page count.
    QCOMPARE(text.count("Overzicht - "), pages);
    QCOMPARE(text.count(QRegularExpression("Lid \\d+\\b")), publishers == 127 ? 0 : publishers);
}

void PrintPdfCommandTest::badInput_data() {
    QTest::addColumn<QStringList>("arguments"); // {group} and {dir} are replaced
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("notCreated");

    const QString out = "{dir}/out.pdf";
    QTest::newRow("missing group file")
        << QStringList{"--print-pdf", out, "{dir}/Weg.k09"} << 1 << "does not exist" << out;
    QTest::newRow("folder as group file")
        << QStringList{"--print-pdf", out, "{dir}"} << 1 << "is a folder" << out;
    QTest::newRow("not a group file")
        << QStringList{"--print-pdf", out, "{dir}/Kapot.k09"} << 1 << "is not a group file" << out;
    QTest::newRow("output in a missing folder")
        << QStringList{"--print-pdf", "{dir}/weg/out.pdf", "{group}"} << 1 << "cannot write"
        << "{dir}/weg/out.pdf";
    // A path under a regular file; the row names no file to check for absence.
    QTest::newRow("output under a regular file")
        << QStringList{"--print-pdf", "{group}/out.pdf", "{group}"} << 1 << "cannot write"
        << "";
    QTest::newRow("output is a folder")
        << QStringList{"--print-pdf", "{dir}", "{group}"} << 1 << "cannot write"
        << "";
    QTest::newRow("output device is full")
        << QStringList{"--print-pdf", "/dev/full", "{group}"} << 1 << "cannot write"
        << "";
    QTest::newRow("output over the group file")
        << QStringList{"--print-pdf", "{group}", "{group}"} << 1 << "overwrite"
        << "";
    // The hard link, the symbolic link and both pipes are made in badInput before the run.
    QTest::newRow("output is a hard link to the group file")
        << QStringList{"--print-pdf", "{dir}/hard.pdf", "{group}"} << 1 << "overwrite"
        << "";
    QTest::newRow("output is a symbolic link to the group file")
        << QStringList{"--print-pdf", "{dir}/soft.pdf", "{group}"} << 1 << "overwrite"
        << "";
    QTest::newRow("output is a pipe nobody reads")
        << QStringList{"--print-pdf", "{dir}/pipe.pdf", "{group}"} << 1 << "cannot write"
        << "";
    QTest::newRow("pipe as group file")
        << QStringList{"--print-pdf", out, "{dir}/pipe.k09"} << 1 << "not a regular file" << out;
    QTest::newRow("device as group file")
        << QStringList{"--print-pdf", out, "/dev/zero"} << 1 << "not a regular file" << out;
    // Wrong argument counts exit with 2, while every other failure here exits with 1.
    QTest::newRow("no group file named") << QStringList{"--print-pdf", out} << 2 << "usage" << out;
    QTest::newRow("one argument too many")
        << QStringList{"--print-pdf", out, "{group}", "{group}"} << 2 << "usage" << out;
}

void PrintPdfCommandTest::badInput() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QFETCH(QString, notCreated);

    fixture::Group group;
    group.month(2).number(1).publisher(Publisher("Zoë", "Jansen"));
    const QString groupFile = writeGroup("Groep.k09", group);
    const QByteArray before = fileBytes(groupFile);
    {
        QFile junk(dir.filePath("Kapot.k09"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("geen groep");
    }
    // Links from earlier rows are removed first, because both link calls fail when the target path
    // already exists.
    QFile::remove(dir.filePath("hard.pdf"));
    QFile::remove(dir.filePath("soft.pdf"));
    QCOMPARE(::link(QFile::encodeName(groupFile), QFile::encodeName(dir.filePath("hard.pdf"))), 0);
    QVERIFY(QFile::link(groupFile, dir.filePath("soft.pdf")));
    // The pipes survive from row to row and are created only when absent, since mkfifo fails on an
    // existing path.
    for (const char* pipe : {"pipe.pdf", "pipe.k09"})
        if (!QFileInfo::exists(dir.filePath(pipe)))
            QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(pipe)), 0600), 0);
    for (QString& argument : arguments)
        argument.replace("{group}", groupFile).replace("{dir}", dir.path());
    notCreated.replace("{dir}", dir.path());

    const HeadlessRun run = dravo(arguments);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
    if (!notCreated.isEmpty())
        QVERIFY(!QFile::exists(notCreated));
    // No failing run may change the group file, not even when the output path leads to it.
    QCOMPARE(fileBytes(groupFile), before);
}

QTEST_MAIN(PrintPdfCommandTest)
#include "test_print_pdf_command.moc"
