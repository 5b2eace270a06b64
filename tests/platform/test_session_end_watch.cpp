// When the Wayland compositor goes away, each thread of the toolkit that meets
// the broken connection warns and then ends the process at once, without exit
// handlers. The interface thread and the toolkit's event thread may meet it in
// either order. Whichever warns, its warning may return only after the exit
// sequence has run to its end, once, on the interface thread.

#include "platform/session_end.h"

#include <QThread>
#include <QtTest>

#include <atomic>
#include <thread>

namespace {

constexpr char lostCompositor[] = "The Wayland connection broke. Did the Wayland compositor die?";

// A toolkit thread that meets the broken connection, and what it saw when
// its warning returned, that is, when the process would have ended.
struct ToolkitThread {
    std::atomic<bool> returned = false;
    std::atomic<bool> sequenceFinishedThen = false;

    std::thread warn(const std::atomic<bool>& sequenceFinished) {
        return std::thread([this, &sequenceFinished] {
            qWarning("%s", lostCompositor);
            sequenceFinishedThen = sequenceFinished.load();
            returned = true;
        });
    }
};

} // namespace

class SessionEndWatchTest : public QObject {
    Q_OBJECT

private slots:
    void eventThreadFirst();
    void interfaceThreadFirst();
};

void SessionEndWatchTest::eventThreadFirst() {
    std::atomic<int> runs = 0;
    std::atomic<bool> finished = false;
    std::atomic<bool> onInterfaceThread = false;
    const platform::SessionEndWatch watch([&] {
        ++runs;
        onInterfaceThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        finished = true;
    });

    ToolkitThread eventThread;
    std::thread warner = eventThread.warn(finished);
    // The sequence runs from this thread's event loop.
    QTRY_VERIFY(eventThread.returned);
    warner.join();

    QVERIFY(eventThread.sequenceFinishedThen);
    QVERIFY(onInterfaceThread);
    QCOMPARE(runs.load(), 1);
}

void SessionEndWatchTest::interfaceThreadFirst() {
    std::atomic<int> runs = 0;
    std::atomic<bool> finished = false;
    ToolkitThread eventThread;
    std::thread warner;
    const platform::SessionEndWatch watch([&] {
        ++runs;
        // The event thread meets the broken connection while the sequence
        // runs here. Its warning must not return before the sequence ends;
        // it is given a while to do so wrongly.
        warner = eventThread.warn(finished);
        [[maybe_unused]] const bool returnedEarly =
            QTest::qWaitFor([&] { return eventThread.returned.load(); }, 300);
        finished = true;
    });

    qWarning("%s", lostCompositor);
    QVERIFY(finished);
    warner.join();

    QVERIFY(eventThread.returned);
    QVERIFY(eventThread.sequenceFinishedThen);
    QCOMPARE(runs.load(), 1);
}

QTEST_GUILESS_MAIN(SessionEndWatchTest)
#include "test_session_end_watch.moc"
