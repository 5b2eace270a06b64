#include "platform/session_end.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSemaphore>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QThread>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr std::array<int, 3> watchedSignals{SIGTERM, SIGHUP, SIGINT};

// A signal handler may do next to nothing: it writes the signal into a socket
// that the event loop watches, and the exit sequence runs there.
int signalSocket[2] = {-1, -1};
struct sigaction previousActions[watchedSignals.size()];

void onSignal(int number) {
    const int savedErrno = errno;
    const char byte = char(number);
    [[maybe_unused]] const auto written = ::write(signalSocket[0], &byte, 1);
    errno = savedErrno;
}

// The exit sequence an exit handler still has to run; empty when none.
std::atomic<std::function<void()>*> pendingAtExit = nullptr;

// Held while the exit sequence runs, by whichever thread runs it, so that
// another thread about to end the process can wait for its end first.
// Recursive: the sequence itself may meet the lost connection on its thread.
std::recursive_timed_mutex exitSequenceRunning;

void runPendingAtExit() {
    const std::lock_guard running(exitSequenceRunning);
    std::function<void()>* end = pendingAtExit.exchange(nullptr);
    if (end)
        (*end)();
}

// The toolkit's Wayland plugin ends the process with _exit() when the
// compositor goes away, which runs no exit handler. It gives a warning just
// before, from each thread that meets the broken connection: the interface
// thread and the plugin's event thread, in either order. That warning is the
// last moment, so each such thread holds back the end of the process until
// the exit sequence has run on the interface thread (a while at most, should
// that thread be stuck).
QtMessageHandler handlerBefore = nullptr;
constexpr std::chrono::milliseconds lostCompositorWait{5000};

void runPendingOnInterfaceThread() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        runPendingAtExit();
        return;
    }
    if (pendingAtExit) {
        auto done = std::make_shared<QSemaphore>();
        QMetaObject::invokeMethod(
            app,
            [done] {
                runPendingAtExit();
                done->release();
            },
            Qt::QueuedConnection);
        done->tryAcquire(1, int(lostCompositorWait.count()));
    }
    // The interface thread may have met the broken connection first and be
    // running the sequence itself right now.
    if (exitSequenceRunning.try_lock_for(lostCompositorWait))
        exitSequenceRunning.unlock();
}

void watchForLostCompositor(QtMsgType type, const QMessageLogContext& context,
                            const QString& text) {
    if (type == QtWarningMsg && text.startsWith("The Wayland connection"))
        runPendingOnInterfaceThread();
    if (handlerBefore)
        handlerBefore(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qUtf8Printable(qFormatLogMessage(type, context, text)));
}

} // namespace

SessionEndWatch::SessionEndWatch(std::function<void()> endSession) : end(std::move(endSession)) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, signalSocket) == 0) {
        signalNotifier = std::make_unique<QSocketNotifier>(signalSocket[1], QSocketNotifier::Read);
        connect(signalNotifier.get(), &QSocketNotifier::activated, this, [this] {
            char bytes[16];
            while (::read(signalSocket[1], bytes, sizeof bytes) > 0) {
            }
            endAndQuit();
        });
        struct sigaction action {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (std::size_t i = 0; i < watchedSignals.size(); ++i)
            ::sigaction(watchedSignals[i], &action, &previousActions[i]);
    }

    // The desktop asks to save before the session ends; it may end the
    // process right after, without a close that would reach the window.
#ifndef QT_NO_SESSIONMANAGER
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(gui, &QGuiApplication::commitDataRequest, this, [this] { endAndQuit(); });
#endif

    // The toolkit ends the process with exit() when its display connection
    // breaks; the exit handler is the last moment the entries can be saved.
    static bool handlerRegistered = false;
    if (!handlerRegistered)
        handlerRegistered = std::atexit(runPendingAtExit) == 0;
    pendingAtExit = &end;
    handlerBefore = qInstallMessageHandler(watchForLostCompositor);
}

SessionEndWatch::~SessionEndWatch() {
    pendingAtExit = nullptr;
    qInstallMessageHandler(handlerBefore);
    if (signalNotifier) {
        for (std::size_t i = 0; i < watchedSignals.size(); ++i)
            ::sigaction(watchedSignals[i], &previousActions[i], nullptr);
        signalNotifier.reset();
        ::close(signalSocket[0]);
        ::close(signalSocket[1]);
        signalSocket[0] = signalSocket[1] = -1;
    }
}

void SessionEndWatch::endAndQuit() {
    end();
    // Every loop ends, also that of a dialog or message box open over the
    // window, and any dialog opened after this returns at once.
    QCoreApplication::exit(0);
}

} // namespace platform
