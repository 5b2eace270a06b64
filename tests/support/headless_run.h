#pragma once
// Runs the program's command line as a user runs it without a display: no
// display at all, and a home of its own, so that tests can show the settings
// stay untouched.

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

struct HeadlessRun {
    int exitCode = -1; // -1 when it did not end normally within a minute
    QString output;
    QString errors;
};

inline HeadlessRun runHeadless(const QString& program, const QStringList& arguments,
                               const QString& workingFolder, const QString& home) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(name);
    environment.insert("HOME", home);
    environment.insert("XDG_CONFIG_HOME", QDir(home).filePath("config"));
    environment.insert("XDG_RUNTIME_DIR", home);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    HeadlessRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}
