// The real program on an X display with a window manager: after each box,
// dialog and menu closes, the keyboard is back on the publisher list, and
// the report dialog shows its focus from the start. (Without a window
// manager the toolkit hands the focus back itself; with one, the window
// manager decides, which is what users have.)

#include "fixtures/group_fixture.h"
#include "groupdata/group_store.h"
#include "support/file_bytes.h"
#include "support/test_paths.h"
#include "type_ahead.h"

#include <QDir>
#include <QFile>
#include <QProcess>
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
        if (const QString missing = typeahead::missingTools(); !missing.isEmpty())
            QSKIP(qPrintable(missing + " not installed (scripts/dev installs them)"));
        const typeahead::Display display(true);
        QVERIFY2(display.ok(), qPrintable(display.error()));

        QTemporaryDir dir;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display.name());
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("HOME", dir.path());
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            env.insert(name, dir.filePath(QString(name).toLower()));
        const QString runtime = dir.filePath("runtime");
        QVERIFY(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert("XDG_RUNTIME_DIR", runtime);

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
    }
};

QTEST_GUILESS_MAIN(WindowManagerTest)
#include "test_window_manager.moc"
