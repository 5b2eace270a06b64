/*
 * Pure functions that turn one cell of a publisher record (a month and a year slot) into what the
 * report dialog shows, and back again. shownFields, statusTexts and loadedCredit choose the
 * fields, labels and starting credit. creditHours settles a regular pioneer's credit from the
 * remark. monthWarnings decides whether a change reaches the branch report, and storeFields writes
 * the committed fields into the cell. None of them keeps state.
 */
#include "groupdata/report_rules.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace groupdata {

namespace {

// Position of the first c in text, or -1.
long long firstAt(const std::string& text, char c) {
    const std::size_t at = text.find(c);
    return at == std::string::npos ? -1 : static_cast<long long>(at);
}

// The value of the remark's leading digits, read from at most the first
// three; -1 when it does not begin with a digit.
long long leadingCredit(const std::string& remark) {
    const std::size_t digits = std::min(remark.find_first_not_of("0123456789"), remark.size());
    const std::size_t count = std::min<std::size_t>(digits, 3);
    // An all-digit remark makes find_first_not_of return npos, which the min above turns into its
    // length. Only the first three digits count, so "1234" gives 123, and a remark that does not
    // start with a digit gives -1.
    long long value = count ? 0 : -1;
    for (std::size_t i = 0; i < count; ++i)
        value = value * 10 + (remark[i] - '0');
    return value;
}

} // namespace

ShownFields shownFields(bool participated, std::uint8_t pioneerFlag) {
    return {participated && pioneerFlag != 0, participated};
}

StatusTexts statusTexts(const PublisherRecord& record, unsigned month, unsigned slot) {
    StatusTexts texts;
    texts.status = record.status(month, slot);
    texts.privilege = record.privilege() & 3u;
    texts.auxiliaryBox =
        texts.status == PioneerStatus::Publisher || texts.status == PioneerStatus::AuxiliaryPioneer;
    texts.creditShown = texts.status == PioneerStatus::RegularPioneer;
    return texts;
}

std::uint8_t loadedCredit(const PublisherRecord& record, unsigned month, unsigned slot) {
    return record.status(month, slot) == PioneerStatus::RegularPioneer
               ? std::uint8_t(record.creditHours(month, slot))
               : 0;
}

RemarkCredit creditHours(int hours, std::uint8_t credit, std::string remark,
                         std::string_view hoursWord) {
    const long long h = hours;
    long long c = credit;
    // With hours 50 and credit 10, the next step cuts the credit to 5, so the two make 55.
    if (h > 54)
        c = 0;
    if (c != 0 && 55 - h < c)
        c = 55 - h;
    if (c != 0 && remark.empty()) {
        char number[16];
        std::snprintf(number, sizeof number, "%d +", int(c));
        remark = std::string(number) + std::string(hoursWord);
    }
    const long long leading = leadingCredit(remark);
    // The remark's number replaces the capped credit, up to 255. A remark without a leading digit
    // leaves the credit as capped above.
    if (leading >= 0)
        c = std::min(leading, 255LL);

    const long long unlimited = firstAt(remark, '!');
    // A '!' at position 0..5 skips every cap below, so the remark's number stands as read.
    if (unlimited < 0 || unlimited > 5) {
        const long long star = firstAt(remark, '*');
        // A '*' at position 1..4 keeps up to 40 even past 54 in all. With hours 30 and remark
        // "60*", kept is 40 and so is the credit, a total of 70.
        const long long kept = star >= 1 && star <= 4 ? std::min(c, 40LL) : 0;
        if (h > 54 || kept + h > 54)
            c = kept;
        // With hours 10 and remark "60*", kept is 40 and the sum 50 fits, so c stays 60 until this
        // step cuts it to 45.
        if (c != 0 && kept != 0 && kept + h < 55 && c + h > 54)
            c = 55 - h;
        if (kept == 0 && c != 0 && 55 - h < c)
            c = 55 - h;
    }
    return {std::uint8_t(c), std::move(remark)};
}

MonthWarnings monthWarnings(const PublisherRecord& record, unsigned slot, unsigned shownMonth,
                            unsigned reportMonth, bool hasHours, bool monthListShown,
                            bool lateFlag) {
    MonthWarnings warnings;
    warnings.otherMonth = shownMonth != reportMonth;
    warnings.alreadyEntered = hasHours;
    warnings.specialsNotCounted =
        record.status(reportMonth, slot) == PioneerStatus::SpecialPioneer ||
        record.status(shownMonth, slot) == PioneerStatus::SpecialPioneer;
    if (warnings.specialsNotCounted) {
        warnings.notCounted = true;
    } else if (warnings.otherMonth) {
        // While the list is open the overseer is still choosing the month.
        if (!monthListShown) {
            // Hours already in a month that is not marked late are not counted again. Otherwise
            // the change counts, and setsLateFlag is true.
            warnings.notCounted = hasHours && !lateFlag;
            warnings.branchReport =
                warnings.notCounted ? BranchReportLine::NotAdded : BranchReportLine::Added;
        }
    } else if (hasHours) {
        warnings.branchReport = BranchReportLine::Added;
    }
    return warnings;
}

bool storeFields(PublisherRecord& record, unsigned month, unsigned slot,
                 const ReportFields& fields) {
    record.setPlacements(month, slot, std::uint16_t(fields.placements));
    record.setVideos(month, slot, std::uint16_t(fields.videos));
    record.setHours(month, slot, std::uint16_t(fields.hours));
    record.setReturnVisits(month, slot, std::uint16_t(fields.returnVisits));

    // Only bits 12..15 of the old value survive. The new count is masked into the lower bits.
    std::uint16_t studies = record.studies(month, slot) & 0xF000;
    studies |= std::uint16_t(fields.studies & studiesCountMask);
    const bool participated = fields.participatedTicked || fields.hours || fields.studies;
    if (participated)
        studies |= participatedBit;
    record.setStudies(month, slot, studies);

    const PioneerStatus status = record.status(month, slot);
    // Regular and special pioneer statuses stay as stored; only these two are switched by the box.
    if (status == PioneerStatus::Publisher || status == PioneerStatus::AuxiliaryPioneer)
        record.setStatus(month, slot,
                         fields.auxiliaryTicked ? PioneerStatus::AuxiliaryPioneer
                                                : PioneerStatus::Publisher);
    record.setCreditHours(month, slot, fields.credit);
    return participated;
}

} // namespace groupdata
