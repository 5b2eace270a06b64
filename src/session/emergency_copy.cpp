// The last way out for entries that could not be saved where they belong when
// the run ends without the user (a signal, a logout, the display lost), and
// the note that lets the next start tell the user where they went.
#include "appcore/clock.h"
#include "appcore/group_text.h"
#include "groupdata/atomic_file.h"
#include "session/session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace {

// "<name>-niet-opgeslagen-<date>-<time>[-n].k09": a group file of its own,
// which sorts beside the file it belongs to.
QString emergencyName(const QString& groupFile, int attempt) {
    const QString stamp = appcore::Clock::currentDateTime().toString("yyyyMMdd-HHmmss");
    const QString number = attempt == 0 ? QString() : '-' + QString::number(attempt);
    return QFileInfo(groupFile).completeBaseName() + "-niet-opgeslagen-" + stamp + number + ".k09";
}

// Creates a new file named by nameFor(attempt) in folder, never over anything
// there. A file whose flush failed is kept: at the end of a session it is
// better than none. The path made, or empty.
template <typename NameFor>
QString createNew(const QString& folder, const QByteArray& bytes, unsigned mode, NameFor nameFor) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString path = QDir(folder).filePath(nameFor(attempt));
        const groupdata::CreateOutcome made = groupdata::createFileExclusively(
            toStorePath(path), data, std::size_t(bytes.size()), mode, true);
        if (made == groupdata::CreateOutcome::Created ||
            made == groupdata::CreateOutcome::Unflushed)
            return path;
        if (made == groupdata::CreateOutcome::Failed)
            break;
    }
    return QString();
}

bool makePrivateFolder(const QString& folder) {
    return groupdata::makeFolders(toStorePath(folder), groupdata::privateFolderMode);
}

const QString noteSuffix = ".notitie";

} // namespace

QString Session::emergencyFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/dravo/unsaved";
}

QString Session::keepEmergencyCopy(const QString& dataFolder) const {
    const std::vector<std::uint8_t> image = groupStore.groupImage();
    if (groupStore.publisherCount() < 2 || image.empty())
        return QString();
    const QByteArray bytes(reinterpret_cast<const char*>(image.data()), qsizetype(image.size()));
    // Never more readable than the group file.
    const unsigned mode = groupdata::derivedFileMode(groupdata::fileModeOr600(storePath()));
    const auto nameFor = [this](int attempt) { return emergencyName(groupPath, attempt); };
    // Beside a file that is gone lies a stick's empty mount point, or the
    // folder it was moved out of: not where anyone would look.
    if (!fileVanished()) {
        QString beside = createNew(QFileInfo(groupPath).absolutePath(), bytes, mode, nameFor);
        if (!beside.isEmpty())
            return beside;
    }
    return makePrivateFolder(dataFolder) ? createNew(dataFolder, bytes, mode, nameFor) : QString();
}

bool Session::noteEmergencyCopy(const EmergencyNote& note, const QString& dataFolder) {
    // A file of its own, made without a rename, so that it can be written
    // where the settings (replaced through a rename) cannot.
    const QByteArray text = (note.from + '\n' + note.copy + '\n').toUtf8();
    if (!makePrivateFolder(dataFolder))
        return false;
    const QString made =
        createNew(dataFolder, text, groupdata::privateFileMode, [&note](int attempt) {
            return QFileInfo(note.copy).fileName() + (attempt ? QString::number(attempt) : "") +
                   noteSuffix;
        });
    return !made.isEmpty();
}

QList<EmergencyNote> Session::takeEmergencyNotes(const QString& dataFolder) {
    QList<EmergencyNote> notes;
    const QDir folder(dataFolder);
    for (const QFileInfo& file :
         folder.entryInfoList({'*' + noteSuffix}, QDir::Files, QDir::Name)) {
        QFile in(file.filePath());
        // A note is a few lines: anything else at the name is not ours.
        if (file.size() > 16 * 1024 || !in.open(QIODevice::ReadOnly))
            continue;
        const QStringList lines = QString::fromUtf8(in.readAll()).split('\n');
        in.close();
        // Told once: the copy stays where it is, and the user then knows where.
        QFile::remove(file.filePath());
        if (lines.size() >= 2 && QFileInfo(lines[1]).isFile())
            notes << EmergencyNote{lines[0], lines[1]};
    }
    return notes;
}
