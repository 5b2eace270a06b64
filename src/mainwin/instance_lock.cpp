#include "mainwin/instance_lock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every name of one file comes to the same path; a file not yet there is
// known by its absolute path.
QString canonicalOf(const QString& file) {
    const QFileInfo info(file);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

enum class Taking { Taken, HeldByOther, Failed };

bool sameFile(int fd, const QByteArray& name) {
    struct stat opened {
    }, named{};
    return ::fstat(fd, &opened) == 0 && ::lstat(name.constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Takes the lock file at name. The lock is the kernel's (flock), which it
// lets go of however the holder ends, so whatever the file says (nothing, a
// process on another host, something unreadable) keeps nobody out unless a
// live process holds it.
Taking takeLockFile(const QByteArray& name, const QString& groupFile, int& held) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            // A file we may not open, or a link, is nobody's lock: in our own
            // folder it can be removed and made anew.
            if ((errno == EACCES || errno == ELOOP) && ::unlink(name.constData()) == 0)
                continue;
            return Taking::Failed;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool other = errno == EWOULDBLOCK;
            ::close(fd);
            return other ? Taking::HeldByOther : Taking::Failed;
        }
        // Its last holder may have removed it between our open and our lock.
        if (!sameFile(fd, name)) {
            ::close(fd);
            continue;
        }
        // Which process holds it for which file, for the person looking and
        // for holdsSameFile.
        const QByteArray text =
            QByteArray::number(qint64(::getpid())) + '\n' + QFile::encodeName(groupFile) + '\n';
        if (::ftruncate(fd, 0) == 0)
            (void)!::write(fd, text.constData(), std::size_t(text.size()));
        held = fd;
        return Taking::Taken;
    }
    return Taking::Failed;
}

// Whether the lock file name, held by another process, still stands for the
// file groupFile names: the lock by inode names the file it was taken for,
// and once that file is replaced (every save replaces it) or removed its
// inode number may come to another file.
bool holdsSameFile(const QByteArray& name, const QString& groupFile) {
    QFile lock(QString::fromLocal8Bit(name));
    if (!lock.open(QIODevice::ReadOnly))
        return true; // cannot tell: it may
    const QList<QByteArray> lines = lock.read(64 * 1024).split('\n');
    struct stat theirs {
    }, ours{};
    if (lines.size() < 2 || ::stat(QFile::encodeName(groupFile).constData(), &ours) != 0)
        return true;
    return ::stat(lines[1].constData(), &theirs) == 0 && theirs.st_dev == ours.st_dev &&
           theirs.st_ino == ours.st_ino;
}

} // namespace

InstanceLock::InstanceLock(QString lockFolder) : folder(std::move(lockFolder)) {}

InstanceLock::~InstanceLock() {
    unlock();
}

QString InstanceLock::defaultFolder() {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

QString InstanceLock::lockFileFor(const QString& groupFile) const {
    const QByteArray path = QFile::encodeName(canonicalOf(groupFile));
    const QString tag = QCryptographicHash::hash(path, QCryptographicHash::Sha1).toHex();
    return folder + "/dravo-" + tag + ".lock";
}

QString InstanceLock::inodeLockFileFor(const QString& groupFile) const {
    struct stat st {};
    if (::stat(QFile::encodeName(groupFile).constData(), &st) != 0)
        return QString();
    return folder + QString("/dravo-%1-%2.lock").arg(quint64(st.st_dev)).arg(quint64(st.st_ino));
}

bool InstanceLock::tryLock(const QString& groupFile) {
    unlock();
    if (!QDir().mkpath(folder))
        return false;
    // By its path, and by the file itself, so that a hard link (another
    // path to the same file) is refused as well.
    QStringList names{lockFileFor(groupFile)};
    if (const QString byInode = inodeLockFileFor(groupFile); !byInode.isEmpty())
        names << byInode;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QByteArray name = QFile::encodeName(names[i]);
        int fd = -1;
        const QString canonical = canonicalOf(groupFile);
        const Taking taking = takeLockFile(name, canonical, fd);
        if (taking == Taking::Taken) {
            held.push_back({name, fd});
            continue;
        }
        // Only the lock by path is needed to guard the file.
        if (i > 0 && (taking == Taking::Failed || !holdsSameFile(name, canonical)))
            continue;
        unlock();
        otherHolds = taking == Taking::HeldByOther;
        return false;
    }
    locked = canonicalOf(groupFile);
    return true;
}

void InstanceLock::unlock() {
    // Removed while still held, so that nobody takes a file on its way out.
    for (const HeldFile& file : held) {
        ::unlink(file.name.constData());
        ::close(file.fd);
    }
    held.clear();
    otherHolds = false;
    locked.clear();
}

QString InstanceLock::lockedPath() const {
    return locked;
}
