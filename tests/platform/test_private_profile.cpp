// The settings file: reading what is there, and changing one key while keeping
// everything else byte for byte.

#include "appcore/private_profile.h"
#include "support/small_file_system.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace appcore;

namespace {

// Reads the whole file as bytes. A file that cannot be opened yields the marker "<missing>", so a
// comparison with expected bytes fails visibly instead of matching an empty file.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Replaces the file's contents with bytes. QVERIFY returns only from this helper, so a failed open
// is reported as a test failure while the caller carries on.
void put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class PrivateProfileTest : public QObject {
    Q_OBJECT

private slots:
    // Each row holds raw file bytes and the value expected for key LoadPath in section Last.
    // Together the rows show that section and key match in any case, and that blanks around key
    // and value and a CR before LF are dropped while inner blanks stay. Only the first '=' splits
    // key from value, bytes are decoded as UTF-8, and a key found only in another section reads as
    // the default, here empty.
    void reading_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << QByteArray("[Last]\nLoadPath=/a/Groep.k09\n") << "/a/Groep.k09";
        QTest::newRow("other case and blanks")
            << QByteArray("[last]\r\n loadpath = /a b/G.k09 \r\n") << "/a b/G.k09";
        QTest::newRow("key in another section")
            << QByteArray("[Other]\nLoadPath=x\n[Last]\nPost=y\n") << "";
        QTest::newRow("value with equals sign") << QByteArray("[Last]\nLoadPath=a=b\n") << "a=b";
        QTest::newRow("utf-8") << QByteArray("[Last]\nLoadPath=/home/zo\xc3\xab/G.k09\n")
                               << QString::fromUtf8("/home/zo\xc3\xab/G.k09");
        QTest::newRow("empty file") << QByteArray() << "";
    }
    // Each row writes its bytes into a fresh temporary directory, so no row sees another row's
    // file.
    void reading() {
        QFETCH(QByteArray, file);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath("dravo.ini");
        put(path, file);
        QCOMPARE(readProfileString(path, "Last", "LoadPath"), expected);
    }

    // A file that does not exist is not an error: the fourth argument comes back as the value.
    void missingFileReadsAsDefault() {
        QCOMPARE(readProfileString("/nonexistent/dravo.ini", "Last", "Post", "x"), QString("x"));
    }

    // Rows give the file before, the key written under Last, its value, and the exact bytes after.
    // Comparing whole byte arrays is what proves that comments, blank lines, other sections and
    // the order of keys survive the write.
    void writing_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("new file") << QByteArray() << "LoadPath"
                                  << "/g/G.k09" << QByteArray("[Last]\nLoadPath=/g/G.k09\n");
        QTest::newRow("replace in place")
            << QByteArray("[Last]\nLoadPath=old\nPost=Jan\n") << "LoadPath"
            << "new" << QByteArray("[Last]\nLoadPath=new\nPost=Jan\n");
        // A key new to the section goes after the section's last key, ahead of the blank line that
        // separates it from the next section.
        QTest::newRow("add to the section, keep the others")
            << QByteArray("; note\n[Last]\nLoadPath=a\n\n[Window]\nx=1\n") << "Post"
            << "Piet" << QByteArray("; note\n[Last]\nLoadPath=a\nPost=Piet\n\n[Window]\nx=1\n");
        QTest::newRow("empty value") << QByteArray("[Last]\nPost=Jan\n") << "Post"
                                     << "" << QByteArray("[Last]\nPost=\n");
        // A line break in the value is written as a space, so the value stays on one line and
        // cannot add a LoadPath line of its own.
        QTest::newRow("line breaks cannot add keys")
            << QByteArray("[Last]\n") << "Post"
            << "a\nLoadPath=/etc" << QByteArray("[Last]\nPost=a LoadPath=/etc\n");
    }
    void writing() {
        QFETCH(QByteArray, before);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString path = dir.filePath("dravo.ini");
        // An empty before means no file at all, which the "new file" row needs to test creation
        // from nothing.
        if (!before.isEmpty())
            put(path, before);
        QVERIFY(writeProfileString(path, "Last", key, value));
        QCOMPARE(contents(path), after);
    }

    // Something other than a settings file under the settings file's name is
    // neither waited on nor read without end, and is left as it is.
    void notASettingsFile_data() {
        // kind picks what sits under the file's name, read is what readProfileString must return,
        // and written is whether writeProfileString must succeed.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("read");
        QTest::addColumn<bool>("written");
        QTest::newRow("pipe") << "pipe"
                              << "default" << false;
        QTest::newRow("link to /dev/zero") << "zero"
                                           << "default" << false;
        QTest::newRow("folder") << "folder"
                                << "default" << false;
        QTest::newRow("larger than a settings file") << "large"
                                                     << "default" << false;
        QTest::newRow("long but a settings file") << "long"
                                                  << "/a/G.k09" << true;
    }
    void notASettingsFile() {
        QFETCH(QString, kind);
        QFETCH(QString, read);
        QFETCH(bool, written);
        QTemporaryDir dir;
        const QString path = dir.filePath("dravo.ini");
        const QByteArray settings = "[Last]\nLoadPath=/a/G.k09\n";
        // Each comment line is 103 bytes and the settings 25. "large" adds 65536/103+1 = 637
        // lines, 65636 bytes in all, and "long" adds 635 lines, 65430 bytes, so the two rows fall
        // on either side of 64 KiB.
        const QByteArray comment = "; " + QByteArray(100, 'x') + '\n';
        if (kind == "pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(path), 0600), 0);
        else if (kind == "zero")
            QVERIFY(QFile::link("/dev/zero", path));
        else if (kind == "folder")
            QVERIFY(QDir().mkpath(path));
        else if (kind == "large")
            put(path, settings + comment.repeated(64 * 1024 / comment.size() + 1));
        else
            put(path, settings + comment.repeated(64 * 1024 / comment.size() - 1));
        // lstat rather than stat, so the link row examines the link itself. Contents are read only
        // for a regular file, because opening a pipe would wait for a writer and reading /dev/zero
        // would never end.
        struct stat before {};
        QCOMPARE(::lstat(QFile::encodeName(path), &before), 0);
        const QByteArray bytesBefore = S_ISREG(before.st_mode) ? contents(path) : QByteArray();

        ::alarm(20); // a read that waits or never ends kills the test instead of hanging it
        const QString value = readProfileString(path, "Last", "LoadPath", "default");
        const bool wrote = writeProfileString(path, "Last", "Post", "Piet");
        ::alarm(0);
        QCOMPARE(value, read);
        QCOMPARE(wrote, written);
        struct stat after {};
        QCOMPARE(::lstat(QFile::encodeName(path), &after), 0);
        // The mode must match in every row, so a file that was rewritten keeps its type and
        // permission bits.
        QCOMPARE(after.st_mode, before.st_mode);
        if (written) {
            // A successful write must have added Post and kept LoadPath, checked by reading both
            // back.
            QCOMPARE(readProfileString(path, "Last", "Post"), QString("Piet"));
            QCOMPARE(readProfileString(path, "Last", "LoadPath"), QString("/a/G.k09"));
        } else {
            // An unchanged inode shows the path was not swapped for a new file, for instance a
            // regular file put where the link was.
            QCOMPARE(after.st_ino, before.st_ino);
            if (S_ISREG(before.st_mode))
                QCOMPARE(contents(path), bytesBefore);
        }
    }

    void unwritableFileReportsFailure() {
        // /proc/version is a file, so no settings file can be created below it, and the write must
        // return false.
        QVERIFY(!writeProfileString("/proc/version/dravo.ini", "Last", "Post", "x"));
    }

    // On a file system that is full the settings file is never emptied or
    // cut short: a write that does not fit leaves the old file whole. A new
    // settings file is readable by its owner only, whatever the umask.
    void fullFileSystemKeepsTheOldFile_data() {
        QTest::addColumn<int>("valueSize"); // of the value written once the disk is full
        QTest::newRow("a short value") << 10;
        QTest::newRow("a long value") << 20000;
    }
    void fullFileSystemKeepsTheOldFile() {
        QFETCH(int, valueSize);
        QTemporaryDir dir;
        const QString disk = dir.filePath("disk");
        SmallFileSystem fileSystem(disk, 64 * 1024);
        if (!fileSystem.mounted())
            QSKIP("a small file system cannot be mounted here (needs root)");
        // Under umask 022 a new file would also be readable by group and others, so the 0600 check
        // below shows that the write sets the mode itself.
        const mode_t oldMask = ::umask(022);
        const QString path = disk + "/dravo.ini";
        // The first write creates the file, and the second changes a file that already exists.
        const bool madeFirst = writeProfileString(path, "Last", "LoadPath", "/lijsten/Groep.k09") &&
                               writeProfileString(path, "Last", "Post", "Anna Bakker");
        const QByteArray before = contents(path);
        struct stat st {};
        const bool examined = ::stat(QFile::encodeName(path).constData(), &st) == 0;
        // fill() is meant to use up the space left, so the next write cannot fit.
        const bool filled = fileSystem.fill();
        const bool written =
            writeProfileString(path, "Last", "Post", QString(valueSize, QChar('p')));
        const QByteArray after = contents(path);
        const QStringList left = QDir(disk).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        ::umask(oldMask);
        fileSystem.unmount();

        // Every value is gathered before the first check, because a failing check returns from the
        // function and would skip restoring the umask and unmounting.
        QVERIFY(madeFirst && examined && filled);
        QCOMPARE(st.st_mode & 0777, 0600u);
        QVERIFY(!written);
        QCOMPARE(after, before);
        // The listing, hidden files included, must hold only these two names, so the failed write
        // leaves no file of its own behind.
        QCOMPARE(left, (QStringList{"dravo.ini", "filler"}));
    }
};

QTEST_MAIN(PrivateProfileTest)
#include "test_private_profile.moc"
