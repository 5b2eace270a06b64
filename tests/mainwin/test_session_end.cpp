// The real program, ended from outside while reports are being stored: killed
// outright, ended by a signal, or losing its display. What was stored before
// must be in the group file, and the file is always one whole version of it.

#include "fixtures/group_fixture.h"
#include "groupdata/group_store.h"
#include "reports_on_disk.h"
#include "support/file_bytes.h"
#include "support/test_paths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <ctime>

namespace {

constexpr int publisherCount = 12;

// The month and year slot a run started now works in.
groupdata::ReportPeriod periodNow() {
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    return groupdata::reportPeriodOn(today);
}

// The untouched group file: publishers without a report of the month.
QByteArray firstVersion() {
    const groupdata::ReportPeriod period = periodNow();
    fixture::Group group;
    group.month(period.month).number(5);
    for (int k = 1; k <= publisherCount; ++k)
        group.publisher(
            fixture::Publisher("Voornaam" + std::to_string(k), "Achternaam" + std::to_string(k)));
    return bytesOf(fixture::buildGroupFile(group));
}

using Reports = QList<QPair<int, int>>;

// The reports the driver stores first: publisher k took part, with k Bible studies.
Reports firstReports(int stored) {
    Reports reports;
    for (int k = 1; k <= stored; ++k)
        reports.append({k, k});
    return reports;
}

// The reports of the month in the file; {-1, -1} when it is not one whole group file.
Reports onDisk(const QString& file) {
    const groupdata::ReportPeriod period = periodNow();
    const ReportsOnDisk found = reportsOnDisk(file, period.month, period.slot);
    return found.whole ? found.reports : Reports{{-1, -1}};
}

// Sends a signal to the driver while it runs. (A finished process has no id,
// and a signal to id 0 would go to this test's own process group.)
void signalDriver(QProcess& process, int number) {
    const qint64 pid = process.processId();
    if (process.state() == QProcess::Running && pid > 0)
        ::kill(pid_t(pid), number);
}

// One run of the program on a fresh group file, with a home of its own.
class Session {
public:
    Session() {
        groupFile = dir.filePath("Groep.k09");
        QFile file(groupFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(firstVersion()) < 0)
            qFatal("cannot write the group file");
        file.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            env.insert(name, dir.filePath(QString(name).toLower()));
        const QString runtime = dir.filePath("runtime");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert("XDG_RUNTIME_DIR", runtime);
        process.setProcessEnvironment(env);
        process.setProgram(QString(testpaths::binaryDir) + "/tests/mainwin/session_driver");
    }
    ~Session() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    void start(int commits, const QString& then) {
        process.setArguments({QString::number(commits), then, groupFile});
        process.start();
    }

    // Starts the driver under strace, which makes every call of the system
    // calls in failing fail with error.
    void startFailing(int commits, const QString& then, const QString& failing,
                      const QString& error) {
        program = process.program();
        process.setProgram(QStandardPaths::findExecutable("strace"));
        process.setArguments({"-f", "-qq", "-o", "/dev/null", "-e", "trace=" + failing, "-e",
                              "inject=" + failing + ":error=" + error, program,
                              QString::number(commits), then, groupFile});
        process.start();
    }
    // The driver itself, below strace; 0 when there is none.
    pid_t driverPid() const {
        const qint64 pid = process.processId();
        QFile children(QString("/proc/%1/task/%1/children").arg(pid));
        if (!children.open(QIODevice::ReadOnly))
            return 0;
        return pid_t(children.readAll().trimmed().split(' ').first().toInt());
    }

    // Runs a second program on the same file and home; its output.
    QByteArray runSecond(int commits) {
        QProcess second;
        second.setProcessEnvironment(process.processEnvironment());
        second.start(program.isEmpty() ? process.program() : program,
                     {QString::number(commits), "exit", groupFile});
        if (!second.waitForFinished(20000))
            qFatal("second program did not end");
        return second.readAllStandardOutput();
    }

    // Reads the driver's lines until `line` (true) or its end (false).
    bool waitForLine(const QByteArray& line, int timeoutMs = 20000) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            while (process.canReadLine()) {
                const QByteArray got = process.readLine().trimmed();
                noteLine(got);
                if (got == line)
                    return true;
            }
            if (process.state() == QProcess::NotRunning && !process.canReadLine())
                return false;
            process.waitForReadyRead(100);
        }
        return false;
    }

    // The number of reports the driver said were stored.
    int acknowledged() {
        while (process.canReadLine())
            noteLine(process.readLine().trimmed());
        return stored;
    }

    QString settingsPath() const { return dir.filePath("xdg_config_home/session_driver.ini"); }
    QString settingsText() const { return QString::fromUtf8(fileBytes(settingsPath())); }

    QTemporaryDir dir;
    QString groupFile;
    QProcess process;
    QString program; // the driver, when process runs it under strace

private:
    void noteLine(const QByteArray& line) {
        if (line.startsWith("committed "))
            stored = line.mid(10).toInt();
    }
    int stored = 0;
};

} // namespace

class SessionEndTest : public QObject {
    Q_OBJECT

private slots:
    void killRightAfterACommitKeepsIt();
    void signalsRunTheExitSequence_data();
    void signalsRunTheExitSequence();
    void lostDisplayRunsTheExitSequence();
    void lostWaylandCompositorRunsTheExitSequence();
    void repeatedKillsNeverLoseAStoredReport();
    void secondWindowOnTheSameFileIsRefused();
    void endWhileSavesFailKeepsAnEmergencyCopy_data();
    void endWhileSavesFailKeepsAnEmergencyCopy();
};

void SessionEndTest::killRightAfterACommitKeepsIt() {
    Session run;
    run.start(3, "wait");
    QVERIFY(run.waitForLine("committed 3"));
    signalDriver(run.process, SIGKILL);
    QVERIFY(run.process.waitForFinished(10000));

    QCOMPARE(onDisk(run.groupFile), firstReports(3));
    // Killed, the program wrote no settings: only the stored reports survive.
    QVERIFY(!QFileInfo::exists(run.settingsPath()));
}

void SessionEndTest::signalsRunTheExitSequence_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGINT") << SIGINT;
}

void SessionEndTest::signalsRunTheExitSequence() {
    QFETCH(int, signalNumber);
    Session run;
    run.start(2, "wait");
    QVERIFY(run.waitForLine("ready"));
    signalDriver(run.process, signalNumber);

    QVERIFY(run.process.waitForFinished(10000));
    QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.process.exitCode(), 0);
    QCOMPARE(onDisk(run.groupFile), firstReports(2));
    QCOMPARE(run.settingsText(),
             "[Last]\nLoadPath=" + run.groupFile + "\nPost=Voornaam2 Achternaam2\n");
    const QByteArray err = run.process.readAllStandardError();
    QVERIFY2(!err.contains("unexpected"), err.constData());
}

void SessionEndTest::lostDisplayRunsTheExitSequence() {
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty())
        QSKIP("Xvfb is not installed (scripts/dev installs it)");
    QProcess server;
    // -displayfd picks a free display and tells its number once it is ready.
    server.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "800x600x24"});
    QVERIFY(server.waitForReadyRead(10000));
    const QByteArray display = server.readLine().trimmed();
    QVERIFY(!display.isEmpty());

    Session run;
    QProcessEnvironment env = run.process.processEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", ":" + QString::fromLatin1(display));
    run.process.setProcessEnvironment(env);
    run.start(2, "wait");
    QVERIFY(run.waitForLine("ready"));
    server.terminate();
    QVERIFY(server.waitForFinished(10000));

    QVERIFY(run.process.waitForFinished(10000));
    QCOMPARE(onDisk(run.groupFile), firstReports(2));
    QCOMPARE(run.settingsText(),
             "[Last]\nLoadPath=" + run.groupFile + "\nPost=Voornaam2 Achternaam2\n");
}

// Qt's Wayland plugin ends the process at once when the compositor goes away;
// the exit sequence runs all the same.
void SessionEndTest::lostWaylandCompositorRunsTheExitSequence() {
    const QString weston = QStandardPaths::findExecutable("weston");
    if (weston.isEmpty())
        QSKIP("weston is not installed (scripts/dev installs it)");
    if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                           "/platforms/libqwayland-generic.so"))
        QSKIP("Qt's Wayland plugin is not installed (qt6-wayland; scripts/dev installs it)");
    Session run;
    QProcessEnvironment env = run.process.processEnvironment();
    const QString runtime = env.value("XDG_RUNTIME_DIR");
    QProcess compositor;
    compositor.setProcessEnvironment(env);
    compositor.setProcessChannelMode(QProcess::MergedChannels);
    compositor.start(weston,
                     {"--backend=headless-backend.so", "--socket=dravo-test", "--idle-time=0"});
    QVERIFY(compositor.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(runtime + "/dravo-test"), 20000);

    env.insert("QT_QPA_PLATFORM", "wayland");
    env.insert("WAYLAND_DISPLAY", "dravo-test");
    env.remove("DISPLAY");
    run.process.setProcessEnvironment(env);
    // A headless compositor has no keyboard to give the window: the run
    // stores nothing, but its settings are what must survive.
    run.start(0, "wait");
    QVERIFY2(run.waitForLine("ready"), run.process.readAllStandardError().constData());
    compositor.terminate();
    QVERIFY(compositor.waitForFinished(10000));

    QVERIFY(run.process.waitForFinished(10000));
    QCOMPARE(onDisk(run.groupFile), firstReports(0));
    QCOMPARE(run.settingsText(), "[Last]\nLoadPath=" + run.groupFile + "\nPost=\n");
}

void SessionEndTest::repeatedKillsNeverLoseAStoredReport() {
    constexpr int commits = 6;
    // One whole run first, to know how long storing the reports and closing take.
    qint64 wholeRunMs = 0;
    {
        Session run;
        QElapsedTimer clock;
        clock.start();
        run.start(commits, "exit");
        QVERIFY(run.process.waitForFinished(30000));
        wholeRunMs = clock.elapsed();
        QCOMPARE(run.process.exitCode(), 0);
        QCOMPARE(onDisk(run.groupFile), firstReports(commits));
    }

    QRandomGenerator random(20250410);
    for (int round = 0; round < 20; ++round) {
        Session run;
        const int delayMs = int(random.bounded(wholeRunMs + 1));
        QSignalSpy ended(&run.process, &QProcess::finished);
        run.start(commits, "exit");
        QVERIFY(run.process.waitForStarted(10000));
        // The kill comes at a random moment of the run; a run that ends
        // before it has nothing left to kill.
        QTimer::singleShot(delayMs, &run.process, [&run] { signalDriver(run.process, SIGKILL); });
        QVERIFY(!ended.isEmpty() || ended.wait(wholeRunMs + 10000));

        // Each report said to be stored is in the file, which is one whole
        // version: that of the acknowledged reports or of the next one.
        const int stored = run.acknowledged();
        const Reports found = onDisk(run.groupFile);
        const bool whole = found == firstReports(stored) ||
                           (stored < commits && found == firstReports(stored + 1));
        QVERIFY2(whole, qPrintable(QString("round %1: killed after %2 ms, %3 reports stored")
                                       .arg(round)
                                       .arg(delayMs)
                                       .arg(stored)));
    }
}

void SessionEndTest::secondWindowOnTheSameFileIsRefused() {
    Session run;
    run.start(0, "wait");
    QVERIFY(run.waitForLine("ready"));

    // The second program brings the first forward and ends: no window, no
    // message, nothing stored.
    const QByteArray second = run.runSecond(2);
    QVERIFY2(!second.contains("message"), second.constData());
    QVERIFY2(!second.contains("committed"), second.constData());
    QCOMPARE(onDisk(run.groupFile), firstReports(0));

    // Once the first has ended, the file is free again.
    signalDriver(run.process, SIGTERM);
    QVERIFY(run.process.waitForFinished(10000));
    const QByteArray third = run.runSecond(3);
    QVERIFY2(third.contains("committed 3"), third.constData());
    QCOMPARE(onDisk(run.groupFile), firstReports(3));
}

void SessionEndTest::endWhileSavesFailKeepsAnEmergencyCopy_data() {
    QTest::addColumn<QString>("failing"); // system calls that fail, every time
    QTest::addColumn<QString>("error");
    // No replacement ever takes place (nor can the settings be written).
    QTest::newRow("rename fails") << "rename,renameat,renameat2"
                                  << "EIO";
    // Nothing is ever confirmed to be on the disk.
    QTest::newRow("flush fails") << "fsync,fdatasync"
                                 << "EIO";
}

// The program ended from outside while its saves fail: the group file stays
// as it was, what it could not take goes to an emergency copy, the exit
// status says the entries are not where they belong, and the next start
// tells where the copy is.
void SessionEndTest::endWhileSavesFailKeepsAnEmergencyCopy() {
    QFETCH(QString, failing);
    QFETCH(QString, error);
    if (QStandardPaths::findExecutable("strace").isEmpty())
        QSKIP("strace is not installed (scripts/dev installs it)");
    Session run;
    QFile::setPermissions(run.groupFile, QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray original = fileBytes(run.groupFile);
    run.startFailing(2, "wait", failing, error);
    if (!run.waitForLine("ready"))
        QSKIP("the driver cannot run under strace here");
    const pid_t driver = run.driverPid();
    QVERIFY(driver > 0);
    ::kill(driver, SIGTERM);
    QVERIFY(run.process.waitForFinished(20000));

    QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.process.exitCode(), 1);
    QCOMPARE(fileBytes(run.groupFile), original);
    const QStringList copies =
        QDir(run.dir.path()).entryList({"Groep-niet-opgeslagen-*.k09"}, QDir::Files);
    QCOMPARE(copies.size(), 1);
    const QString copy = run.dir.filePath(copies.first());
    QCOMPARE(onDisk(copy), firstReports(2));
    QCOMPARE(QFileInfo(copy).permissions() &
                 ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
             QFile::Permissions());

    const QByteArray next = run.runSecond(0);
    QVERIFY2(next.contains("message Dravo kon bij het vorige afsluiten de lijst niet opslaan in " +
                           run.groupFile.toUtf8() + ". De niet opgeslagen lijst staat in " +
                           copy.toUtf8() + "."),
             next.constData());
}

QTEST_GUILESS_MAIN(SessionEndTest)
#include "test_session_end.moc"
