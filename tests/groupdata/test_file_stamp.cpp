// Noticing that a file changed on disk between two of our own reads or writes.
#include "groupdata/atomic_file.h"
#include "groupdata/file_stamp.h"

#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using groupdata::FileStamp;
using groupdata::stampOf;

namespace {

// stampOf and replaceFileAtomically take std::string paths, so each Qt path is passed through Qt's
// local file-name encoding first.
std::string localPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// True only when the file opens for writing, which truncates it, and the write reports every byte.
// An empty array writes zero bytes and still counts as success; the "created" row relies on that.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Moves the modification time a second on, so a rewrite within the file
// system's time granularity still shows.
bool touchLater(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path), &st) != 0)
        return false;
    // utimensat takes the access time at index 0 and the modification time at index 1. The access
    // time is kept as stat reported it, and only the modification time moves on.
    timespec times[2] = {st.st_atim, st.st_mtim};
    times[1].tv_sec += 1;
    return ::utimensat(AT_FDCWD, QFile::encodeName(path), times, 0) == 0;
}

} // namespace

class TestFileStamp : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void unchangedFileKeepsItsStamp() {
        const QString file = dir.filePath("same.k09");
        QVERIFY(writeFile(file, "abc"));
        const FileStamp first = stampOf(localPath(file));
        QVERIFY(first.exists);
        QCOMPARE(first.size, 3);
        // Stamping the same untouched file twice gives equal stamps.
        QVERIFY(first == stampOf(localPath(file)));
        // Reading it, or naming it through a link, is no change.
        QFile read(file);
        QVERIFY(read.open(QIODevice::ReadOnly));
        read.readAll();
        QVERIFY(QFile::link(file, dir.filePath("link.k09")));
        // The link's stamp equals the target's, so stampOf describes the file a link names rather
        // than the link itself.
        QVERIFY(first == stampOf(localPath(dir.filePath("link.k09"))));
    }

    // Each row is one way the file can differ from when it was first stamped.
    void changes_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("rewritten in place, same size") << "in place";
        QTest::newRow("replaced by a rename, same bytes") << "replaced";
        QTest::newRow("grown") << "grown";
        QTest::newRow("removed") << "removed";
        QTest::newRow("created") << "created";
    }
    void changes() {
        QFETCH(QString, change);
        const QString file = dir.filePath(change + ".k09");
        // The "created" row starts with no file, so its first stamp has exists false.
        if (change != "created")
            QVERIFY(writeFile(file, "abc"));
        const FileStamp before = stampOf(localPath(file));
        QCOMPARE(before.exists, change != "created");

        if (change == "in place") {
            QVERIFY(writeFile(file, "xyz"));
            // The new bytes have the same size and may land in the same time tick, so only the
            // forced later modification time makes this change visible.
            QVERIFY(touchLater(file));
        } else if (change == "replaced") {
            const std::uint8_t same[] = {'a', 'b', 'c'};
            // Same size and same bytes, but a new file now sits at the path, so the stamp must
            // differ by something other than the content.
            QCOMPARE(groupdata::replaceFileAtomically(localPath(file), same, sizeof same),
                     groupdata::ReplaceOutcome::Replaced);
        } else if (change == "grown") {
            QFile grow(file);
            QVERIFY(grow.open(QIODevice::Append));
            grow.write("d");
        } else if (change == "removed") {
            QVERIFY(QFile::remove(file));
        } else {
            QVERIFY(writeFile(file, ""));
        }
        // Every change gives a different stamp, removal and creation of an empty file included.
        QVERIFY(before != stampOf(localPath(file)));
    }

    // Two different missing paths give equal stamps, so a file that stays missing counts as
    // unchanged.
    void missingFilesAreAlike() {
        QVERIFY(stampOf(localPath(dir.filePath("none-1"))) ==
                stampOf(localPath(dir.filePath("none-2"))));
        QVERIFY(!stampOf(localPath(dir.filePath("none-1"))).exists);
    }
};

QTEST_APPLESS_MAIN(TestFileStamp)
#include "test_file_stamp.moc"
