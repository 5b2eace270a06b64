// Saves whose system calls fail one at a time, as a full disk, a pulled USB
// stick or a failing network share make them fail: the group file is always
// one whole version, never more readable than it was, a failure is told as
// what it is, and the run's record of the file matches the disk afterwards,
// so that the next save does not take its own write for someone else's.

#include "appcore/group_text.h"
#include "appcore/private_profile.h"
#include "fixtures/group_fixture.h"
#include "session/backups.h"
#include "session/session.h"
#include "support/file_bytes.h"
#include "support/injected_faults.h"
#include "support/private_home.h"
#include "support/store_error_text.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using groupdata::StoreError;

namespace {

fixture::Group threePublishers() {
    return fixture::Group()
        .month(2)
        .number(4)
        .publisher(fixture::Publisher("Anna", "Bakker"))
        .publisher(fixture::Publisher("Bram", "Smit"))
        .publisher(fixture::Publisher("Cees", "Visser"));
}

unsigned modeOf(const QString& file) {
    struct stat st {};
    return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Runs work with the faults of plan armed (see faults::arm); the faults that
// did not fire, which a test expects to be none.
template <typename Work> QString underFaults(const QString& plan, Work work) {
    if (!faults::arm(plan.toStdString()))
        return "unreadable plan " + plan;
    work();
    const std::string unfired = faults::unfired();
    faults::disarm();
    return QString::fromStdString(unfired);
}

} // namespace

class SaveFaultsTest : public QObject {
    Q_OBJECT

    mode_t savedUmask = 0;

private slots:
    void initTestCase() { savedUmask = ::umask(022); }
    void cleanupTestCase() { ::umask(savedUmask); }

    void failedCallOfASave_data();
    void failedCallOfASave();
    void failedFlushOfTheBackupIsReported_data();
    void failedFlushOfTheBackupIsReported();
    void settingsFileStaysWhole_data();
    void settingsFileStaysWhole();
    void neverMoreReadableThanTheGroupFile_data();
    void neverMoreReadableThanTheGroupFile();
};

void SaveFaultsTest::failedCallOfASave_data() {
    QTest::addColumn<QString>("plan"); // see faults::arm
    QTest::addColumn<StoreError>("error");
    QTest::addColumn<bool>("written"); // the file holds the new version

    // Through a temporary file: open, fstat (its group), fchmod, write, fsync,
    // fstat (its stamp), close, rename, then the folder's open, fsync, close.
    QTest::newRow("disk full") << "write:1:ENOSPC" << StoreError::CannotCreate << false;
    QTest::newRow("quota exceeded") << "write:1:EDQUOT" << StoreError::CannotCreate << false;
    QTest::newRow("write fails") << "write:1:EIO" << StoreError::CannotCreate << false;
    QTest::newRow("flush fails") << "fsync:1:EIO" << StoreError::CannotCreate << false;
    QTest::newRow("rename fails") << "rename:1:EXDEV" << StoreError::CannotCreate << false;
    QTest::newRow("file not examinable") << "stat:3:EIO" << StoreError::CannotCreate << false;
    QTest::newRow("permissions not set") << "fchmod:1:EPERM" << StoreError::None << true;
    QTest::newRow("own group unknown") << "fstat:1:EIO" << StoreError::None << true;
    QTest::newRow("stamp of the written file unknown") << "fstat:2:EIO" << StoreError::None << true;
    QTest::newRow("written file not examinable at all")
        << "fstat:2:EIO,stat:4:EIO" << StoreError::None << true;
    QTest::newRow("close fails after the flush") << "close:1:EIO" << StoreError::NotFlushed << true;
    QTest::newRow("folder not flushed") << "fsync:2:EIO" << StoreError::NotFlushed << true;

    // In place, when the folder refuses the temporary file: open, fstat,
    // lseek, write, ftruncate, fsync, fstat (its stamp), close.
    QTest::newRow("in place") << "open:1:EACCES" << StoreError::None << true;
    QTest::newRow("in place, disk full")
        << "open:1:EACCES,write:1:ENOSPC" << StoreError::CannotCreate << false;
    QTest::newRow("in place, flush fails")
        << "open:1:EACCES,fsync:1:EIO" << StoreError::CannotCreate << false;
    QTest::newRow("in place, truncation fails")
        << "open:1:EACCES,ftruncate:1:EIO" << StoreError::CannotCreate << false;
    QTest::newRow("in place, close fails after the flush")
        << "open:1:EACCES,close:1:EIO" << StoreError::NotFlushed << true;
}

void SaveFaultsTest::failedCallOfASave() {
    QFETCH(QString, plan);
    QFETCH(StoreError, error);
    QFETCH(bool, written);

    QTemporaryDir dir;
    PrivateHome home(dir.path());
    QVERIFY(QDir(dir.path()).mkdir("lists"));
    const QString file = dir.filePath("lists/Groep.k09");
    fixture::writeGroupFile(toStorePath(file), threePublishers());
    QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0640), 0);
    Session session;
    QCOMPARE(session.loadGroupFile(file), StoreError::None);
    // The run's first save keeps a backup; the faults hit the saves after it.
    QVERIFY(session.saveLoadedGroup(false).saved());
    session.store().setLateFlag(2, 9);
    const QByteArray before = fileBytes(file);
    const QByteArray entered = bytesOf(session.store().groupImage());

    SaveReport report;
    QCOMPARE(underFaults(plan, [&] { report = session.saveLoadedGroup(false); }), QString());
    QCOMPARE(report.error, error);
    QVERIFY(!report.changedOnDisk && !report.vanished);
    QCOMPARE(fileBytes(file), written ? entered : before);
    QCOMPARE(session.hasUnsavedChanges(), !written);
    // Never more readable than the file was; no temporary file left behind.
    QCOMPARE(modeOf(file) & ~0640u, 0u);
    QCOMPARE(entries(dir.filePath("lists")), QStringList{"Groep.k09"});

    // Whatever the failed call left on disk is this run's own doing: the
    // next save writes without asking.
    const SaveReport next = session.saveLoadedGroup(false);
    QVERIFY(!next.changedOnDisk);
    QCOMPARE(next.error, StoreError::None);
    QCOMPARE(fileBytes(file), entered);
    QVERIFY(!session.hasUnsavedChanges());
}

void SaveFaultsTest::failedFlushOfTheBackupIsReported_data() {
    QTest::addColumn<QString>("plan");
    // The copy is written and flushed, then its folder; then the group file.
    QTest::newRow("the copy is not flushed") << "fsync:1:EIO";
    QTest::newRow("its folder is not flushed") << "fsync:2:EIO";
    QTest::newRow("the copy cannot be written") << "write:1:ENOSPC";
}

void SaveFaultsTest::failedFlushOfTheBackupIsReported() {
    QFETCH(QString, plan);
    QTemporaryDir dir;
    PrivateHome home(dir.path());
    const QString file = dir.filePath("Groep.k09");
    fixture::writeGroupFile(toStorePath(file), threePublishers());
    Session session;
    QCOMPARE(session.loadGroupFile(file), StoreError::None);
    session.store().setLateFlag(1, 9);

    SaveReport report;
    QCOMPARE(underFaults(plan, [&] { report = session.saveLoadedGroup(false); }), QString());
    const QString folder = GroupBackups().folderFor(file);
    QCOMPARE(report.backupFailedIn, QDir::toNativeSeparators(folder));
    // The save itself goes on, and no half-made copy is left to be trusted.
    QVERIFY(report.saved());
    QCOMPARE(fileBytes(file), bytesOf(session.store().groupImage()));
    QCOMPARE(entries(folder), QStringList());
    // The backup folders are the owner's alone.
    QCOMPARE(modeOf(folder), 0700u);
    QCOMPARE(modeOf(GroupBackups::defaultRoot()), 0700u);
}

void SaveFaultsTest::settingsFileStaysWhole_data() {
    QTest::addColumn<QString>("plan");
    QTest::newRow("disk full") << "write:1:ENOSPC";
    QTest::newRow("flush fails") << "fsync:1:EIO";
    QTest::newRow("rename fails") << "rename:1:EIO";
    QTest::newRow("file not examinable") << "stat:1:EIO";
}

void SaveFaultsTest::settingsFileStaysWhole() {
    QFETCH(QString, plan);
    QTemporaryDir dir;
    const QString settings = dir.filePath("dravo.ini");
    QVERIFY(appcore::writeProfileString(settings, "Last", "LoadPath", "/lijsten/Groep.k09"));
    QVERIFY(appcore::writeProfileString(settings, "Last", "Post", "Anna Bakker"));
    const QByteArray before = fileBytes(settings);
    QCOMPARE(modeOf(settings), 0600u);

    bool written = true;
    QCOMPARE(underFaults(plan,
                         [&] {
                             written =
                                 appcore::writeProfileString(settings, "Last", "Post", "Bram Smit");
                         }),
             QString());
    QVERIFY(!written);
    QCOMPARE(fileBytes(settings), before);
    QCOMPARE(entries(dir.path()), QStringList{"dravo.ini"});
}

QTEST_MAIN(SaveFaultsTest)
#include "test_save_faults.moc"

void SaveFaultsTest::neverMoreReadableThanTheGroupFile_data() {
    QTest::addColumn<unsigned>("groupMode");
    QTest::addColumn<bool>("fchmodFails");
    QTest::addColumn<unsigned>("savedMode");     // the group file after the save
    QTest::addColumn<unsigned>("additionsMode"); // a file derived from it
    // The umask is 022: what it lets through is no measure of privacy.
    QTest::newRow("0600") << 0600u << false << 0600u << 0600u;
    QTest::newRow("0640") << 0640u << false << 0640u << 0600u;
    QTest::newRow("0660, group-writable") << 0660u << false << 0660u << 0600u;
    QTest::newRow("0644, the user's choice") << 0644u << false << 0644u << 0600u;
    QTest::newRow("0400, read-only for the owner") << 0400u << false << 0400u << 0600u;
    QTest::newRow("0660, fchmod fails") << 0660u << true << 0640u << 0600u;
    QTest::newRow("0600, fchmod fails") << 0600u << true << 0600u << 0600u;
}

// Every file a save creates (the temporary file, the backup, the additions)
// is created no more readable than the group file, so that not even for a
// moment can someone else read it.
void SaveFaultsTest::neverMoreReadableThanTheGroupFile() {
    QFETCH(unsigned, groupMode);
    QFETCH(bool, fchmodFails);
    QFETCH(unsigned, savedMode);
    QFETCH(unsigned, additionsMode);

    QTemporaryDir dir;
    PrivateHome home(dir.path());
    const QString file = dir.filePath("Groep.k09");
    fixture::writeGroupFile(toStorePath(file), threePublishers());
    Session session;
    QCOMPARE(session.loadGroupFile(file), StoreError::None);
    QCOMPARE(::chmod(QFile::encodeName(file).constData(), groupMode), 0);
    session.store().setLateFlag(1, 9);
    const bool writable = (groupMode & 0200) != 0;

    faults::takeCreatedFiles();
    SaveReport report;
    QCOMPARE(underFaults(fchmodFails ? "fchmod:1:EPERM" : "",
                         [&] { report = session.saveLoadedGroup(false); }),
             QString());
    // Beside the group file: the additions, written as sending them does.
    groupdata::ReplaceOptions options;
    options.followLink = false;
    options.mode = groupdata::derivedFileMode(groupMode);
    const QString additions = dir.filePath("Groep.k19");
    QCOMPARE(session.store().saveGroupFile(toStorePath(additions), options), StoreError::None);

    // A read-only group file is refused, never replaced (except by root,
    // whom no permission stops).
    QCOMPARE(report.saved(), writable || ::geteuid() == 0);
    QCOMPARE(modeOf(file), savedMode);
    QCOMPARE(modeOf(additions), additionsMode);
    const auto created = faults::takeCreatedFiles();
    QVERIFY(created.size() >= 2);
    for (const auto& [name, mode] : created)
        QVERIFY2((mode & ~(groupMode | 0200u)) == 0,
                 qPrintable(QString("%1 created with %2").arg(name.c_str()).arg(mode, 0, 8)));
    QCOMPARE(modeOf(GroupBackups().folderFor(file)), 0700u);
}
