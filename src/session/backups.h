#pragma once
// Copies of a group file taken before a run first replaces it, so that a
// mistaken round of entries can be undone. Each group file has a folder of its
// own under the user's data folder; the newest copies are kept.

#include <QDateTime>
#include <QList>
#include <QString>

// What keeping or putting back a copy came to; the caller words it.
enum class BackupError {
    None,
    CopyRefused,      // no copy of the group file could be made in folder
    BackupUnreadable, // the copy to put back cannot be read
    CannotReplace,    // the group file could not be replaced; it is as it was
};

struct BackupResult {
    BackupError error = BackupError::None;
    QString folder; // CopyRefused: the folder that refused the copy

    bool ok() const { return error == BackupError::None; }
};

struct BackupEntry {
    QString path;
    QDateTime taken; // the time of the clock in use when the copy was made
};

class GroupBackups {
public:
    static constexpr int keptCopies = 20;

    // root: the folder that holds every group file's backup folder.
    explicit GroupBackups(QString root = defaultRoot());

    // ~/.local/share/dravo/backups (the XDG data location).
    static QString defaultRoot();
    // The folder that holds the copies of groupFile.
    QString folderFor(const QString& groupFile) const;

    // Copies groupFile into its folder and drops the oldest copies beyond
    // keptCopies; the copy just made is always kept. A missing group file
    // needs no copy and succeeds.
    BackupResult keepCopy(const QString& groupFile);

    // The copies of groupFile, newest first. Newest means made last: the
    // order holds also when the clock was set back between two copies.
    QList<BackupEntry> list(const QString& groupFile) const;

    // Puts the bytes of backupPath back into groupFile, after keeping a copy
    // of groupFile as it is now, and replaces it the way a save does. On
    // failure groupFile is as it was.
    BackupResult restore(const QString& groupFile, const QString& backupPath);

private:
    struct Copy;
    QList<Copy> copiesOldestFirst(const QString& groupFile) const;
    BackupResult copyAndPrune(const QString& groupFile, const QString& alsoKeep);

    QString root;
};
