#include "collection/command_files.h"

#include "groupdata/atomic_file.h"
#include "platform/message_box.h"
#include "platform/res_string.h"
#include "res/resource.h"
#include "session/session.h"

#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opens path for writing without waiting: a pipe nobody reads is refused at
// once instead of hanging the command. What is written holds the group's
// personal data: a new file is its owner's alone. Returns -1 with errno set
// on failure.
int openOutput(const QString& path) {
    const int fd =
        ::open(QFile::encodeName(path).constData(),
               O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, groupdata::privateFileMode);
    if (fd >= 0)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

} // namespace

void complainOnCommandLine(const QString& text) {
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(platform::AfxGetAppName()),
                 qUtf8Printable(text));
}

bool loadCommandGroup(Session& run, const QString& groupPath, const QString& outputPath) {
    // The group file is looked at through what was opened, without waiting,
    // so a pipe or a device is refused rather than read.
    const int fd =
        ::open(QFile::encodeName(groupPath).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        complainOnCommandLine(errno == ENOENT
                                  ? QString("the group file %1 does not exist").arg(groupPath)
                                  : QString("cannot read the group file %1: %2")
                                        .arg(groupPath, qt_error_string(errno)));
        return false;
    }
    struct stat group {};
    const bool examined = ::fstat(fd, &group) == 0;
    ::close(fd);
    if (!examined || !S_ISREG(group.st_mode)) {
        complainOnCommandLine(
            examined && S_ISDIR(group.st_mode)
                ? QString("%1 is a folder, not a group file").arg(groupPath)
                : QString("%1 is not a regular file, not a group file").arg(groupPath));
        return false;
    }
    // By any of its names, hard links included.
    struct stat output {};
    if (::stat(QFile::encodeName(outputPath).constData(), &output) == 0 &&
        output.st_dev == group.st_dev && output.st_ino == group.st_ino) {
        complainOnCommandLine(
            QString("the output would overwrite the group file %1").arg(groupPath));
        return false;
    }

    run.setLanguageName(platform::AfxLoadString(res::IDS_LANGUAGE).toStdString());
    // The report month a run of the program starts with today; the group
    // file's own month then replaces it, with the year that month falls in.
    run.startReportPeriod();
    if (run.loadGroupFile(groupPath) == groupdata::StoreError::LowMemory) {
        complainOnCommandLine("Low Memory");
        return false;
    }
    if (!run.store().isLoaded()) {
        complainOnCommandLine(QString("%1 is not a group file").arg(groupPath));
        return false;
    }
    return true;
}

bool writeCommandOutput(const QByteArray& bytes, const QString& destination) {
    if (QFileInfo(destination).isDir()) {
        complainOnCommandLine(QString("cannot write %1: is a folder").arg(destination));
        return false;
    }
    const int fd = openOutput(destination);
    QFile target;
    if (fd < 0 || !target.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        complainOnCommandLine(
            QString("cannot write %1: %2").arg(destination, qt_error_string(errno)));
        return false;
    }
    const bool written = target.write(bytes) == bytes.size() && target.flush();
    const QString error = target.errorString();
    target.close();
    if (!written || target.error() != QFileDevice::NoError) {
        complainOnCommandLine(QString("cannot write %1: %2").arg(destination, error));
        if (QFileInfo(destination).isFile())
            QFile::remove(destination);
        return false;
    }
    return true;
}

bool printCommandPdf(const QString& destination, const std::function<bool(QPrinter&)>& print) {
    // Printed apart first: the destination may be a pipe, or a file that must
    // not be left half written.
    QTemporaryDir work;
    if (!work.isValid()) {
        complainOnCommandLine(
            QString("cannot create a temporary folder: %1").arg(work.errorString()));
        return false;
    }
    const QString printed = work.filePath("printed.pdf");
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        if (!print(printer)) {
            complainOnCommandLine("no hdc");
            return false;
        }
    }
    QFile source(printed);
    if (!source.open(QIODevice::ReadOnly)) {
        complainOnCommandLine(QString("cannot read the printed PDF: %1").arg(source.errorString()));
        return false;
    }
    return writeCommandOutput(source.readAll(), destination);
}
