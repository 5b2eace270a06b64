#include "session/session.h"

#include "appcore/clock.h"
#include "appcore/group_text.h"
#include "session/backups.h"

#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

using groupdata::StoreError;

QString Session::displayText(unsigned publisher, bool lastNameFirst) const {
    return fromGroupText(groupStore.displayName(publisher, lastNameFirst || language == "cz"));
}

void Session::startReportPeriod() {
    period = groupdata::reportPeriodOn(appcore::Clock::localTime());
    monthAtStart = period.month;
}

std::string Session::storePath() const {
    return toStorePath(groupPath);
}

StoreError Session::loadGroupFile(const QString& path) {
    const StoreError error = groupStore.loadGroupFile(toStorePath(path));
    if (groupStore.isLoaded()) {
        // The secretary's program keeps each month in the slot of its own
        // year: a list that comes late, after the turn of the year, is last
        // year's.
        period = groupdata::reportPeriodOf(groupStore.headerMonth(), appcore::Clock::localTime());
    }
    if (groupStore.publisherCount() != 0)
        groupPath = path;
    rememberDiskState();
    savedImage = groupStore.groupImage();
    return error;
}

groupdata::PublisherContact Session::contactOf(unsigned publisher) const {
    return groupdata::gatherContacts(groupStore, publisher, period.month, period.slot);
}

bool Session::changedOnDisk() const {
    // Only a regular file someone else wrote needs asking about: a file that
    // is gone is simply written anew, and anything else cannot be written
    // over at all (the save itself says so, once).
    const groupdata::FileStamp now = groupdata::stampOf(storePath());
    return diskStateKnown && now.exists && QFileInfo(groupPath).isFile() && now != diskState;
}

bool Session::fileVanished() const {
    struct stat st {};
    return diskState.exists && ::stat(storePath().c_str(), &st) != 0 && errno == ENOENT;
}

void Session::rememberDiskState() {
    diskState = groupdata::stampOf(storePath());
    diskStateKnown = true;
}

void Session::rememberWrite(const SaveReport& report, const groupdata::FileStamp& written) {
    if (report.saved())
        savedImage = groupStore.groupImage();
    if (written.exists) {
        diskState = written;
        diskStateKnown = true;
    } else if (report.saved()) {
        rememberDiskState();
        diskStateKnown = diskState.exists;
    }
}

bool Session::hasUnsavedChanges() const {
    return groupStore.publisherCount() > 1 && groupStore.groupImage() != savedImage;
}

SaveReport Session::saveLoadedGroup(bool overwriteChanged, bool recreateMissing) {
    // A ".K09" file is written back like a ".k09" one: it opens like one, and
    // leaving it alone would silently drop every report entered into it.
    if (!hasGroupFileExtension(groupPath) || groupStore.publisherCount() <= 1)
        return SaveReport{};
    if (!recreateMissing && fileVanished()) {
        SaveReport report;
        report.vanished = true;
        return report;
    }
    if (!overwriteChanged && changedOnDisk()) {
        SaveReport report;
        report.changedOnDisk = true;
        return report;
    }
    groupdata::FileStamp written;
    SaveReport report = writeTo(groupPath, written);
    rememberWrite(report, written);
    return report;
}

SaveReport Session::saveGroupAs(const QString& path) {
    groupdata::FileStamp written;
    SaveReport report = writeTo(path, written);
    // The entries now live there: that is the list to open next time.
    if (report.saved()) {
        groupPath = path;
        rememberWrite(report, written);
    }
    return report;
}

SaveReport Session::writeTo(const QString& path, groupdata::FileStamp& written) {
    SaveReport report;
    report.backupFailedIn = keepFirstBackup(path);
    report.error = groupStore.saveGroupFile(toStorePath(path), {}, &written);
    return report;
}

QString Session::keepFirstBackup(const QString& groupFile) {
    // One copy a run, of the file as it was before this run wrote it: a copy
    // per stored report would push the older versions out within an evening.
    const QString key = QFileInfo(groupFile).absoluteFilePath();
    if (backedUp.contains(key))
        return QString();
    backedUp.insert(key);
    // A copy that cannot be made must not keep the entries from being saved.
    return GroupBackups().keepCopy(groupFile).folder;
}
