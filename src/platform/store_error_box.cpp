/*
 * Turns a group store error into one message box: None shows nothing, the two file errors name the
 * full path the save used, and the other cases show a fixed text from the resources.
 */
#include "platform/store_error_box.h"

#include "appcore/group_text.h"
#include "platform/message_box.h"
#include "res/resource.h"

#include <QDir>

namespace platform {

void showStoreError(groupdata::StoreError error, const std::string& path) {
    using groupdata::StoreError;
    switch (error) {
    case StoreError::None:
        return;
    case StoreError::LowMemory:
        AfxMessageBox("Low Memory", MB_OK);
        return;
    case StoreError::CannotCreate:
        // The full path the save tried to create, also for a relative one.
        AfxMessageBox(
            AfxFormatString1(res::IDS_CANNOT_CREATE, QDir::current().filePath(fromStorePath(path))),
            MB_OK);
        return;
    // As with CannotCreate, a relative path is joined to the current working folder before it is
    // shown.
    case StoreError::NotFlushed:
        AfxMessageBox(
            AfxFormatString1(res::IDS_NOT_FLUSHED, QDir::current().filePath(fromStorePath(path))),
            MB_OK);
        return;
    // These two cases name no path, so the path argument may be left empty for them.
    case StoreError::TooFewPublishers:
        AfxMessageBox(res::IDS_TOO_FEW_PUBLISHERS, MB_OK);
        return;
    case StoreError::RemarkTableFull:
        AfxMessageBox(res::IDS_NO_ROOM, MB_OK);
        return;
    }
}

} // namespace platform
