// The real program on an X display with a window manager: after each box,
// dialog and menu closes, the keyboard is back on the publisher list, and
// the report dialog shows its focus from the start. (Without a window
// manager the toolkit hands the focus back itself; with one, the window
// manager decides, which is what users have.)

#include "fixtures/group_fixture.h"
#include "groupdata/group_store.h"
#include "support/file_bytes.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>

namespace {

// A group whose second publisher has no report of the month a run started
// now collects, and an address to remind.
QByteArray groupNow() {
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    const groupdata::ReportPeriod period = groupdata::reportPeriodOn(today);
    fixture::Group group;
    group.month(period.month).number(4);
    group.publisher(fixture::Publisher("Zoë", "Jansen"));
    group.publisher(fixture::Publisher("José", "Fernandes").email("jose@example.nl"));
    group.publisher(fixture::Publisher("Anna", "Bakker"));
    return bytesOf(fixture::buildGroupFile(group));
}

} // namespace

class WindowManagerTest : public QObject {
    Q_OBJECT

private slots:
    void focusComesBackToTheList() {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        const QString openbox = QStandardPaths::findExecutable("openbox");
        if (xvfb.isEmpty() || openbox.isEmpty())
            QSKIP("Xvfb and openbox are needed (scripts/dev installs them)");
        QProcess server;
        // -displayfd picks a free display and tells its number once it is ready.
        server.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24"});
        QVERIFY(server.waitForReadyRead(10000));
        const QString display = ":" + QString::fromLatin1(server.readLine().trimmed());

        QTemporaryDir dir;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("HOME", dir.path());
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            env.insert(name, dir.filePath(QString(name).toLower()));
        const QString runtime = dir.filePath("runtime");
        QVERIFY(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert("XDG_RUNTIME_DIR", runtime);

        QProcess windowManager;
        windowManager.setProcessEnvironment(env);
        windowManager.setProcessChannelMode(QProcess::MergedChannels);
        windowManager.start(openbox, {"--sm-disable"});
        QVERIFY(windowManager.waitForStarted(10000));
        // Openbox announces itself on the root window once it manages the
        // screen (slow on a busy machine).
        QProcess probe;
        probe.setProcessEnvironment(env);
        const auto windowManagerReady = [&] {
            probe.start("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"});
            probe.waitForFinished(5000);
            return probe.readAllStandardOutput().contains("window id");
        };
        QTRY_VERIFY2_WITH_TIMEOUT(windowManagerReady() ||
                                      windowManager.state() == QProcess::NotRunning,
                                  "openbox did not start", 60000);
        QVERIFY2(windowManager.state() == QProcess::Running,
                 qPrintable(QString("openbox ended with status %1: %2")
                                .arg(windowManager.exitCode())
                                .arg(QString::fromLocal8Bit(windowManager.readAll()))));

        const QString group = dir.filePath("Groep.k09");
        QFile file(group);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(groupNow());
        file.close();

        QProcess driver;
        driver.setProcessEnvironment(env);
        driver.start(QString(testpaths::binaryDir) + "/tests/mainwin/window_manager_driver",
                     {group});
        QVERIFY(driver.waitForFinished(90000));
        const QString out = QString::fromUtf8(driver.readAllStandardOutput());
        const QString err = QString::fromUtf8(driver.readAllStandardError());
        QVERIFY2(driver.exitCode() == 0, qPrintable(out + err));

        QStringList checks;
        for (const QString& line : out.split('\n', Qt::SkipEmptyParts))
            if (line.startsWith("check "))
                checks << line.mid(6);
        const QStringList expected{"start ok",
                                   "desktop-entry ok",
                                   "preview ok",
                                   "report-focus-frame ok",
                                   "report ok",
                                   "window-menu ok",
                                   "window-menu-closed ok",
                                   "print ok"};
        QVERIFY2(checks == expected, qPrintable(out + err));

        windowManager.terminate();
        windowManager.waitForFinished(5000);
        server.terminate();
        server.waitForFinished(5000);
    }
};

QTEST_GUILESS_MAIN(WindowManagerTest)
#include "test_window_manager.moc"
