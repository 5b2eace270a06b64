/*
 * Sends every read of the time through one Clock pointer, which starts at a system clock reading
 * QDateTime::currentDateTime. setInstance swaps in another clock and resetInstance brings the
 * default back. localTime breaks that same moment down into a std::tm.
 */
#include "appcore/clock.h"

namespace appcore {

namespace {

class SystemClock : public Clock {
protected:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

SystemClock systemClock;
Clock* instance = &systemClock;

} // namespace

QDateTime Clock::currentDateTime() {
    return instance->now();
}

std::tm Clock::localTime() {
    const QDateTime moment = currentDateTime();
    const QDate date = moment.date();
    const QTime time = moment.time();
    std::tm broken{};
    broken.tm_year = date.year() - 1900;
    broken.tm_mon = date.month() - 1;
    broken.tm_mday = date.day();
    broken.tm_hour = time.hour();
    broken.tm_min = time.minute();
    broken.tm_sec = time.second();
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so % 7 turns Sunday into the 0 that
    // tm_wday expects.
    broken.tm_wday = date.dayOfWeek() % 7;
    broken.tm_yday = date.dayOfYear() - 1;
    broken.tm_isdst = -1;
    return broken;
}

void Clock::setInstance(Clock* clock) {
    // A null clock falls back to the system clock.
    instance = clock ? clock : &systemClock;
}

void Clock::resetInstance() {
    instance = &systemClock;
}

} // namespace appcore
