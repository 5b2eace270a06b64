/*
 * Builds a group file whose publishers have no reports yet, turns a list of reports into one
 * stream of xdotool key names, types that stream into the program on an X server of its own, and
 * reads the saved file back to compare every month cell with what the keys meant. Display owns the
 * Xvfb process and, if asked, openbox; typeInto starts the program, finds its window, focuses it
 * and types; typeIntoProgram ties these together in a home directory of its own. The same slot
 * must reach groupFor and differences, since both address cells by it.
 */
#include "type_ahead.h"

#include "groupdata/group_store.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <ctime>

namespace typeahead {
namespace {

// monthOfReports cycles through these six by publisher number, so 12 reports hold each kind twice
// and 24 hold each four times.
constexpr Kind kinds[] = {Kind::Plain,         Kind::Pioneer, Kind::Remark,
                          Kind::PioneerRemark, Kind::Late,    Kind::PioneerLate};

// xdotool key names for the characters of a text.
QStringList keysOfText(const QString& text) {
    QStringList keys;
    for (const QChar c : text)
        keys << (c == ' ' ? QString("space") : QString(c));
    return keys;
}

// One cell as the comparison sees it.
struct CellValues {
    // Defaults are what every untouched month cell must read back as.
    bool participated = false;
    unsigned studies = 0, hours = 0, credit = 0;
    std::string remark;
    bool late = false;
    bool operator==(const CellValues& o) const {
        return participated == o.participated && studies == o.studies && hours == o.hours &&
               credit == o.credit && remark == o.remark && late == o.late;
    }
};

QString describe(const CellValues& c) {
    return QString("participated %1 studies %2 hours %3 credit %4 remark \"%5\" late %6")
        .arg(c.participated)
        .arg(c.studies)
        .arg(c.hours)
        .arg(c.credit)
        .arg(QString::fromStdString(c.remark))
        .arg(c.late);
}

// The values a report should leave in the cell of its own month: hours only for pioneers, credit
// only for PioneerRemark, and the late flag only when the month is lateMonth.
CellValues intended(const Report& r) {
    CellValues c;
    c.participated = true;
    c.studies = r.studies;
    c.hours = r.pioneer() ? r.hours : 0;
    c.credit = r.credit();
    c.remark = r.remark().toStdString();
    c.late = r.month() == lateMonth;
    return c;
}

// Runs a short helper to its end; its standard output, or a null array on failure.
QByteArray runTool(const QString& program, const QStringList& args, const QString& display,
                   int timeoutMs) {
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    tool.setProcessEnvironment(env);
    tool.start(program, args);
    if (!tool.waitForFinished(timeoutMs)) {
        // Killed and reaped so the QProcess is not destroyed while its child still runs.
        tool.kill();
        tool.waitForFinished();
        return {};
    }
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return {};
    QByteArray out = tool.readAllStandardOutput();
    return out.isNull() ? QByteArray("") : out;
}

// Asks politely first, then kills if the process has not ended within three seconds.
void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

} // namespace

bool Report::pioneer() const {
    return kind == Kind::Pioneer || kind == Kind::PioneerRemark || kind == Kind::PioneerLate;
}

unsigned Report::month() const {
    return kind == Kind::Late || kind == Kind::PioneerLate ? lateMonth : reportMonth;
}

QString Report::remark() const {
    // Blanks in the remark: a blank that reaches the report's tick box unticks it.
    if (kind == Kind::Remark)
        return "ziek thuis";
    if (kind == Kind::PioneerRemark)
        return "10 congres";
    return QString();
}

unsigned Report::credit() const {
    // 10 from the remark; 40 hours leave room for it below 55.
    return kind == Kind::PioneerRemark ? 10 : 0;
}

// Worked example: p = 1 gives Plain with 1 % 9 + 1 = 2 studies; p = 2 gives Pioneer with 3 studies
// and 30 + 2 = 32 hours; p = 4 gives PioneerRemark with 5 studies and 40 hours; p = 9 gives Late
// with 1 study. Studies always fall in 1..9.
std::vector<Report> monthOfReports(unsigned count) {
    std::vector<Report> reports;
    for (unsigned p = 1; p <= count; ++p) {
        const Kind kind = kinds[(p - 1) % std::size(kinds)];
        Report r{p, kind, p % 9 + 1, 0};
        if (r.pioneer())
            r.hours = kind == Kind::PioneerRemark ? 40 : 30 + p % 20;
        reports.push_back(r);
    }
    return reports;
}

fixture::Group groupFor(const std::vector<Report>& reports, unsigned slot) {
    fixture::Group group;
    group.month(std::uint8_t(reportMonth)).number(5);
    for (const Report& r : reports) {
        // Zero-padded below 10, so publisher 7 becomes "Achternaam07".
        const std::string number = (r.publisher < 10 ? "0" : "") + std::to_string(r.publisher);
        fixture::Publisher publisher("Voornaam", "Achternaam" + number);
        if (r.pioneer())
            for (unsigned m = 0; m < 12; ++m)
                publisher.cell(fixture::Cell(m, slot).pioneerStatus(2));
        group.publisher(publisher);
    }
    return group;
}

// Per report: Return opens it, an optional remark and an optional month change come first, then
// space ticks the report's box, then pioneer hours and Bible studies each followed by Return. For
// publisher 2 (Pioneer, 32 hours, 3 studies) that is Down Return space Return 3 2 Return 3 Return.
QStringList keysFor(const std::vector<Report>& reports) {
    QStringList keys;
    for (const Report& r : reports) {
        // Compares addresses, so the first report starts on the list's first line without a Down.
        if (&r != &reports.front())
            keys << "Down";
        keys << "Return";
        if (!r.remark().isEmpty())
            keys << "alt+m" << keysOfText(r.remark()) << "Return";
        if (r.month() == lateMonth)
            keys << "alt+c"
                 << "Up"
                 << "Return";
        keys << "space"
             << "Return";
        if (r.pioneer())
            keys << keysOfText(QString::number(r.hours)) << "Return";
        keys << keysOfText(QString::number(r.studies)) << "Return";
    }
    keys << "Escape";
    return keys;
}

// Checks all 12 months of every publisher, not only the intended one, so a key that lands in the
// wrong month, publisher or field shows up as a difference.
QString differences(const QString& groupFile, const std::vector<Report>& reports, unsigned slot) {
    groupdata::GroupStore store;
    if (store.loadGroupFile(groupFile.toStdString()) != groupdata::StoreError::None)
        return "the group file cannot be read";
    // A publisher count that is off ends the check early, since the per-publisher comparison would
    // then be meaningless.
    if (store.publisherCount() != reports.size())
        return QString("%1 publishers in the file").arg(store.publisherCount());
    QStringList found;
    for (const Report& r : reports) {
        const groupdata::PublisherRecord rec = store.publisher(r.publisher);
        for (unsigned m = 0; m < 12; ++m) {
            CellValues got;
            got.participated = rec.participated(m, slot);
            // Only the count bits of the stored studies value are compared.
            got.studies = rec.studies(m, slot) & groupdata::studiesCountMask;
            got.hours = rec.hours(m, slot);
            got.credit = rec.creditHours(m, slot);
            got.remark = store.findRemark(r.publisher, m, slot).text;
            got.late = store.isLateFlag(r.publisher, m);
            const CellValues want = m == r.month() ? intended(r) : CellValues{};
            if (!(got == want))
                found << QString("publisher %1 month %2: %3; meant %4")
                             .arg(r.publisher)
                             .arg(m)
                             .arg(describe(got), describe(want));
        }
    }
    return found.join('\n');
}

// Every failure stores its reason in problem and returns, which is what ok() and error() read.
Display::Display(bool withWindowManager) {
    if (const QString missing = missingTools(); !missing.isEmpty()) {
        problem = "not installed: " + missing;
        return;
    }
    // -displayfd picks a free display and tells its number once it is ready.
    server.start(QStandardPaths::findExecutable("Xvfb"),
                 {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24"});
    if (!server.waitForReadyRead(10000)) {
        problem = "Xvfb did not start";
        return;
    }
    // With -displayfd 1 Xvfb writes the display number on its standard output, for example "99",
    // which becomes ":99".
    displayName = ':' + QString::fromLatin1(server.readLine().trimmed());
    // Even so, a client that connects at once is now and then turned away
    // (openbox then ends with "Failed to open the display"); one a moment
    // later is not. Neither the window manager nor the program under test
    // is started before the display answers.
    const QDeadlineTimer answering(10000);
    // Polls with xprop every 20 ms until the root window answers, for at most 10 seconds.
    while (runTool("xprop", {"-root", "-len", "0"}, displayName, 5000).isNull()) {
        if (answering.hasExpired()) {
            problem = "Xvfb does not answer on " + displayName;
            return;
        }
        QThread::msleep(20);
    }
    if (!withWindowManager)
        return;
    // And should openbox still be turned away, it is started again.
    for (int attempt = 0; attempt < 3 && !startWindowManager(); ++attempt)
        stop(windowManager);
    if (windowManager.state() != QProcess::Running)
        problem = "openbox did not start: " + QString::fromLocal8Bit(windowManager.readAll());
}

// openbox runs its --startup command once it is ready, so the file's appearance signals readiness;
// removing it first keeps a file from an earlier attempt from counting.
bool Display::startWindowManager() {
    const QString ready = scratch.filePath("openbox-ready");
    QFile::remove(ready);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", displayName);
    env.insert("HOME", scratch.path());
    env.insert("XDG_CONFIG_HOME", scratch.filePath("config"));
    env.insert("XDG_CACHE_HOME", scratch.filePath("cache"));
    windowManager.setProcessEnvironment(env);
    // Merged so the constructor's readAll() gets openbox's error messages too.
    windowManager.setProcessChannelMode(QProcess::MergedChannels);
    windowManager.start(QStandardPaths::findExecutable("openbox"),
                        {"--sm-disable", "--startup", "touch " + ready});
    if (!windowManager.waitForStarted(10000))
        return false;
    const QDeadlineTimer deadline(20000);
    while (!QFile::exists(ready) && !deadline.hasExpired())
        if (windowManager.waitForFinished(20))
            return false;
    return QFile::exists(ready);
}

// The window manager goes before the X server it is a client of.
Display::~Display() {
    stop(windowManager);
    stop(server);
}

// Each failure after the start stops the program before returning, so no program outlives the
// call.
QString typeInto(const Display& display, const QString& program, const QStringList& args,
                 const QProcessEnvironment& environment, const QString& windowTitle,
                 const QStringList& keys, int delayMs) {
    QProcess target;
    QProcessEnvironment env = environment;
    env.insert("DISPLAY", display.name());
    env.insert("QT_QPA_PLATFORM", "xcb");
    target.setProcessEnvironment(env);
    // The program's standard error goes to the test's own, visible in the test log.
    target.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    target.start(program, args);
    if (!target.waitForStarted(10000))
        return program + " did not start";

    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    const QByteArray found =
        runTool(xdotool, {"search", "--sync", "--onlyvisible", "--name", windowTitle},
                display.name(), 20000);
    // Only the first matching window id is used.
    const QString window = QString::fromLatin1(found).section('\n', 0, 0).trimmed();
    if (window.isEmpty()) {
        stop(target);
        return "no window titled " + windowTitle;
    }
    if (runTool(xdotool, {"windowfocus", "--sync", window}, display.name(), 10000).isNull()) {
        stop(target);
        return "the window did not take the keyboard";
    }
    // A delay of 0 types the keys with no pause between them.
    if (runTool(xdotool, QStringList{"key", "--delay", QString::number(delayMs)} + keys,
                display.name(), 60000)
            .isNull()) {
        stop(target);
        return "xdotool could not type the keys";
    }
    // The key stream ends with Escape, which closes the program; waiting here lets its saves
    // finish before the file is read.
    if (!target.waitForFinished(90000)) {
        stop(target);
        return program + " did not end after the last key";
    }
    if (target.exitStatus() != QProcess::NormalExit || target.exitCode() != 0)
        return program + QString(" ended with status %1").arg(target.exitCode());
    return QString();
}

// Depends on today's date, so typeIntoProgram computes it once and hands the same value to
// groupFor and differences.
unsigned slotNow() {
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    return groupdata::reportPeriodOf(reportMonth, today).slot;
}

QString typeIntoProgram(const Display& display, const QString& binaryDir,
                        const std::vector<Report>& reports, bool slowDisk, int delayMs) {
    QTemporaryDir home;
    const QString groupFile = home.filePath("Groep.k09");
    const unsigned slot = slotNow();
    fixture::writeGroupFile(groupFile.toStdString(), groupFor(reports, slot));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Each XDG directory becomes a lowercase subdirectory of the private home, for example
    // xdg_config_home.
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        env.insert(name, home.filePath(QString(name).toLower()));
    env.insert("HOME", home.path());
    if (slowDisk) {
        // The preloaded shim makes every fsync 300 ms slower, so saves lag behind the keys.
        env.insert("LD_PRELOAD", binaryDir + "/tests/support/libslow_fsync.so");
        env.insert("SLOW_FSYNC_MS", "300");
        // A sanitizer build wants its run-time first; the shim comes before it.
        const QString asan = env.value("ASAN_OPTIONS");
        // Appended with a colon when options are already set, so existing sanitizer options are
        // kept.
        env.insert("ASAN_OPTIONS", asan + (asan.isEmpty() ? "" : ":") + "verify_asan_link_order=0");
    }
    const QString problem = typeInto(display, binaryDir + "/dravo", {groupFile}, env,
                                     "bericht - Groep", keysFor(reports), delayMs);
    // The file is compared only when typing and the program's exit both succeeded; otherwise the
    // run's failure is returned.
    return problem.isEmpty() ? differences(groupFile, reports, slot) : problem;
}

// Empty when all four tools are found; otherwise the missing names joined by commas, such as
// "openbox, xprop".
QString missingTools() {
    QStringList missing;
    for (const char* tool : {"Xvfb", "openbox", "xdotool", "xprop"})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            missing << tool;
    return missing.join(", ");
}

} // namespace typeahead
