#pragma once
// Calendar days for tests, in the two forms the code takes them.

#include <QDateTime>

#include <ctime>

// Noon of a calendar day; month 1 is January.
inline std::tm dateOf(int year, int month, int day = 15) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    return t;
}

inline QDateTime toDateTime(const std::tm& t) {
    return QDateTime(QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday),
                     QTime(t.tm_hour, t.tm_min, t.tm_sec));
}
