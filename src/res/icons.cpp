#include "res/resource.h"
#include "res/resources.h"

// The resource file is compiled into a static library, whose registration the
// linker drops unless something calls it.
static void registerResources() {
    Q_INIT_RESOURCE(res);
}

namespace res {

QIcon loadResourceIcon(int id) {
    static const bool registered = (registerResources(), true);
    Q_UNUSED(registered);
    if (id == IDR_MAINFRAME)
        return QIcon(":/res/dravo.svg");
    return QIcon();
}

} // namespace res
