#pragma once
// A clock that stands still where a test puts it. While one exists, every
// reader of the time sees it.

#include "appcore/clock.h"
#include "support/dates.h"

class MockClock : public appcore::Clock {
public:
    explicit MockClock(const QDateTime& start) : current(start) { setInstance(this); }
    explicit MockClock(const std::tm& day) : MockClock(toDateTime(day)) {}
    ~MockClock() override { resetInstance(); }
    MockClock(const MockClock&) = delete;
    MockClock& operator=(const MockClock&) = delete;

    void set(const QDateTime& moment) { current = moment; }
    void advance(qint64 milliseconds) { current = current.addMSecs(milliseconds); }

protected:
    QDateTime now() const override { return current; }

private:
    QDateTime current;
};
