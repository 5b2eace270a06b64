#pragma once
// The rules of one monthly report, apart from any dialog: which fields and
// texts show for a cell, the credit hours a regular pioneer's remark carries,
// the warnings of the month shown and what a commit writes into the record.

#include "groupdata/group_records.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace groupdata {

// The count fields shown: the studies for whoever took part, the hours only
// for a pioneer. pioneerFlag is the cell's whole pioneerStatus byte, or the
// auxiliary-pioneer tick, so other bits than the status also show the hours.
struct ShownFields {
    bool hours = false;
    bool studies = false;
};
ShownFields shownFields(bool participated, std::uint8_t pioneerFlag);

// The status texts of a cell and what goes with them.
struct StatusTexts {
    PioneerStatus status =
        PioneerStatus::Publisher; // named by the status label; none for a publisher
    unsigned privilege = 0;       // 0 none, 1 ministerial servant, 2 elder, 3 baptized brother
    // A publisher or auxiliary pioneer gets the auxiliary-pioneer box (ticked
    // for the latter) in place of the status label; for the other two both
    // stay as they are.
    bool auxiliaryBox = false;
    bool creditShown = false; // regular pioneers only
};
StatusTexts statusTexts(const PublisherRecord& record, unsigned month, unsigned slot);

// The credit hours a cell opens with: stored for a regular pioneer, 0 for
// everyone else.
std::uint8_t loadedCredit(const PublisherRecord& record, unsigned month, unsigned slot);

struct RemarkCredit {
    std::uint8_t credit = 0;
    // The remark; one is built from the credit ("12 +Uren") when there was none.
    std::string remark;
};
// The credit of a regular pioneer with the given hours, from the remark's
// leading number or else the credit held so far: hours and credit together
// stay within 55, unless a '!' in the remark's first six characters lifts the
// limit or a '*' in its second to fifth keeps up to 40. The remark is in
// Windows-1252, one byte a character, so positions count characters;
// hoursWord ends a built remark.
RemarkCredit creditHours(int hours, std::uint8_t credit, std::string remark,
                         std::string_view hoursWord);

// The line under the warning about the branch report.
enum class BranchReportLine {
    None,
    NotAdded, // the changes are not added to the report month's branch report
    Added,    // they are
};

struct MonthWarnings {
    bool alreadyEntered = false;     // the shown month has hours already
    bool specialsNotCounted = false; // a special pioneer in the report month or the shown month
    BranchReportLine branchReport = BranchReportLine::None;
    bool otherMonth = false; // the shown month is not the report month
    bool notCounted = false; // the changes do not reach the branch report
    // A commit marks the shown month as a late report.
    bool setsLateFlag() const { return otherMonth && !notCounted; }
};
// The warnings for the shown month of a record. hasHours: the shown cell has
// hours; lateFlag: the shown month is already marked late in the store.
MonthWarnings monthWarnings(const PublisherRecord& record, unsigned slot, unsigned shownMonth,
                            unsigned reportMonth, bool hasHours, bool monthListShown,
                            bool lateFlag);

// The fields of the report dialog at a commit.
struct ReportFields {
    unsigned placements = 0;
    unsigned videos = 0;
    unsigned hours = 0;
    unsigned returnVisits = 0;
    unsigned studies = 0;
    bool participatedTicked = false;
    bool auxiliaryTicked = false;
    std::uint8_t credit = 0;
};
// Writes the fields into one cell of the record and returns whether the cell
// now counts as participated (ticked, or any hours or studies). Bits 12..15
// of the studies value and, for the pioneers, the whole status byte are kept.
bool storeFields(PublisherRecord& record, unsigned month, unsigned slot,
                 const ReportFields& fields);

} // namespace groupdata
