// The run's state over a real group file: what a load sets, the contact state
// of a publisher, and writing the group back with its safeguards.

#include "appcore/group_text.h"
#include "fixtures/group_fixture.h"
#include "session/backups.h"
#include "session/session.h"
#include "support/dates.h"
#include "support/file_bytes.h"
#include "support/mock_clock.h"
#include "support/private_home.h"
#include "support/small_file_system.h"
#include "support/store_error_text.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

#include <sys/stat.h>

using groupdata::StoreError;

namespace {

// month is zero-based (0 is January). Both publishers have the same report cell (2, 1). Only
// Bram's cell is marked participated, so the contact test sees one report missing and one made.
// Anna's e-mail address has spaces around it.
fixture::Group twoPublishers(std::uint8_t month = 2) {
    return fixture::Group()
        .month(month)
        .number(5)
        .publisher(fixture::Publisher("Anna", "Bakker")
                       .phones("12", "0301234567", "0612345678")
                       .email("  anna@example.nl ")
                       .cell(fixture::Cell(2, 1).studies(1)))
        .publisher(fixture::Publisher("Bram", "Smit")
                       .email("bram@example.nl")
                       .cell(fixture::Cell(2, 1).participated()));
}

// Builds the bytes of a group file in memory, so a test can change single bytes before it writes
// them.
QByteArray fileBytesOf(const fixture::Group& group) {
    return bytesOf(fixture::buildGroupFile(group));
}

} // namespace

// dir is declared before home, so it is constructed first and home can point into it. Both live as
// long as the test object, so every slot shares this private home; slots that need a fresh folder
// make their own QTemporaryDir.
class SessionTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    PrivateHome home{dir.path()};

    // Writes into the shared folder and returns the path, replacing a file of the same name from
    // an earlier slot.
    QString write(const QString& name, const fixture::Group& group) {
        QString path = dir.filePath(name);
        fixture::writeGroupFile(toStorePath(path), group);
        return path;
    }

private slots:
    // The report month and year of a load follow the file's month and today:
    // a month later in the year than today's is last year's.
    void loadSetsTheReportPeriod_data() {
        QTest::addColumn<QDateTime>("today");
        QTest::addColumn<int>("fileMonth"); // 0 = January
        QTest::addColumn<int>("reportYear");
        // In every row yearSlot is 1 for an odd two-digit year and 0 for an even one.
        QTest::addColumn<int>("yearSlot");
        // Every row sets today to the 10th of its month.
        const auto on = [](int y, int m) { return toDateTime(dateOf(y, m, 10)); };
        QTest::newRow("January list in January 2025") << on(2025, 1) << 0 << 25 << 1;
        QTest::newRow("January list in January 2026") << on(2026, 1) << 0 << 26 << 0;
        // A file month later in the year than today's month means the year before: a December list
        // read in January gives 24.
        QTest::newRow("December list in January 2025") << on(2025, 1) << 11 << 24 << 0;
        QTest::newRow("December list in February 2025") << on(2025, 2) << 11 << 24 << 0;
        QTest::newRow("December list in February 2026") << on(2026, 2) << 11 << 25 << 1;
        QTest::newRow("November list in March 2025") << on(2025, 3) << 10 << 24 << 0;
        QTest::newRow("January list in March 2025") << on(2025, 3) << 0 << 25 << 1;
        // A file month equal to today's month counts as this year.
        QTest::newRow("February list in February 2025") << on(2025, 2) << 1 << 25 << 1;
        QTest::newRow("March list in February 2025") << on(2025, 2) << 2 << 24 << 0;
        QTest::newRow("March list in April 2025") << on(2025, 4) << 2 << 25 << 1;
        QTest::newRow("November list in December 2024") << on(2024, 12) << 10 << 24 << 0;
        QTest::newRow("December list in December 2024") << on(2024, 12) << 11 << 24 << 0;
        QTest::newRow("May list in April 2026") << on(2026, 4) << 4 << 25 << 1;
    }
    void loadSetsTheReportPeriod() {
        QFETCH(QDateTime, today);
        QFETCH(int, fileMonth);
        MockClock clock(today);
        Session session;
        // Sets the run's default month from the clock before the load can set the report month.
        session.startReportPeriod();
        const QString file = write("Groep.k09", twoPublishers(std::uint8_t(fileMonth)));
        QCOMPARE(session.loadGroupFile(file), StoreError::None);
        QCOMPARE(int(session.reportMonth()), fileMonth);
        QTEST(int(session.reportYear()), "reportYear");
        QTEST(int(session.yearSlot()), "yearSlot");
        // The month the run started with stays what the date made it.
        QCOMPARE(int(session.defaultMonth()), (today.date().month() + 10) % 12);
    }

    // Only a group file with publishers becomes the loaded path; anything
    // else leaves the one before, so nothing is saved over it.
    void loadedPathFollowsGroupFiles_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("becomesLoaded");
        QTest::addColumn<bool>("setsMonth");
        QTest::newRow("group file") << "group" << true << true;
        QTest::newRow("no publishers") << "empty" << false << true;
        QTest::newRow("missing") << "missing" << false << false;
        QTest::newRow("empty file") << "nothing" << false << false;
        QTest::newRow("shorter than its header") << "short" << false << false;
        QTest::newRow("publisher count 128") << "count128" << false << false;
        QTest::newRow("month past December") << "month12" << false << false;
        QTest::newRow("folder") << "folder" << false << false;
        QTest::newRow("pipe") << "pipe" << false << false;
        QTest::newRow("endless device") << "zero" << false << false;
    }
    void loadedPathFollowsGroupFiles() {
        QFETCH(QString, kind);
        QFETCH(bool, becomesLoaded);
        QFETCH(bool, setsMonth);
        MockClock clock(dateOf(2025, 4, 10));
        QTemporaryDir here;
        QString path = here.filePath("Nieuw.k09");
        // File month 7 differs from the 2 that startReportPeriod gives, so the month check can
        // tell whether the load set it.
        QByteArray group = fileBytesOf(twoPublishers(7));
        if (kind == "group")
            writeFile(path, group);
        else if (kind == "empty")
            writeFile(path, fileBytesOf(fixture::Group().month(7)));
        else if (kind == "nothing")
            writeFile(path, QByteArray());
        else if (kind == "short")
            writeFile(path, group.left(int(groupdata::recordSize) - 1));
        else if (kind == "count128")
            writeFile(path, group.replace(180, 1, "\x80"));
        else if (kind == "month12")
            writeFile(path, group.replace(238, 1, "\x0c"));
        else if (kind == "folder")
            QVERIFY(QDir().mkpath(path));
        else if (kind == "pipe")
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == "zero")
            path = "/dev/zero";

        Session session;
        session.startReportPeriod(); // March
        // An earlier loaded path, used to see whether the load replaces it.
        session.setLoadedPath("/vorige/Groep.k09");
        // loadGroupFile returns None for every kind, even a missing file, so only the session's
        // state shows what the load accepted.
        QCOMPARE(session.loadGroupFile(path), StoreError::None);
        QCOMPARE(session.loadedPath(), becomesLoaded ? path : QString("/vorige/Groep.k09"));
        QCOMPARE(int(session.reportMonth()), setsMonth ? 7 : 2);
        // A group with no publishers still loads and sets the month, but it never becomes the
        // loaded path.
        QCOMPARE(session.store().isLoaded(), setsMonth);
    }

    // A later list replaces the earlier one, path and all.
    void reloadReplaces() {
        Session session;
        const QString first = write("Eerste.k09", twoPublishers(2));
        // number(8) overrides the 5 that twoPublishers sets.
        const QString second = write("Tweede.k09", twoPublishers(5).number(8));
        QCOMPARE(session.loadGroupFile(first), StoreError::None);
        QCOMPARE(session.loadGroupFile(second), StoreError::None);
        QCOMPARE(session.loadedPath(), second);
        QCOMPARE(int(session.reportMonth()), 5);
        QCOMPARE(int(session.store().groupNumber()), 8);
    }

    void displayTextFollowsTheLanguage() {
        Session session;
        QCOMPARE(session.loadGroupFile(write("Groep.k09", twoPublishers())), StoreError::None);
        QCOMPARE(session.displayText(1, false), QString("Anna Bakker"));
        // Passing true puts the surname first.
        QCOMPARE(session.displayText(1, true), QString("Bakker, Anna"));
        // With "cz" the surname comes first even when false is passed.
        session.setLanguageName("cz");
        QCOMPARE(session.displayText(1, false), QString("Bakker, Anna"));
    }

    // The contact state is that of the run's report cell: a reminder address
    // only while that report is missing.
    void contactOfTheReportMonth() {
        // The clock fixes the run's report month, which decides whether a report counts as
        // missing.
        MockClock clock(dateOf(2025, 4, 10));
        Session session;
        QCOMPARE(session.loadGroupFile(write("Groep.k09", twoPublishers())), StoreError::None);
        groupdata::PublisherContact contact = session.contactOf(1);
        // phoneCount is 2 even though three values were passed to phones.
        QCOMPARE(contact.phoneCount(), 2u);
        QCOMPARE(contact.shownPhone(), std::string("0301234567"));
        contact.nextPhone();
        QCOMPARE(contact.shownPhone(), std::string("0612345678"));
        // nextPhone wraps from the last phone back to the first.
        contact.nextPhone();
        QCOMPARE(contact.shownPhone(), std::string("0301234567"));
        // The spaces around the address are trimmed.
        QCOMPARE(contact.contactEmail, std::string("anna@example.nl"));
        contact = session.contactOf(2);
        // Bram has no phones.
        QCOMPARE(contact.phoneCount(), 0u);
        QCOMPARE(contact.shownPhone(), std::string());
        QCOMPARE(contact.contactEmail, std::string()); // Bram has reported
    }

    // Nothing that is not a group file of two or more publishers is written.
    void nothingToSave_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("publishers");
        QTest::newRow("other extension") << "Groep.k19" << 2;
        // A single publisher is fewer than the two that a save needs.
        QTest::newRow("one publisher") << "Groep.k09" << 1;
    }
    void nothingToSave() {
        QFETCH(QString, name);
        QFETCH(int, publishers);
        QTemporaryDir here;
        const QString path = here.filePath(name);
        fixture::Group group = fixture::Group().month(2);
        for (int i = 0; i < publishers; ++i)
            group.publisher(fixture::Publisher("Naam", std::to_string(i)));
        fixture::writeGroupFile(toStorePath(path), group);
        Session session;
        // The load's result is ignored; setLoadedPath then makes this file the save target,
        // whatever the load decided.
        session.loadGroupFile(path);
        session.setLoadedPath(path);
        const QByteArray before = fileBytes(path);
        const SaveReport report = session.saveLoadedGroup(false);
        // Skipping the write still reports saved, and no backup is attempted.
        QVERIFY(report.saved());
        QVERIFY(report.backupFailedIn.isEmpty());
        QCOMPARE(fileBytes(path), before);
        QVERIFY(GroupBackups().list(path).isEmpty());
    }

    // The first save of a run keeps a copy of the file as it was; a file
    // someone else changed meanwhile is written only when that is asked for.
    void saveKeepsACopyAndRespectsOtherWriters() {
        QTemporaryDir here;
        const QString path = here.filePath("Groep.k09");
        fixture::writeGroupFile(toStorePath(path), twoPublishers());
        const QByteArray original = fileBytes(path);
        Session session;
        QCOMPARE(session.loadGroupFile(path), StoreError::None);
        groupdata::PublisherRecord anna = session.store().publisher(1);
        // Marks Anna as participated so the save has a change to write.
        anna.setParticipated(2, 1, true);
        session.store().replacePublisher(1, anna);

        // The run's first save keeps the original bytes as a copy.
        SaveReport report = session.saveLoadedGroup(false);
        QVERIFY(report.saved());
        const QByteArray firstSave = fileBytes(path);
        QVERIFY(firstSave != original);
        QCOMPARE(GroupBackups().list(path).size(), 1);
        QCOMPARE(fileBytes(GroupBackups().list(path).first().path), original);

        // Another program writes the file: it is left as that program wrote it.
        writeFile(path, original + "x");
        // The session remembers what it last wrote, so a file that differs from that is reported
        // as changed and left untouched.
        report = session.saveLoadedGroup(false);
        QVERIFY(report.changedOnDisk);
        QVERIFY(!report.saved());
        QCOMPARE(fileBytes(path), original + "x");

        // Passing true writes over the other program's version.
        report = session.saveLoadedGroup(true);
        QVERIFY(report.saved());
        QCOMPARE(fileBytes(path), firstSave);
        // One copy a run, however often the file is written.
        QCOMPARE(GroupBackups().list(path).size(), 1);
        // After the forced write the session's record matches the disk again, so a plain save goes
        // through.
        QVERIFY(session.saveLoadedGroup(false).saved());
    }

    // A copy that cannot be made is reported, and the save still happens.
    void backupThatFailsDoesNotStopTheSave() {
        QTemporaryDir here;
        // Puts the private home's folders under here, where a plain file then stands in the data
        // folder's place.
        PrivateHome blocked(here.path());
        // A file where the data folder should be: no backup folder can be made.
        writeFile(here.filePath("xdg_data_home"), "no folder");
        const QString path = here.filePath("Groep.k09");
        fixture::writeGroupFile(toStorePath(path), twoPublishers());
        Session session;
        QCOMPARE(session.loadGroupFile(path), StoreError::None);
        groupdata::PublisherRecord anna = session.store().publisher(1);
        anna.setParticipated(2, 1, true);
        session.store().replacePublisher(1, anna);

        const SaveReport report = session.saveLoadedGroup(false);
        QVERIFY(report.saved());
        // backupFailedIn names the folder the copy should have gone to, under the blocked data
        // folder.
        QVERIFY(report.backupFailedIn.startsWith(here.filePath("xdg_data_home")));
        QVERIFY(session.store().publisher(1).participated(2, 1));
        // A fresh session reads the file back, which shows that the change reached the disk and
        // not only memory.
        Session reread;
        QCOMPARE(reread.loadGroupFile(path), StoreError::None);
        QVERIFY(reread.store().publisher(1).participated(2, 1));
    }

    // A save that cannot write says so and leaves the loaded path; saving
    // elsewhere makes the new file the loaded one.
    void saveElsewhere() {
        QTemporaryDir here;
        const QString path = here.filePath("Groep.k09");
        fixture::writeGroupFile(toStorePath(path), twoPublishers());
        Session session;
        QCOMPARE(session.loadGroupFile(path), StoreError::None);

        // The folder ontbreekt does not exist, so the file cannot be created.
        const QString nowhere = here.filePath("ontbreekt/Groep.k09");
        SaveReport report = session.saveGroupAs(nowhere);
        QCOMPARE(report.error, StoreError::CannotCreate);
        QVERIFY(!report.saved());
        // A failed save elsewhere keeps the old loaded path, so later saves still go to the
        // original file.
        QCOMPARE(session.loadedPath(), path);

        const QString other = here.filePath("Kopie.k09");
        report = session.saveGroupAs(other);
        QVERIFY(report.saved());
        QCOMPARE(session.loadedPath(), other);
        // Nothing has changed since the load, so the new file has the same bytes.
        QCOMPARE(fileBytes(other), fileBytes(path));
        // The new file is the one watched for other writers now.
        QVERIFY(session.saveLoadedGroup(false).saved());
    }

    // A loaded file that is gone (deleted, renamed, or on a stick that was
    // pulled, leaving its mount point an empty folder) is created anew only
    // when that is asked for.
    void vanishedFileIsNotRecreated_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("deleted") << "deleted";
        QTest::newRow("renamed") << "renamed";
        QTest::newRow("stick pulled") << "pulled";
        QTest::newRow("file system unmounted") << "unmounted";
    }
    void vanishedFileIsNotRecreated() {
        QFETCH(QString, how);
        QTemporaryDir here;
        QVERIFY(QDir(here.path()).mkdir("stick"));
        std::optional<SmallFileSystem> stick;
        // Mounts a 256 KiB file system on the stick folder for the unmounted row only; QSKIP ends
        // the slot where mounting is not possible.
        if (how == "unmounted" && !stick.emplace(here.filePath("stick"), 256 * 1024).mounted())
            QSKIP("a file system cannot be mounted here (needs root)");
        const QString path = here.filePath("stick/Groep.k09");
        fixture::writeGroupFile(toStorePath(path), twoPublishers());
        Session session;
        QCOMPARE(session.loadGroupFile(path), StoreError::None);
        QVERIFY(!session.hasUnsavedChanges());
        // A change, so there is something unsaved to protect.
        session.store().setLateFlag(1, 9);
        QVERIFY(session.hasUnsavedChanges());
        if (how == "deleted") {
            QVERIFY(QFile::remove(path));
        } else if (how == "renamed") {
            QVERIFY(QFile::rename(path, here.filePath("stick/Oud.k09")));
        } else if (how == "pulled") {
            QVERIFY(QDir(here.filePath("stick")).removeRecursively());
            // Leaves an empty folder where the stick was, as a mount point looks after the stick
            // is pulled.
            QVERIFY(QDir(here.path()).mkdir("stick"));
        } else {
            // After unmounting, the mount point is an empty folder.
            stick->unmount();
        }
        // The folder's files before the save, so the check after it shows that the refused save
        // created none.
        const QStringList before = QDir(here.filePath("stick")).entryList(QDir::Files);

        // Even with true, which writes over other writers, a file that is gone is not created
        // again.
        SaveReport report = session.saveLoadedGroup(true);
        QVERIFY(report.vanished);
        QVERIFY(!report.saved());
        QCOMPARE(QDir(here.filePath("stick")).entryList(QDir::Files), before);
        // The entries stay unsaved, so nothing entered is lost.
        QVERIFY(session.hasUnsavedChanges());

        // The second argument allows the file to be created anew; the save then writes the
        // session's current image.
        report = session.saveLoadedGroup(false, true);
        QVERIFY(report.saved());
        QCOMPARE(fileBytes(path), bytesOf(session.store().groupImage()));
        QVERIFY(!session.hasUnsavedChanges());
    }

    // The last way out for entries that cannot be saved where they belong: a
    // new file beside the group file, else in the data folder; never over
    // anything already there, never more readable than the group file.
    void emergencyCopy_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("beside");
        QTest::newRow("beside the file") << "" << true;
        QTest::newRow("beside, its name taken by a link") << "planted" << true;
        QTest::newRow("the file is gone") << "gone" << false;
        QTest::newRow("its folder is a file now") << "folder" << false;
    }
    void emergencyCopy() {
        QFETCH(QString, how);
        QFETCH(bool, beside);
        QTemporaryDir here;
        PrivateHome privateHome(here.path());
        // The clock's date and time, to the second, appear in the emergency copy's name.
        MockClock clock(QDateTime(QDate(2025, 4, 10), QTime(21, 30, 5)));
        QVERIFY(QDir(here.path()).mkdir("lijsten"));
        const QString path = here.filePath("lijsten/Groep.k09");
        fixture::writeGroupFile(toStorePath(path), twoPublishers());
        // The group file is 0640, and the copy is still made 0600.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);
        Session session;
        QCOMPARE(session.loadGroupFile(path), StoreError::None);
        // A change that is not on disk, which the copy must hold.
        session.store().setLateFlag(2, 9);
        const QByteArray entered = bytesOf(session.store().groupImage());
        const QString victim = here.filePath("victim.txt");
        writeFile(victim, "not yours");
        // The first name tried: the group's base name, a fixed marker and the clock's time to the
        // second, with the group's suffix.
        const QString firstName = "Groep-niet-opgeslagen-20250410-213005.k09";
        if (how == "planted") {
            // A symbolic link that already holds the first name is not written through; the copy
            // takes the next name, with -1 added.
            QVERIFY(QFile::link(victim, here.filePath("lijsten/" + firstName)));
        } else if (how == "gone") {
            QVERIFY(QFile::remove(path));
        } else if (how == "folder") {
            // Replaces the folder with an empty regular file of the same name, so nothing can be
            // created beside the group file.
            QVERIFY(QDir(here.filePath("lijsten")).removeRecursively());
            QFile plain(here.filePath("lijsten"));
            QVERIFY(plain.open(QIODevice::WriteOnly));
        }

        // The data-folder fallback, which does not exist yet.
        const QString folder = QDir(here.path()).filePath("emergency");
        const QString copy = session.keepEmergencyCopy(folder);

        // The data folder is expected only when a copy beside the group file cannot be made.
        const QString expectedFolder = beside ? here.filePath("lijsten") : folder;
        const QString expectedName =
            how == "planted" ? "Groep-niet-opgeslagen-20250410-213005-1.k09" : firstName;
        QCOMPARE(copy, QDir(expectedFolder).filePath(expectedName));
        QCOMPARE(fileBytes(copy), entered);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(copy).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0600u);
        // The file behind the planted link is never written.
        QCOMPARE(fileBytes(victim), QByteArray("not yours"));
        // When the data folder is used, it is created readable by the owner alone.
        if (!beside) {
            QCOMPARE(::stat(QFile::encodeName(folder).constData(), &st), 0);
            QCOMPARE(st.st_mode & 0777, 0700u);
        }
    }
};

QTEST_MAIN(SessionTest)
#include "test_session.moc"
