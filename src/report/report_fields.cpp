// Loading one month's report into the fields, the fields' visibility, the
// participated and auxiliary-pioneer boxes, the status texts and the arrow
// keys between the fields.
#include "report/report_dlg.h"

#include "appcore/group_text.h"
#include "groupdata/report_rules.h"
#include "platform/message_box.h"
#include "platform/store_error_box.h"
#include "report/report_text.h"
#include "res/resource.h"
#include "session/session.h"

using namespace platform;

namespace {

// These two arrays run in parallel, and numEdits and the caption strings IDS_FIELD_CAPTION_FIRST +
// k follow the same order. Index k must name the same field in each of them.
constexpr int captionIds[] = {res::IDC_PLACEMENTS_CAPTION, res::IDC_VIDEOS_CAPTION,
                              res::IDC_HOURS_CAPTION, res::IDC_RETURN_VISITS_CAPTION,
                              res::IDC_STUDIES_CAPTION};
constexpr int editIds[] = {res::IDC_PLACEMENTS, res::IDC_VIDEOS, res::IDC_HOURS,
                           res::IDC_RETURN_VISITS, res::IDC_STUDIES};

} // namespace

// Fills the fields from the working copy for dialogMonth and dialogSlot. It writes the values to
// the controls only after the remark lookup and the credit have been worked out, and it runs again
// each time another month is loaded.
void CReportDlg::LoadFields() {
    for (int k = 0; k < 5; ++k) {
        numEdits[size_t(k)].bind(editIds[k], this);
        CWnd* caption = GetDlgItem(captionIds[k]);
        caption->SetFont(GetStockFont(ANSI_VAR_FONT));
        caption->SetWindowText(AfxLoadString(res::IDS_FIELD_CAPTION_FIRST + unsigned(k)));
    }
    SetDlgItemText(res::IDC_MONTH_TEXT, MonthName(dialogMonth, false));

    const unsigned m = unsigned(dialogMonth);
    placementsValue = workRecord.placements(m, dialogSlot);
    videosValue = workRecord.videos(m, dialogSlot);
    hoursValue = workRecord.hours(m, dialogSlot);
    returnVisitsValue = workRecord.returnVisits(m, dialogSlot);
    studiesValue = workRecord.studyCount(m, dialogSlot);
    participatedChecked = workRecord.participated(m, dialogSlot) ? 1 : 0;

    creditValue = groupdata::loadedCredit(workRecord, m, dialogSlot);

    // A full remark table is told once for the month shown, not again when
    // the same month is loaded once more (closing the month list reloads it).
    const unsigned publisher = unsigned(publisherNumber);
    const groupdata::RemarkLookup remark =
        dialogMonth == noRoomMonth ? session.store().findRemark(publisher, m, dialogSlot)
                                   : session.store().reserveRemark(publisher, m, dialogSlot);
    // No path is passed, so only the messages that need no path make sense here; None shows
    // nothing.
    showStoreError(remark.error);
    remarkEntry = int(remark.entry);
    // An entry of 0, or one beyond the table's count, means the month has no remark cell.
    // Remembering that month makes the next load of it use findRemark rather than reserving the
    // cell again.
    const bool noRoom = remarkEntry == 0 || unsigned(remarkEntry) > session.store().remarkCount();
    noRoomMonth = noRoom ? dialogMonth : -1;
    remarkText = fromGroupText(report::trimBlanks(remark.text));

    // The credit is worked out from the stored hours, before the controls are filled.
    UpdateCredit(int(workRecord.hours(m, dialogSlot)));
    UpdateData(false);
    // DoDataExchange exchanges no hours field, so the hours are written here by hand and read back
    // at commit by takeHoursValue.
    SetDlgItemText(res::IDC_HOURS, QString::number(hoursValue));
    // Runs after the hours text is set, so stored hours tick the participated box even when the
    // record's flag is clear.
    TickIfHours();
    ShowStatusTexts();
    ShowWarnings();
}

void CReportDlg::ApplyFieldVisibility() {
    // All five fields are hidden first, and only hours and studies are shown again. Placements,
    // videos and return visits stay hidden, so limitShownField carries their stored values through
    // unchanged.
    for (int id : captionIds)
        GetDlgItem(id)->ShowWindow(SW_HIDE);
    for (int id : editIds)
        GetDlgItem(id)->ShowWindow(SW_HIDE);
    const groupdata::ShownFields shown =
        groupdata::shownFields(participatedChecked != 0, pioneerFlag);
    if (shown.hours) {
        GetDlgItem(res::IDC_HOURS_CAPTION)->ShowWindow(SW_SHOW);
        GetDlgItem(res::IDC_HOURS)->ShowWindow(SW_SHOW);
    }
    if (shown.studies) {
        GetDlgItem(res::IDC_STUDIES_CAPTION)->ShowWindow(SW_SHOW);
        GetDlgItem(res::IDC_STUDIES)->ShowWindow(SW_SHOW);
    }
    GetDlgItem(res::IDC_UNDER_ONE_HOUR)->ShowWindow(SW_HIDE);
    GetDlgItem(res::IDC_PARTICIPATED)->ShowWindow(SW_SHOW);
}

void CReportDlg::TickIfHours() {
    const QString hours = GetDlgItemText(res::IDC_HOURS);
    // Ticks when the text is longer than one character or starts with a nonzero number. "5" and
    // "00" tick the box; "0" and "" do not. The box is never unticked here.
    if (hours.size() > 1 || report::leadingNumber(hours) != 0) {
        CheckDlgButton(res::IDC_PARTICIPATED, BST_CHECKED);
        participatedChecked = 1;
    }
}

void CReportDlg::OnParticipated() {
    participatedChecked = IsDlgButtonChecked(res::IDC_PARTICIPATED) == BST_CHECKED ? 1 : 0;
    const groupdata::ShownFields shown =
        groupdata::shownFields(participatedChecked != 0, pioneerFlag);
    const int hoursShown = shown.hours ? SW_SHOW : SW_HIDE;
    const int studiesShown = shown.studies ? SW_SHOW : SW_HIDE;
    GetDlgItem(res::IDC_HOURS_CAPTION)->ShowWindow(hoursShown);
    GetDlgItem(res::IDC_HOURS)->ShowWindow(hoursShown);
    GetDlgItem(res::IDC_STUDIES_CAPTION)->ShowWindow(studiesShown);
    GetDlgItem(res::IDC_STUDIES)->ShowWindow(studiesShown);
    // Unticking clears both the fields and their values to 0, so a hidden hours or studies field
    // commits as 0 and not as the number that was typed before.
    if (!participatedChecked) {
        SetDlgItemText(res::IDC_HOURS, "0");
        SetDlgItemText(res::IDC_STUDIES, "0");
        hoursValue = 0;
        studiesValue = 0;
    }
    enterMode = EnterNormal;
}

void CReportDlg::OnAuxPioneer() {
    // Replaces the whole status byte taken by takeMonthFlags with 1 or 0. The steps run in order:
    // visibility for the new flag, a tick from any hours already typed, and then OnParticipated,
    // which reads the box and clears hidden fields.
    pioneerFlag = IsDlgButtonChecked(res::IDC_AUX_PIONEER) == BST_CHECKED ? 1 : 0;
    ApplyFieldVisibility();
    TickIfHours();
    OnParticipated();
}

void CReportDlg::ShowStatusTexts() {
    // Both tables are indexed by the value itself. Index 0 stands for no text, which the checks
    // below skip.
    static const unsigned statusTexts[] = {0, res::IDS_AUX_PIONEER, res::IDS_REGULAR_PIONEER,
                                           res::IDS_SPECIAL_PIONEER};
    static const unsigned privilegeTexts[] = {0, res::IDS_MINISTERIAL_SERVANT, res::IDS_ELDER,
                                              res::IDS_BAPTIZED_BROTHER};
    const groupdata::StatusTexts texts =
        groupdata::statusTexts(workRecord, unsigned(dialogMonth), dialogSlot);
    const auto status = unsigned(texts.status);

    SetDlgItemText(res::IDC_STATUS_TEXT, status ? AfxLoadString(statusTexts[status]) : QString());
    // When the box is offered, it takes the place of the status text and is ticked only for
    // AuxiliaryPioneer. Otherwise the box's visibility is left as it was.
    if (texts.auxiliaryBox) {
        const bool auxiliary = texts.status == groupdata::PioneerStatus::AuxiliaryPioneer;
        CheckDlgButton(res::IDC_AUX_PIONEER, auxiliary ? BST_CHECKED : BST_UNCHECKED);
        GetDlgItem(res::IDC_AUX_PIONEER)->ShowWindow(SW_SHOW);
        GetDlgItem(res::IDC_STATUS_TEXT)->ShowWindow(SW_HIDE);
    }
    SetDlgItemText(res::IDC_PRIVILEGE_TEXT,
                   texts.privilege ? AfxLoadString(privilegeTexts[texts.privilege]) : QString());
    // Gives the group caption followed by a space and the number, such as " 3" after the caption.
    SetDlgItemText(res::IDC_GROUP_TEXT,
                   AfxLoadString(res::IDS_GROUP) +
                       QString::asprintf(" %d", int(workRecord.groupNumber())));
    GetDlgItem(res::IDC_CREDIT_TEXT)->ShowWindow(texts.creditShown ? SW_SHOW : SW_HIDE);
}

void CReportDlg::JumpFocus(bool forward) {
    CWnd* focus = GetFocus();
    const int id = focus ? focus->GetDlgCtrlID() : 0;
    // Hours and participated sit next to each other for the arrow keys, in both directions. Every
    // other field follows the tab order.
    if (forward && id == res::IDC_HOURS)
        GotoDlgCtrl(GetDlgItem(res::IDC_PARTICIPATED));
    else if (!forward && id == res::IDC_PARTICIPATED)
        GotoDlgCtrl(GetDlgItem(res::IDC_HOURS));
    else if (forward)
        NextDlgCtrl();
    else
        PrevDlgCtrl();
}

void CReportDlg::OnPlacementsSetFocus() {
    // Focusing placements ends any remark-closing state, so the next Enter moves on as usual
    // instead of being swallowed by OnOK.
    enterMode = EnterNormal;
}

void CReportDlg::OnHoursKillFocus() {
    // Runs only while the dialog is running. The credit follows the hours as typed, using the
    // field's leading number saturated to int.
    if (isRunning())
        UpdateCredit(hoursFieldNumber());
}
