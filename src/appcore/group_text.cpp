/*
 * Converts the group data's CP1252 text and its byte-string paths into Qt strings and back, using
 * QFile's file-name encoding.
 */
#include "appcore/group_text.h"

#include "groupdata/cp1252.h"

#include <QFile>

QString fromGroupText(const std::string& cp1252) {
    return QString::fromStdString(groupdata::cp1252ToUtf8(cp1252));
}

QString fromStorePath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string toStorePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

bool hasGroupFileExtension(const QString& path) {
    // A name such as "GROEP.K09" passes too.
    return path.right(4).compare(".k09", Qt::CaseInsensitive) == 0;
}
