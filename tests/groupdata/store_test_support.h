#pragma once
// Helpers shared by the group store tests.

#include "fixtures/group_fixture.h"
#include "groupdata/group_store.h"
#include "support/dates.h"
#include "support/file_bytes.h"
#include "support/store_error_text.h"
#include "support/test_paths.h"

#include <QtTest>

inline groupdata::StoreError loadBytes(groupdata::GroupStore& store,
                                       const std::vector<std::uint8_t>& bytes) {
    return store.loadGroupImage(bytes.data(), bytes.size());
}

// A group file of tests/data, written from the layout by make_golden.py.
inline std::string goldenFile(const std::string& name) {
    return std::string(testpaths::sourceDir) + "/tests/data/" + name;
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
