// Saving group files: what is written, and that a failure never harms the target.
#include "store_test_support.h"
#include "support/small_file_system.h"
#include "unprivileged_child.h"

#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using groupdata::GroupStore;
using groupdata::recordSize;
using groupdata::remarkRecordSize;
using groupdata::StoreError;

// The slots share one temporary folder, `dir`, for the whole run. Several tests reuse fixed names
// inside it, so a test that needs a clean folder removes it first. QTemporaryDir deletes
// everything when the object goes away.
class TestGroupSave : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Every file a test makes is placed under the temporary folder, so nothing is left outside it
    // after the run.
    QString path(const QString& name) const { return dir.filePath(name); }

    // A save's result as the exit status of the child process that made it.
    static int exitStatusOf(StoreError error) {
        // None maps to 0 and CannotCreate to 1. Any other error maps to 2, so a child that fails
        // for another reason can never match either value the parent expects.
        switch (error) {
        case StoreError::None:
            return 0;
        case StoreError::CannotCreate:
            return 1;
        default:
            return 2;
        }
    }

    // Returns 0 when stat fails. Comparing inodes before and after a save tells a file written in
    // place (same inode) from one replaced by a new file at the same name.
    static ino_t inodeOf(const QString& file) {
        struct stat st {};
        return ::stat(QFile::encodeName(file), &st) == 0 ? st.st_ino : 0;
    }

    // A fresh folder the unprivileged user can reach and own files in.
    QString sharedFolder(const UnprivilegedUser& user, const QString& name) {
        ::chmod(QFile::encodeName(dir.path()), 0755);
        // Opening the test folder to 0755 lets the other user pass through it. Removing the folder
        // first discards what an earlier data row left there. An empty string reports a failed
        // mkpath or chown.
        QString folder = path(name);
        QDir(folder).removeRecursively();
        if (!QDir(dir.path()).mkpath(name) ||
            ::chown(QFile::encodeName(folder), user.uid, user.gid) != 0)
            return QString();
        return folder;
    }

    // Hidden entries are included and the list is sorted by name, so a leftover temporary file
    // shows up and lists compare directly with sorted expectations.
    static QStringList entries(const QString& folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }

    // A store loaded from a fresh copy of the two-publisher group.
    static void load(GroupStore& store, const QString& file) {
        // The group file is rewritten on every call, replacing whatever an earlier test left at
        // that path. A failing QCOMPARE here returns only from this helper; the calling test is
        // already marked failed but carries on.
        fixture::writeGroupFile(file.toStdString(), twoPublishers());
        QCOMPARE(store.loadGroupFile(file.toStdString()), StoreError::None);
    }

private slots:
    // Every other slot writes under `dir`, so an unusable temporary folder would make all of them
    // fail for the same reason.
    void initTestCase() { QVERIFY(dir.isValid()); }

    // Rows with fewer than two publishers must be refused with TooFewPublishers, and no output
    // file may appear.
    void publisherMinimum_data() {
        QTest::addColumn<int>("publishers");
        QTest::addColumn<bool>("saved");
        QTest::newRow("none") << 0 << false;
        QTest::newRow("one") << 1 << false;
        QTest::newRow("two") << 2 << true;
    }
    void publisherMinimum() {
        QFETCH(int, publishers);
        QFETCH(bool, saved);
        fixture::Group group;
        // Each publisher gets a distinct number as its second field, so the records differ.
        for (int i = 0; i < publishers; ++i)
            group.publisher(fixture::Publisher("P", QByteArray::number(i).toStdString()));
        // Removing the output first ensures the existence check at the end reflects this row's
        // save, not a file the "two" row wrote earlier.
        const QString in = path("min.k09"), out = path("min-out.k09");
        QFile::remove(out);
        fixture::writeGroupFile(in.toStdString(), group);
        GroupStore store;
        QCOMPARE(store.loadGroupFile(in.toStdString()), StoreError::None);
        QCOMPARE(store.saveGroupFile(out.toStdString()),
                 saved ? StoreError::None : StoreError::TooFewPublishers);
        QCOMPARE(QFile::exists(out), saved);
    }

    // The golden files, written byte by byte from the layout, come back
    // byte for byte from a load and a save.
    void goldenFilesSaveUnchanged_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("two publishers") << "two_publishers.k09";
        QTest::newRow("carried bytes") << "carried_bytes.k09";
    }
    void goldenFilesSaveUnchanged() {
        QFETCH(QString, name);
        const QByteArray golden = fileBytes(QString(goldenFile(name.toStdString()).c_str()));
        // A golden file longer than one record rules out a missing or empty golden file comparing
        // equal to an equally empty save.
        QVERIFY(golden.size() > int(recordSize));
        const QString out = path("golden-" + name);
        GroupStore store;
        QCOMPARE(store.loadGroupFile(goldenFile(name.toStdString())), StoreError::None);
        QCOMPARE(store.saveGroupFile(out.toStdString()), StoreError::None);
        QCOMPARE(fileBytes(out), golden);
    }

    // The header's count follows the table, including entries added during the run.
    void remarkCountWritten() {
        GroupStore store;
        load(store, path("count.k09"));
        // Two reservations made in turn receive consecutive entries, 2 and 3. Only entry 2 is
        // given text; entry 3 stays reserved and is still counted.
        groupdata::RemarkLookup lookup = store.reserveRemark(2, 5, 1);
        QCOMPARE(lookup.error, StoreError::None);
        QCOMPARE(lookup.entry, 2u);
        QVERIFY(store.storeRemark(2, 5, 1, 2, "nieuw"));
        lookup = store.reserveRemark(1, 6, 1);
        QCOMPARE(lookup.error, StoreError::None);
        QCOMPARE(lookup.entry, 3u);
        const QString out = path("count-out.k09");
        QCOMPARE(store.saveGroupFile(out.toStdString()), StoreError::None);
        const QByteArray bytes = fileBytes(out);
        // The saved file is three records of recordSize followed by three remark records. The
        // third remark record is the one reserved but never filled.
        QCOMPARE(bytes.size(), 3 * int(recordSize) + 3 * int(remarkRecordSize));
        // Bytes 184 and 185 carry the header's remark count; a count of 3 shows as 3 followed by
        // 0.
        QCOMPARE(static_cast<std::uint8_t>(bytes[184]), 3);
        QCOMPARE(static_cast<std::uint8_t>(bytes[185]), 0);
        QCOMPARE(store.header().remarkCount(), 3);
        // Entry 2's text starts one remark record into the remark area. This shows entries are
        // laid out in number order from entry 1, with the text's terminating zero written too.
        QCOMPARE(bytes.mid(3 * recordSize + remarkRecordSize, 6), QByteArray("nieuw\0", 6));

        // Reloading the saved file proves the count, the new text and both publisher records
        // survive the round trip.
        GroupStore again;
        QCOMPARE(again.loadGroupFile(out.toStdString()), StoreError::None);
        QCOMPARE(again.remarkCount(), 3u);
        QCOMPARE(again.remark(2).text(), std::string("nieuw"));
        QVERIFY(again.publisher(1).bytes == store.publisher(1).bytes);
        QVERIFY(again.publisher(2).bytes == store.publisher(2).bytes);
    }

    // Targets that cannot be written, each a real condition of the system.
    void cannotCreate_data() {
        // Each row pairs a target with a folder whose listing must not change. An empty folder
        // skips that listing check, for targets whose folder cannot be listed meaningfully.
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("folder"); // must hold no new file afterwards
        // The folder, plain file and pipe are made here, in the data function, so they exist
        // before any row runs.
        QVERIFY(QDir(dir.path()).mkpath("a-folder"));
        QFile plain(path("plain.txt"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        QTest::newRow("folder does not exist") << path("missing/g.k09") << dir.path();
        // A relative path is resolved against the process's current directory, which has no folder
        // of that name.
        QTest::newRow("relative, folder does not exist") << "no-such-folder/Groep.k09" << QString();
        QTest::newRow("target is a folder") << path("a-folder") << dir.path();
        QTest::newRow("folder is a file") << path("plain.txt/g.k09") << dir.path();
        QVERIFY(::mkfifo(path("a-pipe").toLocal8Bit().constData(), 0600) == 0);
        QTest::newRow("target is a pipe") << path("a-pipe") << dir.path();
        QTest::newRow("proc refuses new files") << "/proc/dravo.k09" << QString();
        QTest::newRow("sysfs refuses new files") << "/sys/dravo.k09" << QString();
    }
    void cannotCreate() {
        QFETCH(QString, target);
        QFETCH(QString, folder);
        GroupStore store;
        load(store, path("source.k09"));
        // Snapshots of the image and header show that a failed save also leaves the in-memory
        // store unchanged.
        const auto imageBefore = store.groupImage();
        const auto headerBefore = store.header().bytes;
        const QStringList before = folder.isEmpty() ? QStringList() : entries(folder);
        struct stat targetBefore {};
        // Whether the target existed is recorded so the check afterwards can require it still to
        // exist, or still to be absent. An existing target must keep its mode and inode, meaning
        // it was neither replaced nor changed in type.
        const bool existed = ::stat(target.toLocal8Bit().constData(), &targetBefore) == 0;

        QCOMPARE(store.saveGroupFile(target.toStdString()), StoreError::CannotCreate);
        QVERIFY(store.groupImage() == imageBefore);
        QVERIFY(store.header().bytes == headerBefore);
        if (!folder.isEmpty())
            QCOMPARE(entries(folder), before);
        struct stat targetAfter {};
        QCOMPARE(::stat(target.toLocal8Bit().constData(), &targetAfter) == 0, existed);
        if (existed) {
            QCOMPARE(targetAfter.st_mode, targetBefore.st_mode);
            QCOMPARE(targetAfter.st_ino, targetBefore.st_ino);
        }
    }

    // A write that stops partway (here the process's file size limit, which
    // cuts the write short just as a full disk does) leaves the old file.
    void shortWrite() {
        const QString target = path("full.k09");
        fixture::writeGroupFile(target.toStdString(), twoPublishers());
        const QByteArray original = fileBytes(target);
        const QString big = path("big-source.k09");
        fixture::writeGroupFile(big.toStdString(), fixture::largestGroup());
        GroupStore store;
        QCOMPARE(store.loadGroupFile(big.toStdString()), StoreError::None);
        const QStringList before = entries(dir.path());

        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit small = saved;
        // The default action of SIGXFSZ ends the process. With it ignored, a write past the limit
        // fails with an error the save can report instead.
        small.rlim_cur = 40000; // the group needs about 116 000 bytes
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const StoreError error = store.saveGroupFile(target.toStdString());
        // Limit and handler are restored right after the save and before any check, so a failing
        // QCOMPARE cannot return early and leave the limit on the rest of the run.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);

        QCOMPARE(error, StoreError::CannotCreate);
        QCOMPARE(fileBytes(target), original);
        // An unchanged listing shows the failed save left no temporary file in the folder.
        QCOMPARE(entries(dir.path()), before);
        // With the limit gone the same store saves.
        QCOMPARE(store.saveGroupFile(target.toStdString()), StoreError::None);
        // The same store, unchanged by the failure, then writes exactly the bytes of the large
        // source it was loaded from.
        QCOMPARE(fileBytes(target), fileBytes(big));
    }

    // On a file system full to its last byte (a full USB stick) a save fails
    // and leaves the old file whole, with no temporary file behind.
    void fullFileSystem() {
        const QString disk = path("full-disk");
        // The file system holds 128 KiB. Mounting it needs privileges, so the test is skipped
        // where mounting fails.
        SmallFileSystem fileSystem(disk, 128 * 1024);
        if (!fileSystem.mounted())
            QSKIP("a small file system cannot be mounted here (needs root)");
        const QString target = disk + "/Groep.k09";
        GroupStore store;
        load(store, target);
        // Setting a late flag makes the image differ from the file on disk, so a save that wrote
        // anything would show in the bytes.
        store.setLateFlag(1, 9);
        const QByteArray original = fileBytes(target);
        const bool filled = fileSystem.fill();
        // All results are gathered before unmounting and checked only afterwards, so a failing
        // check cannot return before the unmount runs.
        const StoreError error = store.saveGroupFile(target.toStdString());
        const QByteArray after = fileBytes(target);
        const QStringList left = entries(disk);
        fileSystem.unmount();

        QVERIFY(filled);
        QCOMPARE(error, StoreError::CannotCreate);
        QCOMPARE(after, original);
        // Only the group file and the filler may remain: no temporary file from the failed save.
        QCOMPARE(left, (QStringList{"Groep.k09", "filler"}));
    }

    // A shared folder may refuse new files while the group file itself may be
    // written: the file is then written in place. A read-only file is never
    // replaced, whatever its folder allows. Run as a user the modes bind.
    void permissions_data() {
        // Each row sets the folder's and the file's write permission for the other user and says
        // whether the save must succeed.
        QTest::addColumn<bool>("folderWritable");
        QTest::addColumn<bool>("fileWritable");
        QTest::addColumn<bool>("saved");
        QTest::newRow("read-only folder, writable file") << false << true << true;
        QTest::newRow("writable folder, read-only file") << true << false << false;
        QTest::newRow("read-only folder, read-only file") << false << false << false;
    }
    void permissions() {
        QFETCH(bool, folderWritable);
        QFETCH(bool, fileWritable);
        QFETCH(bool, saved);
        UnprivilegedUser user{};
        if (!unprivilegedUser(user))
            QSKIP("there is no unprivileged user to save as");
        const QString folder = sharedFolder(user, "shared");
        const QString target = folder + "/g.k09";
        GroupStore store;
        load(store, target);
        store.setLateFlag(1, 9);
        const QByteArray original = fileBytes(target);
        // Giving the file to the other user means only its mode bits decide whether that user may
        // write it.
        QCOMPARE(::chown(QFile::encodeName(target), user.uid, user.gid), 0);
        QCOMPARE(::chmod(QFile::encodeName(target), fileWritable ? 0644 : 0444), 0);
        QCOMPARE(::chmod(QFile::encodeName(folder), folderWritable ? 0755 : 0555), 0);
        // Every row must keep this inode: a save that succeeds wrote in place, and a refused save
        // replaced nothing.
        const ino_t inode = inodeOf(target);

        // The lambda's value becomes `status`. childCannotRun marks a setup the user cannot reach,
        // which leads to a skip rather than a failure.
        const int status = runAsUser(user, [&] {
            if (::access(QFile::encodeName(target), R_OK) != 0)
                return childCannotRun;
            return exitStatusOf(store.saveGroupFile(target.toStdString()));
        });
        ::chmod(QFile::encodeName(folder), 0755);
        if (status == childCannotRun)
            QSKIP("the unprivileged user cannot reach the test folder");
        QCOMPARE(status, saved ? 0 : 1);
        // Only the group file may be in the folder: no temporary or backup file was left.
        QCOMPARE(entries(folder), QStringList{"g.k09"});
        QCOMPARE(inodeOf(target), inode);
        if (saved) {
            GroupStore reread;
            QCOMPARE(reread.loadGroupFile(target.toStdString()), StoreError::None);
            QVERIFY(reread.isLateFlag(1, 9));
            QVERIFY(reread.groupImage() == store.groupImage());
        } else {
            QCOMPARE(fileBytes(target), original);
        }
    }

    // Written in place, a write cut short (the file size limit, as a full
    // disk would) puts the old bytes back.
    void inPlaceWriteCutShort() {
        UnprivilegedUser user{};
        if (!unprivilegedUser(user))
            QSKIP("there is no unprivileged user to save as");
        const QString folder = sharedFolder(user, "cut");
        const QString target = folder + "/g.k09";
        // The small store only puts the two-publisher file at the target. The save comes from a
        // store loaded from the largest group, so writing in place must grow the file past the
        // limit.
        GroupStore small;
        load(small, target);
        const QByteArray original = fileBytes(target);
        const QString big = path("big-in-place.k09");
        fixture::writeGroupFile(big.toStdString(), fixture::largestGroup());
        GroupStore store;
        QCOMPARE(store.loadGroupFile(big.toStdString()), StoreError::None);
        QCOMPARE(::chown(QFile::encodeName(target), user.uid, user.gid), 0);
        // A read-only folder leaves no way to make a new file next to the target, so the save can
        // only write the target in place.
        QCOMPARE(::chmod(QFile::encodeName(folder), 0555), 0);

        const int status = runAsUser(user, [&] {
            if (::access(QFile::encodeName(target), W_OK) != 0)
                return childCannotRun;
            rlimit limit{};
            // Lowering the hard limit too stops the child from raising it again. Because the limit
            // is set inside the child, the test process keeps its own limit.
            limit.rlim_cur = limit.rlim_max = 40000; // the group needs about 116 000 bytes
            std::signal(SIGXFSZ, SIG_IGN);
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return childCannotRun;
            return exitStatusOf(store.saveGroupFile(target.toStdString()));
        });
        ::chmod(QFile::encodeName(folder), 0755);
        if (status == childCannotRun)
            QSKIP("the unprivileged user cannot reach the test folder");
        // Status 1 is CannotCreate. The target must then hold its original bytes again, with
        // nothing new beside it.
        QCOMPARE(status, 1);
        QCOMPARE(fileBytes(target), original);
        QCOMPARE(entries(folder), QStringList{"g.k09"});
    }

    // Temporary files of a save that was killed go at the next save of the
    // same file, also when their process number now belongs to another
    // program (after a restart); those of a live writer and every other name stay.
    void staleTemporaries() {
        QVERIFY(QDir(dir.path()).mkpath("temps"));
        const QString target = path("temps/g.k09");
        GroupStore store;
        load(store, target);
        // A child that exits at once and is reaped leaves a process number no process uses
        // anymore. It serves as the dead writer's number.
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(0);
        QVERIFY(child > 0);
        QCOMPARE(::waitpid(child, nullptr, 0), child);
        // A writer of this program that is still running.
        int ready[2];
        QCOMPARE(::pipe(ready), 0);
        // This child waits in pause() until it is killed, so its process number belongs to a live
        // process during the save.
        const pid_t writer = ::fork();
        if (writer == 0) {
            ::close(ready[0]);
            ::pause();
            ::_exit(0);
        }
        ::close(ready[1]);
        QVERIFY(writer > 0);
        const QString dead = QString::number(child), live = QString::number(writer);
        // The parent of the test process is alive but runs another program. The rows expect its
        // temporary file to be removed like a dead one's.
        const QString otherProgram = QString::number(::getppid());
        // Names that must stay: the live writer's file, and names that only resemble a temporary
        // of g.k09 (an extra suffix, no counter, a letter after "tmp", or another base name).
        const QStringList kept{"g.k09",
                               "g.k09.tmp" + live + "-3",
                               "g.k09.tmp" + dead + "-3.bak",
                               "g.k09.tmp" + dead + "-",
                               "g.k09.tmpx" + dead + "-3",
                               "other.k09.tmp" + dead + "-3"};
        const QStringList removed{"g.k09.tmp" + dead + "-3", "g.k09.tmp" + dead + "-12",
                                  "g.k09.tmp" + otherProgram + "-4"};
        // Every name except the group file is made as an empty file. The group file already exists
        // from load.
        for (const QString& name : kept + removed) {
            QFile file(path("temps/" + name));
            if (name != "g.k09")
                QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const StoreError saved = store.saveGroupFile(target.toStdString());
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);
        ::close(ready[0]);
        QCOMPARE(saved, StoreError::None);
        QStringList expected = kept;
        expected.sort();
        QCOMPARE(entries(path("temps")), expected);
    }

    // A link planted at the name of a file Dravo makes (the additions, a
    // temporary file, a backup copy) is never followed to overwrite its target.
    void plantedLinkIsNotFollowed_data() {
        QTest::addColumn<QString>("planted");
        QTest::newRow("at the additions' name") << "additions";
        QTest::newRow("at every temporary name") << "temporary";
        QTest::newRow("at a backup's name") << "backup";
    }
    void plantedLinkIsNotFollowed() {
        QFETCH(QString, planted);
        const QString folder = path("planted-" + planted);
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        const QString victim = folder + "/victim.txt";
        writeFile(victim, "not yours");
        GroupStore store;
        load(store, folder + "/Groep.k09");
        const auto image = store.groupImage();

        // A link at the additions' name points to the victim. With followLink off, the save must
        // replace the link by a regular file holding the image.
        if (planted == "additions") {
            const QString additions = folder + "/Groep.k19";
            QVERIFY(QFile::link(victim, additions));
            groupdata::ReplaceOptions options;
            options.followLink = false;
            options.mode = groupdata::privateFileMode;
            QCOMPARE(store.saveGroupFile(additions.toStdString(), options), StoreError::None);
            QVERIFY(!QFileInfo(additions).isSymLink());
            QCOMPARE(fileBytes(additions), bytesOf(image));
        } else if (planted == "temporary") {
            const QString target = folder + "/Groep.k09";
            // Temporary names are the target plus ".tmp", this process's number, "-" and a
            // counter. Planting links at counters 1 to 400 leaves no free name there for the save.
            const QString prefix = target + ".tmp" + QString::number(::getpid()) + "-";
            for (int n = 1; n <= 400; ++n)
                QVERIFY(QFile::link(victim, prefix + QString::number(n)));
            store.saveGroupFile(target.toStdString()); // may give up: every name is taken
            // The first planted link must still be a link, and the check below shows the victim
            // kept its text. The save's result is not checked, since it may give up.
            QVERIFY(QFileInfo(prefix + "1").isSymLink());
        } else {
            const QString copy = folder + "/copy.k09";
            QVERIFY(QFile::link(victim, copy));
            // Exclusive creation at a name held by a link reports Exists and writes nothing
            // through the link.
            QCOMPARE(groupdata::createFileExclusively(copy.toStdString(), image.data(),
                                                      image.size(), groupdata::privateFileMode),
                     groupdata::CreateOutcome::Exists);
            QVERIFY(QFileInfo(copy).isSymLink());
        }
        QCOMPARE(fileBytes(victim), QByteArray("not yours"));
    }

    // Replacing a file keeps what the user set on it: its permissions, and a
    // symbolic link stays a link to the replaced file.
    void replaceKeepsFileAttributes() {
        QVERIFY(QDir(dir.path()).mkpath("keep"));
        const QString real = path("keep/real.k09"), link = path("keep/link.k09");
        GroupStore store;
        load(store, real);
        // The save goes through the link. The link must stay a link, and the real file must get
        // the new content while keeping its 0640 mode.
        QVERIFY(QFile::link(real, link));
        QVERIFY(::chmod(real.toLocal8Bit().constData(), 0640) == 0);
        store.setLateFlag(1, 9);
        QCOMPARE(store.saveGroupFile(link.toStdString()), StoreError::None);
        QVERIFY(QFileInfo(link).isSymLink());
        struct stat st {};
        QCOMPARE(::stat(real.toLocal8Bit().constData(), &st), 0);
        // Masking with 07777 keeps only the permission bits, dropping the file-type bits that stat
        // also reports.
        QCOMPARE(st.st_mode & 07777, 0640u);
        // Only the link and the real file remain, so no temporary or backup file was left behind.
        QCOMPARE(entries(path("keep")), (QStringList{"link.k09", "real.k09"}));
        GroupStore reread;
        QCOMPARE(reread.loadGroupFile(real.toStdString()), StoreError::None);
        QVERIFY(reread.isLateFlag(1, 9));
    }
};

// No application object is made; the tests use no GUI or event loop.
QTEST_APPLESS_MAIN(TestGroupSave)
#include "test_group_save.moc"
