#pragma once
// The overseer's view of the loaded group: the totals of a month, each
// publisher's activity over the last six months, the service year of one
// publisher as on the record card, and finding a name by any part of it.
//
// Month m (0..11) of calendar year y keeps its reports in year slot y mod 2,
// so the months before January lie in the other slot. A service year runs
// from September to August; its months after the report month still hold
// the reports of two years before, so they are left empty and never counted.

#include "groupdata/group_store.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace groupdata {

// A month of a calendar year: month 0..11, the year in full (2025).
struct CalendarMonth {
    unsigned month = 0;
    int year = 2000;

    unsigned slot() const { return unsigned(year % 2); }
    // The month count months earlier (or later, for a negative count).
    CalendarMonth shifted(int count) const;
    bool operator==(const CalendarMonth& other) const {
        return month == other.month && year == other.year;
    }
};

// The month a run collects: the report month and the year of its list, as
// counted from 2000.
inline CalendarMonth reportCalendarMonth(unsigned reportMonth, unsigned reportYear) {
    return CalendarMonth{reportMonth, 2000 + int(reportYear)};
}

// The text of the remark the month's cell links (Windows-1252); empty when it
// links none, or an entry past the table.
std::string cellRemark(const GroupStore& store, const PublisherRecord& record,
                       const CalendarMonth& when);

// What a publisher was in a month: the cell's pioneer status.
PioneerStatus publisherKind(const PublisherRecord& record, const CalendarMonth& when);
// "verkondiger", "hulppionier", "gewone pionier", "speciale pionier".
const char* kindWord(PioneerStatus kind);

// Over the six months that end with the report month: taken part in all of
// them, in one to five, or in none.
enum class ActivityStatus { Regular, Irregular, Inactive };
// The months of those six in which the publisher took part (0..6).
unsigned monthsTakenPart(const PublisherRecord& record, const CalendarMonth& reportMonth);
ActivityStatus activityStatus(const PublisherRecord& record, const CalendarMonth& reportMonth);
// "regelmatig", "onregelmatig", "inactief".
const char* statusWord(ActivityStatus status);
// Those who need a visit: irregular or inactive.
inline bool needsVisit(ActivityStatus status) {
    return status != ActivityStatus::Regular;
}

// The month's totals. "Reporting" counts those who took part in the month,
// by the kind they were in it; hours, credit and Bible studies are summed
// over the same publishers. The last four count every publisher.
struct MonthTotals {
    CalendarMonth month;
    unsigned publishersReporting = 0, publisherStudies = 0;
    unsigned auxiliaryReporting = 0, auxiliaryHours = 0, auxiliaryStudies = 0;
    unsigned regularReporting = 0, regularHours = 0, regularCredit = 0, regularStudies = 0;
    unsigned specialReporting = 0;
    unsigned missing = 0;
    unsigned regular = 0, irregular = 0, inactive = 0;
};
MonthTotals monthTotals(const GroupStore& store, const CalendarMonth& month);

// The totals as labelled lines, in the order they are shown and printed,
// without the month line.
struct TotalsLine {
    const char* label;
    unsigned value;
};
std::vector<TotalsLine> totalsLines(const MonthTotals& totals);

// One month of a publisher's service year.
struct CardMonth {
    CalendarMonth when;
    bool due = false;      // up to the report month; a month not due is empty
    bool reported = false; // a report is there (taken part, or a remark)
    bool participated = false;
    unsigned studies = 0;
    bool auxiliaryPioneer = false;
    unsigned hours = 0;
    unsigned credit = 0; // the low byte of the cell's credit hours
    std::string remark;  // Windows-1252
    bool late = false;
};

// The record card of one publisher for the service year of the report month.
struct ServiceYearCard {
    unsigned publisher = 0;
    // The service year runs from September of firstYear to August after it.
    int firstYear = 0;
    std::array<CardMonth, 12> months; // September .. August
    unsigned totalHours = 0, totalCredit = 0;
    // The months with a report and their hours, for the average.
    unsigned reportedMonths = 0, reportedHours = 0;
    PioneerStatus kind = PioneerStatus::Publisher; // in the report month
    ActivityStatus status = ActivityStatus::Inactive;

    // Hours a month over the months with a report, in tenths, rounded half up.
    unsigned averageHoursTenths() const;
};
ServiceYearCard serviceYearCard(const GroupStore& store, unsigned publisher,
                                const CalendarMonth& reportMonth);
// An amount of tenths as the Dutch write it: "12,5".
std::string formatTenths(unsigned tenths);

// Windows-1252 text in lower case without accents ("Zoë" gives "zoe",
// "Æsa" gives "aesa"), for finding a name however it is typed.
std::string foldForSearch(std::string_view cp1252);
// Whether the publisher's name, first name first or last name first,
// contains what was typed (Windows-1252), ignoring case and accents. An
// empty query finds everybody.
bool nameMatches(const GroupStore& store, unsigned publisher, std::string_view query);

} // namespace groupdata
