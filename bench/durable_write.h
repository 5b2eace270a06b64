#pragma once
// The floor of a durable save: the bytes written to a temporary file, flushed
// to the disk, renamed over the target and the rename flushed with the folder,
// as the group file's save does it.

#include <cstddef>
#include <fcntl.h>
#include <stdio.h>
#include <string>
#include <unistd.h>

namespace bench {

inline bool durableWrite(const std::string& folder, const std::string& temporary,
                         const std::string& target, const void* data, std::size_t size) {
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, data, size) == ssize_t(size) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temporary.c_str(), target.c_str()) != 0)
        return false;
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return false;
    ok = ::fsync(dir) == 0;
    return ::close(dir) == 0 && ok;
}

} // namespace bench
