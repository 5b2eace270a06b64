#pragma once
// A small file system of the test's own (tmpfs), to fill to its last byte the
// way a full USB stick or disk is full. Mounting needs root: where it cannot
// be mounted, mounted() is false and the test skips.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <sys/mount.h>

class SmallFileSystem {
public:
    // Mounts a file system of size bytes on the folder at, which is made.
    SmallFileSystem(const QString& at, int size) : folder(at) {
        const QString options = QString("size=%1").arg(size);
        isMounted = QDir().mkpath(at) && ::mount("tmpfs", QFile::encodeName(at).constData(),
                                                 "tmpfs", 0, options.toLatin1().constData()) == 0;
    }
    ~SmallFileSystem() { unmount(); }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return isMounted; }
    void unmount() {
        if (isMounted)
            ::umount(QFile::encodeName(folder).constData());
        isMounted = false;
    }

    // Writes a file named "filler" until no byte more fits; false when the
    // file system would not fill.
    bool fill() {
        QFile filler(QDir(folder).filePath("filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        while (filler.write("x", 1) == 1) {
        }
        return true;
    }

private:
    QString folder;
    bool isMounted = false;
};
