#pragma once
// Helpers shared by the group store tests.

#include "fixtures/group_fixture.h"
#include "groupdata/group_store.h"
#include "support/dates.h"
#include "support/file_bytes.h"

#include <QtTest>

namespace groupdata {

// Lets a failed QCOMPARE name the error instead of printing a number; Qt Test
// finds it by argument-dependent lookup.
inline char* toString(StoreError error) {
    switch (error) {
    case StoreError::None:
        return qstrdup("None");
    case StoreError::LowMemory:
        return qstrdup("LowMemory");
    case StoreError::CannotCreate:
        return qstrdup("CannotCreate");
    case StoreError::TooFewPublishers:
        return qstrdup("TooFewPublishers");
    case StoreError::RemarkTableFull:
        return qstrdup("RemarkTableFull");
    }
    return qstrdup(QByteArray("StoreError ").append(QByteArray::number(int(error))).constData());
}

} // namespace groupdata

inline groupdata::StoreError loadBytes(groupdata::GroupStore& store,
                                       const std::vector<std::uint8_t>& bytes) {
    return store.loadGroupImage(bytes.data(), bytes.size());
}

// A small valid group with two publishers, a remark and a late report.
inline fixture::Group twoPublishers() {
    return fixture::Group()
        .month(4)
        .number(3)
        .secretary("secretaris@example.nl")
        .publisher(fixture::Publisher("Anna", "Bakker")
                       .email("anna@example.nl")
                       .phones("0301234567")
                       .cell(fixture::Cell(4, 1).participated().studies(2).remark("ziek")))
        .publisher(
            fixture::Publisher("José", "Müller")
                .late(3)
                .cell(
                    fixture::Cell(3, 1).participated().pioneerStatus(2).hours(70).creditHours(5)));
}
