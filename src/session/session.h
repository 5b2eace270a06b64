#pragma once
// The state of one run of the program: the loaded group and the file it came
// from, the report month it collects, the last report entered, and writing the
// group back to its file. Paths are QStrings; they become the store's bytes
// only in here.
// The main dialog holds one and hands it to the dialogs that read or change
// the group; none of them needs to know the main dialog. Nothing here talks to
// the user: what went wrong comes back in the results.

#include "groupdata/file_stamp.h"
#include "groupdata/group_store.h"

#include <QList>
#include <QSet>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

// What writing the group to a file came to.
struct SaveReport {
    // Nothing was written: the file changed on disk since this run last read
    // or wrote it, and overwriting it was not asked for.
    bool changedOnDisk = false;
    // Nothing was written: the loaded file is gone (deleted, renamed, or on a
    // USB stick that was pulled), and creating it anew was not asked for.
    bool vanished = false;
    // The copy kept before the file's first write of the run could not be
    // made in this folder; the save went on all the same.
    QString backupFailedIn;
    groupdata::StoreError error = groupdata::StoreError::None;

    // The group is in the file; NotFlushed says only that the system did not
    // confirm it reached the disk.
    bool saved() const {
        return !changedOnDisk && !vanished &&
               (error == groupdata::StoreError::None || error == groupdata::StoreError::NotFlushed);
    }
};

// Where the entries of a run that could not save them went.
struct EmergencyNote {
    QString from; // the group file they belong in
    QString copy; // the emergency copy that holds them
};

class Session {
public:
    groupdata::GroupStore& store() { return groupStore; }
    const groupdata::GroupStore& store() const { return groupStore; }

    // A publisher's display name as the user reads it; the language puts the
    // last name first where its custom wants that.
    QString displayText(unsigned publisher, bool lastNameFirst) const;

    // The reports a run started now collects: those of the month before.
    void startReportPeriod();

    // Loads the group file at path into the store. A group file sets the
    // report month from its header, in the latest year that month has been
    // (so a list that comes late after the turn of the year is last year's);
    // one with publishers also becomes the loaded path. The loaded file is
    // noted as it is on disk, to tell later whether someone else changed it.
    groupdata::StoreError loadGroupFile(const QString& path);
    const QString& loadedPath() const { return groupPath; }
    // The file the next load or save is about, before anything is loaded.
    void setLoadedPath(const QString& path) { groupPath = path; }

    // The run's report month (0..11), the year of its list less 2000 and the
    // year slot of the report cells.
    const groupdata::ReportPeriod& reportPeriod() const { return period; }
    std::uint8_t reportMonth() const { return period.month; }
    std::uint8_t reportYear() const { return period.year; }
    std::uint8_t yearSlot() const { return period.slot; }
    // Collects the reports of period, as long as no group file sets another.
    void setReportPeriod(const groupdata::ReportPeriod& reports) { period = reports; }
    // The month before today's at start.
    std::uint8_t defaultMonth() const { return monthAtStart; }

    // Language name; "cz" puts the last name first in every display name.
    const std::string& languageName() const { return language; }
    void setLanguageName(const std::string& name) { language = name; }

    // The display name of the publisher whose report was committed last.
    const QString& lastEntry() const { return lastCommitted; }
    void setLastEntry(const QString& name) { lastCommitted = name; }

    // The numbers and reminder address of publisher for the run's report
    // cell; the cursor on the first number.
    groupdata::PublisherContact contactOf(unsigned publisher) const;

    // Writes the group back over the loaded path. Only a group file (".k09")
    // of more than one publisher is written; anything else has nothing to
    // save and reports success. The first write of a file in a run keeps a
    // copy of it first. A file changed on disk since it was last read or
    // written is overwritten only when overwriteChanged says so, and a file
    // that is gone is created anew only when recreateMissing says so.
    SaveReport saveLoadedGroup(bool overwriteChanged, bool recreateMissing = false);
    // Writes the group to path (keeping a copy of a file there first); the
    // file written becomes the loaded path.
    SaveReport saveGroupAs(const QString& path);
    // Whether the group holds entries that are not in the loaded file.
    bool hasUnsavedChanges() const;
    // For a run that ends while the group cannot be saved where it belongs:
    // writes it to a new file beside the loaded one, else in dataFolder,
    // never over anything already there. The path written, or empty.
    QString keepEmergencyCopy(const QString& dataFolder = emergencyFolder()) const;
    // ~/.local/share/dravo/unsaved (the XDG data location).
    static QString emergencyFolder();
    // Leaves a note of an emergency copy for the next start; false when it
    // cannot be written.
    static bool noteEmergencyCopy(const EmergencyNote& note,
                                  const QString& dataFolder = emergencyFolder());
    // The notes left by earlier runs whose copies are still there, oldest
    // first; each note is removed as it is taken.
    static QList<EmergencyNote> takeEmergencyNotes(const QString& dataFolder = emergencyFolder());

private:
    // Whether the loaded file was changed by someone else since this run
    // last read or wrote it.
    bool changedOnDisk() const;
    // Whether the loaded file, there when this run last read or wrote it, is gone.
    bool fileVanished() const;
    // Keeps a copy of groupFile before its first write of this run; the
    // folder that refused the copy, or empty.
    QString keepFirstBackup(const QString& groupFile);
    // Keeps the first backup of path, then writes the group there.
    SaveReport writeTo(const QString& path, groupdata::FileStamp& written);
    void rememberDiskState();
    // Notes the file as the last write left it (its own stamp when the file
    // was changed); a save that worked leaves the group in it.
    void rememberWrite(const SaveReport& report, const groupdata::FileStamp& written);

    // The loaded path in the bytes the file system and the store take.
    std::string storePath() const;

    groupdata::GroupStore groupStore;
    QString groupPath;
    groupdata::ReportPeriod period{0, 0, 0};
    std::uint8_t monthAtStart = 0;
    std::string language = "dutch";
    QString lastCommitted;
    // The loaded file as this run last read or wrote it.
    groupdata::FileStamp diskState;
    // False when the file could not be examined after a save that worked:
    // its state is this run's own, and nobody else is suspected.
    bool diskStateKnown = true;
    // The group as the loaded file holds it.
    std::vector<std::uint8_t> savedImage;
    // The files this run has kept a copy of, by absolute path.
    QSet<QString> backedUp;
};
