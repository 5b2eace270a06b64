// The window menu's "Vorige versie terugzetten...": puts a kept version of the
// open group file back, after keeping a copy of the file as it is.
#include "mainwin/main_dlg.h"
#include "mainwin/restore_dlg.h"
#include "platform/message_box.h"
#include "res/resource.h"
#include "session/backups.h"

#include <QFileInfo>

using namespace platform;

namespace {

// The month a kept version holds and how many of that month's reports. A
// version that cannot be read shows as holding nothing of the current month;
// the restore itself says what is wrong with it.
QString describeVersion(const QString& path, const Session& current) {
    Session version;
    version.setReportPeriod(current.reportPeriod());
    version.loadGroupFile(path);
    const groupdata::GroupStore& group = version.store();
    int reported = 0;
    for (unsigned p = 1; p <= group.publisherCount(); ++p)
        if (!group.isReportMissing(p, version.reportMonth(), version.yearSlot()))
            ++reported;
    return AfxFormatString2(res::IDS_BACKUP_REPORTS, QString::number(reported),
                            AfxLoadString(res::IDS_MONTH_FIRST + version.reportMonth()));
}

} // namespace

void CMainDlg::OnRestoreBackup() {
    const QString path = session.loadedPath();
    GroupBackups backups;
    const QList<BackupEntry> versions =
        hasGroupFileExtension(path) ? backups.list(path) : QList<BackupEntry>();
    if (versions.isEmpty()) {
        AfxMessageBox(AfxFormatString1(res::IDS_NO_BACKUPS, path), MB_OK | MB_ICONINFORMATION);
        return;
    }

    QStringList lines;
    for (const BackupEntry& version : versions) {
        const QString reports = describeVersion(version.path, session);
        lines << formatMessage(AfxLoadString(res::IDS_BACKUP_LINE),
                               version.taken.toString("dd-MM-yyyy  HH:mm:ss"), reports);
    }
    CRestoreDlg dlg(lines);
    if (dlg.DoModal() != IDOK || dlg.chosen < 0 || dlg.chosen >= versions.size()) {
        publisherList.SetFocus();
        return;
    }

    // What is in the window goes to the file first, so that the copy the
    // restore keeps of it holds everything entered.
    if (!saveBeforeLettingGo()) {
        publisherList.SetFocus();
        return;
    }
    const QString& chosen = versions[dlg.chosen].path;
    if (const BackupResult restored = backups.restore(path, chosen); !restored.ok()) {
        AfxMessageBox(restoreFailureText(restored, path, chosen), MB_OK);
        publisherList.SetFocus();
        return;
    }
    showGroupFile(session.loadedPath());
}
