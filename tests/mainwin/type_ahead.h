#pragma once
// A month of reports typed into the real program as one stream of keys, the
// way an overseer who knows the flow types ahead of the screen: on its own X
// server (with or without a window manager), through the X test extension
// (xdotool), with the group file read back and compared cell by cell with
// what the keys meant.

#include "fixtures/group_fixture.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace typeahead {

// The month the stream's file is for, and the earlier month its late reports go to.
constexpr unsigned reportMonth = 6;
constexpr unsigned lateMonth = 5;

enum class Kind {
    Plain,         // Space, Enter, Bible studies, Enter
    Pioneer,       // a regular pioneer: hours before the Bible studies
    Remark,        // Alt+M, a remark with blanks, Enter, then the report
    PioneerRemark, // a regular pioneer whose remark carries credit hours
    Late,          // Alt+C, Up, Enter: the month before, then the report
    PioneerLate,
};

struct Report {
    unsigned publisher; // 1..
    Kind kind;
    unsigned studies;
    unsigned hours; // pioneers only
    bool pioneer() const;
    unsigned month() const;
    QString remark() const;
    unsigned credit() const;
};

// The reports of publishers 1..count, every kind in turn.
std::vector<Report> monthOfReports(unsigned count);
// The group file the stream is typed into: its publishers without reports,
// the pioneers among them regular pioneers all year.
fixture::Group groupFor(const std::vector<Report>& reports, unsigned slot);
// xdotool key names: from the first line of the list to the last report,
// then Esc, which closes the program (and saves).
QStringList keysFor(const std::vector<Report>& reports);
// Empty when the file holds exactly the reports meant, in the right cells
// and nothing else; otherwise the cells that differ, one a line.
QString differences(const QString& groupFile, const std::vector<Report>& reports, unsigned slot);

// An X server of its own (Xvfb on a free display), with openbox or without a
// window manager. ok() is false, with the reason in error(), when either does
// not start.
class Display {
public:
    explicit Display(bool windowManager);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;
    bool ok() const { return error().isEmpty(); }
    const QString& error() const { return problem; }
    const QString& name() const { return displayName; }

private:
    bool startWindowManager();

    QTemporaryDir scratch;
    QProcess server;
    QProcess windowManager;
    QString displayName;
    QString problem;
};

// Runs program with args on display, waits for its window titled like
// windowTitle, gives it the keyboard and types keys with delayMs between
// them; then waits for the program to end. Empty when all went so, otherwise
// what did not.
QString typeInto(const Display& display, const QString& program, const QStringList& args,
                 const QProcessEnvironment& environment, const QString& windowTitle,
                 const QStringList& keys, int delayMs);

// The year slot the program works in for the stream's report month, seen today.
unsigned slotNow();

// The whole run: writes the group file for reports into a home of its own,
// runs the program of the build in binaryDir on it (with every fsync 300 ms
// slower for slowDisk), types the stream with delayMs between keys and
// compares the file with what the keys meant. Empty when all landed exactly.
QString typeIntoProgram(const Display& display, const QString& binaryDir,
                        const std::vector<Report>& reports, bool slowDisk, int delayMs);

// Whether Xvfb, openbox, xdotool and xprop are installed; the missing ones named otherwise.
QString missingTools();

} // namespace typeahead
