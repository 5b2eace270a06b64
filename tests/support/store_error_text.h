#pragma once
// Lets a failed QCOMPARE of two StoreErrors name them instead of printing
// numbers; Qt Test finds toString by argument-dependent lookup.

#include "groupdata/group_store.h"

#include <QByteArray>
#include <QtGlobal>

namespace groupdata {

inline char* toString(StoreError error) {
    switch (error) {
    case StoreError::None:
        return qstrdup("None");
    case StoreError::LowMemory:
        return qstrdup("LowMemory");
    case StoreError::CannotCreate:
        return qstrdup("CannotCreate");
    case StoreError::NotFlushed:
        return qstrdup("NotFlushed");
    case StoreError::TooFewPublishers:
        return qstrdup("TooFewPublishers");
    case StoreError::RemarkTableFull:
        return qstrdup("RemarkTableFull");
    }
    return qstrdup(QByteArray("StoreError ").append(QByteArray::number(int(error))).constData());
}

} // namespace groupdata
