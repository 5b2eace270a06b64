// Queries and changes on the loaded group: reports, names, contacts, remarks
// and late flags. Out-of-range publishers, months or slots find nothing and
// change nothing.
#include "groupdata/group_store.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace groupdata {

namespace {

// Telephone fields shorter than this many bytes are dropped from the usable list.
constexpr std::size_t minimumPhoneLength = 6;

// Reads the raw 16-bit cell; unlike categoryValue it keeps the participated bit of a studies cell,
// which isReportMissing needs.
std::uint16_t cell(const std::uint8_t* rec, unsigned category, unsigned month, unsigned slot) {
    return readU16(rec + PublisherRecord::cellOffset(category, month, slot));
}

std::string field(const std::uint8_t* rec, std::size_t offset, std::size_t width) {
    return readText(rec + offset, width);
}

// Accepts the six bytes that std::isspace accepts in the C locale, without depending on any
// locale; used to trim emails.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

// A report is missing when the month's studies cell lacks the participated bit and the cell links
// no remark. An unknown publisher, or a month or slot outside the table, reports nothing missing.
bool GroupStore::isReportMissing(unsigned publisher, unsigned month, unsigned slot) const {
    const std::uint8_t* rec = record(publisher);
    if (!rec || !isCell(month, slot))
        return false;
    return (cell(rec, Studies, month, slot) & participatedBit) == 0 &&
           cell(rec, RemarkIndex, month, slot) == 0;
}

std::string GroupStore::displayName(unsigned publisher, bool lastNameFirst) const {
    const std::uint8_t* rec = record(publisher);
    if (!rec)
        return {};
    const std::string first =
        field(rec, PublisherRecord::firstNameOffset, PublisherRecord::nameWidth);
    const std::string last =
        field(rec, PublisherRecord::lastNameOffset, PublisherRecord::nameWidth);
    // Gives "first last" or "last, first"; nameMatches searches both forms.
    return lastNameFirst ? last + ", " + first : first + " " + last;
}

// The three fields sit back to back, 15 bytes each from offset 107, and keep their order in the
// list.
std::vector<std::string> GroupStore::usablePhones(unsigned publisher) const {
    std::vector<std::string> list;
    const std::uint8_t* rec = record(publisher);
    if (!rec)
        return list;
    // A number too short to dial is passed over.
    for (unsigned i = 0; i < 3; ++i) {
        std::string number =
            field(rec, PublisherRecord::phoneOffset + PublisherRecord::phoneWidth * i,
                  PublisherRecord::phoneWidth);
        if (number.size() >= minimumPhoneLength)
            list.push_back(std::move(number));
    }
    return list;
}

// Counts among usable numbers only: if the first field is too short, second=true returns the third
// field's number. Gives an empty string when there are too few usable numbers.
std::string GroupStore::listPhone(unsigned publisher, bool second) const {
    const std::vector<std::string> list = usablePhones(publisher);
    const std::size_t wanted = second ? 2 : 1;
    return list.size() >= wanted ? list[wanted - 1] : std::string();
}

PublisherContact gatherContacts(const GroupStore& store, unsigned publisher, unsigned reportMonth,
                                unsigned yearSlot) {
    PublisherContact contact;
    contact.phoneList = store.usablePhones(publisher);
    // The email is offered only for a month with a missing report, and only when it passes the
    // check, which also trims it in place.
    if (store.isReportMissing(publisher, reportMonth, yearSlot)) {
        contact.contactEmail = store.publisher(publisher).email();
        if (!isContactEmailValid(contact.contactEmail))
            contact.contactEmail.clear();
    }
    return contact;
}

bool isContactEmailValid(std::string& email) {
    const auto begin = std::find_if_not(email.begin(), email.end(), isBlank);
    const auto end = std::find_if_not(email.rbegin(), email.rend(), isBlank).base();
    // For all-blank text, begin sits at the end and end at the start, so the test fails and the
    // email becomes empty.
    email = begin < end ? std::string(begin, end) : std::string();
    const auto at = email.find('@');
    return at != std::string::npos && at >= 1 && email.find('.', at + 1) != std::string::npos;
}

std::uint16_t GroupStore::categoryValue(unsigned publisher, unsigned month, unsigned slot,
                                        unsigned category) const {
    const std::uint8_t* rec = record(publisher);
    if (!rec || !isCell(month, slot) || category >= categoryCount)
        return 0;
    const std::uint16_t value = cell(rec, category, month, slot);
    // A studies cell returns only its count bits; other categories come back whole. Out-of-range
    // arguments give 0.
    return category == Studies ? value & studiesCountMask : value;
}

bool GroupStore::isSpareRemarkEntry(unsigned entry) const {
    // An entry is spare only if it lies within the count and the table, its 48 bytes are all zero,
    // and no cell of any publisher, in any month and slot, links to it. The scan reads every
    // publisher's 36 remark cells.
    if (entry < 1 || entry > remarks || remarkTable.size() < entry * remarkRecordSize)
        return false;
    const auto first =
        remarkTable.begin() + static_cast<std::ptrdiff_t>((entry - 1) * remarkRecordSize);
    if (!std::all_of(first, first + remarkRecordSize, [](std::uint8_t b) { return b == 0; }))
        return false;
    for (unsigned p = 1; p <= publishers; ++p) {
        const std::uint8_t* rec = record(p);
        for (unsigned month = 0; month < 12; ++month)
            for (unsigned slot = 0; slot < 3; ++slot)
                if (rec && cell(rec, RemarkIndex, month, slot) == entry)
                    return false;
    }
    return true;
}

StoreError GroupStore::reserveRemarkEntry() {
    // With 5 entries, 288 bytes are needed; a shorter table grows to 288 plus room for 16 more
    // records, so the next reservations need no allocation.
    const std::size_t needed = (std::size_t{remarks} + 1) * remarkRecordSize;
    try {
        if (remarkTable.size() < needed)
            remarkTable.resize(needed + 16 * remarkRecordSize, 0);
    } catch (const std::bad_alloc&) {
        // On allocation failure the count stays as it was.
        return StoreError::LowMemory;
    }
    ++remarks;
    // The new entry is zeroed even when the table was already long enough, so it starts blank
    // whatever the tail held.
    std::fill_n(remarkTable.begin() + static_cast<std::ptrdiff_t>(needed - remarkRecordSize),
                remarkRecordSize, 0);
    return StoreError::None;
}

RemarkLookup GroupStore::findRemark(unsigned publisher, unsigned month, unsigned slot) const {
    RemarkLookup found;
    const std::uint8_t* rec = record(publisher);
    if (!rec || !isCell(month, slot))
        return found;
    const unsigned r = cell(rec, RemarkIndex, month, slot);
    // A link of 0, or one past the count, gives entry 0 and empty text.
    if (r >= 1 && r <= remarks) {
        found.entry = r;
        found.text = remark(r).text();
    }
    return found;
}

RemarkLookup GroupStore::reserveRemark(unsigned publisher, unsigned month, unsigned slot) {
    RemarkLookup found = findRemark(publisher, month, slot);
    const std::uint8_t* rec = record(publisher);
    // A cell that already links a valid entry keeps that entry.
    if (found.entry != 0 || !rec || !isCell(month, slot))
        return found;
    const unsigned r = cell(rec, RemarkIndex, month, slot);
    // The report dialog reserves an entry each time it shows a cell without a
    // remark, whether or not one is typed. The newest entry, while it is still
    // blank and no cell links to it, serves the next reservation, so paging
    // through months and publishers does not fill the table with blanks.
    // A link past the table (r > remarkCount) stays as it is when no entry
    // can be had.
    found.entry = r;
    // With no entries, remarks is 0 and the check fails, so the first entry is always newly
    // reserved.
    if (isSpareRemarkEntry(remarks)) {
        found.entry = remarks;
    } else if (remarks >= maxRemarks) {
        found.error = StoreError::RemarkTableFull;
    } else {
        found.error = reserveRemarkEntry();
        if (found.error == StoreError::None)
            found.entry = remarks;
    }
    return found;
}

bool GroupStore::storeRemark(unsigned publisher, unsigned month, unsigned slot, unsigned entry,
                             const std::string& text) {
    std::uint8_t* rec = record(publisher);
    if (!rec || !isCell(month, slot))
        return false;
    // Empty text, or text that starts with a space, unlinks the cell and writes no entry.
    if (text.empty() || text.front() == ' ') {
        writeU16(rec + PublisherRecord::cellOffset(RemarkIndex, month, slot), 0);
        return false;
    }
    // Any existing entry can be rewritten, also when the table is full: only
    // reserving a new entry is limited.
    if (entry < 1 || entry > remarks || remarkTable.size() < entry * remarkRecordSize)
        return false;
    // The entry is read first so the bytes after its text survive the rewrite; the new text is cut
    // at remarkTextMax.
    RemarkRecord stored = remark(entry);
    stored.setText(text.substr(0, remarkTextMax));
    std::copy(stored.bytes.begin(), stored.bytes.end(),
              remarkTable.begin() + static_cast<std::ptrdiff_t>((entry - 1) * remarkRecordSize));
    return true;
}

void GroupStore::setLateFlag(unsigned publisher, unsigned month) {
    std::uint8_t* rec = record(publisher);
    // Only sets the flag; nothing here clears it.
    if (rec && month < monthCount)
        rec[PublisherRecord::lateFlagOffset(month)] = 1;
}

bool GroupStore::isLateFlag(unsigned publisher, unsigned month) const {
    const std::uint8_t* rec = record(publisher);
    // Only the value 1 counts as late.
    return rec && month < monthCount && rec[PublisherRecord::lateFlagOffset(month)] == 1;
}

} // namespace groupdata
