/*
 * Keeps a plan of armed faults and the wrappers that the linker's --wrap routes the program's own
 * calls of thirteen C library functions through. arm parses a plan into Fault records; each
 * wrapper asks failsNow whether this call is to fail and, if so, returns -1 with errno set,
 * skipping the real function except for close. A fault fires once, on the nth matching call it
 * counts, and stays fired until the next arm or disarm. Opens that create a file are also logged
 * for takeCreatedFiles.
 */
#include "support/injected_faults.h"

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace faults {
namespace {

// One armed item of a plan: calls counts the matching calls seen while unfired, and fired makes it
// one-shot so it never fails a second call.
struct Fault {
    std::string function;
    int nth = 0;
    int error = 0;
    int calls = 0;
    bool fired = false;
};

std::vector<Fault> armed;
std::vector<std::pair<std::string, unsigned>> created;

const std::map<std::string, int> errorNames{
    {"EIO", EIO},       {"ENOSPC", ENOSPC}, {"EDQUOT", EDQUOT}, {"EACCES", EACCES},
    {"EPERM", EPERM},   {"EROFS", EROFS},   {"EXDEV", EXDEV},   {"EINTR", EINTR},
    {"ENOENT", ENOENT}, {"EBADF", EBADF},   {"ENOMEM", ENOMEM},
};

// Whether this call of function is to fail; sets errno when it is.
bool failsNow(const char* function) {
    for (Fault& fault : armed) {
        if (fault.function != function || fault.fired)
            continue;
        // Example: with "write:3:ENOSPC" the first two writes pass, the third returns -1 with
        // errno ENOSPC, and later writes pass again.
        if (++fault.calls == fault.nth) {
            fault.fired = true;
            errno = fault.error;
            return true;
        }
    }
    return false;
}

} // namespace

bool arm(const std::string& plan) {
    disarm();
    std::stringstream items(plan);
    std::string item;
    while (std::getline(items, item, ',')) {
        // first and second split "open:1:EACCES" into function, count and error; an item with
        // fewer than two colons is rejected.
        const auto first = item.find(':'), second = item.rfind(':');
        if (first == std::string::npos || second == first)
            return false;
        const auto error = errorNames.find(item.substr(second + 1));
        if (error == errorNames.end())
            return false;
        // nth comes from atoi on the text after the first colon, which stops at the second colon,
        // so "open:12:EIO" gives 12.
        armed.push_back(
            {item.substr(0, first), std::atoi(item.substr(first + 1).c_str()), error->second});
    }
    return true;
}

void disarm() {
    armed.clear();
}

std::string unfired() {
    std::string names;
    for (const Fault& fault : armed)
        if (!fault.fired)
            names += (names.empty() ? "" : ",") + fault.function + ':' + std::to_string(fault.nth);
    return names;
}

std::vector<std::pair<std::string, unsigned>> takeCreatedFiles() {
    // std::exchange hands back the log and leaves it empty, so each call sees only the files
    // created since the previous one.
    return std::exchange(created, {});
}

} // namespace faults

using faults::failsNow;

// The linker's --wrap gives these their reserved names: a call of open from
// our code reaches __wrap_open, and __real_open is the C library's own.
extern "C" {
// NOLINTBEGIN(bugprone-reserved-identifier)

int __real_open(const char* path, int flags, ...);
ssize_t __real_write(int fd, const void* data, size_t size);
int __real_fsync(int fd);
int __real_close(int fd);
int __real_rename(const char* from, const char* to);
int __real_fchmod(int fd, mode_t mode);
int __real_fchown(int fd, uid_t owner, gid_t group);
int __real_fstat(int fd, struct stat* st);
int __real_stat(const char* path, struct stat* st);
int __real_lstat(const char* path, struct stat* st);
int __real_ftruncate(int fd, off_t size);
off_t __real_lseek(int fd, off_t offset, int whence);
int __real_mkdir(const char* path, mode_t mode);

int __wrap_open(const char* path, int flags, ...) {
    mode_t mode = 0;
    // O_TMPFILE is tested with == because its value includes the O_DIRECTORY bit, which a plain
    // directory open also sets; only these two flags make open take a mode argument.
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list args;
        va_start(args, flags);
        mode = mode_t(va_arg(args, int));
        va_end(args);
        // The file is logged before the fault check, so an open made to fail is still listed with
        // its mode.
        faults::created.emplace_back(path, unsigned(mode));
    }
    return failsNow("open") ? -1 : __real_open(path, flags, mode);
}
ssize_t __wrap_write(int fd, const void* data, size_t size) {
    return failsNow("write") ? -1 : __real_write(fd, data, size);
}
int __wrap_fsync(int fd) {
    return failsNow("fsync") ? -1 : __real_fsync(fd);
}
// As on Linux, a close that reports a failure has closed the descriptor all the same.
int __wrap_close(int fd) {
    const int result = __real_close(fd);
    return failsNow("close") ? -1 : result;
}
int __wrap_rename(const char* from, const char* to) {
    return failsNow("rename") ? -1 : __real_rename(from, to);
}
int __wrap_fchmod(int fd, mode_t mode) {
    return failsNow("fchmod") ? -1 : __real_fchmod(fd, mode);
}
int __wrap_fchown(int fd, uid_t owner, gid_t group) {
    return failsNow("fchown") ? -1 : __real_fchown(fd, owner, group);
}
int __wrap_fstat(int fd, struct stat* st) {
    return failsNow("fstat") ? -1 : __real_fstat(fd, st);
}
int __wrap_stat(const char* path, struct stat* st) {
    return failsNow("stat") ? -1 : __real_stat(path, st);
}
int __wrap_lstat(const char* path, struct stat* st) {
    return failsNow("lstat") ? -1 : __real_lstat(path, st);
}
int __wrap_ftruncate(int fd, off_t size) {
    return failsNow("ftruncate") ? -1 : __real_ftruncate(fd, size);
}
off_t __wrap_lseek(int fd, off_t offset, int whence) {
    return failsNow("lseek") ? -1 : __real_lseek(fd, offset, whence);
}
int __wrap_mkdir(const char* path, mode_t mode) {
    return failsNow("mkdir") ? -1 : __real_mkdir(path, mode);
}

// NOLINTEND(bugprone-reserved-identifier)
} // extern "C"
