/*
 * Finds the machine's mail route afresh for each message and sends through it: a
 * sendmail-compatible program first, the desktop client through xdg-email second. findSendmail
 * returns the program's path and, through unusable, says whether something was present under a
 * looked-for name but could not be run; send uses that flag to choose between Unusable and
 * NoMailSystem.
 */
#include "mail/system_mail_transport.h"

#include "mail/desktop_mail_transport.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

bool isRunnable(const QFileInfo& file) {
    return file.isFile() && file.isExecutable();
}

// Something is there under that name, even a link that leads nowhere.
bool isPresent(const QFileInfo& file) {
    // isSymLink is true even for a dangling link, which exists() reports as absent because it
    // follows the link.
    return file.exists() || file.isSymLink();
}

// The first runnable program of that name in the absolute folders of PATH.
QString searchPath(const QString& name, bool* unusable) {
    // Empty and relative PATH entries are skipped, so the program found never depends on the
    // current folder.
    const QStringList folders = qEnvironmentVariable("PATH").split(u':', Qt::SkipEmptyParts);
    for (const QString& folder : folders) {
        if (!QDir::isAbsolutePath(folder))
            continue;
        const QFileInfo candidate(QDir(folder).filePath(name));
        if (isRunnable(candidate))
            return candidate.absoluteFilePath();
        // A present but unrunnable entry only marks the flag; the search goes on, and a runnable
        // one later in PATH still wins.
        if (isPresent(candidate))
            *unusable = true;
    }
    return QString();
}

} // namespace

QStringList standardSendmailPlaces() {
    return {QStringLiteral("/usr/sbin/sendmail"), QStringLiteral("/usr/lib/sendmail")};
}

QString findSendmail(const QStringList& fixedPlaces, bool* unusable) {
    bool broken = false;
    QString found;
    const QString chosen = qEnvironmentVariable("DRAVO_SENDMAIL");
    if (!chosen.isEmpty()) {
        // With a slash the value is a path, taken alone; without one it is a name looked up on
        // PATH, and not finding it there counts as unusable as well.
        if (chosen.contains(u'/')) {
            const QFileInfo file(chosen);
            if (isRunnable(file))
                found = file.absoluteFilePath();
            else
                broken = true;
        } else {
            found = searchPath(chosen, &broken);
            broken = broken || found.isEmpty();
        }
    } else {
        found = searchPath(QStringLiteral("sendmail"), &broken);
        // The fixed places are tried in order, and only while PATH has given nothing.
        for (qsizetype i = 0; found.isEmpty() && i < fixedPlaces.size(); ++i) {
            const QFileInfo file(fixedPlaces[i]);
            if (isRunnable(file))
                found = file.absoluteFilePath();
            else if (isPresent(file))
                broken = true;
        }
    }
    // The flag is set only when nothing runnable turned up; a broken candidate passed over for a
    // good one does not count.
    if (unusable)
        *unusable = found.isEmpty() && broken;
    return found;
}

SystemMailTransport::SystemMailTransport(QStringList sendmailPlaces)
    : fixedPlaces(std::move(sendmailPlaces)) {}

MailResult SystemMailTransport::send(const MailContent& content) {
    bool unusable = false;
    const QString sendmail = findSendmail(fixedPlaces, &unusable);
    if (!sendmail.isEmpty())
        return SendmailTransport(sendmail).send(content);
    // A program named outright that cannot run is not passed over for another route.
    if (unusable && !qEnvironmentVariableIsEmpty("DRAVO_SENDMAIL"))
        return MailResult{MailResult::Status::Unusable, {}};
    const QString client = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (!client.isEmpty())
        return DesktopMailTransport(client).send(content);
    // For example, /usr/sbin/sendmail being a folder with no xdg-email installed gives Unusable;
    // with xdg-email installed the desktop route is taken instead.
    if (unusable)
        return MailResult{MailResult::Status::Unusable, {}};
    return MailResult{MailResult::Status::NoMailSystem, {}};
}
