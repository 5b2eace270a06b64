#pragma once
// Makes chosen calls of the C library fail, as a full disk, a pulled USB
// stick or a failing network file system would. A test executable linked with
// DRAVO_INJECTED_FAULTS (tests/CMakeLists.txt) has every call that the code
// linked into it makes to open, write, fsync, close, rename, fchmod, fchown,
// fstat, stat, lstat, ftruncate, lseek and mkdir pass through here; the
// shared libraries (Qt, the C library itself) are not affected.

#include <string>
#include <utility>
#include <vector>

namespace faults {

// From now on, the nth call (counted from 1) of function fails with error;
// several may be armed at once, as "open:1:EACCES,write:1:ENOSPC".
// False when plan cannot be read.
bool arm(const std::string& plan);
void disarm();
// The armed faults that have not fired yet, as in the plan; empty when all fired.
std::string unfired();

// Every file the code created (open with O_CREAT) since the last call, with
// the permissions it asked for, before the umask.
std::vector<std::pair<std::string, unsigned>> takeCreatedFiles();

} // namespace faults
