/*
 * Checks, in order, a path's extension, existence, kind and readability before anything is loaded,
 * and returns the first problem as a message or an empty string when none is found.
 */
#include "mainwin/group_file_check.h"

#include "platform/group_text.h"
#include "platform/message_box.h"
#include "res/resource.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

QString groupFileProblem(const QString& path) {
    using platform::AfxFormatString1;
    // Checked first, so a wrong extension is reported even when no file exists.
    if (!hasGroupFileExtension(path))
        return AfxFormatString1(res::IDS_FILE_NOT_GROUP, path);
    const QFileInfo info(path);
    if (!info.exists())
        return AfxFormatString1(res::IDS_FILE_MISSING, path);
    if (!info.isFile())
        return AfxFormatString1(res::IDS_FILE_NOT_REGULAR, path);
    // Permissions alone do not tell (root, access lists): only opening does.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return AfxFormatString1(res::IDS_FILE_UNREADABLE, path);
    ::close(fd);
    return QString();
}
