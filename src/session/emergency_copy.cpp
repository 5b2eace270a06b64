// The last way out for entries that could not be saved where they belong when
// the run ends without the user (a signal, a logout, the display lost).
#include "groupdata/atomic_file.h"
#include "platform/clock.h"
#include "platform/group_text.h"
#include "session/session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// "<name>-niet-opgeslagen-<date>-<time>[-n].k09": a group file of its own,
// which sorts beside the file it belongs to.
QString emergencyName(const QString& groupFile, int attempt) {
    const QString stamp = platform::Clock::currentDateTime().toString("yyyyMMdd-HHmmss");
    const QString number = attempt == 0 ? QString() : '-' + QString::number(attempt);
    return QFileInfo(groupFile).completeBaseName() + "-niet-opgeslagen-" + stamp + number + ".k09";
}

} // namespace

QString Session::emergencyFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/dravo/unsaved";
}

QString Session::keepEmergencyCopy(const QString& dataFolder) const {
    const QString groupFile = fromStorePath(groupPath);
    const std::vector<std::uint8_t> image = groupStore.groupImage();
    if (groupStore.publisherCount() < 2 || image.empty())
        return QString();
    // Never more readable than the group file.
    const unsigned mode = groupdata::derivedFileMode(groupdata::fileModeOr600(groupPath));
    QStringList folders;
    // Beside a file that is gone lies a stick's empty mount point, or the
    // folder it was moved out of: not where anyone would look.
    if (!fileVanished())
        folders << QFileInfo(groupFile).absolutePath();
    folders << dataFolder;
    for (const QString& folder : folders) {
        if (folder == dataFolder && !groupdata::makeFolders(QFile::encodeName(folder).toStdString(),
                                                            groupdata::privateFolderMode))
            break;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QString copy = QDir(folder).filePath(emergencyName(groupFile, attempt));
            const groupdata::CreateOutcome made = groupdata::createFileExclusively(
                toStorePath(copy), image.data(), image.size(), mode);
            if (made == groupdata::CreateOutcome::Created)
                return copy;
            if (made == groupdata::CreateOutcome::Failed)
                break;
        }
    }
    return QString();
}
