// One program at a time on one group file, under any of the file's names.

#include "groupdata/unprivileged_child.h"
#include "mainwin/front_request.h"
#include "mainwin/instance_lock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

void writeFile(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// Another process holding the lock on a file until it is killed.
class OtherProcess {
public:
    OtherProcess(const QString& lockFolder, const QString& groupFile) {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        pid = ::fork();
        if (pid == 0) {
            ::close(ready[0]);
            InstanceLock lock(lockFolder);
            const char result = lock.tryLock(groupFile) ? 'y' : 'n';
            (void)::write(ready[1], &result, 1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char result = 0;
        locked = pid > 0 && ::read(ready[0], &result, 1) == 1 && result == 'y';
        ::close(ready[0]);
    }
    ~OtherProcess() { kill(); }
    // As kill -9 or a crash would: the lock file stays behind.
    void kill() {
        if (pid <= 0)
            return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }
    pid_t pid = -1;
    bool locked = false;
};

} // namespace

class InstanceLockTest : public QObject {
    Q_OBJECT

private slots:
    void sameFileUnderAnotherName_data() {
        QTest::addColumn<QString>("otherName"); // relative to the folder holding Groep.k09
        QTest::newRow("same path") << "Groep.k09";
        QTest::newRow("symbolic link") << "link.k09";
        QTest::newRow("through a linked folder") << "linked/Groep.k09";
        QTest::newRow("dots in the path") << "sub/../Groep.k09";
    }
    void sameFileUnderAnotherName() {
        QFETCH(QString, otherName);
        QTemporaryDir dir;
        const QString group = dir.filePath("Groep.k09");
        writeFile(group);
        QVERIFY(QDir(dir.path()).mkpath("sub"));
        QVERIFY(QFile::link(group, dir.filePath("link.k09")));
        QVERIFY(QFile::link(dir.path(), dir.filePath("linked")));

        InstanceLock first(dir.filePath("locks"));
        QVERIFY(first.tryLock(dir.filePath(otherName)));
        QCOMPARE(first.lockedPath(), QFileInfo(group).canonicalFilePath());
        InstanceLock second(dir.filePath("locks"));
        QVERIFY(!second.tryLock(group));
        QVERIFY(second.heldByOther());
        QCOMPARE(second.lockedPath(), QString());
        OtherProcess other(dir.filePath("locks"), group);
        QVERIFY(other.pid > 0);
        QVERIFY(!other.locked);

        first.unlock();
        QVERIFY(second.tryLock(group));
    }

    void otherFilesAreFree() {
        QTemporaryDir dir;
        writeFile(dir.filePath("a.k09"));
        InstanceLock first(dir.filePath("locks"));
        InstanceLock second(dir.filePath("locks"));
        QVERIFY(first.tryLock(dir.filePath("a.k09")));
        QVERIFY(second.tryLock(dir.filePath("b.k09"))); // not there yet
        // Locking another file lets go of the first.
        QVERIFY(first.tryLock(dir.filePath("c.k09")));
        QVERIFY(second.tryLock(dir.filePath("a.k09")));
    }

    // A lock held by a live process refuses; once that process is killed its
    // lock is taken over.
    void lockOfAKilledProcessIsTakenOver() {
        QTemporaryDir dir;
        const QString group = dir.filePath("Groep.k09");
        writeFile(group);
        OtherProcess other(dir.filePath("locks"), group);
        QVERIFY(other.locked);
        InstanceLock mine(dir.filePath("locks"));
        QVERIFY(!mine.tryLock(group));
        other.kill();
        QVERIFY(QFile::exists(mine.lockFileFor(group)));
        QVERIFY(mine.tryLock(group));
        QCOMPARE(mine.lockedPath(), QFileInfo(group).canonicalFilePath());
    }

    // A lock folder that cannot be made is no sign of another process.
    void noLockFolder() {
        QTemporaryDir dir;
        writeFile(dir.filePath("plain"));
        InstanceLock lock(dir.filePath("plain/locks"));
        QVERIFY(!lock.tryLock(dir.filePath("Groep.k09")));
        QVERIFY(!lock.heldByOther());
        QCOMPARE(lock.lockedPath(), QString());
    }

    // A hard link is another path to the same file: refused like the path itself.
    void hardLinkIsTheSameFile() {
        QTemporaryDir dir;
        const QString group = dir.filePath("Groep.k09");
        writeFile(group);
        const QString linked = dir.filePath("ook-Groep.k09");
        QCOMPARE(
            ::link(QFile::encodeName(group).constData(), QFile::encodeName(linked).constData()), 0);
        InstanceLock first(dir.filePath("locks"));
        QVERIFY(first.tryLock(group));
        InstanceLock second(dir.filePath("locks"));
        QVERIFY(!second.tryLock(linked));
        QVERIFY(second.heldByOther());
        // Once the first file is replaced, as each save replaces it, the link
        // names another file, which may be opened.
        const QString replacement = dir.filePath("nieuw.k09");
        writeFile(replacement);
        QCOMPARE(::rename(QFile::encodeName(replacement).constData(),
                          QFile::encodeName(group).constData()),
                 0);
        QVERIFY(second.tryLock(linked));
        QCOMPARE(QDir(dir.filePath("locks")).entryList(QDir::Files).size(), 3);
        first.unlock();
        second.unlock();
        QCOMPARE(QDir(dir.filePath("locks")).entryList(QDir::Files), QStringList());
    }

    // What a lock file says keeps nobody out: one left empty, by a process on
    // another host, or that cannot even be read is taken over when no live
    // process holds it. Run as a user the file's mode binds.
    void leftoverLockFileIsTakenOver_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("mode");
        QTest::newRow("empty") << QByteArray() << 0600;
        QTest::newRow("another host") << QByteArray("4242\ndravo\nander-pc\n") << 0644;
        QTest::newRow("not a lock file") << QByteArray("\xff\xfe\x00 garbage") << 0600;
        QTest::newRow("unreadable, someone else's") << QByteArray("1\n") << 0000;
    }
    void leftoverLockFileIsTakenOver() {
        QFETCH(QByteArray, content);
        QFETCH(int, mode);
        UnprivilegedUser user{};
        if (!unprivilegedUser(user))
            QSKIP("there is no unprivileged user to lock as");
        QTemporaryDir dir;
        ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
        const QString group = dir.filePath("Groep.k09");
        writeFile(group);
        ::chmod(QFile::encodeName(group).constData(), 0644);
        const QString folder = dir.filePath("locks");
        QVERIFY(QDir().mkdir(folder));
        QCOMPARE(::chown(QFile::encodeName(folder).constData(), user.uid, user.gid), 0);
        const QString lockFile = InstanceLock(folder).lockFileFor(group);
        QFile left(lockFile);
        QVERIFY(left.open(QIODevice::WriteOnly));
        QCOMPARE(left.write(content), content.size());
        left.close();
        QCOMPARE(::chmod(QFile::encodeName(lockFile).constData(), mode_t(mode)), 0);

        const int status = runAsUser(user, [&] {
            if (::access(QFile::encodeName(group).constData(), R_OK) != 0)
                return childCannotRun;
            InstanceLock lock(folder);
            if (lock.tryLock(group))
                return 0;
            return lock.heldByOther() ? 1 : 2;
        });
        if (status == childCannotRun)
            QSKIP("the unprivileged user cannot reach the test folder");
        QCOMPARE(status, 0);
    }

    void unlockedWhenGone() {
        QTemporaryDir dir;
        const QString group = dir.filePath("Groep.k09");
        {
            InstanceLock lock(dir.filePath("locks"));
            QVERIFY(lock.tryLock(group));
            QVERIFY(QFile::exists(lock.lockFileFor(group)));
        }
        InstanceLock again(dir.filePath("locks"));
        QVERIFY(!QFile::exists(again.lockFileFor(group)));
        QVERIFY(again.tryLock(group));
    }

    // A second start on an open file knocks at the window that has it; one
    // that finds nobody (no window, or one that died) says so.
    void secondStartBringsTheWindowForward() {
        QTemporaryDir dir;
        const InstanceLock lock(dir.path());
        const QString socket = frontRequestSocket(lock.lockFileFor(dir.filePath("Groep.k09")));
        QCOMPARE(QFileInfo(socket).path(), dir.path());
        QVERIFY(!askToComeForward(socket));

        int requests = 0;
        auto listener = std::make_unique<FrontRequestListener>(socket, [&] { ++requests; });
        for (int round = 1; round <= 2; ++round) {
            // The asking start waits for the answer; the window's loop runs meanwhile.
            std::atomic<int> answered{-1};
            std::thread second([&] { answered = askToComeForward(socket) ? 1 : 0; });
            QTRY_COMPARE(answered.load(), 1);
            second.join();
            QCOMPARE(requests, round);
        }

        listener.reset();
        QVERIFY(!askToComeForward(socket));
        // What a window that died left in the socket's place answers nothing,
        // and the next window clears it.
        writeFile(socket);
        QVERIFY(!askToComeForward(socket));
        FrontRequestListener next(socket, [&] { ++requests; });
        std::atomic<int> answered{-1};
        std::thread third([&] { answered = askToComeForward(socket) ? 1 : 0; });
        QTRY_COMPARE(answered.load(), 1);
        third.join();
        QCOMPARE(requests, 3);
    }
};

QTEST_GUILESS_MAIN(InstanceLockTest)
#include "test_instance_lock.moc"
