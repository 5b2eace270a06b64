// Loaded with LD_PRELOAD: every fsync and fdatasync takes longer, as on a USB
// stick or a busy disk (SLOW_FSYNC_MS milliseconds more, 300 unless set),
// and then does what it would have done.

#include <dlfcn.h>
#include <time.h>

#include <cerrno>
#include <cstdlib>

namespace {

void waitAsADiskWould() {
    const char* setting = std::getenv("SLOW_FSYNC_MS");
    const long ms = setting ? std::atol(setting) : 300;
    timespec pause{ms / 1000, (ms % 1000) * 1000000};
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

template <class Fn> Fn next(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int fsync(int fd) {
    static const auto real = next<int (*)(int)>("fsync");
    waitAsADiskWould();
    return real(fd);
}

extern "C" int fdatasync(int fd) {
    static const auto real = next<int (*)(int)>("fdatasync");
    waitAsADiskWould();
    return real(fd);
}
