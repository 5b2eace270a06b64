// Writing the loaded group back to its file (after each stored report, before
// another list replaces it, and at exit), and what the user is told and asked
// when that does not go as it should.
#include "mainwin/file_dlg.h"
#include "mainwin/front_request.h"
#include "mainwin/main_dlg.h"
#include "platform/message_box.h"
#include "platform/res_string.h"
#include "platform/store_error_box.h"
#include "platform/win_app.h"
#include "res/resource.h"

#include <QFileInfo>

using namespace platform;

bool CMainDlg::lockGroupFile(const QString& groupFile) {
    const QString canonical = QFileInfo(groupFile).canonicalFilePath();
    if (instanceLock && !canonical.isEmpty() && instanceLock->lockedPath() == canonical)
        return true;
    // A lock of its own for the new file, so that a refusal keeps the current one.
    auto candidate = std::make_unique<InstanceLock>();
    const QString socket = frontRequestSocket(candidate->lockFileFor(groupFile));
    if (candidate->tryLock(groupFile)) {
        instanceLock = std::move(candidate);
        listenForFrontRequests(socket);
        return true;
    }
    // Where no lock can be made at all, it cannot guard the file either, and
    // must not keep the user from the list.
    if (!candidate->heldByOther()) {
        instanceLock.reset();
        frontRequests.reset();
        return true;
    }
    // The window that has the file comes forward; where it cannot be reached,
    // the user is told where to go on.
    if (!askToComeForward(socket))
        AfxMessageBox(AfxFormatString1(res::IDS_ALREADY_OPEN, groupFile), MB_OK);
    return false;
}

void CMainDlg::listenForFrontRequests(const QString& socket) {
    frontRequests.reset();
    frontRequests =
        std::make_unique<FrontRequestListener>(socket, [this] { bringToFront(window()); });
}

bool CMainDlg::tellSaveReport(const SaveReport& report, const QString& path,
                              bool tellFailure) const {
    if (quiet || (!tellFailure && !report.saved()))
        return report.saved();
    if (!report.backupFailedIn.isEmpty())
        AfxMessageBox(AfxFormatString2(res::IDS_BACKUP_FAILED, path, report.backupFailedIn), MB_OK);
    showStoreError(report.error, toStorePath(path));
    return report.saved();
}

CMainDlg::SaveOutcome CMainDlg::saveLoadedGroup(bool attended, bool tellFailure) {
    const QString path = session.loadedPath();
    SaveReport report = session.saveLoadedGroup(false);
    if (report.vanished) {
        if (!attended)
            return SaveOutcome::Failed;
        return resolveVanishedFile() ? SaveOutcome::Saved : SaveOutcome::WentBack;
    }
    if (report.changedOnDisk) {
        // Unattended there is nobody to ask, and the other program's version
        // is kept as it is.
        if (!attended)
            return SaveOutcome::Failed;
        const int answer = AfxMessageBox(AfxFormatString1(res::IDS_CHANGED_ON_DISK, path),
                                         MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
        // The session may have ended while the question was open.
        if (answer != IDYES || exited)
            return SaveOutcome::Failed;
        report = session.saveLoadedGroup(true);
    }
    return tellSaveReport(report, path, tellFailure) ? SaveOutcome::Saved : SaveOutcome::Failed;
}

bool CMainDlg::saveBeforeLettingGo() {
    // The failure is not told first: the question that follows says the list
    // was not saved, and a box before it would only say so twice. The
    // question about a vanished file has had its answer already.
    switch (saveLoadedGroup(true, false)) {
    case SaveOutcome::Saved:
        return true;
    case SaveOutcome::WentBack:
        return false;
    case SaveOutcome::Failed:
        break;
    }
    return resolveUnsavedList();
}

bool CMainDlg::resolveVanishedFile() {
    const QString path = session.loadedPath();
    const QStringList answers{ResString(res::IDS_SAVE_ELSEWHERE), ResString(res::IDS_RECREATE_HERE),
                              ResString(res::IDS_BACK_TO_LIST)};
    for (;;) {
        // Nothing is created where the file was unless the user says so: an
        // empty mount point or a renamed file would otherwise get a stray copy.
        const int answer = AfxMessageBox(AfxFormatString1(res::IDS_VANISHED_QUESTION, path),
                                         MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON3, answers);
        if (exited)
            return false;
        if (answer == IDNO)
            return tellSaveReport(session.saveLoadedGroup(false, true), path);
        if (answer != IDYES)
            return false;
        if (saveElsewhere())
            return true;
    }
}

bool CMainDlg::saveElsewhere() {
    CFileDlg dlg(false, QString(), groupFileFilter());
    dlg.initialDir = QFileInfo(session.loadedPath()).absolutePath();
    dlg.title = ResString(res::IDS_SAVE_AS_TITLE);
    if (dlg.DoModal() != IDOK)
        return false;
    QString chosen = dlg.GetPathName();
    if (!hasGroupFileExtension(chosen))
        chosen += ".k09";
    return tellSaveReport(session.saveGroupAs(chosen), chosen);
}

bool CMainDlg::resolveUnsavedList() {
    const QStringList answers{ResString(res::IDS_SAVE_ELSEWHERE),
                              ResString(res::IDS_CLOSE_WITHOUT_SAVING),
                              ResString(res::IDS_BACK_TO_LIST)};
    for (;;) {
        // The default answer, and Esc, go back to the list: the entries are
        // dropped only when the user picks that.
        const int answer =
            AfxMessageBox(AfxFormatString1(res::IDS_UNSAVED_QUESTION, session.loadedPath()),
                          MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON3, answers);
        if (answer == IDNO)
            return true;
        if (answer != IDYES || exited)
            return false;
        if (saveElsewhere())
            return true;
    }
}

void CMainDlg::writeSettings() {
    if (CWinApp* app = AfxGetApp()) {
        app->WriteProfileString("Last", "LoadPath", session.loadedPath());
        app->WriteProfileString("Last", "Post", session.lastEntry());
    }
}

void CMainDlg::OnCancel() {
    if (!exited && !saveBeforeLettingGo()) {
        publisherList.SetFocus();
        return;
    }
    if (!exited) {
        exited = true;
        unsavedAtEnd = session.hasUnsavedChanges();
        writeSettings();
    }
    if (store().isLoaded())
        store().freeGroupBuffers();
    CDialog::OnCancel();
}

void CMainDlg::endSessionUnattended() {
    if (exited)
        return;
    exited = true;
    quiet = true;
    QString emergencyCopy;
    if (saveLoadedGroup(false) != SaveOutcome::Saved && session.hasUnsavedChanges())
        emergencyCopy = session.keepEmergencyCopy();
    unsavedAtEnd = session.hasUnsavedChanges();
    writeSettings();
    if (!emergencyCopy.isEmpty())
        Session::noteEmergencyCopy({session.loadedPath(), emergencyCopy});
}

void CMainDlg::offerEmergencyCopy() {
    for (const EmergencyNote& note : Session::takeEmergencyNotes()) {
        const int answer =
            AfxMessageBox(AfxFormatString2(res::IDS_EMERGENCY_COPY_FOUND, note.from, note.copy),
                          MB_YESNO | MB_ICONQUESTION);
        if (answer != IDYES || !lockGroupFile(note.copy))
            continue;
        session.setLastEntry(QString());
        showGroupFile(note.copy);
        return;
    }
}
