#pragma once
// What both fuzz targets do with a loaded group: check the store's invariants
// and make the calls the dialogs make, including publishers, months and
// categories out of range. A broken invariant aborts, which the fuzzer reports.
#include "groupdata/group_store.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace fuzzwork {

using namespace groupdata;

inline void require(bool condition) {
    if (!condition)
        std::abort();
}

template <std::size_t N> bool allZero(const std::array<std::uint8_t, N>& bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

inline void checkInvariants(const GroupStore& store) {
    if (!store.isLoaded()) {
        require(store.publisherCount() == 0 && store.remarkCount() == 0);
        require(store.groupImage().empty());
        require(allZero(store.header().bytes) && allZero(store.publisher(1).bytes) &&
                allZero(store.remark(1).bytes));
        return;
    }
    require(store.publisherCount() <= 127);
    require(store.groupImage().size() == (std::size_t{store.publisherCount()} + 1) * recordSize +
                                             std::size_t{store.remarkCount()} * remarkRecordSize);
    require(store.headerMonth() < 12);
}

// The contact state a dialog would show for a publisher and report.
inline void checkContact(const GroupStore& store, unsigned publisher, unsigned month,
                         unsigned slot) {
    PublisherContact contact = gatherContacts(store, publisher, month, slot);
    require(contact.phoneCount() <= 3 && contact.phoneCursor == 0);
    for (unsigned i = 0; i < contact.phoneCount(); ++i)
        contact.nextPhone();
    require(contact.phoneCursor == 0);
    std::string address = contact.contactEmail;
    require(address.empty() || (isContactEmailValid(address) && address == contact.contactEmail));
}

inline void useStore(GroupStore& store) {
    const unsigned last = store.publisherCount() + 1u;
    for (unsigned p = 0; p <= last; ++p) {
        if (p > 2 && p + 2 < last)
            continue; // the first few and the last are enough
        store.displayName(p, p % 2 == 0);
        store.listPhone(p, true);
        for (unsigned m = 0; m <= 12; ++m) {
            store.isLateFlag(p, m);
            for (unsigned s = 0; s <= 3; ++s) {
                store.isReportMissing(p, m, s);
                checkContact(store, p, m, s);
                for (unsigned c = 0; c <= 8; ++c)
                    store.categoryValue(p, m, s, c);
                const RemarkLookup found = store.findRemark(p, m, s);
                require(found.text.size() <= RemarkRecord::textWidth);
                require(found.entry <= store.remarkCount());
                require(found.error == StoreError::None);
            }
        }
    }

    // A reserved entry, or the one the cell links, takes a text; only a full
    // table refuses one.
    const bool hasFirst = store.publisherCount() >= 1, hasSecond = store.publisherCount() >= 2;
    const RemarkLookup reserved = store.reserveRemark(1, 3, 1);
    const unsigned entry = reserved.entry;
    const bool inTable = entry >= 1 && entry <= store.remarkCount();
    if (reserved.error == StoreError::RemarkTableFull)
        require(store.remarkCount() >= GroupStore::maxRemarks);
    if (hasFirst && reserved.error == StoreError::None)
        require(inTable);
    require(store.storeRemark(1, 3, 1, entry, "opmerking 100%") == (hasFirst && inTable));
    if (hasFirst && inTable)
        require(store.remark(entry).text() == "opmerking 100%");
    require(store.storeRemark(2, 3, 1, entry, std::string(50, 'x')) == (hasSecond && inTable));
    if (hasSecond && inTable)
        require(store.remark(entry).text() == std::string(GroupStore::remarkTextMax, 'x'));
    require(!store.storeRemark(1, 4, 1, 1, " "));
    require(store.publisher(1).remarkIndex(4, 1) == 0);
    store.setLateFlag(1, 11);
    require(store.isLateFlag(1, 11) == hasFirst);
    store.setLateFlag(last, 0);
    require(!store.isLateFlag(last, 0));
    store.header();
    store.remark(store.remarkCount());
    require(allZero(store.remark(store.remarkCount() + 1u).bytes));
}

} // namespace fuzzwork
