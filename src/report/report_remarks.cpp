// The remark editor and the credit hours of regular pioneers, which the
// remark carries as its leading number.
#include "report/report_dlg.h"

#include "appcore/group_text.h"
#include "groupdata/cp1252.h"
#include "groupdata/report_rules.h"
#include "platform/message_box.h"
#include "report/report_text.h"
#include "res/resource.h"
#include "session/session.h"

#include <QTimer>

using namespace platform;

void CReportDlg::OnRemarks() {
    enterMode = EnterRemark;
    GetDlgItem(res::IDC_CHANGE_MONTH)->ShowWindow(SW_HIDE);
    CWnd* editor = GetDlgItem(res::IDC_REMARK_EDIT);
    // Alt+M again while the editor is open only returns to it: what is being
    // typed is not replaced by the stored remark.
    if (!editor->IsWindowVisible()) {
        editor->ShowWindow(SW_SHOW);
        editor->SetWindowText(remarkText);
    }
    editor->SetFocus();
}

bool CReportDlg::encodeRemark(const QString& kept, std::string& bytes, bool refocusLater) {
    // The group file holds Windows-1252 only: a character it has no byte for
    // would be stored as something else, so the overseer corrects it first.
    const std::string utf8 = kept.toStdString();
    const groupdata::Cp1252Encoding encoded = groupdata::utf8ToCp1252(utf8);
    if (encoded.ok()) {
        bytes = encoded.text;
        return true;
    }
    const int at = int(QString::fromStdString(utf8.substr(0, encoded.offendingAt)).size());
    AfxMessageBox(
        AfxFormatString1(res::IDS_REMARK_BAD_CHARACTER, QString::fromUcs4(&encoded.offending, 1)),
        MB_ICONEXCLAMATION);
    auto selectCharacter = [this, at] {
        auto* editor = dynamic_cast<CEdit*>(GetDlgItem(res::IDC_REMARK_EDIT));
        if (!isRunning() || !editor || !editor->IsWindowVisible())
            return;
        editor->SetFocus();
        editor->SetSel(at, at + 1);
    };
    // From a kill-focus notification the editor is still losing the focus:
    // take it back once that is over.
    if (refocusLater)
        QTimer::singleShot(0, window(), selectCharacter);
    else
        selectCharacter();
    return false;
}

void CReportDlg::OnRemarkKillFocus() {
    CWnd* editor = GetDlgItem(res::IDC_REMARK_EDIT);
    // Nothing to close once the dialog ends, or when the editor is already closed.
    if (!isRunning() || !editor->IsWindowVisible())
        return;
    const QString text = editor->GetWindowText();
    const QString kept = text.left(remarkLength);
    std::string bytes;
    if (!encodeRemark(kept, bytes, true)) {
        enterMode = EnterRemark;
        return;
    }

    editor->ShowWindow(SW_HIDE);
    GetDlgItem(res::IDC_CHANGE_MONTH)->ShowWindow(SW_SHOW);
    remarkText = kept;

    // An empty remark, or one that begins with a blank, is no remark. The store
    // is not asked to unlink it: the record there changes only at commit.
    bool stored = false;
    if (!bytes.empty() && bytes.front() != ' ')
        stored = session.store().storeRemark(unsigned(publisherNumber), unsigned(dialogMonth),
                                             dialogSlot, unsigned(remarkEntry), bytes);
    workRecord.setRemarkIndex(unsigned(dialogMonth), dialogSlot,
                              stored ? std::uint16_t(remarkEntry) : 0);

    if (report::trimBlanks(text.toStdString()).empty())
        creditValue = 0;
    UpdateCredit(hoursFieldNumber());
    OnOK();
}

void CReportDlg::UpdateCredit(int hours) {
    creditText.clear();
    if (cellStatus() != groupdata::PioneerStatus::RegularPioneer)
        return;
    // remarkText only ever holds what the group file can: the stored remark
    // or one the editor let through, so the conversion loses nothing.
    const auto groupText = [](const QString& text) {
        return groupdata::utf8ToCp1252(text.toStdString()).text;
    };
    const groupdata::RemarkCredit credit = groupdata::creditHours(
        hours, creditValue, groupText(remarkText), groupText(AfxLoadString(res::IDS_CREDIT_HOURS)));
    if (remarkText.isEmpty())
        remarkText = fromGroupText(credit.remark);
    creditValue = credit.credit;
    if (creditValue != 0)
        creditText = QString::asprintf("( + %d ", int(creditValue)) +
                     AfxLoadString(res::IDS_CREDIT_HOURS) + " )";
    SetDlgItemText(res::IDC_CREDIT_TEXT, creditText);
}
