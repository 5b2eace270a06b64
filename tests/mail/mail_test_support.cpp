#include "mail/mail_test_support.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

// Records whether the variable was set at all, and not only its value, because an unset variable
// and an empty one differ; the destructor restores whichever of the two held.
ScopedEnv::ScopedEnv(const char* variable, const QString& value)
    : name(variable), old(qgetenv(variable)), wasSet(qEnvironmentVariableIsSet(variable)) {
    qputenv(variable, value.toLocal8Bit());
}

ScopedEnv::~ScopedEnv() {
    if (wasSet)
        qputenv(name.constData(), old);
    else
        qunsetenv(name.constData());
}

RecordingMailTransport::RecordingMailTransport() {
    // While this object lives, every message the program sends lands here. The destructor sets the
    // transport to none, not back to any earlier one.
    setMailTransport(this);
}

RecordingMailTransport::~RecordingMailTransport() {
    setMailTransport(nullptr);
}

MailResult RecordingMailTransport::send(const MailContent& content) {
    // The content is stored before the whileSending hook runs, so the hook can already see it. The
    // preset result is returned whatever was sent.
    sent.push_back(content);
    if (whileSending)
        whileSending();
    return result;
}

StandInDialer::StandInDialer(bool withHandler) : handler(withHandler) {
    platform::setDialer(this);
}

StandInDialer::~StandInDialer() {
    platform::setDialer(nullptr);
}

bool StandInDialer::dial(const QString& number, const QString& calledParty) {
    numbers << number;
    calledParties << calledParty;
    return true;
}

StandInProgram::StandInProgram(const QString& programName, int exitCode, bool readsInput,
                               const QString& output)
    : name(programName) {
    const QString d = dir.path();
    // The script first empties or creates args, so ran() shows the program started after
    // construction. Ending each argument with a NUL keeps arguments that hold blanks or newlines
    // intact.
    QString script =
        QStringLiteral("#!/bin/sh\n"
                       ": > '%1/args'\n"
                       "for a in \"$@\"; do printf '%s\\0' \"$a\" >> '%1/args'; done\n")
            .arg(d);
    if (readsInput)
        script += QStringLiteral("/bin/cat > '%1/stdin'\n").arg(d);
    if (!output.isEmpty())
        script += QStringLiteral("printf '%s\\n' '%1'\n").arg(output);
    script += QStringLiteral("exit %1\n").arg(exitCode);
    QFile file(path());
    if (file.open(QIODevice::WriteOnly))
        file.write(script.toUtf8());
    file.close();
    // Without the owner's execute bit the code under test could not start the script.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                        QFile::ExeGroup);
}

QString StandInProgram::path() const {
    return QDir(dir.path()).filePath(name);
}

bool StandInProgram::ran() const {
    return QFile::exists(QDir(dir.path()).filePath(QStringLiteral("args")));
}

QStringList StandInProgram::arguments() const {
    QFile file(QDir(dir.path()).filePath(QStringLiteral("args")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList list;
    for (const QByteArray& arg : file.readAll().split('\0'))
        list << QString::fromUtf8(arg);
    // Example: args holding "a\0b\0" splits into "a", "b", "", and the empty piece is dropped. An
    // args file that exists but is empty splits into one empty piece, which leaves an empty list.
    list.removeLast(); // after the last terminator
    return list;
}

QByteArray StandInProgram::input() const {
    QFile file(QDir(dir.path()).filePath(QStringLiteral("stdin")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString pythonProgram() {
    // Looked up once per process and kept in the static. An empty result means no python3 was
    // found.
    static const QString python = QFile::exists(QStringLiteral("/usr/bin/python3"))
                                      ? QStringLiteral("/usr/bin/python3")
                                      : QStandardPaths::findExecutable(QStringLiteral("python3"));
    return python;
}

QString mailTestFolder() {
    return QString(testpaths::sourceDir) + QStringLiteral("/tests/mail");
}

QString pathWith(const QString& folder) {
    return folder + QStringLiteral(":/usr/bin:/bin");
}

QJsonObject inspectMail(const QByteArray& message) {
    QTemporaryFile file;
    if (!file.open())
        return {};
    file.write(message);
    file.close();
    QProcess python;
    python.start(
        pythonProgram(),
        {QDir(mailTestFolder()).filePath(QStringLiteral("inspect_mail.py")), file.fileName()});
    // A run longer than 30 seconds or a non-zero exit gives an empty object, which callers test
    // with isEmpty().
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        qWarning("inspect_mail.py: %s", python.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}
