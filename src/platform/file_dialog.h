#pragma once
// The open- and save-file dialog.

#include <QString>

namespace platform {

class CFileDialog {
public:
    // nameFilter in the toolkit's form, e.g. "Groups (*.k09)".
    CFileDialog(bool openFileDialog, const QString& fileName = QString(),
                const QString& nameFilter = QString());
    virtual ~CFileDialog() = default;

    int DoModal();
    QString GetPathName() const { return chosenPath; }

    QString initialDir;
    QString title;

private:
    bool open;
    QString filter;
    QString chosenPath;
};

} // namespace platform
