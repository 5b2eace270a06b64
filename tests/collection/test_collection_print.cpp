// Printing the collection list: the page geometry in printer pixels, page
// breaks, the remark and telephone cells, the fonts, and the print commands of
// the list dialog with their failures.

#include "list_harness.h"
#include "pdf_reader.h"

#include "collection/print_list.h"
#include "platform/constants.h"

#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>

#include <sys/stat.h>

using fixture::Cell;
using fixture::Publisher;
using listharness::clickControl;
using listharness::ListBench;
using platform::DrawCall;
using platform::DrawRecorder;

namespace {

// Holds what one printGroup run leaves: the recorded drawing calls, the outcome, the captions
// printing filled in, the PDF's path and the page origin.
struct Printed {
    std::vector<DrawCall> calls;
    PrintOutcome outcome = PrintOutcome::NoDevice;
    PrintCaptions captions;
    QString pdf;
    QPoint pageOrigin; // where the printer's pixel (0, 0) lies on the paper

    // Wraps the calls in a DrawRecorder only to use its filter by kind.
    std::vector<DrawCall> texts() const { return DrawRecorder{calls}.ofKind(DrawCall::Text); }
    // Finds a text by its exact start point in printer pixels, so expected positions must match to
    // the pixel. When several texts share a point, the first recorded one is returned.
    const DrawCall* textAt(int x, int y) const {
        for (const DrawCall& call : calls)
            if (call.kind == DrawCall::Text && call.x1 == x && call.y1 == y)
                return &call;
        return nullptr;
    }
    // Calls of one page, 1-based, between its StartPage and EndPage.
    std::vector<DrawCall> page(int number) const {
        std::vector<DrawCall> result;
        // Calls before the first StartPage, such as StartDoc, fall in page 0 and are never
        // returned. EndDoc, recorded after the last EndPage, lands in the last page.
        int current = 0;
        for (const DrawCall& call : calls) {
            if (call.kind == DrawCall::StartPage)
                ++current;
            else if (current == number && call.kind != DrawCall::EndPage)
                result.push_back(call);
        }
        return result;
    }
    // The text lines of the remark or telephone column: "text@x,y/height".
    QStringList cellTexts(int fromX, int toX) const {
        QStringList result;
        // Only texts below y 875, the grid's top at 600 dpi, are taken, which leaves out the
        // header captions. The x range is half-open.
        for (const DrawCall& call : texts())
            if (call.x1 >= fromX && call.x1 < toX && call.y1 > 875)
                result << QString("%1@%2,%3/%4")
                              .arg(call.text)
                              .arg(call.x1)
                              .arg(call.y1)
                              .arg(-call.font.lfHeight);
        return result;
    }
};

// Prints a group, loaded into a store as the program loads it, to a PDF at
// the given resolution, recording the drawing calls. Cells of slot 0 show.
Printed printGroup(const QString& folder, const fixture::Group& group, int dpi = 600) {
    const QString groupPath = folder + "/Groep.k09";
    fixture::writeGroupFile(groupPath.toStdString(), group);
    groupdata::GroupStore store;
    // The load result is not checked here; printing an unloaded store would show up as wrong texts
    // in the tests.
    store.loadGroupFile(groupPath.toStdString());

    Printed printed;
    printed.pdf = folder + "/list.pdf";
    // HighResolution together with setResolution(dpi) makes one printer pixel 1/dpi inch. All the
    // coordinates below assume 600.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(dpi);
    printer.setOutputFileName(printed.pdf);
    // The device-pixel page rect starts at the printable area, so this offset maps printer pixels
    // onto the paper that the PDF renders.
    printed.pageOrigin = printer.pageRect(QPrinter::DevicePixel).topLeft().toPoint();
    // Reads slot 0 with no language name given, unlike the list bench, which reads slot 1.
    const ListSource source{store, store.headerMonth(), 0, store.groupNumber()};
    DrawRecorder recorder;
    // The recorder is installed only around the print call, so it captures only what printing
    // draws.
    platform::setDrawRecorder(&recorder);
    printed.outcome = printCollectionList(printer, source, printed.captions);
    platform::setDrawRecorder(nullptr);
    printed.calls = recorder.calls;
    return printed;
}

// One publisher in a group of month 2, number 7, for tests that look at a single row.
fixture::Group oneRow(const Publisher& publisher) {
    fixture::Group group;
    group.month(2).number(7).publisher(publisher);
    return group;
}

// Row slot 4 at 600 dots per inch: the text line and the row's top.
constexpr int firstRowText = 918;
// The top line of the first row's grid slot. Telephone numbers are placed relative to it rather
// than to the text line.
constexpr int firstRowTop = 900;
// The remark column line at 3660 plus a 30-pixel inset.
constexpr int remarkX = 3660 + 30;
// Telephone numbers start at the same x as the telephone caption.
constexpr int phoneX = 1500;

} // namespace

// All test functions share dir, so each printGroup run overwrites Groep.k09 and list.pdf there.
class CollectionPrintTest : public QObject {
    Q_OBJECT
private slots:
    void geometryAt600Dpi();
    void pageBreaks_data();
    void pageBreaks();
    void remarkCell_data();
    void remarkCell();
    void telephoneCell_data();
    void telephoneCell();
    void longNameStaysInItsColumn();
    void languageCharSets_data();
    void languageCharSets();
    // The dialog's commands.
    void printFailures_data();
    void printFailures();
    void printerGone();
    void printFromTheDialog();

private:
    // One temporary folder for the whole test object, removed when the object is destroyed.
    QTemporaryDir dir;
};

void CollectionPrintTest::geometryAt600Dpi() {
    fixture::Group group;
    group.month(2).number(7);
    // The first row fills every printed column. The second row is empty apart from its name, so it
    // draws only the name.
    group.publisher(Publisher("Zoë", "Jansen")
                        .phones("0301234567")
                        .cell(Cell(2).participated().studies(3).hours(12).pioneerStatus(1)));
    group.publisher(Publisher("José", "Fernandes"));
    const Printed printed = printGroup(dir.path(), group);
    QCOMPARE(printed.outcome, PrintOutcome::Printed);

    // The header pitch: at least six lines to the inch, the subtitle two and
    // the captions four pitches below the title.
    const std::vector<DrawCall> texts = printed.texts();
    // The subtitle is the last text starting with "Groep", found wherever the printout puts it.
    const DrawCall* subtitle = nullptr;
    for (const DrawCall& call : texts)
        if (call.text.startsWith("Groep"))
            subtitle = &call;
    QVERIFY(subtitle);
    // The title sits at y 300 and the subtitle two pitches below it. A subtitle at 500 gives a
    // pitch of 100 and captions at 300 + 4 * 100 = 700.
    const int pitch = (subtitle->y1 - 300) / 2;
    // 100 pixels at 600 dpi is six lines to the inch.
    QVERIFY(pitch >= 100);
    const int captionY = 300 + 4 * pitch;

    struct Expected {
        QString text;
        int x, y;
        unsigned align;
        int height; // pixels: 14, 12 and 10 points at 600 dpi
        int weight;
    };
    // Count columns have captions 30 right of their line and numbers right-aligned 240 right of
    // it. The remark caption sits 300 in, and the second row lies 150 below the first.
    const Expected expected[] = {
        {"Overzicht - Maart", 300, 300, platform::TA_LEFT, 116, 700},
        {"Groep #7  ", 300, 300 + 2 * pitch, platform::TA_LEFT, 100, 700},
        {"Naam", 300, captionY, platform::TA_LEFT, 83, 400},
        {"Telefoon", 1500, captionY, platform::TA_LEFT, 83, 400},
        {"de dienst", 2220 + 30, captionY, platform::TA_LEFT, 83, 400},
        {"Bs", 2580 + 30, captionY, platform::TA_LEFT, 83, 400},
        {"HPio", 2940 + 30, captionY, platform::TA_LEFT, 83, 400},
        {"Uren", 3300 + 30, captionY, platform::TA_LEFT, 83, 400},
        {"Opm", 3660 + 300, captionY, platform::TA_LEFT, 83, 400},
        {"Zoë Jansen", 300, 918, platform::TA_LEFT, 83, 400},
        {"0301234567", 1500, 918, platform::TA_LEFT, 83, 400},
        {"3", 2580 + 240, 918, platform::TA_RIGHT, 83, 400},
        {"12", 3300 + 240, 918, platform::TA_RIGHT, 83, 400},
        {"José Fernandes", 300, 918 + 150, platform::TA_LEFT, 83, 400},
    };
    // Each text must sit at its exact point with the expected alignment, size, weight and the
    // Arial face.
    for (const Expected& e : expected) {
        const DrawCall* call = printed.textAt(e.x, e.y);
        QVERIFY2(call, qPrintable(QString("%1 at %2,%3").arg(e.text).arg(e.x).arg(e.y)));
        QCOMPARE(call->text, e.text);
        QCOMPARE(call->align, e.align);
        QCOMPARE(-call->font.lfHeight, e.height);
        QCOMPARE(call->font.lfWeight, e.weight);
        QCOMPARE(call->font.lfFaceName, QString("Arial"));
    }
    // No texts beyond the list above: the ticked columns draw marks instead of "ja", and José's
    // empty cells draw nothing.
    QCOMPARE(printed.texts().size(), std::size(expected));
    QCOMPARE(printed.captions.name, QString("Naam"));
    QCOMPARE(printed.captions.phone, QString("Telefoon"));
    // The print job's document name is the bare title, without the month.
    QCOMPARE(DrawRecorder{printed.calls}.ofKind(DrawCall::StartDoc).at(0).text,
             QString("Overzicht"));

    // The grid as it stands after the second row: 2 pixels wide, top 875,
    // left 270, rows of 150, and the seven column lines.
    std::vector<DrawCall> gridLines;
    // Only the 2-pixel pen belongs to the grid; the tick boxes and ticks use 5 and 13.
    for (const DrawCall& line : DrawRecorder{printed.calls}.ofKind(DrawCall::Line))
        if (line.penWidth == 2)
            gridLines.push_back(line);
    // Stroked after each row: outline and columns, then one more inner line.
    QCOMPARE(gridLines.size(), size_t((4 + 0 + 7) + (4 + 1 + 7)));
    // The last 12 are the grid as stroked after the second row.
    const std::vector<DrawCall> last(gridLines.end() - 12, gridLines.end());
    auto line = [](const DrawCall& c) {
        return QString("%1,%2-%3,%4").arg(c.x1).arg(c.y1).arg(c.x2).arg(c.y2);
    };
    QStringList drawn;
    for (const DrawCall& c : last)
        drawn << line(c);
    // The outline runs 270..4620 by 875..1175 (875 + 2 * 150). The row divider is at 1025, and the
    // column lines are at 1470, 2220, 2580, 2940, 3300, 3660 and 4620.
    QCOMPARE(drawn,
             (QStringList{"270,875-270,1175", "270,1175-4620,1175", "4620,1175-4620,875",
                          "4620,875-270,875", "270,1025-4620,1025", "1470,875-1470,1175",
                          "2220,875-2220,1175", "2580,875-2580,1175", "2940,875-2940,1175",
                          "3300,875-3300,1175", "3660,875-3660,1175", "4620,875-4620,1175"}));

    // Tick boxes of 85 pixels with the bottom-right corner at x 2441 and 3161,
    // y = text line + 75; both ticked for the first row (box pen 5, tick pen 13).
    for (int x : {2441, 3161}) {
        bool box = false, tick = false;
        for (const DrawCall& c : DrawRecorder{printed.calls}.ofKind(DrawCall::Line)) {
            // The box's bottom edge runs 85 pixels left from its corner at y 993 = 918 + 75.
            box |= c.penWidth == 5 && c.x1 == x && c.y1 == 993 && c.x2 == x - 85 && c.y2 == 993;
            // The tick starts 600 / 35 = 17 pixels (integer division) right of the box's left
            // side, 42 above its bottom: for the box at 2441 that is x 2373, y 951.
            tick |= c.penWidth == 13 && c.x1 == x - 85 + 600 / 35 && c.y1 == 993 - 42;
        }
        QVERIFY2(box && tick, qPrintable(QString::number(x)));
    }
}

void CollectionPrintTest::pageBreaks_data() {
    QTest::addColumn<int>("publishers");
    QTest::addColumn<int>("pages");
    // Per page: the remark caption's x and the rows printed.
    QTest::addColumn<QList<int>>("remarkCaptionX");
    QTest::addColumn<QList<int>>("rows");

    // An empty group still prints one page with its header, and no rows.
    QTest::newRow("empty group") << 0 << 1 << QList<int>{3960} << QList<int>{0};
    // 32 rows fill a page exactly, so no second page is started.
    QTest::newRow("32 fill one page") << 32 << 1 << QList<int>{3960} << QList<int>{32};
    // The 33rd row alone starts page two, whose remark caption is expected at 3720 instead of
    // 3960.
    QTest::newRow("33 start a second") << 33 << 2 << QList<int>{3960, 3720} << QList<int>{32, 1};
    QTest::newRow("64 fill two") << 64 << 2 << QList<int>{3960, 3720} << QList<int>{32, 32};
}

void CollectionPrintTest::pageBreaks() {
    QFETCH(int, publishers);
    QFETCH(int, pages);
    QFETCH(QList<int>, remarkCaptionX);
    QFETCH(QList<int>, rows);

    const Printed printed = printGroup(dir.path(), listharness::numberedGroup(publishers));
    QStringList order;
    // Keeps only the document and page markers, as their numeric kinds, to compare their order.
    for (const DrawCall& call : printed.calls)
        if (call.kind == DrawCall::StartPage || call.kind == DrawCall::EndPage ||
            call.kind == DrawCall::StartDoc || call.kind == DrawCall::EndDoc)
            order << QString::number(call.kind);
    // Expected order: StartDoc, then a StartPage/EndPage pair per page, then EndDoc.
    QStringList expectedOrder{QString::number(DrawCall::StartDoc)};
    for (int i = 0; i < pages; ++i)
        expectedOrder << QString::number(DrawCall::StartPage) << QString::number(DrawCall::EndPage);
    expectedOrder << QString::number(DrawCall::EndDoc);
    QCOMPARE(order, expectedOrder);

    // The number of the first publisher expected on each page, advanced by that page's row count.
    int firstOfPage = 1;
    for (int p = 1; p <= pages; ++p) {
        const std::vector<DrawCall> page = printed.page(p);
        QStringList texts;
        int remarkCaptionAt = -1;
        int lines = 0;
        for (const DrawCall& call : page) {
            if (call.kind == DrawCall::Text)
                texts << call.text;
            if (call.kind == DrawCall::Text && call.text == "Opm")
                remarkCaptionAt = call.x1;
            lines += call.kind == DrawCall::Line;
        }
        // Every page repeats the title, subtitle and captions.
        QCOMPARE(texts.mid(0, 4),
                 (QStringList{"Overzicht - Maart", "Groep #4  ", "Naam", "Telefoon"}));
        QCOMPARE(remarkCaptionAt, remarkCaptionX[p - 1]);
        // numberedGroup's surname is "Test", so this picks out exactly the row names.
        const QStringList names = texts.filter(" Test");
        QCOMPARE(names.size(), rows[p - 1]);
        if (!names.isEmpty()) {
            QCOMPARE(names.first(), QString("Naam%1 Test").arg(firstOfPage, 2, 10, QChar('0')));
            QVERIFY(printed.textAt(300, firstRowText)); // each page starts in slot 4
        }
        QCOMPARE(lines > 0, rows[p - 1] > 0); // no grid without rows
        firstOfPage += rows[p - 1];
    }
    // When the PDF tools are missing the comparison is of pages with itself and always holds.
    QCOMPARE(pdf::toolsInstalled() ? pdf::pages(printed.pdf) : pages, pages);
}

void CollectionPrintTest::remarkCell_data() {
    QTest::addColumn<QString>("remark");
    QTest::addColumn<QStringList>("lines"); // "text@x,y/height"

    // One line sits on the row's text line at height 83. Two lines sit at 893 and 955 at height
    // 66.
    const QString x = QString::number(remarkX);
    auto one = [&](const QString& text) { return QStringList{text + "@" + x + ",918/83"}; };
    auto two = [&](const QString& a, const QString& b) {
        return QStringList{a + "@" + x + ",893/66", b + "@" + x + ",955/66"};
    };
    // A one-character remark is not printed at all.
    QTest::newRow("1 character prints nothing") << "x" << QStringList{};
    QTest::newRow("2 characters") << "ok" << one("ok");
    QTest::newRow("19 characters, one line") << "Negentien tekens!!!" << one("Negentien tekens!!!");
    // Twenty characters or more need two lines; the blank at index 5 is a split point, and the
    // second line keeps the blank.
    QTest::newRow("20 characters, split at the blank at 5")
        << "abcde fghijklmnopqrs" << two("abcde", " fghijklmnopqrs");
    // A blank at index 3 is not used; the split falls at 19 characters instead.
    QTest::newRow("blank at 3 only splits at 19")
        << "abc defghijklmnopqrs" << two("abc defghijklmnopqr", "s");
    QTest::newRow("no blank splits at 19")
        << "abcdefghijklmnopqrst" << two("abcdefghijklmnopqrs", "t");
    QTest::newRow("first blank at 20 splits at 19")
        << "abcdefghijklmnopqrst uv" << two("abcdefghijklmnopqrs", "t uv");
    // Up to 35 characters are printed whole across the two lines.
    QTest::newRow("35 characters are kept")
        << "Vijfendertig tekens in deze regel!!" << two("Vijfendertig", " tekens in deze regel!!");
    // 36 characters are cut to the first 22, "Lange opmerking over d", plus "...", and then split
    // at the blank at 5.
    QTest::newRow("36 characters are cut to 22 and ...")
        << "Lange opmerking over de maand maart!" << two("Lange", " opmerking over d...");
    // Percent signs and format-like sequences print as they stand.
    QTest::newRow("percent sign as it stands")
        << "100% aanwezig %s %d" << one("100% aanwezig %s %d");
}

void CollectionPrintTest::remarkCell() {
    QFETCH(QString, remark);
    QFETCH(QStringList, lines);

    const Printed printed = printGroup(
        dir.path(),
        oneRow(Publisher("Zoë", "Jansen").cell(Cell(2).remark(remark.toStdString()).hours(7))));
    // The remark column runs from its line at 3660 to the outline at 4620.
    QCOMPARE(printed.cellTexts(3660, 4620), lines);
    // The hours before it and nothing after it change the row font.
    QCOMPARE(-printed.textAt(3540, firstRowText)->font.lfHeight, 83);
}

void CollectionPrintTest::telephoneCell_data() {
    QTest::addColumn<QStringList>("phones");
    QTest::addColumn<QStringList>("lines");

    // A lone number prints on the row's text line, at 1500, 918, in the row font of 83.
    const QString one = QString("@%1,%2/83").arg(phoneX).arg(firstRowText);
    // Two numbers print at height 66: the upper at 900 - 150 / 7 = 879, the lower 120 further
    // right at 900 + 150 / 3 = 950.
    const QString upper = QString("@%1,%2/66").arg(phoneX).arg(firstRowTop - 150 / 7);
    const QString lower = QString("@%1,%2/66").arg(phoneX + 120).arg(firstRowTop + 150 / 3);
    QTest::newRow("none") << QStringList{"", "", ""} << QStringList{};
    QTest::newRow("one number on the row line")
        << QStringList{"0301234567", "", ""} << QStringList{"0301234567" + one};
    QTest::newRow("two numbers on two small lines")
        << QStringList{"0301234567", "0612345678", ""}
        << QStringList{"0301234567" + upper, "0612345678" + lower};
    // The five-character number is not printed, and the one left over prints as a lone number on
    // the row line.
    QTest::newRow("a short number is skipped")
        << QStringList{"12345", "0612345678", ""} << QStringList{"0612345678" + one};
    // An empty second slot is passed over, so the first and third numbers take the upper and lower
    // lines.
    QTest::newRow("first and third") << QStringList{"0301234567", "", "0031-30777"}
                                     << QStringList{"0301234567" + upper, "0031-30777" + lower};
}

void CollectionPrintTest::telephoneCell() {
    QFETCH(QStringList, phones);
    QFETCH(QStringList, lines);

    const Printed printed =
        printGroup(dir.path(), oneRow(Publisher("Zoë", "Jansen")
                                          .phones(phones[0].toStdString(), phones[1].toStdString(),
                                                  phones[2].toStdString())
                                          .cell(Cell(2).hours(9))));
    // The telephone column runs from 1500 up to the "de dienst" line at 2220.
    QCOMPARE(printed.cellTexts(phoneX, 2220), lines);
    // Back in the row font for the rest of the row.
    QCOMPARE(-printed.textAt(3540, firstRowText)->font.lfHeight, 83);
}

// A name wider than its column is cut at the telephone column, on the page as
// a viewer shows it.
void CollectionPrintTest::longNameStaysInItsColumn() {
    // The check looks at the rendered page, which needs the PDF tools.
    if (!pdf::toolsInstalled())
        QSKIP("poppler-utils is not installed");
    // Capital W's make the name wider than the 1200-pixel name column.
    const Printed printed = printGroup(dir.path(), oneRow(Publisher("WWWWWWWWWW", "WWWWWWWWW")));
    QCOMPARE(printed.outcome, PrintOutcome::Printed);
    // At 100 dots per inch, a sixth of the printer's 600: the first row lies
    // between y 875 and 1025, the name column between x 270 and 1470, the
    // telephone column between 1470 and 2220 (printer pixels from the origin).
    const QImage page = pdf::firstPage(printed.pdf, 100);
    QVERIFY(!page.isNull());
    // Adding the origin turns printer pixels into paper pixels, and dividing by 6 scales 600 dpi
    // down to the render's 100.
    const QPoint o = printed.pageOrigin;
    auto darkPixels = [&](int fromX, int toX) {
        int dark = 0;
        // Each area is shrunk by 3 rendered pixels at its start and 2 at its end, so the grid
        // lines themselves are not counted. With origin y 0 the row spans 148..169.
        for (int y = (o.y() + 875) / 6 + 3; y < (o.y() + 1025) / 6 - 2; ++y)
            for (int x = (o.x() + fromX) / 6 + 3; x < (o.x() + toX) / 6 - 2; ++x)
                dark += qGray(page.pixel(x, y)) < 128;
        return dark;
    };
    QVERIFY(darkPixels(270, 1470) > 0);
    // Not one dark pixel may reach the telephone column.
    QCOMPARE(darkPixels(1470, 2220), 0);
}

void CollectionPrintTest::languageCharSets_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("charSet");

    // Names not matched keep the default character set, as "dutch" and "greek" show.
    QTest::newRow("dutch") << "dutch" << int(platform::DEFAULT_CHARSET);
    QTest::newRow("Turkish") << "Turkish" << int(platform::TURKISH_CHARSET);
    // Matching is case-sensitive: only "Turkish" gives the Turkish set.
    QTest::newRow("turkish is not Turkish") << "turkish" << int(platform::DEFAULT_CHARSET);
    QTest::newRow("Polish") << "Polish" << int(platform::EASTEUROPE_CHARSET);
    // Czech and Slovak codes share the East European set with Polish.
    QTest::newRow("cz") << "cz" << int(platform::EASTEUROPE_CHARSET);
    QTest::newRow("sk") << "sk" << int(platform::EASTEUROPE_CHARSET);
    QTest::newRow("estonian") << "estonian" << int(platform::BALTIC_CHARSET);
    QTest::newRow("greek") << "greek" << int(platform::DEFAULT_CHARSET);
}

void CollectionPrintTest::languageCharSets() {
    QFETCH(QString, language);
    QFETCH(int, charSet);
    QCOMPARE(int(languageCharSet(language)), charSet);
}

void CollectionPrintTest::printFailures_data() {
    QTest::addColumn<QString>("setupOutput"); // PDF file chosen in print setup; empty: none
    QTest::addColumn<QString>("message");

    // With nothing chosen and no default printer, printing ends in a "No Printer" message.
    QTest::newRow("no printer") << ""
                                << "No Printer";
    // A folder as the output file leaves the printer without a device, reported as "no hdc".
    QTest::newRow("folder as the PDF file") << "."
                                            << "no hdc";
    // The PDF's parent is the group file, a regular file, so the output cannot be created.
    QTest::newRow("PDF file under a regular file") << "Groep.k09/list.pdf"
                                                   << "no hdc";
}

void CollectionPrintTest::printFailures() {
    QFETCH(QString, setupOutput);
    QFETCH(QString, message);

    ListBench bench(listharness::numberedGroup(3));
    // Only the case with no setup depends on the system, since a default printer would print
    // instead of failing.
    if (setupOutput.isEmpty() && !QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this system has a default printer, which would print");
    const QString target = bench.path(setupOutput);
    bench.withList([&](CListDlg& list) {
        if (!setupOutput.isEmpty()) {
            bench.script.answerPrintSetup(
                true, [&](QPrinter& printer) { printer.setOutputFileName(target); });
            // Control 129 opens print setup; the scripted answer accepts it and sets the output
            // file.
            clickControl(list, 129);
            QCOMPARE(bench.script.printSetups(), 1);
        }
        // Control 3 starts printing, and here each failure must show exactly one OK message box.
        clickControl(list, 3);
        QCOMPARE(bench.script.messageBoxes().size(), size_t(1));
        QCOMPARE(bench.script.messageBoxes()[0].text, message);
        QCOMPARE(bench.script.messageBoxes()[0].type & platform::MB_TYPEMASK, platform::MB_OK);
        QVERIFY(list.isRunning());
        // The captions stay empty after a failed job; printFromTheDialog shows them filled after a
        // successful one.
        QVERIFY(list.nameCaption.isEmpty());
    });
    QVERIFY(!QFileInfo(target).isFile());
    // The group file on disk is still byte for byte what the fixture writes, so a failed print
    // leaves it untouched.
    QCOMPARE(fixture::readBytes(toStorePath(bench.groupPath)),
             fixture::buildGroupFile(listharness::numberedGroup(3)));
}

void CollectionPrintTest::printerGone() {
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this system has a default printer, which would print");
    ListBench bench(listharness::numberedGroup(3));
    bench.withList([&](CListDlg& list) {
        // Chosen in print setup, a network queue that has gone since: the
        // toolkit takes no unknown name, so it is set on the engine itself.
        bench.script.answerPrintSetup(true, [](QPrinter& printer) {
            // Clearing the output file name makes the job go to the named printer instead of a
            // PDF.
            printer.setOutputFileName(QString());
            printer.printEngine()->setProperty(QPrintEngine::PPK_PrinterName, "Verdwenen");
        });
        clickControl(list, 129);
        // The application's printer keeps the chosen name even though no such printer exists.
        QCOMPARE(platform::AfxGetApp()->printer().printerName(), QString("Verdwenen"));
        // Each job must give the same message again; takeMessageTexts empties the list between
        // jobs.
        for (int job = 0; job < 2; ++job) {
            clickControl(list, 3);
            QCOMPARE(bench.script.takeMessageTexts(),
                     QStringList{"De printer \"Verdwenen\" is er niet meer, en er is geen andere "
                                 "printer. Er is niets afgedrukt."});
        }
        QVERIFY(list.isRunning());
        QVERIFY(list.nameCaption.isEmpty());
    });
    QCOMPARE(fixture::readBytes(toStorePath(bench.groupPath)),
             fixture::buildGroupFile(listharness::numberedGroup(3)));
}

void CollectionPrintTest::printFromTheDialog() {
    fixture::Group group = listharness::numberedGroup(40);
    // Publisher 2 gets three numbers and an e-mail address, and the last publisher gets two
    // numbers, so the printout has cells with several numbers.
    group.publishers[1] = Publisher("Zoë", "Jansen")
                              .phones("030-2345678", "06-12345678", "0031-307778")
                              .email("zoe@example.nl");
    group.publishers[39] = Publisher("Pieter", "de Vries").phones("0301112233", "0612121212");
    ListBench bench(group);
    // Printing reads the whole group and changes nothing in it.
    const std::vector<std::uint8_t> before = bench.store.groupImage();

    const QString pdfFile = bench.path("lijst.pdf");
    bench.withList([&](CListDlg& list) {
        bench.script.answerPrintSetup(
            true, [&](QPrinter& printer) { printer.setOutputFileName(pdfFile); });
        clickControl(list, 129);
        clickControl(list, 1004); // the second page is shown while printing
        // Printing must bring the dialog back to the page that was shown.
        const int start = list.pageStart, end = list.pageEnd;
        // With umask 022 a file would normally be readable by group and others. The check below
        // therefore shows that printing itself restricts the file.
        const mode_t oldMask = ::umask(022);
        for (int job = 0; job < 2; ++job) {
            // Removing the file first makes the size check prove that this job wrote it.
            QFile::remove(pdfFile);
            clickControl(list, 3);
            QVERIFY(QFileInfo(pdfFile).size() > 0);
            // The printed list holds personal data: its owner's alone.
            QCOMPARE(QFileInfo(pdfFile).permissions() & (QFile::ReadGroup | QFile::ReadOther |
                                                         QFile::WriteGroup | QFile::WriteOther),
                     QFile::Permissions());
        }
        ::umask(oldMask);
        QCOMPARE(bench.script.printSetups(), 1); // the choice serves every later job
        // No message boxes were shown for either job.
        QVERIFY(bench.script.messageBoxes().empty());
        // The captions are set by a successful print.
        QCOMPARE(list.nameCaption, QString("Naam"));
        QCOMPARE(list.phoneCaption, QString("Telefoon"));
        QCOMPARE(list.pageStart, start);
        QCOMPARE(list.pageEnd, end);
        QVERIFY(list.isRunning());
    });

    // The store is unchanged after printing, compared with the image taken before.
    QVERIFY(bench.store.groupImage() == before);

    if (!pdf::toolsInstalled())
        QSKIP("poppler-utils are not installed");
    // 40 rows at 32 per page give two pages.
    QCOMPARE(pdf::pages(pdfFile), 2);
    const QString text = pdf::text(pdfFile);
    QVERIFY(text.contains("Overzicht - Maart"));
    QVERIFY(text.contains("Naam01 Test"));
    QVERIFY(text.contains("Zoë Jansen"));
    QVERIFY(text.contains("Pieter de Vries"));
    // The last publisher's second number, on page two, shows that the second page was printed.
    QVERIFY(text.contains("0612121212"));
}

// Runs every private slot as a test in its own application.
QTEST_MAIN(CollectionPrintTest)
#include "test_collection_print.moc"
