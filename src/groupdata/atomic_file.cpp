#include "groupdata/atomic_file.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace groupdata {

namespace {

const char temporaryInfix[] = ".tmp";

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string fileNameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a save should replace: the target of a symbolic link, so that the
// link the user made is kept.
std::string resolvedTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char buffer[PATH_MAX];
    if (::realpath(path.c_str(), buffer) == nullptr)
        return path;
    return buffer;
}

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The file as it is, or false when it cannot be read completely.
bool readAll(int fd, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    std::uint8_t chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return true;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
}

std::string temporaryName(const std::string& target, long pid, unsigned number) {
    return target + temporaryInfix + std::to_string(pid) + "-" + std::to_string(number);
}

// O_EXCL with a fresh name per attempt, which also refuses a link planted at
// the name. mode is narrowed by the umask, never widened. errno tells why it
// failed.
int createTemporary(const std::string& target, unsigned mode, std::string& name) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryName(target, ::getpid(), ++counter);
        const int fd =
            ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 0777);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool allDigits(const std::string& text, std::size_t from, std::size_t to) {
    if (from >= to)
        return false;
    for (std::size_t i = from; i < to; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

// The process id in a temporary name of ours for the file called base
// ("<base>.tmp<pid>-<n>"), or 0 when name is anything else.
long writerOf(const std::string& name, const std::string& base) {
    const std::string prefix = base + temporaryInfix;
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return 0;
    const std::size_t dash = name.find('-', prefix.size());
    if (dash == std::string::npos || !allDigits(name, prefix.size(), dash) ||
        !allDigits(name, dash + 1, name.size()) || dash - prefix.size() > 9)
        return 0;
    return std::strtol(name.c_str() + prefix.size(), nullptr, 10);
}

std::string linkText(const std::string& link) {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink(link.c_str(), buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, std::size_t(n)) : std::string();
}

// Whether the writer that named a temporary file is gone: its process ended,
// or (after a restart) its number now belongs to another program. A process
// that cannot be looked at counts as a live writer.
bool writerIsGone(long pid) {
    if (::kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH)
        return true;
    const std::string own = linkText("/proc/self/exe");
    const std::string other = linkText("/proc/" + std::to_string(pid) + "/exe");
    return !own.empty() && !other.empty() && own != other;
}

// A save killed between creating its temporary file and the rename leaves
// that file behind; nobody else will ever remove it.
void removeStaleTemporaries(const std::string& target) {
    const std::string folder = folderOf(target);
    const std::string base = fileNameOf(target);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir)) {
        const long pid = writerOf(entry->d_name, base);
        if (pid > 0 && writerIsGone(pid))
            stale.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    for (const std::string& name : stale)
        ::unlink((folder + '/' + name).c_str());
}

// Makes a new or renamed entry of folder durable. A folder that cannot be
// opened, or a file system that has nothing to flush, is no failure.
bool syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true;
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
    ::close(fd);
    return synced;
}

bool writeWhole(int fd, const std::uint8_t* data, std::size_t size) {
    return ::lseek(fd, 0, SEEK_SET) == 0 && writeAll(fd, data, size) &&
           ::ftruncate(fd, static_cast<off_t>(size)) == 0 && ::fsync(fd) == 0;
}

// The fallback for a folder that refuses new files: the existing file itself
// is rewritten. O_NONBLOCK and the check of what was opened keep a file that
// was swapped for a pipe or a link since it was examined from blocking the
// save or leading it elsewhere.
ReplaceOutcome writeInPlace(const std::string& target, const struct stat& examined,
                            const std::uint8_t* data, std::size_t size, FileStamp* written) {
    const int flags = O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(target.c_str(), O_RDWR | flags);
    if (fd < 0 && errno == EACCES) // written but not read: nothing to put back
        fd = ::open(target.c_str(), O_WRONLY | flags);
    if (fd < 0)
        return ReplaceOutcome::Failed;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != examined.st_dev ||
        opened.st_ino != examined.st_ino) {
        ::close(fd);
        return ReplaceOutcome::Failed;
    }
    std::vector<std::uint8_t> old;
    const bool haveOld = readAll(fd, old);
    const bool ok = writeWhole(fd, data, size);
    if (!ok && haveOld)
        (void)writeWhole(fd, old.data(), old.size());
    // Written or put back, the file is as this save left it.
    if (written)
        *written = stampOfOpenFile(fd);
    // Flushed already: a close that fails now cannot take the bytes back.
    const bool closed = ::close(fd) == 0;
    if (!ok)
        return ReplaceOutcome::Failed;
    return closed ? ReplaceOutcome::Replaced : ReplaceOutcome::Unflushed;
}

bool isRefusedByFolder(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// A replacement whose group differs from the file's would open the group
// permissions to other people; without the file's group they are dropped.
unsigned keepGroup(int fd, const struct stat& existing, unsigned mode) {
    struct stat made {};
    if (::fstat(fd, &made) != 0)
        return mode & ~07077u;
    if (made.st_gid == existing.st_gid ||
        ::fchown(fd, static_cast<uid_t>(-1), existing.st_gid) == 0)
        return mode;
    return mode & ~070u;
}

} // namespace

ReplaceOutcome replaceFileAtomically(const std::string& path, const std::uint8_t* data,
                                     std::size_t size, const ReplaceOptions& options,
                                     FileStamp* written) {
    if (written)
        *written = FileStamp{};
    const std::string target = options.followLink ? resolvedTarget(path) : path;
    struct stat existing {};
    const int examined =
        options.followLink ? ::stat(target.c_str(), &existing) : ::lstat(target.c_str(), &existing);
    if (examined != 0 && errno != ENOENT)
        return ReplaceOutcome::Failed; // what is there, and how private, is unknown
    // A link at the name of a file that must not be followed is replaced like
    // a missing file.
    const bool exists = examined == 0 && !S_ISLNK(existing.st_mode);
    if (exists && !S_ISREG(existing.st_mode))
        return ReplaceOutcome::Failed;
    // A file its owner made read-only is not ours to replace, even though
    // the folder would let a rename do it.
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return ReplaceOutcome::Failed;
    unsigned mode = options.mode ? *options.mode
                    : exists     ? existing.st_mode & 07777
                                 : privateFileMode;

    removeStaleTemporaries(target);
    std::string temporary;
    const int fd = createTemporary(target, mode, temporary);
    if (fd < 0) {
        if (exists && isRefusedByFolder(errno))
            return writeInPlace(target, existing, data, size, written);
        return ReplaceOutcome::Failed;
    }
    // The replacement keeps the permissions of the file it replaces. Created
    // with them already (less what the umask takes), a failure to set them
    // exactly only leaves the file more private.
    if (exists)
        mode = keepGroup(fd, existing, mode);
    (void)::fchmod(fd, mode);
    bool ok = writeAll(fd, data, size) && ::fsync(fd) == 0;
    // Taken from the file itself: the rename keeps it, and the path may not
    // be examinable afterwards.
    const FileStamp stamp = ok ? stampOfOpenFile(fd) : FileStamp{};
    const bool closed = ::close(fd) == 0;
    if (ok)
        ok = ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return ReplaceOutcome::Failed;
    }
    if (written)
        *written = stamp;
    // Flushed before the close: a close that fails cannot take the bytes back.
    const bool folderSynced = syncFolder(folderOf(target));
    return closed && folderSynced ? ReplaceOutcome::Replaced : ReplaceOutcome::Unflushed;
}

CreateOutcome createFileExclusively(const std::string& path, const std::uint8_t* data,
                                    std::size_t size, unsigned mode, bool keepUnflushed) {
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 0777);
    if (fd < 0)
        return errno == EEXIST ? CreateOutcome::Exists : CreateOutcome::Failed;
    const bool written = writeAll(fd, data, size);
    bool flushed = written && ::fsync(fd) == 0;
    flushed = ::close(fd) == 0 && flushed;
    flushed = flushed && syncFolder(folderOf(path));
    if (flushed)
        return CreateOutcome::Created;
    if (written && keepUnflushed)
        return CreateOutcome::Unflushed;
    ::unlink(path.c_str());
    return CreateOutcome::Failed;
}

bool makeFolders(const std::string& folder, unsigned mode) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    const std::string parent = folderOf(folder);
    if (parent != folder && !makeFolders(parent, mode))
        return false;
    if (::mkdir(folder.c_str(), mode & 07777) != 0 && errno != EEXIST)
        return false;
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

unsigned derivedFileMode(unsigned groupMode) {
    return privateFileMode & (groupMode | S_IWUSR);
}

unsigned fileModeOr600(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : privateFileMode;
}

} // namespace groupdata
