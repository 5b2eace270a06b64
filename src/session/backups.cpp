/*
 * Keeps numbered copies of a group file in a folder of its own under root, lists them newest
 * first, and puts one back. copyAndPrune does most of the work: it reads the group file, creates
 * the next numbered copy without overwriting anything, then removes the oldest copies until
 * keptCopies are left. copiesOldestFirst turns the folder's file names into Copy records and sorts
 * them, so pruning and listing share one order. restore first keeps a copy of the group file as it
 * is now, sparing the copy being restored from pruning, and only then replaces the group file.
 */
#include "session/backups.h"

#include "appcore/clock.h"
#include "groupdata/atomic_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <tuple>

// A copy is named "<number>-<yyyyMMdd-HHmmss-zzz>.<suffix>". The number counts
// up per group file, so the order of making is known whatever the clock did;
// the time is for the person looking. Copies named by the time alone (earlier
// versions) come before every numbered one.
namespace {

const QString timeFormat = "yyyyMMdd-HHmmss-zzz";
// The number is zero-padded to this width, so 42 becomes "000042". The pattern accepts this many
// digits or more, so numbers past 999999 are still recognised.
constexpr int numberWidth = 6;

} // namespace

struct GroupBackups::Copy {
    QString name;
    bool numbered = false;
    qint64 number = 0;
    QDateTime taken;
    qint64 sameMoment = 0; // the counter of a time-named copy

    // Time-named copies sort before numbered ones. Numbered copies sort by number before time, so
    // a clock set back cannot reorder them. The name breaks any remaining tie.
    bool operator<(const Copy& other) const {
        return std::tie(numbered, number, taken, sameMoment, name) <
               std::tie(other.numbered, other.number, other.taken, other.sameMoment, other.name);
    }
};

GroupBackups::GroupBackups(QString rootFolder) : root(std::move(rootFolder)) {}

QString GroupBackups::defaultRoot() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/dravo/backups";
}

QString GroupBackups::folderFor(const QString& groupFile) const {
    // Named for the file and told apart from same-named files elsewhere by its path.
    const QFileInfo info(groupFile);
    const QByteArray path = QFile::encodeName(info.absoluteFilePath());
    // Eight hex digits of the SHA-1 of the absolute path keep "a/x.k09" and "b/x.k09" in separate
    // folders.
    const QString tag = QCryptographicHash::hash(path, QCryptographicHash::Sha1).toHex().left(8);
    return root + '/' + info.fileName() + '-' + tag;
}

QList<GroupBackups::Copy> GroupBackups::copiesOldestFirst(const QString& groupFile) const {
    // The suffix is escaped because it becomes part of a pattern.
    const QString suffix = QRegularExpression::escape('.' + QFileInfo(groupFile).suffix());
    static const QString stamp = R"((\d{8}-\d{6}-\d{3}))";
    const QRegularExpression numbered('^' + QString(R"((\d{%1,}))").arg(numberWidth) + '-' + stamp +
                                      suffix + '$');
    const QRegularExpression timeNamed('^' + stamp + R"((?:-(\d+))?)" + suffix + '$');

    QList<Copy> copies;
    const QStringList names = QDir(folderFor(groupFile)).entryList(QDir::Files, QDir::Name);
    for (const QString& name : names) {
        Copy copy;
        copy.name = name;
        if (const auto match = numbered.match(name); match.hasMatch()) {
            copy.numbered = true;
            copy.number = match.captured(1).toLongLong();
            copy.taken = QDateTime::fromString(match.captured(2), timeFormat);
        } else if (const auto old = timeNamed.match(name); old.hasMatch()) {
            copy.taken = QDateTime::fromString(old.captured(1), timeFormat);
            // With no "-n" counter the capture is empty, and toLongLong gives 0.
            copy.sameMoment = old.captured(2).toLongLong();
        } else {
            // Files whose names match neither pattern are skipped, so pruning never removes them.
            continue; // not ours: never listed, never removed
        }
        copies << copy;
    }
    std::sort(copies.begin(), copies.end());
    return copies;
}

BackupResult GroupBackups::keepCopy(const QString& groupFile) {
    return copyAndPrune(groupFile, QString());
}

BackupResult GroupBackups::copyAndPrune(const QString& groupFile, const QString& alsoKeep) {
    if (!QFileInfo(groupFile).isFile())
        return {};
    const QString folder = folderFor(groupFile);
    const QString suffix = '.' + QFileInfo(groupFile).suffix();
    const QList<Copy> before = copiesOldestFirst(groupFile);
    // The next number comes from the newest copy when that copy is numbered: after 000007 comes 8.
    // Otherwise numbering starts at 1.
    qint64 number = before.isEmpty() || !before.last().numbered ? 1 : before.last().number + 1;

    QFile source(groupFile);
    const QByteArray bytes = source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray();
    // A file that cannot be opened or read leaves read false, so no folder is made and CopyRefused
    // is returned.
    const bool read = source.isOpen() && source.error() == QFileDevice::NoError;
    const std::string groupPath = QFile::encodeName(groupFile).toStdString();
    const unsigned mode = groupdata::derivedFileMode(groupdata::fileModeOr600(groupPath));
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());

    // A copy is only ever a new file: one made meanwhile under the same
    // number, or a link planted at the name, only moves this one on.
    QString made;
    const bool folderMade = read && groupdata::makeFolders(QFile::encodeName(folder).toStdString(),
                                                           groupdata::privateFolderMode);
    // Any outcome other than Created or Failed moves on to the next number; the time is read anew
    // on each attempt.
    for (int attempt = 0; folderMade && made.isEmpty() && attempt < 100; ++attempt, ++number) {
        const QString name =
            QString("%1-%2%3")
                .arg(number, numberWidth, 10, QChar('0'))
                .arg(appcore::Clock::currentDateTime().toString(timeFormat), suffix);
        const groupdata::CreateOutcome outcome =
            groupdata::createFileExclusively(QFile::encodeName(folder + '/' + name).toStdString(),
                                             data, std::size_t(bytes.size()), mode);
        if (outcome == groupdata::CreateOutcome::Created)
            made = name;
        else if (outcome == groupdata::CreateOutcome::Failed)
            break;
    }
    if (made.isEmpty())
        return {BackupError::CopyRefused, QDir::toNativeSeparators(folder)};

    // Oldest first, never the copy just made nor the one asked to be kept.
    const QList<Copy> copies = copiesOldestFirst(groupFile);
    // The copy to keep is matched by file name only.
    const QString keep = QFileInfo(alsoKeep).fileName();
    QDir dir(folder);
    qsizetype left = copies.size();
    for (const Copy& copy : copies) {
        if (left <= keptCopies)
            break;
        // A removal that fails leaves left unchanged, so the next older copy is tried instead. For
        // example, with 22 copies, the two oldest removable copies go.
        if (copy.name != made && copy.name != keep && dir.remove(copy.name))
            --left;
    }
    return {};
}

QList<BackupEntry> GroupBackups::list(const QString& groupFile) const {
    const QString folder = folderFor(groupFile);
    QList<BackupEntry> entries;
    const QList<Copy> copies = copiesOldestFirst(groupFile);
    // Walking the sorted list backwards gives newest first.
    for (auto it = copies.crbegin(); it != copies.crend(); ++it)
        entries << BackupEntry{folder + '/' + it->name, it->taken};
    return entries;
}

BackupResult GroupBackups::restore(const QString& groupFile, const QString& backupPath) {
    QFile backup(backupPath);
    QByteArray bytes;
    if (QFileInfo(backupPath).isFile() && backup.open(QIODevice::ReadOnly))
        bytes = backup.readAll();
    // A path that is not a regular file is never opened, so it also ends here.
    if (!backup.isOpen() || backup.error() != QFileDevice::NoError)
        return {BackupError::BackupUnreadable, QString()};
    // Passing backupPath keeps the copy being restored even when it is among the oldest.
    if (BackupResult copied = copyAndPrune(groupFile, backupPath); !copied.ok())
        return copied;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    // The group file is replaced only after the copy of its current state exists.
    if (groupdata::replaceFileAtomically(QFile::encodeName(groupFile).toStdString(), data,
                                         std::size_t(bytes.size())) ==
        groupdata::ReplaceOutcome::Failed)
        return {BackupError::CannotReplace, QString()};
    return {};
}
