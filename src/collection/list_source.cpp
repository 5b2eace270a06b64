/*
 * Gathers one publisher's line of the collection list, and its telephone texts, from the group
 * store. Every read uses the source's report month and year slot, and each group text is converted
 * to a QString for display.
 */
#include "collection/list_source.h"

#include "appcore/group_text.h"

ListRow readListRow(const ListSource& source, unsigned publisher) {
    const groupdata::GroupStore& store = source.store;
    const unsigned month = source.reportMonth;
    const unsigned slot = source.yearSlot;
    ListRow row;
    row.name = fromGroupText(store.displayName(publisher, false));
    // Participation and auxiliary pioneer status are read only when the month is below 12 and the
    // slot is below 3. For any other month or slot, both stay false.
    if (month < 12 && slot < 3) {
        const groupdata::PublisherRecord record = store.publisher(publisher);
        row.participated = record.participated(month, slot);
        row.auxiliaryPioneer =
            record.status(month, slot) == groupdata::PioneerStatus::AuxiliaryPioneer;
    }
    row.studies = store.categoryValue(publisher, month, slot, groupdata::Studies);
    row.hours = store.categoryValue(publisher, month, slot, groupdata::Hours);
    row.remark = fromGroupText(store.findRemark(publisher, month, slot).text);
    return row;
}

QString listPhoneText(const ListSource& source, unsigned publisher, bool second) {
    return fromGroupText(source.store.listPhone(publisher, second));
}
