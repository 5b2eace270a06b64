#pragma once
// Sending the additions to the secretary: the whole group written to a .k19
// file beside the loaded group file, and mailed when the user agrees.

#include "groupdata/group_store.h"
#include "mail/mail_transport.h"

#include <QString>

// The group in store, loaded from loadedPath, goes to the .k19 file beside it;
// reportMonth names the month in the mail. Does nothing unless loadedPath is a
// group file (".k09"). A failed save is told the user; a failed mail leaves
// the .k19 file written.
void sendAdditions(groupdata::GroupStore& store, const QString& loadedPath, unsigned reportMonth,
                   MailTransport& transport);
