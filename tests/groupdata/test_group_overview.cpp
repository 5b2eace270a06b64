// The overseer's view computed from a group: activity over six months, the
// month's totals, a publisher's service year, the CSV text and finding names.
#include "store_test_support.h"

#include "groupdata/cp1252.h"
#include "groupdata/csv_export.h"
#include "groupdata/group_overview.h"

#include <QtTest>

using fixture::Cell;
using fixture::Publisher;
using groupdata::ActivityStatus;
using groupdata::CalendarMonth;
using groupdata::GroupStore;

// Registering the type lets Publisher fixtures serve as column values in the _data tables.
Q_DECLARE_METATYPE(fixture::Publisher)

namespace {

// The group is built, then loaded from memory through loadBytes. A group that does not load ends
// the whole run with qFatal rather than failing one test.
GroupStore storeOf(const fixture::Group& group) {
    GroupStore store;
    if (loadBytes(store, fixture::buildGroupFile(group)) != groupdata::StoreError::None)
        qFatal("the group of the test does not load");
    return store;
}

// The publisher under test and a second one without reports.
GroupStore storeOf(const Publisher& p) {
    // The publisher under test is always number 1, and a second publisher with no reports is
    // always present.
    return storeOf(fixture::Group().publisher(p).publisher(Publisher("Tweede", "Verkondiger")));
}

// The cell of month m (0..11) of year y, in the slot that year keeps it in.
Cell cellOf(unsigned m, int y) {
    // Odd years keep their months in slot 1 and even years in slot 0. For example, cellOf(11,
    // 2023) is slot 1 and cellOf(0, 2024) is slot 0.
    return Cell(m, unsigned(y % 2));
}

// Taken part in each of the months given, as (month, year) pairs.
Publisher activeIn(std::initializer_list<std::pair<unsigned, int>> months) {
    Publisher p("Jan", "Visser");
    // Each pair marks only participation in that month's cell; every other field stays zero.
    for (const auto& [m, y] : months)
        p.cell(cellOf(m, y).participated());
    return p;
}

} // namespace

class TestGroupOverview : public QObject {
    Q_OBJECT

private slots:
    void calendarShift_data() {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("by");
        QTest::addColumn<int>("wantMonth");
        QTest::addColumn<int>("wantYear");
        // Month 6 shifted back 5 is month 1 of the same year.
        QTest::newRow("within the year") << 6 << 2025 << -5 << 1 << 2025;
        // Month 1 minus 5 is −4, which wraps to month 8 of the year before.
        QTest::newRow("back over the year turn") << 1 << 2025 << -5 << 8 << 2024;
        QTest::newRow("January to December") << 0 << 2024 << -1 << 11 << 2023;
        // Month 8 plus 11 is 19, which is month 7 of the next year.
        QTest::newRow("forward over the year turn") << 8 << 2024 << 11 << 7 << 2025;
    }
    void calendarShift() {
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(int, by);
        const CalendarMonth shifted = CalendarMonth{unsigned(month), year}.shifted(by);
        QTEST(int(shifted.month), "wantMonth");
        QTEST(shifted.year, "wantYear");
    }

    void activity_data() {
        QTest::addColumn<Publisher>("publisher");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("takenPart");
        QTest::addColumn<QString>("status");

        // Report month 6 of 2025 and the five months before it, all in 2025's slot 1.
        QTest::newRow("all six within an odd year")
            << activeIn({{1, 2025}, {2, 2025}, {3, 2025}, {4, 2025}, {5, 2025}, {6, 2025}}) << 6
            << 2025 << 6 << "regelmatig";
        // The six months ending February 2025 reach back to September 2024: four read from slot 0
        // and two from slot 1.
        QTest::newRow("all six over the year turn, each in its year's slot")
            << activeIn({{8, 2024}, {9, 2024}, {10, 2024}, {11, 2024}, {0, 2025}, {1, 2025}}) << 1
            << 2025 << 6 << "regelmatig";
        // For a January 2024 report, the five 2023 months sit in slot 1 and January itself in slot
        // 0.
        QTest::newRow("even report year: December in the odd slot")
            << activeIn({{7, 2023}, {8, 2023}, {9, 2023}, {10, 2023}, {11, 2023}, {0, 2024}}) << 0
            << 2024 << 6 << "regelmatig";
        // These cells land in slot 1. For a February 2025 report, September to December are read
        // as 2024 months from slot 0, which is empty.
        QTest::newRow("last year's months read in this year's slot count nothing")
            << activeIn({{8, 2025}, {9, 2025}, {10, 2025}, {11, 2025}}) << 1 << 2025 << 0
            << "inactief";
        // October 2024 is missing, so 5 of 6 months gives irregular. All 6 gives regular, and 0
        // gives inactive.
        QTest::newRow("five of six")
            << activeIn({{8, 2024}, {9, 2024}, {11, 2024}, {0, 2025}, {1, 2025}}) << 1 << 2025 << 5
            << "onregelmatig";
        // September 2024 is the oldest of the six months ending February 2025.
        QTest::newRow("one of six: the month six back")
            << activeIn({{8, 2024}}) << 1 << 2025 << 1 << "onregelmatig";
        // August 2024 is the seventh month back and falls outside the window.
        QTest::newRow("the seventh month back is not counted")
            << activeIn({{7, 2024}}) << 1 << 2025 << 0 << "inactief";
        QTest::newRow("a report month still missing counts as not taken part")
            << activeIn({{8, 2024}, {9, 2024}, {10, 2024}, {11, 2024}, {0, 2025}}) << 1 << 2025 << 5
            << "onregelmatig";
        // A cell with only a remark counts as not taken part.
        QTest::newRow("a remark without taking part is not taking part")
            << activeIn({{8, 2024}, {9, 2024}, {10, 2024}, {11, 2024}, {0, 2025}})
                   .cell(cellOf(1, 2025).remark("ziek"))
            << 1 << 2025 << 5 << "onregelmatig";
        QTest::newRow("nothing at all")
            << Publisher("Leeg", "Blad") << 4 << 2025 << 0 << "inactief";
    }
    void activity() {
        QFETCH(Publisher, publisher);
        QFETCH(int, month);
        QFETCH(int, year);
        const GroupStore store = storeOf(publisher);
        const CalendarMonth report{unsigned(month), year};
        // monthsTakenPart counts, over the six months ending with the report month, those whose
        // cell shows participation.
        QTEST(int(groupdata::monthsTakenPart(store.publisher(1), report)), "takenPart");
        QTEST(QString(groupdata::statusWord(groupdata::activityStatus(store.publisher(1), report))),
              "status");
    }

    void totals_data() {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<QList<unsigned>>("values");

        // March 2025 (slot 1) and January 2024 (slot 0): the same reports,
        // written into the slot of each year; the other slot holds decoys.
        QTest::newRow("March of an odd year")
            << 2 << 2025 << QList<unsigned>{2, 7, 1, 50, 1, 2, 130, 5, 4, 1, 2, 0, 6, 3};
        QTest::newRow("January of an even year")
            << 0 << 2024 << QList<unsigned>{2, 7, 1, 50, 1, 2, 130, 5, 4, 1, 2, 0, 6, 3};
    }
    void totals() {
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(QList<unsigned>, values);
        const auto m = unsigned(month);
        const auto here = [&] { return cellOf(m, year); };
        // decoy is the same month in the other slot, which belongs to a year of the other parity.
        // Nothing written there may reach the totals.
        const auto decoy = [&] { return Cell(m, unsigned(1 - year % 2)); };
        fixture::Group group;
        group
            // Publishers who took part, with their studies.
            .publisher(Publisher("A", "Verkondiger")
                           .cell(here().participated().studies(3))
                           .cell(decoy().participated().studies(9).pioneerStatus(2).hours(99)))
            .publisher(Publisher("B", "Verkondiger").cell(here().participated().studies(4)))
            // A remark without taking part: reported, but not counted as reporting.
            .publisher(Publisher("C", "Ziek").cell(here().remark("ziek").studies(8)))
            .publisher(Publisher("D", "Hulppionier")
                           .cell(here().participated().pioneerStatus(1).hours(50).studies(1)))
            // An auxiliary pioneer who did not take part counts nowhere.
            .publisher(Publisher("E", "Hulppionier").cell(here().pioneerStatus(1).hours(30)))
            .publisher(Publisher("F", "Pionier")
                           .cell(here()
                                     .participated()
                                     .pioneerStatus(2)
                                     .hours(70)
                                     .creditHours(0x0105)
                                     .studies(2)))
            // Became a regular pioneer in this month; carried bits above the status.
            .publisher(Publisher("G", "Nieuw")
                           .cell(here().participated().pioneerStatus(0xFE).hours(60).studies(2)))
            .publisher(Publisher("H", "Speciaal")
                           .cell(here().participated().pioneerStatus(3).hours(130).studies(5)))
            // Missing: nothing in this month's cell, only in the decoy.
            .publisher(Publisher("I", "Weg").cell(decoy().participated()));
        const GroupStore store = storeOf(group);
        // monthTotals gathers the month from the matching slot, and totalsLines lists the results
        // as labelled lines in a fixed order.
        const groupdata::MonthTotals totals = groupdata::monthTotals(store, {m, year});
        const std::vector<groupdata::TotalsLine> lines = groupdata::totalsLines(totals);
        QCOMPARE(lines.size(), std::size_t(values.size()));
        for (std::size_t i = 0; i < lines.size(); ++i)
            QVERIFY2(lines[i].value == values[int(i)], qPrintable(QString("%1: %2, expected %3")
                                                                      .arg(lines[i].label)
                                                                      .arg(lines[i].value)
                                                                      .arg(values[int(i)])));
    }

    void card_data() {
        QTest::addColumn<Publisher>("publisher");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("firstYear");
        QTest::addColumn<int>("dueMonths");
        QTest::addColumn<int>("totalHours");
        QTest::addColumn<int>("totalCredit");
        QTest::addColumn<int>("reportedMonths");
        QTest::addColumn<QString>("average");
        QTest::addColumn<QString>("kind");

        // Hours in every cell of both slots: only the months of the service
        // year up to the report month, each from its own year's slot, count.
        Publisher everywhere("Overal", "Uren");
        // Slot 0 cells carry 10 hours and credit word 0x0201, slot 1 cells 1 hour and no credit.
        // Which year's slot gets read decides every sum.
        for (unsigned m = 0; m < 12; ++m) {
            everywhere.cell(Cell(m, 0).participated().hours(10).creditHours(0x0201));
            everywhere.cell(Cell(m, 1).participated().hours(1));
        }
        // The service year starts in September, so February 2025 gives firstYear 2024 and 6 due
        // months. September to December come from slot 0 (4 × 10 hours, credit 1 each), January
        // and February from slot 1 (2 × 1). 42 hours over 6 months averages 7,0.
        QTest::newRow("February 2025: Sep-Dec from 2024's slot, Jan-Feb from 2025's")
            << everywhere << 1 << 2025 << 2024 << 6 << 4 * 10 + 2 * 1 << 4 << 6 << "7,0"
            << "verkondiger";
        // In September only that one month is due, read from 2025's slot 1: 1 hour and no credit.
        QTest::newRow("September: the first month of a new service year")
            << everywhere << 8 << 2025 << 2025 << 1 << 1 << 0 << 1 << "1,0"
            << "verkondiger";
        // Service year September 2023 to August 2024: four months from slot 1 give 4 hours, eight
        // from slot 0 give 80 hours and 8 credit. 84 hours over 12 months is 7,0.
        QTest::newRow("August: the whole year")
            << everywhere << 7 << 2024 << 2023 << 12 << 4 * 1 + 8 * 10 << 8 << 12 << "7,0"
            << "verkondiger";

        // Auxiliary pioneer in November, regular pioneer from January on,
        // a month with only a remark, and one without a report.
        Publisher pioneer("Petra", "Pionier");
        pioneer.cell(cellOf(8, 2024).participated().hours(5))
            .cell(cellOf(9, 2024).remark("ziek"))
            .cell(cellOf(10, 2024).participated().pioneerStatus(1).hours(50).studies(2))
            .cell(cellOf(0, 2025).participated().pioneerStatus(2).hours(60).creditHours(5))
            .cell(cellOf(1, 2025).participated().pioneerStatus(2).hours(40).creditHours(15));
        // Hours 5 + 50 + 60 + 40 = 155 and credit 5 + 15 = 20. The remark-only October counts
        // among the 5 reported months, December has no report, and 155 / 5 gives 31,0.
        QTest::newRow("becomes a pioneer mid-year")
            << pioneer << 1 << 2025 << 2024 << 6 << 155 << 20 << 5 << "31,0"
            << "gewone pionier";
        // Report month October 2024: September and October are due, and 25 hours over 2 months is
        // 12,5.
        QTest::newRow("average rounds half up")
            << activeIn({})
                   .cell(cellOf(8, 2024).participated().hours(10))
                   .cell(cellOf(9, 2024).participated().hours(15))
            << 9 << 2024 << 2024 << 2 << 25 << 0 << 2 << "12,5"
            << "verkondiger";
        // With no reports, reportedMonths is 0 and the average shows 0,0.
        QTest::newRow("no report at all")
            << Publisher("Leeg", "Blad") << 3 << 2025 << 2024 << 8 << 0 << 0 << 0 << "0,0"
            << "verkondiger";
    }
    void card() {
        QFETCH(Publisher, publisher);
        QFETCH(int, month);
        QFETCH(int, year);
        const GroupStore store = storeOf(publisher);
        const groupdata::ServiceYearCard card =
            groupdata::serviceYearCard(store, 1, {unsigned(month), year});
        QTEST(card.firstYear, "firstYear");
        // months[0] is always September of firstYear and months[11] August of the next year.
        QCOMPARE(card.months[0].when, (CalendarMonth{8, card.firstYear}));
        QCOMPARE(card.months[11].when, (CalendarMonth{7, card.firstYear + 1}));
        int due = 0;
        for (const groupdata::CardMonth& row : card.months) {
            // Months after the report month are not due and must be blank.
            if (row.due) {
                ++due;
                continue;
            }
            // A month not come yet shows nothing at all.
            QVERIFY(!row.participated && !row.reported && row.hours == 0 && row.credit == 0 &&
                    row.studies == 0 && row.remark.empty() && !row.late);
        }
        QTEST(due, "dueMonths");
        QTEST(int(card.totalHours), "totalHours");
        QTEST(int(card.totalCredit), "totalCredit");
        QTEST(int(card.reportedMonths), "reportedMonths");
        // formatTenths writes tenths with a decimal comma, as in the expected "7,0".
        QTEST(QString::fromStdString(groupdata::formatTenths(card.averageHoursTenths())),
              "average");
        QTEST(QString(groupdata::kindWord(card.kind)), "kind");
    }

    void cardMonths() {
        // The months of the mid-year pioneer, one by one.
        Publisher p("Petra", "Pionier");
        // late(9) marks October late; the November and January cells carry no late flag.
        p.late(9)
            .cell(cellOf(9, 2024).remark("ziek"))
            .cell(cellOf(10, 2024).participated().pioneerStatus(1).hours(50).studies(2))
            .cell(cellOf(0, 2025).participated().pioneerStatus(2).hours(60).creditHours(0x0305));
        const GroupStore store = storeOf(p);
        const auto card = groupdata::serviceYearCard(store, 1, {0, 2025});
        // Index 0 is September, so index 1 is October and index 4 is January.
        const groupdata::CardMonth& october = card.months[1];
        QVERIFY(october.reported && !october.participated && october.late);
        QCOMPARE(october.remark, std::string("ziek"));
        const groupdata::CardMonth& november = card.months[2];
        QVERIFY(november.participated && november.auxiliaryPioneer && !november.late);
        QCOMPARE(november.studies, 2u);
        const groupdata::CardMonth& january = card.months[4];
        QVERIFY(january.participated && !january.auxiliaryPioneer);
        // Of credit word 0x0305, only the low byte, 5, counts as credit.
        QCOMPARE(january.credit, 5u);
        // Of the six months ending January 2025, only November and January show participation,
        // hence irregular.
        QCOMPARE(card.status, ActivityStatus::Irregular);
        // months[5] is February 2025, after the report month, so it is not due.
        QVERIFY(!card.months[5].due);
    }

    void csvText() {
        const GroupStore store = storeOf(
            fixture::Group()
                .publisher(Publisher("Zoë", "de Vries")
                               .late(2)
                               .cell(cellOf(2, 2025).participated().studies(2).remark(
                                   "zei \"later\"; ziek")))
                .publisher(
                    Publisher("Piet", "Pionier")
                        .cell(cellOf(2, 2025).pioneerStatus(2).hours(0).creditHours(0x0107))));
        // CSV for March 2025, the month whose slot-1 cells hold these reports.
        const std::string csv = groupdata::groupCsv(store, {2, 2025});
        // The text begins with a UTF-8 byte-order mark, separates fields with ';' and ends lines
        // with CRLF. Names are written last name first. The remark is quoted because it holds ';'
        // and '"', and its inner quotes are doubled. The second publisher did not take part, and
        // credit 7 is the low byte of 0x0107.
        QCOMPARE(QByteArray::fromStdString(csv),
                 QByteArray("\xEF\xBB\xBF"
                            "Naam;Soort;Deelgenomen;Bijbelstudies;Uren;Krediet;Opmerking;"
                            "Te laat;Status\r\n"
                            "de Vries, Zo\xC3\xAB;verkondiger;ja;2;0;0;"
                            "\"zei \"\"later\"\"; ziek\";ja;onregelmatig\r\n"
                            "Pionier, Piet;gewone pionier;nee;0;0;7;;nee;inactief\r\n"));
    }

    void fold_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("plain") << "de Vries"
                               << "de vries";
        QTest::newRow("diaeresis") << "Zoë"
                                   << "zoe";
        QTest::newRow("capitals with accents") << "ÉLODIE ÇA"
                                               << "elodie ca";
        QTest::newRow("ligatures and sharp s") << "Æsa Œuvre Strauß"
                                               << "aesa oeuvre strauss";
        QTest::newRow("letters of Windows-1252 beyond Latin-1") << "Šarunas Žižek Ÿ"
                                                                << "sarunas zizek y";
        QTest::newRow("signs stay") << "O'Brien-Smit"
                                    << "o'brien-smit";
    }
    void fold() {
        QFETCH(QString, text);
        // Text is converted to Windows-1252 first, since foldForSearch works on stored single-byte
        // text. ok() is false when a character cannot be encoded.
        const groupdata::Cp1252Encoding bytes = groupdata::utf8ToCp1252(text.toStdString());
        QVERIFY(bytes.ok());
        QTEST(QString::fromStdString(groupdata::foldForSearch(bytes.text)), "folded");
    }

    void search_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<int>>("found");
        QTest::newRow("part of a last name") << "vries" << QList<int>{1, 3};
        QTest::newRow("without the accent") << "zoe" << QList<int>{1};
        QTest::newRow("with the accent, in capitals") << "ZOË" << QList<int>{1};
        QTest::newRow("first name first") << "zoë de" << QList<int>{1};
        // Typing the last name first, with a comma, also finds the publisher.
        QTest::newRow("last name first") << "vries, zo" << QList<int>{1};
        QTest::newRow("accent in the name, typed plain") << "muller" << QList<int>{2};
        QTest::newRow("nobody") << "xyz" << QList<int>{};
        // An empty query matches every publisher.
        QTest::newRow("empty finds everybody") << "" << QList<int>{1, 2, 3};
    }
    void search() {
        QFETCH(QString, query);
        const GroupStore store = storeOf(fixture::Group()
                                             .publisher(Publisher("Zoë", "de Vries"))
                                             .publisher(Publisher("José", "Müller"))
                                             .publisher(Publisher("Jan", "Vries")));
        // The query is converted the way stored names are, and nameMatches compares it against
        // publisher p's name in the store.
        const std::string typed = groupdata::utf8ToCp1252(query.toStdString()).text;
        QList<int> found;
        for (unsigned p = 1; p <= store.publisherCount(); ++p)
            if (groupdata::nameMatches(store, p, typed))
                found << int(p);
        QTEST(found, "found");
    }
};

QTEST_GUILESS_MAIN(TestGroupOverview)
#include "test_group_overview.moc"
