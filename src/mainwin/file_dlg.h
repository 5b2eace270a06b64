#pragma once
// The dialog in which the user picks a group file to open or save.

#include "platform/file_dialog.h"
#include "platform/res_string.h"
#include "res/resource.h"

class CFileDlg : public platform::CFileDialog {
public:
    using CFileDialog::CFileDialog;
};

// The file dialogs' filter for group files.
inline QString groupFileFilter() {
    return ResString(res::IDS_OPEN_FILTER) + " (*.k09)";
}
