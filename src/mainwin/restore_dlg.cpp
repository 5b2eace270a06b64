/*
 * Shows the version lines it is handed, puts the first one in focus, and on OK, Enter or a
 * double-click stores the picked index in chosen before closing; the caller reads chosen
 * afterwards, and restoreFailureText turns a failed BackupResult into the message shown.
 */
#include "mainwin/restore_dlg.h"

#include "platform/message_box.h"
#include "res/resource.h"

#include <QDir>

using namespace platform;

CRestoreDlg::CRestoreDlg(QStringList versionLines)
    : CDialog(res::IDD_RESTORE), lines(std::move(versionLines)) {}

const MessageMap& CRestoreDlg::GetMessageMap() const {
    static const MessageMap map{
        ON_LBN_DBLCLK(res::IDC_BACKUP_LIST, &CRestoreDlg::OnDblclkBackupList),
    };
    return map;
}

bool CRestoreDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CListBox* list = listBox(res::IDC_BACKUP_LIST);
    for (int i = 0; i < lines.size(); ++i)
        list->InsertString(i, lines[i]);
    // The first line starts out selected, so OK picks it without a click.
    list->SetCurSel(0);
    list->SetFocus();
    // False because the focus has already been put on the list.
    return false;
}

void CRestoreDlg::OnOK() {
    chosen = listBox(res::IDC_BACKUP_LIST)->GetCurSel();
    // With no selection chosen is -1 and the dialog stays open.
    if (chosen >= 0)
        EndDialog(IDOK);
}

void CRestoreDlg::OnDblclkBackupList() {
    OnOK();
}

QString restoreFailureText(const BackupResult& result, const QString& groupFile,
                           const QString& backupPath) {
    switch (result.error) {
    case BackupError::BackupUnreadable:
        return AfxFormatString1(res::IDS_RESTORE_UNREADABLE, QDir::toNativeSeparators(backupPath));
    case BackupError::CopyRefused:
        return AfxFormatString2(res::IDS_RESTORE_NO_COPY, QDir::toNativeSeparators(groupFile),
                                result.folder);
    // CannotReplace, and None, which should not reach here, get the plain cannot-create message.
    case BackupError::CannotReplace:
    case BackupError::None:
        break;
    }
    return AfxFormatString1(res::IDS_CANNOT_CREATE, QDir::toNativeSeparators(groupFile));
}
