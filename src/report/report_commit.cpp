// The Enter key and the OK button: moving from field to field, ending the
// remark editor, and committing the report into the group store.
#include "report/report_dlg.h"

#include "groupdata/report_rules.h"
#include "platform/data_exchange.h"
#include "report/report_text.h"
#include "res/resource.h"
#include "session/session.h"

#include <climits>

using namespace platform;

void CReportDlg::OnOK() {
    if (!isRunning())
        return;
    if (enterMode == EnterRemarkClosing) {
        enterMode = EnterNormal;
        return;
    }
    if (enterMode == EnterRemark) {
        // A remark the file cannot hold keeps the editor open.
        std::string bytes;
        if (!encodeRemark(GetDlgItemText(res::IDC_REMARK_EDIT).left(remarkLength), bytes, false))
            return;
        enterMode = EnterRemarkClosing;
        UpdateCredit(hoursFieldNumber());
        workRecord.setCreditHours(unsigned(dialogMonth), dialogSlot, creditValue);
        GetDlgItem(res::IDC_PARTICIPATED)->SetFocus();
        // Without a focus change (the window is not active) the editor got no
        // kill-focus notification; close it all the same.
        if (enterMode == EnterRemarkClosing && GetDlgItem(res::IDC_REMARK_EDIT)->IsWindowVisible())
            OnRemarkKillFocus();
        return;
    }

    CWnd* focus = GetFocus();
    const int focusId = focus ? focus->GetDlgCtrlID() : 0;
    if (focusId != IDOK && focusId != res::IDC_STUDIES) {
        NextDlgCtrl();
        return;
    }
    if (!UpdateData(true))
        return;
    if (!takeHoursValue())
        return;
    StoreFields();
    CommitRecord();
    EndDialog(IDOK);
}

int CReportDlg::hoursFieldNumber() {
    return report::leadingInt(GetDlgItemText(res::IDC_HOURS));
}

bool CReportDlg::takeHoursValue() {
    // The record keeps hours in 16 bits: a larger number would be stored as
    // something else entirely, so it is refused like any count out of range.
    const long long hours = report::leadingNumber(GetDlgItemText(res::IDC_HOURS));
    if (hours >= 0 && hours <= 0xFFFF) {
        hoursValue = unsigned(hours);
        return true;
    }
    // A field hidden after it was typed in (box 1050 unticked) is shown again,
    // so that the overseer can correct it.
    GetDlgItem(res::IDC_HOURS_CAPTION)->ShowWindow(SW_SHOW);
    GetDlgItem(res::IDC_HOURS)->ShowWindow(SW_SHOW);
    CDataExchange range(this, true);
    range.m_idLastControl = res::IDC_HOURS;
    DDV_MinMaxUInt(&range, UINT_MAX, 0, 0xFFFF);
    return false;
}

void CReportDlg::StoreFields() {
    groupdata::ReportFields fields;
    fields.placements = placementsValue;
    fields.videos = videosValue;
    fields.hours = hoursValue;
    fields.returnVisits = returnVisitsValue;
    fields.studies = studiesValue;
    fields.participatedTicked = IsDlgButtonChecked(res::IDC_PARTICIPATED) == BST_CHECKED;
    fields.auxiliaryTicked = IsDlgButtonChecked(res::IDC_AUX_PIONEER) == BST_CHECKED;
    fields.credit = creditValue;
    const bool participated =
        groupdata::storeFields(workRecord, unsigned(dialogMonth), dialogSlot, fields);
    participatedChecked = participated ? 1 : 0;
}

void CReportDlg::CommitRecord() {
    groupdata::GroupStore& store = session.store();
    store.replacePublisher(unsigned(publisherNumber), workRecord);
    if (otherMonth && !notCounted)
        store.setLateFlag(unsigned(publisherNumber), unsigned(dialogMonth));
    session.setLastEntry(session.displayText(unsigned(publisherNumber), false));
}
