#pragma once
// The program's resources, looked up by their ids (res/resource.h).

#include "res/dialog_template.h"

#include <QIcon>
#include <QString>

namespace res {

// The dialog template with this id, or nullptr.
const DialogTemplate* findDialogTemplate(int id);
// The string-table text with this id; a null QString when there is none.
QString findResourceString(unsigned id);
// The icon with this resource id.
QIcon loadResourceIcon(int id);

} // namespace res
