#include "mail/send_additions.h"

#include "appcore/group_text.h"
#include "mail/send_mail.h"
#include "platform/message_box.h"
#include "platform/res_string.h"
#include "platform/store_error_box.h"
#include "res/resource.h"

#include <string>

using namespace platform;

void sendAdditions(groupdata::GroupStore& store, const QString& loadedPath, unsigned reportMonth,
                   MailTransport& transport) {
    if (!hasGroupFileExtension(loadedPath))
        return;
    const std::string groupFile = toStorePath(loadedPath);
    // Only the file's own extension changes: a folder whose name holds ".k09"
    // must keep its name, or the file would go to a folder that is not there.
    // The path stays in the file system's bytes, so any name survives.
    const std::string additionsFile = groupFile.substr(0, groupFile.size() - 4) + ".k19";
    // The additions hold the same personal data as the group file: never more
    // readable, and a link planted at their name is replaced, not followed.
    groupdata::ReplaceOptions options;
    options.followLink = false;
    options.mode = groupdata::derivedFileMode(groupdata::fileModeOr600(groupFile));
    const groupdata::StoreError saved = store.saveGroupFile(additionsFile, options);
    showStoreError(saved, additionsFile);
    if (saved != groupdata::StoreError::None && saved != groupdata::StoreError::NotFlushed)
        return;
    const QString additionsPath = fromStorePath(additionsFile);
    QString message = AfxFormatString1(res::IDS_ADDITIONS_SAVED, additionsPath);

    const QString secretary = fromGroupText(store.header().email());
    if (!secretary.contains(u'@')) {
        AfxMessageBox(message, MB_OK);
        return;
    }
    // One ResString at a time: each call reuses the text the last one returned.
    message += ResString(res::IDS_ADDITIONS_ASK_MAIL);
    message += secretary;
    message += ResString(res::IDS_ADDITIONS_OR);
    message += ResString(res::IDS_ADDITIONS_ASK_LATER);
    if (AfxMessageBox(message, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;

    const QString groupText =
        QStringLiteral("%1 %2").arg(ResString(res::IDS_GROUP)).arg(store.groupNumber());
    const QString month = ResString(res::IDS_MONTH_FIRST + reportMonth);
    MailContent additions;
    additions.originatorName = QStringLiteral("Drav");
    additions.recipients = splitRecipients(secretary);
    additions.subject = ResString(res::IDS_ADDITIONS_SUBJECT) + QStringLiteral(" - ") + month +
                        QStringLiteral(" - ") + groupText;
    additions.body = month + u' ' + ResString(res::IDS_ADDITIONS_BODY) + u' ' + groupText;
    additions.attachments = QStringList{additionsPath};
    sendMail(transport, additions);
}
