/*
 * Builds the overseer's figures from a GroupStore by reading PublisherRecord cells through a
 * CalendarMonth. The month picks the cell's row and the parity of the year picks its slot.
 * activityStatus counts participation over the six months that end with the report month.
 * monthTotals and serviceYearCard both use it, together with each month's kind and cell values.
 * serviceYearCard walks twelve months from September and fills only those up to the report month,
 * while foldForSearch and nameMatches fold Windows-1252 names so a search ignores case and
 * accents.
 */
#include "groupdata/group_overview.h"

namespace groupdata {

namespace {

// Month index of September in the 0-based count; a service year starts here.
constexpr unsigned september = 8;
// Length of the window, in months, that decides regular, irregular or inactive.
constexpr int statusMonths = 6;

// Participation is bit 11 of the studies cell at the month's row and year-parity slot, so 2024
// reads slot 0 and 2025 slot 1.
bool tookPart(const PublisherRecord& record, const CalendarMonth& when) {
    return record.participated(when.month, when.slot());
}

// What a Windows-1252 letter with an accent stands for; null for a byte that
// stays as it is.
const char* plainLetters(unsigned char byte) {
    // The switch runs before the vowel runs, so each byte with its own spelling is settled before
    // the case fold below could move it into a run.
    switch (byte) {
    case 0x83:
        return "f";
    case 0x8A:
    case 0x9A:
        return "s";
    case 0x8C:
    case 0x9C:
        return "oe";
    case 0x8E:
    case 0x9E:
        return "z";
    case 0x9F:
    case 0xDD:
    case 0xFD:
    case 0xFF:
        return "y";
    case 0xC6:
    case 0xE6:
        return "ae";
    case 0xC7:
    case 0xE7:
        return "c";
    case 0xD0:
    case 0xF0:
        return "d";
    case 0xD1:
    case 0xF1:
        return "n";
    case 0xD8:
    case 0xF8:
        return "o";
    case 0xDE:
    case 0xFE:
        return "th";
    case 0xDF:
        return "ss";
    default:
        break;
    }
    // The runs of accented vowels, upper case and lower case alike.
    const unsigned char lower = byte >= 0xC0 && byte <= 0xDF ? byte + 0x20 : byte;
    // Bytes 0xC0..0xDF move up by 0x20, so each upper-case run lands on its lower-case run and one
    // range test serves both.
    if (lower >= 0xE0 && lower <= 0xE5)
        return "a";
    if (lower >= 0xE8 && lower <= 0xEB)
        return "e";
    if (lower >= 0xEC && lower <= 0xEF)
        return "i";
    if (lower >= 0xF2 && lower <= 0xF6)
        return "o";
    if (lower >= 0xF9 && lower <= 0xFC)
        return "u";
    // Anything else, ASCII included, is left for the caller to handle.
    return nullptr;
}

} // namespace

std::string cellRemark(const GroupStore& store, const PublisherRecord& record,
                       const CalendarMonth& when) {
    // Entry 0 links no remark; entries count from 1.
    const unsigned entry = record.remarkIndex(when.month, when.slot());
    // The count check keeps a link past the table from reading a record that is not there; such a
    // link gives the empty string.
    return entry >= 1 && entry <= store.remarkCount() ? store.remark(entry).text() : std::string();
}

CalendarMonth CalendarMonth::shifted(int count) const {
    // Counts months from year 0 so that a shift can cross years. February 2025 (month 1) shifted
    // by -5 gives 2025*12 + 1 - 5 = 24296, which is month 8 of 2024, September.
    const int index = year * 12 + int(month) + count;
    return CalendarMonth{unsigned(index % 12), index / 12};
}

PioneerStatus publisherKind(const PublisherRecord& record, const CalendarMonth& when) {
    return record.status(when.month, when.slot());
}

const char* kindWord(PioneerStatus kind) {
    switch (kind) {
    case PioneerStatus::Publisher:
        return "verkondiger";
    case PioneerStatus::AuxiliaryPioneer:
        return "hulppionier";
    case PioneerStatus::RegularPioneer:
        return "gewone pionier";
    case PioneerStatus::SpecialPioneer:
        return "speciale pionier";
    }
    // Reached only for a value outside the four named statuses.
    return "";
}

unsigned monthsTakenPart(const PublisherRecord& record, const CalendarMonth& reportMonth) {
    // Counts the report month itself and the five before it, crossing into the previous year and
    // slot where needed.
    unsigned months = 0;
    for (int back = 0; back < statusMonths; ++back)
        if (tookPart(record, reportMonth.shifted(-back)))
            ++months;
    return months;
}

ActivityStatus activityStatus(const PublisherRecord& record, const CalendarMonth& reportMonth) {
    const unsigned months = monthsTakenPart(record, reportMonth);
    // All six months gives Regular, none gives Inactive, and one to five gives Irregular.
    if (months == statusMonths)
        return ActivityStatus::Regular;
    return months == 0 ? ActivityStatus::Inactive : ActivityStatus::Irregular;
}

const char* statusWord(ActivityStatus status) {
    switch (status) {
    case ActivityStatus::Regular:
        return "regelmatig";
    case ActivityStatus::Irregular:
        return "onregelmatig";
    case ActivityStatus::Inactive:
        return "inactief";
    }
    return "";
}

// Visits each publisher 1..publisherCount once. Missing reports and activity status are counted
// for everybody. The kind counts and sums cover only those who took part this month, under the
// kind their cell gives for this month.
MonthTotals monthTotals(const GroupStore& store, const CalendarMonth& month) {
    MonthTotals totals;
    totals.month = month;
    const unsigned m = month.month, s = month.slot();
    for (unsigned p = 1; p <= store.publisherCount(); ++p) {
        const PublisherRecord record = store.publisher(p);
        // Missing means no participation and no remark, so a publisher who only left a remark is
        // not counted missing.
        if (store.isReportMissing(p, m, s))
            ++totals.missing;
        switch (activityStatus(record, month)) {
        case ActivityStatus::Regular:
            ++totals.regular;
            break;
        case ActivityStatus::Irregular:
            ++totals.irregular;
            break;
        case ActivityStatus::Inactive:
            ++totals.inactive;
            break;
        }
        if (!tookPart(record, month))
            continue;
        const unsigned studies = record.studyCount(m, s);
        switch (publisherKind(record, month)) {
        case PioneerStatus::Publisher:
            ++totals.publishersReporting;
            totals.publisherStudies += studies;
            break;
        case PioneerStatus::AuxiliaryPioneer:
            ++totals.auxiliaryReporting;
            totals.auxiliaryHours += record.hours(m, s);
            totals.auxiliaryStudies += studies;
            break;
        case PioneerStatus::RegularPioneer:
            ++totals.regularReporting;
            totals.regularHours += record.hours(m, s);
            // Only the low byte of the credit cell counts, as on the card; the high byte is left
            // out of the sum.
            totals.regularCredit += record.creditHours(m, s) & 0xFFu;
            totals.regularStudies += studies;
            break;
        // Special pioneers are only counted; their hours, credit and studies enter no total.
        case PioneerStatus::SpecialPioneer:
            ++totals.specialReporting;
            break;
        }
    }
    return totals;
}

std::vector<TotalsLine> totalsLines(const MonthTotals& t) {
    return {
        {"Verkondigers met bericht", t.publishersReporting},
        {"Bijbelstudies verkondigers", t.publisherStudies},
        {"Hulppioniers met bericht", t.auxiliaryReporting},
        {"Uren hulppioniers", t.auxiliaryHours},
        {"Bijbelstudies hulppioniers", t.auxiliaryStudies},
        {"Gewone pioniers met bericht", t.regularReporting},
        {"Uren gewone pioniers", t.regularHours},
        {"Krediet gewone pioniers", t.regularCredit},
        {"Bijbelstudies gewone pioniers", t.regularStudies},
        {"Speciale pioniers met bericht", t.specialReporting},
        {"Ontbrekende berichten", t.missing},
        {"Regelmatig", t.regular},
        {"Onregelmatig", t.irregular},
        {"Inactief", t.inactive},
    };
}

ServiceYearCard serviceYearCard(const GroupStore& store, unsigned publisher,
                                const CalendarMonth& reportMonth) {
    ServiceYearCard card;
    card.publisher = publisher;
    // September..December open a service year in their own year, and January..August belong to the
    // one that began the year before. February 2025 therefore gives firstYear 2024.
    card.firstYear = reportMonth.month >= september ? reportMonth.year : reportMonth.year - 1;
    const PublisherRecord record = store.publisher(publisher);
    card.kind = publisherKind(record, reportMonth);
    card.status = activityStatus(record, reportMonth);
    const CalendarMonth first{september, card.firstYear};
    bool due = true;
    for (unsigned i = 0; i < 12; ++i) {
        CardMonth& row = card.months[i];
        row.when = first.shifted(int(i));
        // The flag turns false only after the row equal to the report month has taken it, so that
        // row is filled. For February 2025, rows September..February (six rows) are filled and the
        // later six keep only their date.
        row.due = due;
        if (row.when == reportMonth)
            due = false;
        if (!row.due)
            continue;
        const unsigned m = row.when.month, s = row.when.slot();
        row.participated = tookPart(record, row.when);
        row.reported = !store.isReportMissing(publisher, m, s);
        row.studies = record.studyCount(m, s);
        row.auxiliaryPioneer = publisherKind(record, row.when) == PioneerStatus::AuxiliaryPioneer;
        row.hours = record.hours(m, s);
        row.credit = record.creditHours(m, s) & 0xFFu;
        row.remark = cellRemark(store, record, row.when);
        // Late flags are kept per month only, without a year slot.
        row.late = store.isLateFlag(publisher, m);
        card.totalHours += row.hours;
        card.totalCredit += row.credit;
        // Hours of a month without a report still go into totalHours, but not into reportedHours,
        // which feeds the average.
        if (row.reported) {
            ++card.reportedMonths;
            card.reportedHours += row.hours;
        }
    }
    return card;
}

// Rounds half up by adding half a month to the numerator: 25 hours over 2 months gives (500 + 2) /
// 4 = 125, shown as 12,5.
unsigned ServiceYearCard::averageHoursTenths() const {
    // A card with no reported month averages 0 instead of dividing by zero.
    if (reportedMonths == 0)
        return 0;
    return (reportedHours * 20 + reportedMonths) / (2 * reportedMonths);
}

std::string formatTenths(unsigned tenths) {
    // Always one decimal: 125 gives "12,5" and 120 gives "12,0".
    return std::to_string(tenths / 10) + ',' + std::to_string(tenths % 10);
}

std::string foldForSearch(std::string_view cp1252) {
    std::string folded;
    // The reserve is only a start: some bytes fold to two letters, so the result can be longer
    // than the input.
    folded.reserve(cp1252.size());
    for (const char c : cp1252) {
        const auto byte = static_cast<unsigned char>(c);
        // Accented letters are handled first, then plain ASCII capitals are lowered; every other
        // byte, digits and spaces included, is kept.
        if (const char* plain = plainLetters(byte))
            folded += plain;
        else if (byte >= 'A' && byte <= 'Z')
            folded += char(byte - 'A' + 'a');
        else
            folded += c;
    }
    return folded;
}

bool nameMatches(const GroupStore& store, unsigned publisher, std::string_view query) {
    // The query is folded the same way as the names, so "Zoë" and "zoe" look for the same text.
    const std::string wanted = foldForSearch(query);
    // A query that folds to nothing matches every publisher.
    if (wanted.empty())
        return true;
    // Trying both orders lets a query that spans the name boundary be found in either the "first
    // last" or the "last, first" form.
    for (const bool lastNameFirst : {false, true})
        if (foldForSearch(store.displayName(publisher, lastNameFirst)).find(wanted) !=
            std::string::npos)
            return true;
    return false;
}

} // namespace groupdata
