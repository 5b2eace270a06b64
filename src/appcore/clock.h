#pragma once
// The time of day, for everything that reads it: the report month a run
// collects, the year of a late list, the names of backup copies and the date
// of a mail. Tests put a MockClock in its place.

#include <QDateTime>

#include <ctime>

namespace appcore {

class Clock {
public:
    virtual ~Clock() = default;

    // The local date and time of the clock in use.
    static QDateTime currentDateTime();
    // The same moment broken down, for the group data's calendar rules.
    static std::tm localTime();

protected:
    Clock() = default;
    virtual QDateTime now() const = 0;
    // Makes clock the one every caller reads until it is reset; the clock
    // stays the caller's.
    static void setInstance(Clock* clock);
    static void resetInstance();
};

} // namespace appcore
