/*
 * Builds the group's CSV text in memory: a header, then one line per publisher numbered from 1,
 * each of nine fields passed through csvField. Names and remarks are converted from cp1252 to
 * UTF-8 to match the mark at the start.
 */
#include "groupdata/csv_export.h"

#include "groupdata/cp1252.h"

namespace groupdata {

namespace {

constexpr const char* byteOrderMark = "\xEF\xBB\xBF";
constexpr char separator = ';';
// The line end spreadsheet programs and most CSV readers expect.
constexpr const char* lineEnd = "\r\n";

const char* yesNo(bool yes) {
    return yes ? "ja" : "nee";
}

} // namespace

// He said "hi" becomes "He said ""hi""" in outer quotes; text without any of the four characters,
// empty text included, is returned unchanged.
std::string csvField(const std::string& text) {
    if (text.find_first_of(";\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string groupCsv(const GroupStore& store, const CalendarMonth& month) {
    std::string csv = byteOrderMark;
    csv += "Naam;Soort;Deelgenomen;Bijbelstudies;Uren;Krediet;Opmerking;Te laat;Status";
    csv += lineEnd;
    const unsigned m = month.month, s = month.slot();
    for (unsigned p = 1; p <= store.publisherCount(); ++p) {
        const PublisherRecord record = store.publisher(p);
        // Credit keeps only its low eight bits, so 300 would be written as 44.
        const std::string fields[] = {
            cp1252ToUtf8(store.displayName(p, true)),
            kindWord(publisherKind(record, month)),
            yesNo(record.participated(m, s)),
            std::to_string(record.studyCount(m, s)),
            std::to_string(record.hours(m, s)),
            std::to_string(record.creditHours(m, s) & 0xFFu),
            cp1252ToUtf8(cellRemark(store, record, month)),
            yesNo(store.isLateFlag(p, m)),
            statusWord(activityStatus(record, month)),
        };
        // Separators go between fields only, none after the last.
        bool first = true;
        for (const std::string& field : fields) {
            if (!first)
                csv += separator;
            csv += csvField(field);
            first = false;
        }
        csv += lineEnd;
    }
    return csv;
}

} // namespace groupdata
