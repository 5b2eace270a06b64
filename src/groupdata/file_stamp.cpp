/*
 * Builds FileStamps from stat data, by path following links or from an open descriptor; a failed
 * stat gives the default stamp with exists false.
 */
#include "groupdata/file_stamp.h"

#include <sys/stat.h>

namespace groupdata {

namespace {

FileStamp stampFrom(const struct stat& st) {
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    // For example, 5 s and 7 ns give 5000000007.
    stamp.modifiedNs = std::int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
}

} // namespace

FileStamp stampOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? stampFrom(st) : FileStamp{};
}

FileStamp stampOfOpenFile(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? stampFrom(st) : FileStamp{};
}

} // namespace groupdata
