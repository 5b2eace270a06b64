// Copies of the group file kept before a run replaces it, and putting one back.

#include "mainwin/restore_dlg.h"
#include "session/backups.h"

#include "platform/message_box.h"
#include "res/resource.h"
#include "support/file_bytes.h"
#include "support/mock_clock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Reads each entry's file as Latin-1 text, in the order the list gives, so a comparison with
// expected contents checks both which copies exist and their order.
QStringList contentsOf(const QList<BackupEntry>& entries) {
    QStringList contents;
    for (const BackupEntry& entry : entries)
        contents << QString::fromLatin1(fileBytes(entry.path));
    return contents;
}

// A fixed starting time with a nonzero millisecond part, used by the tests that check recorded
// times and names.
const QDateTime morning(QDate(2026, 12, 11), QTime(9, 0, 0, 250));

} // namespace

// Each slot makes its own temporary folder and its own GroupBackups root, so no copies and no
// clock state carry over from one test to the next.
class BackupsTest : public QObject {
    Q_OBJECT

private slots:
    void keepsTheNewestCopies() {
        QTemporaryDir dir;
        const QString group = dir.filePath("Groep.k09");
        GroupBackups backups(dir.filePath("backups"));
        MockClock clock(QDateTime(QDate(2026, 12, 11), QTime(9, 0)));
        // Writes keptCopies + 5 versions and keeps a copy of each before writing the next. The
        // last check expects "round 25", so with 25 rounds, rounds 1 to 5 must be pruned and
        // rounds 6 to 25 must remain.
        for (int round = 1; round <= GroupBackups::keptCopies + 5; ++round) {
            writeFile(group, "round " + QByteArray::number(round));
            QVERIFY(backups.keepCopy(group).ok());
            // One minute between copies, so the copies get distinct times.
            clock.advance(60 * 1000);
        }
        const QDir folder(backups.folderFor(group));
        // Sorted by name, so first is the oldest copy left and last is the newest.
        const QStringList copies = folder.entryList(QDir::Files, QDir::Name);
        QCOMPARE(copies.size(), GroupBackups::keptCopies);
        QCOMPARE(fileBytes(folder.filePath(copies.first())), QByteArray("round 6"));
        QCOMPARE(fileBytes(folder.filePath(copies.last())), QByteArray("round 25"));
        // A copy keeps the group file's suffix.
        QVERIFY(copies.first().endsWith(".k09"));
    }

    void copiesInTheSameMomentAreAllKept() {
        QTemporaryDir dir;
        const QString group = dir.filePath("Groep.k09");
        writeFile(group, "x");
        GroupBackups backups(dir.filePath("backups"));
        // The clock never moves here, so the second copy is taken in the same millisecond as the
        // first and must get a file of its own rather than overwrite it.
        MockClock clock(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
        QVERIFY(backups.keepCopy(group).ok());
        QVERIFY(backups.keepCopy(group).ok());
        QCOMPARE(QDir(backups.folderFor(group)).entryList(QDir::Files).size(), 2);
    }

    void sameNameInAnotherFolderHasItsOwnCopies() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("a") && QDir(dir.path()).mkpath("b"));
        GroupBackups backups(dir.filePath("backups"));
        // The copies' folder depends on the whole path and not only on the file name, yet it still
        // contains the name.
        QVERIFY(backups.folderFor(dir.filePath("a/Groep.k09")) !=
                backups.folderFor(dir.filePath("b/Groep.k09")));
        QVERIFY(backups.folderFor(dir.filePath("a/Groep.k09")).contains("Groep.k09"));
    }

    void missingGroupFileNeedsNoCopy() {
        QTemporaryDir dir;
        GroupBackups backups(dir.filePath("backups"));
        // A group file that does not exist yet counts as success, and not even the backups root is
        // created.
        QVERIFY(backups.keepCopy(dir.filePath("Nieuw.k09")).ok());
        QVERIFY(!QFileInfo::exists(dir.filePath("backups")));
    }

    // Whatever the clock does, the copy made last is listed first, the names
    // sort in the order of making, and pruning drops the copies made first.
    void orderOfMaking_data() {
        QTest::addColumn<QList<qint64>>("clockSteps"); // ms the clock moves before each copy
        QList<qint64> forward, sameMoment, setBackOnce, backEveryTime;
        // One step per copy, keptCopies + 5 of them, so every row also makes pruning happen.
        for (int i = 0; i < GroupBackups::keptCopies + 5; ++i) {
            forward << 60000;
            sameMoment << 0;
            // Before the 23rd copy the clock jumps back by 365 days, given in milliseconds; every
            // other step adds 1 ms.
            setBackOnce << (i == 22 ? -365LL * 24 * 3600 * 1000 : 1);
            // Each copy's time is 1 ms earlier than the one before, so time order is the reverse
            // of the order of making.
            backEveryTime << -1;
        }
        QTest::newRow("clock going forward") << forward;
        QTest::newRow("all in one millisecond") << sameMoment;
        QTest::newRow("clock set back a year") << setBackOnce;
        QTest::newRow("clock going back") << backEveryTime;
    }
    void orderOfMaking() {
        QFETCH(QList<qint64>, clockSteps);
        QTemporaryDir dir;
        const QString group = dir.filePath("Groep.k09");
        GroupBackups backups(dir.filePath("backups"));
        MockClock clock(morning);
        QStringList made;
        QList<QDateTime> times;
        // made and times are prepended, so index 0 always belongs to the copy just made, which
        // matches list() giving the newest first.
        for (int round = 1; round <= clockSteps.size(); ++round) {
            clock.advance(clockSteps[round - 1]);
            made.prepend("round " + QString::number(round));
            times.prepend(appcore::Clock::currentDateTime());
            writeFile(group, made.first().toLatin1());
            QVERIFY(backups.keepCopy(group).ok());
            // Right after each keep, the first entry must be the copy just made, even when its
            // time is earlier than that of older copies.
            QCOMPARE(QString::fromLatin1(fileBytes(backups.list(group).first().path)),
                     made.first());
        }
        const QList<BackupEntry> entries = backups.list(group);
        // Only the last keptCopies versions remain, so the copies made first are dropped whatever
        // their times are.
        QCOMPARE(contentsOf(entries), made.mid(0, GroupBackups::keptCopies));
        for (qsizetype i = 0; i < entries.size(); ++i)
            QCOMPARE(entries[i].taken, times[i]);
        // The ascending name sort, reversed, must give the listed order, so the names alone sort
        // in the order of making whatever the clock did.
        QStringList names = QDir(backups.folderFor(group)).entryList(QDir::Files, QDir::Name);
        std::reverse(names.begin(), names.end());
        QStringList listed;
        for (const BackupEntry& entry : entries)
            listed << QFileInfo(entry.path).fileName();
        QCOMPARE(names, listed);
    }

    // Files in the folder that are not copies of ours stay, and are not
    // listed; copies named by time alone count as made before numbered ones.
    void foreignAndTimeNamedFiles() {
        QTemporaryDir dir;
        const QString group = dir.filePath("Groep.k09");
        GroupBackups backups(dir.filePath("backups"));
        MockClock clock(morning);
        const QString folder = backups.folderFor(group);
        // The folder is made by hand so that foreign and time-named files are in place before any
        // copy is kept.
        QVERIFY(QDir().mkpath(folder));
        // A file named by time alone with a -2 added: it has the same moment as the next file and
        // must be listed before it.
        writeFile(folder + "/20270101-000000-000-2.k09", "old, same moment");
        // Its time is later than the clock's, yet it still counts as made before the numbered copy
        // kept below.
        writeFile(folder + "/20270101-000000-000.k09", "old");
        writeFile(folder + "/20260101-000000-000.k09", "older");
        writeFile(folder + "/notes.txt", "mine");
        // Its suffix is not the group file's, so it is not one of the copies even though its name
        // otherwise looks like one.
        writeFile(folder + "/000001-20260101-000000-000.k19", "another suffix");
        writeFile(group, "now");
        QVERIFY(backups.keepCopy(group).ok());
        const QList<BackupEntry> entries = backups.list(group);
        // The new copy comes first even though its time is earlier than that of two of the
        // time-named copies.
        QCOMPARE(contentsOf(entries), (QStringList{"now", "old, same moment", "old", "older"}));
        // For a time-named copy, taken is read from its name.
        QCOMPARE(entries[2].taken, QDateTime(QDate(2027, 1, 1), QTime(0, 0)));
        // Adds keptCopies more copies of "now", keptCopies + 1 in all. Only keptCopies remain and
        // all of them are "now", so the time-named copies and the first "now" copy are pruned.
        for (int i = 0; i < GroupBackups::keptCopies; ++i)
            QVERIFY(backups.keepCopy(group).ok());
        QCOMPARE(backups.list(group).size(), GroupBackups::keptCopies);
        QCOMPARE(contentsOf(backups.list(group)).count("now"), GroupBackups::keptCopies);
        // Pruning leaves files that are not copies alone.
        QCOMPARE(fileBytes(folder + "/notes.txt"), QByteArray("mine"));
        QCOMPARE(fileBytes(folder + "/000001-20260101-000000-000.k19"),
                 QByteArray("another suffix"));
    }

    // Restoring keeps the current file as the newest copy first, and keeps
    // the restored copy even when it was the oldest of a full folder.
    void restore_data() {
        QTest::addColumn<int>("restoredAge"); // 0 = the newest copy
        QTest::newRow("newest copy") << 0;
        // With the folder full, keptCopies - 1 indexes the oldest entry.
        QTest::newRow("oldest of a full folder") << GroupBackups::keptCopies - 1;
    }
    void restore() {
        QFETCH(int, restoredAge);
        QTemporaryDir dir;
        const QString group = dir.filePath("Groep.k09");
        GroupBackups backups(dir.filePath("backups"));
        MockClock clock(morning);
        // Fills the folder to exactly keptCopies copies, one second apart.
        for (int round = 1; round <= GroupBackups::keptCopies; ++round) {
            clock.advance(1000);
            writeFile(group, "round " + QByteArray::number(round));
            QVERIFY(backups.keepCopy(group).ok());
        }
        // The clock moves on so that the copy restore keeps of the current file is newer than
        // every earlier copy.
        clock.advance(1000);
        writeFile(group, "current");
        // Index 0 is the newest copy, since list() gives the newest first.
        const QString chosen = backups.list(group)[restoredAge].path;
        const QByteArray chosenBytes = fileBytes(chosen);

        const BackupResult restored = backups.restore(group, chosen);
        QVERIFY(restored.ok());
        // folder is empty on success; a failed keep fills it with where the copy should have gone.
        QCOMPARE(restored.folder, QString());
        QCOMPARE(fileBytes(group), chosenBytes);
        const QList<BackupEntry> entries = backups.list(group);
        // Keeping the current file added a copy to a full folder, yet the count stays keptCopies
        // and the chosen copy survives even when it was the oldest.
        QCOMPARE(entries.size(), GroupBackups::keptCopies);
        QCOMPARE(fileBytes(entries.first().path), QByteArray("current"));
        QCOMPARE(fileBytes(chosen), chosenBytes);
    }

    void restoreFailures_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message"); // {group}, {backup} and {folder} are replaced
        // Each message holds placeholders that are filled in only after the case has set up group,
        // backup and the folder.
        QTest::newRow("copy gone")
            << "copy gone" << platform::AfxFormatString1(res::IDS_RESTORE_UNREADABLE, "{backup}");
        QTest::newRow("copy is a folder")
            << "copy is a folder"
            << platform::AfxFormatString1(res::IDS_RESTORE_UNREADABLE, "{backup}");
        QTest::newRow("no copy of the current file")
            << "backup folder refused"
            << platform::AfxFormatString2(res::IDS_RESTORE_NO_COPY, "{group}", "{folder}");
        QTest::newRow("group file is a folder")
            << "group is a folder" << platform::AfxFormatString1(res::IDS_CANNOT_CREATE, "{group}");
    }
    void restoreFailures() {
        QFETCH(QString, failure);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QString group = dir.filePath("Groep.k09");
        GroupBackups backups(dir.filePath("backups"));
        writeFile(group, "old");
        // Every case starts with one real copy of "old" and a current file that differs from it.
        QVERIFY(backups.keepCopy(group).ok());
        QString backup = backups.list(group).first().path;
        writeFile(group, "current");
        if (failure == "copy gone") {
            QVERIFY(QFile::remove(backup));
        } else if (failure == "copy is a folder") {
            backup = dir.filePath("a-folder.k09");
            QVERIFY(QDir().mkpath(backup));
        } else if (failure == "backup folder refused") {
            // The copies' folder under a regular file cannot be made, not even by root.
            writeFile(dir.filePath("plain"), "");
            // Replaces the backups object with one whose root lies under a regular file, so
            // restore cannot first keep a copy of the current file. backup still names the copy in
            // the earlier folder.
            backups = GroupBackups(dir.filePath("plain/backups"));
        } else {
            group = dir.filePath("folder.k09");
            QVERIFY(QDir().mkpath(group));
        }
        // Read after the setup, so the final comparison shows that a failed restore neither adds
        // nor removes a copy.
        const QStringList copiesBefore = contentsOf(backups.list(group));

        const BackupResult restored = backups.restore(group, backup);
        QVERIFY(!restored.ok());
        // Builds the user's message from the failed result and the group and backup paths.
        const QString error = restoreFailureText(restored, group, backup);
        message.replace("{group}", group)
            .replace("{backup}", backup)
            .replace("{folder}", backups.folderFor(group));
        QCOMPARE(error, message);
        // When group is a folder there are no contents to compare.
        if (QFileInfo(group).isFile())
            QCOMPARE(fileBytes(group), QByteArray("current"));
        QCOMPARE(contentsOf(backups.list(group)), copiesBefore);
    }

    void unwritableFolderIsReported() {
        QTemporaryDir dir;
        const QString group = dir.filePath("Groep.k09");
        writeFile(group, "x");
        // A folder under a regular file cannot be made, not even by root.
        writeFile(dir.filePath("plain"), "");
        GroupBackups backups(dir.filePath("plain/backups"));
        const BackupResult kept = backups.keepCopy(group);
        QVERIFY(!kept.ok());
        QCOMPARE(kept.error, BackupError::CopyRefused);
        // folder names the place where the copy should have gone, under the refused root.
        QVERIFY(kept.folder.startsWith(dir.filePath("plain/backups")));
        // A copy that could not be kept leaves the group file as it was.
        QCOMPARE(fileBytes(group), QByteArray("x"));
    }
};

QTEST_MAIN(BackupsTest)
#include "test_backups.moc"
