#pragma once
// The in-memory copy of one group file: loading, saving and the queries and
// changes every dialog makes on publishers, months and remarks. Standard C++
// only. The store shows nothing: what it could not do comes back as a
// StoreError, and the caller tells the user.

#include "group_records.h"
#include "groupdata/atomic_file.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace groupdata {

enum class StoreError {
    None,
    LowMemory,        // the buffers could not be obtained
    CannotCreate,     // the file could not be written whole
    NotFlushed,       // the file was written, but the system did not confirm it reached the disk
    TooFewPublishers, // fewer than 2 publishers: nothing is saved
    RemarkTableFull,  // every remark entry is in use
};

// A report month with its year counted from 2000 and the year slot the year
// decides.
struct ReportPeriod {
    std::uint8_t month;
    std::uint8_t year;
    std::uint8_t slot;
};
// The reports of month (0..11) as seen on day: those of the latest such month
// that is not after day's calendar month, so a December list opened in
// February is last year's.
ReportPeriod reportPeriodOf(unsigned month, const std::tm& day);
// The reports a run started on day collects: those of the month before.
ReportPeriod reportPeriodOn(const std::tm& day);

// The remark cell of one report as findRemark or reserveRemark found it.
struct RemarkLookup {
    // The entry of the cell, 1..remarkCount; 0 for none. When no entry could
    // be reserved, the cell's link as it stands (0, or a link past the table).
    unsigned entry = 0;
    std::string text; // the entry's text when the cell links one
    StoreError error = StoreError::None;
};

class GroupStore {
public:
    static constexpr unsigned maxRemarks = 254;
    static constexpr unsigned remarkTextMax = 36;

    // Loading and saving. Paths are in the file system's own encoding (UTF-8 on Linux).
    //
    // A load replaces the whole store. A file that cannot be read or is not a
    // group file (shorter than its header, a publisher count of 128 or more, a
    // header month past December) leaves the store empty and not loaded, so
    // nothing saves over the file later. LowMemory when the buffers cannot be
    // obtained; None otherwise.
    StoreError loadGroupFile(const std::string& path);
    // The same load from the bytes of a group file held in memory.
    StoreError loadGroupImage(const std::uint8_t* data, std::size_t size);
    // Replaces path only when every byte was written and flushed (see
    // replaceFileAtomically): through a temporary file beside it, or, in a
    // folder that refuses new files, in place. A read-only file is refused.
    // TooFewPublishers below 2 publishers, with nothing written. options say
    // how the file is replaced; written receives the stamp of the file as the
    // save left it (see replaceFileAtomically).
    StoreError saveGroupFile(const std::string& path, const ReplaceOptions& options = {},
                             FileStamp* written = nullptr);
    // The bytes a save writes: the records in stored form with the current
    // remark count in the header, then the remark entries in use. Empty when
    // no group is loaded.
    std::vector<std::uint8_t> groupImage() const;
    // Empties the store: no buffers, no publishers, no remarks.
    void freeGroupBuffers();

    // Whether a group file is loaded; an empty group (no publishers) is one too.
    bool isLoaded() const { return dataValid; }
    unsigned publisherCount() const { return publishers; }
    unsigned remarkCount() const { return remarks; }
    // The group number and report month (0..11) of the group file loaded
    // last; a load that finds no group file leaves them as they were.
    std::uint8_t groupNumber() const { return group; }
    std::uint8_t headerMonth() const { return fileMonth; }

    // Queries and changes on the loaded group. Publishers are 1..publisherCount.
    bool isReportMissing(unsigned publisher, unsigned month, unsigned slot) const;
    // Windows-1252 text.
    std::string displayName(unsigned publisher, bool lastNameFirst) const;
    // The telephone numbers long enough to dial, in the order of the record's
    // fields (at most three).
    std::vector<std::string> usablePhones(unsigned publisher) const;
    // The first or second usable number, or an empty text.
    std::string listPhone(unsigned publisher, bool second) const;
    std::uint16_t categoryValue(unsigned publisher, unsigned month, unsigned slot,
                                unsigned category) const;
    // The remark entry the cell links, with its text; entry 0 when it links none.
    RemarkLookup findRemark(unsigned publisher, unsigned month, unsigned slot) const;
    // As findRemark, but a cell without an entry gets one reserved
    // (RemarkTableFull or LowMemory when none can be had).
    RemarkLookup reserveRemark(unsigned publisher, unsigned month, unsigned slot);
    // Stores text (cut to 36 bytes) into the existing entry 1..remarkCount,
    // also when the table is full. An empty text or one that begins with a
    // blank unlinks the cell instead and returns false.
    bool storeRemark(unsigned publisher, unsigned month, unsigned slot, unsigned entry,
                     const std::string& text);
    void setLateFlag(unsigned publisher, unsigned month);
    bool isLateFlag(unsigned publisher, unsigned month) const;

    // Record access for the dialogs: a whole publisher record, in plain form;
    // all zero (and replacePublisher does nothing) outside 1..publisherCount.
    PublisherRecord publisher(unsigned number) const;
    void replacePublisher(unsigned number, const PublisherRecord& source);
    // Record 0 as read, with the remark count of the last save; all zero
    // without a group.
    GroupHeader header() const;
    // Entry 1..remarkCount; outside that an all-zero record.
    RemarkRecord remark(unsigned entry) const;

private:
    bool allocateGroupBuffers();
    void scrambleAll(int direction);
    // Plain record of a publisher 1..publisherCount, or null when there is none.
    std::uint8_t* record(unsigned publisher);
    const std::uint8_t* record(unsigned publisher) const;
    static bool isCell(unsigned month, unsigned slot) { return month < 12 && slot < 3; }
    StoreError reserveRemarkEntry();
    // A blank entry that no cell links to.
    bool isSpareRemarkEntry(unsigned entry) const;

    std::vector<std::uint8_t> publisherBuffer; // (publisherCount + 1) records of 816 bytes
    std::vector<std::uint8_t> remarkTable;     // entries of 48 bytes, 1-based entry k at (k-1)*48
    std::uint16_t publishers = 0;
    std::uint16_t remarks = 0;
    std::uint8_t group = 0;
    std::uint8_t fileMonth = 0;
    bool dataValid = false;
};

// The contact state of one publisher: the numbers to offer and, while the
// report of the month is missing, the address a reminder goes to.
struct PublisherContact {
    std::vector<std::string> phoneList;
    unsigned phoneCursor = 0; // the number shown, an index into phoneList
    std::string contactEmail; // empty when there is no usable address

    unsigned phoneCount() const { return unsigned(phoneList.size()); }
    // The number at the cursor; empty when there is none.
    std::string shownPhone() const {
        return phoneCursor < phoneList.size() ? phoneList[phoneCursor] : std::string();
    }
    // Moves the cursor to the next number, after the last back to the first.
    void nextPhone() { phoneCursor = phoneCursor + 1 < phoneCount() ? phoneCursor + 1 : 0; }
};
PublisherContact gatherContacts(const GroupStore& store, unsigned publisher, unsigned reportMonth,
                                unsigned yearSlot);
// Trims blanks off both ends of email, then tells whether what is left looks
// like an address: an "@" after at least one character and a "." after it.
bool isContactEmailValid(std::string& email);

} // namespace groupdata
