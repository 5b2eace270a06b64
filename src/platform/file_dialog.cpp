/*
 * Runs an open or save file dialog through the current interaction, owned by the active window,
 * and keeps the path the user chose.
 */
#include "platform/file_dialog.h"

#include "platform/constants.h"
#include "platform/interaction.h"

#include <QApplication>

namespace platform {

CFileDialog::CFileDialog(bool openFileDialog, const QString& fileName, const QString& nameFilter)
    : open(openFileDialog), filter(nameFilter), chosenPath(fileName) {}

int CFileDialog::DoModal() {
    FileDialogRequest request{title, initialDir, filter, open};
    const auto path = interaction().fileDialog(request, QApplication::activeWindow());
    // No path means the user cancelled; chosenPath then keeps the name given to the constructor.
    if (!path)
        return IDCANCEL;
    chosenPath = *path;
    return IDOK;
}

} // namespace platform
