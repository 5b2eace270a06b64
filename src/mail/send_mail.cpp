/*
 * Sends one composed message through a MailTransport and tells the user how it went. While the
 * transport works, an OwnerBlocked guard keeps the window the user was in disabled and the wait
 * cursor is shown. Both are undone before reportMailResult puts up its message box. sendMail
 * counts a sent or a cancelled message as success; every other status is reported by
 * reportMailResult.
 */
#include "mail/send_mail.h"

#include "mail/mime_message.h"
#include "platform/message_box.h"
#include "res/resource.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace {

// The window the mail system works for: disabled while it works, so the user
// cannot start a second message or close the program under it.
class OwnerBlocked {
public:
    // The open modal dialog is the owner when there is one, otherwise the active window; the
    // focused widget is remembered first so the destructor can give focus back.
    OwnerBlocked() {
        owner = QApplication::activeModalWidget();
        if (!owner)
            owner = QApplication::activeWindow();
        focus = QApplication::focusWidget();
        // A window that was already disabled is left as it is, and disabled stays false so the
        // destructor does not enable it.
        if (owner && owner->isEnabled()) {
            owner->setEnabled(false);
            disabled = true;
        }
    }
    // Both pointers are QPointers, so a window or widget deleted during the send reads as null
    // here and is skipped.
    ~OwnerBlocked() {
        if (owner && disabled) {
            owner->setEnabled(true);
            owner->activateWindow();
        }
        if (focus)
            focus->setFocus();
    }
    OwnerBlocked(const OwnerBlocked&) = delete;
    OwnerBlocked& operator=(const OwnerBlocked&) = delete;

private:
    QPointer<QWidget> owner;
    QPointer<QWidget> focus;
    bool disabled = false;
};

} // namespace

bool sendMail(MailTransport& transport, const MailContent& content) {
    MailResult result;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    {
        // The guard lives only in this block, so the window is enabled again before the cursor is
        // restored and any message box appears.
        OwnerBlocked blocked;
        result = transport.send(content);
    }
    QGuiApplication::restoreOverrideCursor();
    reportMailResult(result);
    // A cancel is the user's own choice, so it counts as success and is never reported as a
    // failure.
    return result.status == MailResult::Status::Sent ||
           result.status == MailResult::Status::Cancelled;
}

void reportMailResult(const MailResult& result) {
    using Status = MailResult::Status;
    switch (result.status) {
    case Status::Sent:
    case Status::Cancelled:
        return;
    case Status::NoMailSystem:
        platform::AfxMessageBox(res::IDS_MAIL_LOAD_FAILED, platform::MB_OK);
        return;
    case Status::Unusable:
        platform::AfxMessageBox(res::IDS_MAIL_INVALID, platform::MB_OK);
        return;
    case Status::Failed: {
        QString text = platform::AfxLoadString(res::IDS_MAIL_SEND_FAILED);
        // Name the address that could not be used, so the user can mend it.
        if (!result.refusedAddress.isEmpty())
            text += QStringLiteral("\n\n") + headerSafeText(result.refusedAddress);
        platform::AfxMessageBox(text, platform::MB_OK);
        return;
    }
    }
}
