// Publisher contact: the telephone numbers, calling and the reminder.
#include "mail/mail_transport.h"
#include "mail/send_mail.h"
#include "mainwin/dial_number.h"
#include "mainwin/main_dlg.h"
#include "platform/message_box.h"
#include "platform/res_string.h"
#include "res/resource.h"

using namespace platform;

void CMainDlg::OnNextPhone() {
    session.contact.nextPhone();
    SetDlgItemText(res::IDC_PHONE_NUMBER, fromGroupText(session.contact.shownPhone()));
    publisherList.SetFocus();
}

void CMainDlg::OnDial() {
    // The publisher of the line selected when the contact state was gathered,
    // so the name goes with the number shown.
    const auto p = unsigned(publisherList.GetItemData(selectedItem));
    DialNumber(dialer(), fromGroupText(session.contact.shownPhone()),
               session.displayText(p, false));
    publisherList.SetFocus();
}

void CMainDlg::OnPreviewReminder() {
    AfxMessageBox(ResString(res::IDS_REMINDER, res::IDS_MONTH_FIRST + session.reportMonth), MB_OK);
    // Back to the list, so that Enter opens a report and not the preview again.
    publisherList.SetFocus();
}

MailContent CMainDlg::reminderMail(const QString& address) const {
    MailContent reminder;
    reminder.originatorName = QStringLiteral("Drav");
    reminder.recipients = splitRecipients(address);
    reminder.subject = QStringLiteral("Report");
    reminder.body = ResString(res::IDS_REMINDER, res::IDS_MONTH_FIRST + session.reportMonth);
    return reminder;
}

void CMainDlg::OnMailReminder() {
    const QString address = fromGroupText(session.contact.contactEmail);
    AfxMessageBox(address, MB_OK);

    sendMail(mailTransport(), reminderMail(address));
    publisherList.SetFocus();
}

void CMainDlg::OnMailAllReminders() {
    // Each publisher gets a message of their own: one message to everybody
    // would hand every address to everybody.
    struct Reminded {
        QString name;
        QString address;
    };
    std::vector<Reminded> everyone;
    for (unsigned p = 1; p <= store().publisherCount(); ++p) {
        const groupdata::PublisherContact contact =
            groupdata::gatherContacts(store(), p, session.reportMonth, session.yearSlot);
        if (!contact.contactEmail.empty())
            everyone.push_back(
                {session.displayText(p, false), fromGroupText(contact.contactEmail)});
    }
    if (everyone.empty()) {
        AfxMessageBox("Er is niemand zonder bericht met een e-mailadres.", MB_OK);
        publisherList.SetFocus();
        return;
    }
    QStringList names;
    for (const Reminded& one : everyone)
        names << one.name + " - " + one.address;
    const QString question = QString("Een herinnering sturen aan %1 %2?\n\n%3")
                                 .arg(everyone.size())
                                 .arg(everyone.size() == 1 ? "verkondiger" : "verkondigers")
                                 .arg(names.join('\n'));
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
        publisherList.SetFocus();
        return;
    }
    for (const Reminded& one : everyone) {
        // The user has heard why the first one did not go; the rest would
        // fail the same way.
        if (!sendMail(mailTransport(), reminderMail(one.address)))
            break;
    }
    publisherList.SetFocus();
}
