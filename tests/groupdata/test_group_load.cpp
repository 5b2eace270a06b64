// Loading group files: what survives, what a damaged file yields.
#include "store_test_support.h"

#include <QtTest>

#include <cstring>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using groupdata::GroupStore;
using groupdata::recordSize;
using groupdata::remarkRecordSize;
using groupdata::StoreError;

// Each slot makes its own GroupStore. The temporary directory is shared by all slots and holds the
// files they write. initTestCase also places a named pipe and a link to it there, once.
class TestGroupLoad : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }

    // Nothing of a group is left to read or to save.
    static void verifyEmpty(const GroupStore& store) {
        QVERIFY(!store.isLoaded());
        QCOMPARE(store.publisherCount(), 0u);
        QCOMPARE(store.remarkCount(), 0u);
        QVERIFY(store.groupImage().empty());
        QVERIFY(store.header().bytes == groupdata::GroupHeader().bytes);
        // With no publishers or remarks, number 1 still answers with a default-constructed record
        // instead of old data.
        QVERIFY(store.publisher(1).bytes == groupdata::PublisherRecord().bytes);
        QVERIFY(store.remark(1).bytes == groupdata::RemarkRecord().bytes);
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        // mkfifo makes a named pipe, and the next line makes a symbolic link to it.
        // unreadablePaths loads both and expects an empty store back rather than a group.
        QVERIFY(::mkfifo(path("pipe.k09").toLocal8Bit().constData(), 0600) == 0);
        QVERIFY(QFile::link(path("pipe.k09"), path("pipe-link.k09")));
    }

    void plainFormAfterLoad() {
        const QString file = path("plain.k09");
        // writeGroupFile turns the fixture description into file bytes and writes them to the
        // path.
        fixture::writeGroupFile(file.toStdString(), twoPublishers());
        GroupStore store;
        QCOMPARE(store.loadGroupFile(file.toStdString()), StoreError::None);
        QVERIFY(store.isLoaded());
        QCOMPARE(store.publisherCount(), 2u);
        QCOMPARE(store.remarkCount(), 1u);
        QCOMPARE(store.groupNumber(), 3);
        QCOMPARE(store.headerMonth(), 4);
        QCOMPARE(store.publisher(1).firstName(), std::string("Anna"));
        // Names come back in the stored single-byte form: byte 0xFC stands where the fixture was
        // given ü.
        QCOMPARE(store.publisher(2).lastName(), std::string("M\xFCller"));
        QCOMPARE(store.publisher(1).phone(0), std::string("0301234567"));
        // studies returns the whole stored word, 0x0802 for a fixture that asked for 2, not the
        // count alone.
        QCOMPARE(store.publisher(1).studies(4, 1), 0x0802);
        QCOMPARE(store.publisher(2).creditHours(3, 1), 5);
        QCOMPARE(store.remark(1).text(), std::string("ziek"));
        // isLateFlag takes a publisher number and a month. Here it is set by late(3) in the
        // fixture.
        QVERIFY(store.isLateFlag(2, 3));
        QCOMPARE(store.header().email(), std::string("secretaris@example.nl"));
    }

    // The golden files are written byte by byte from the layout by
    // tests/data/make_golden.py; what it wrote is read back here.
    void goldenTwoPublishers() {
        GroupStore store;
        // The golden files come from a separate generator, so these reads check the loader against
        // the layout independently of fixture::buildGroupFile.
        QCOMPARE(store.loadGroupFile(goldenFile("two_publishers.k09")), StoreError::None);
        QCOMPARE(store.publisherCount(), 2u);
        QCOMPARE(store.remarkCount(), 1u);
        QCOMPARE(store.groupNumber(), 7);
        QCOMPARE(store.headerMonth(), 2);
        QCOMPARE(store.header().email(), std::string("secretaris@example.nl"));

        const groupdata::PublisherRecord anna = store.publisher(1);
        QCOMPARE(anna.firstName(), std::string("Anna"));
        QCOMPARE(anna.lastName(), std::string("Bakker"));
        QCOMPARE(anna.email(), std::string("anna@example.nl"));
        // Phone numbers keep their dashes as stored. Of the three phone slots, the third is unused
        // and reads back empty.
        QCOMPARE(anna.phone(0), std::string("030-1234567"));
        QCOMPARE(anna.phone(1), std::string("06-12345678"));
        QCOMPARE(anna.phone(2), std::string());
        QCOMPARE(anna.groupNumber(), 7);
        QCOMPARE(anna.placements(2, 0), 5);
        QCOMPARE(anna.videos(2, 0), 1);
        QCOMPARE(anna.hours(2, 0), 10);
        QCOMPARE(anna.returnVisits(2, 0), 3);
        QCOMPARE(anna.studies(2, 0), 0x0802);
        QVERIFY(anna.participated(2, 0));
        QCOMPARE(anna.remarkIndex(2, 0), 1);
        QCOMPARE(anna.hours(2, 1), 12);
        QCOMPARE(anna.hours(2, 2), 99);
        QCOMPARE(anna.status(2, 0), groupdata::PioneerStatus::Publisher);
        QCOMPARE(store.remark(1).text(), std::string("ziek"));
        QVERIFY(!store.isLateFlag(1, 0));
        QVERIFY(store.isLateFlag(1, 1));

        const groupdata::PublisherRecord jose = store.publisher(2);
        QCOMPARE(jose.firstName(), std::string("Jos\xE9"));
        QCOMPARE(jose.lastName(), std::string("M\xFCller"));
        QCOMPARE(jose.email(), std::string());
        QCOMPARE(jose.phone(0), std::string("0612345678"));
        QCOMPARE(jose.privilege(), 2);
        QCOMPARE(jose.status(2, 0), groupdata::PioneerStatus::RegularPioneer);
        QCOMPARE(jose.hours(2, 0), 70);
        QCOMPARE(jose.creditHours(2, 0), 5);
        QVERIFY(jose.participated(2, 0));
        QCOMPARE(jose.remarkIndex(2, 0), 0);
        // Late flags are kept per month: month 11 is set while month 10 beside it is not.
        QVERIFY(store.isLateFlag(2, 11));
        QVERIFY(!store.isLateFlag(2, 10));
    }

    void goldenCarriedBytes() {
        GroupStore store;
        QCOMPARE(store.loadGroupFile(goldenFile("carried_bytes.k09")), StoreError::None);
        QCOMPARE(store.publisherCount(), 3u);
        QCOMPARE(store.remarkCount(), 3u);
        QCOMPARE(store.groupNumber(), 12);
        QCOMPARE(store.headerMonth(), 11);
        QCOMPARE(store.header().email(), std::string("groep12@example.nl"));

        // A first name that begins with byte 204 keeps it in the stored form.
        const groupdata::PublisherRecord iris = store.publisher(1);
        QCOMPARE(iris.firstName(), std::string("\xCCris"));
        QCOMPARE(iris.lastName(), std::string("de Groot"));
        QCOMPARE(iris.phone(0), std::string("0201112223"));
        QCOMPARE(iris.phone(1), std::string());
        QCOMPARE(iris.phone(2), std::string("0612344321"));
        // privilege returns the whole stored byte, 0x81, carried bits included.
        QCOMPARE(iris.privilege(), 0x81);
        // Bits 2..7 of the status byte and bits 10 and 12..15 of the studies
        // are not the status nor the count.
        QCOMPARE(iris.pioneerStatus(11, 1), 0xA5);
        QCOMPARE(iris.status(11, 1), groupdata::PioneerStatus::AuxiliaryPioneer);
        QCOMPARE(iris.studies(11, 1), 0xFC07);
        QCOMPARE(iris.studyCount(11, 1), 7);
        QVERIFY(iris.participated(11, 1));
        QCOMPARE(iris.hours(11, 1), 30);
        QCOMPARE(iris.cellValue(7, 11, 1), 0xBEEF);
        QCOMPARE(iris.remarkIndex(11, 1), 2);
        // Months 0, 1 and 3: the flag after the 0 of month 2 is stored plain.
        for (unsigned month = 0; month < 12; ++month)
            QCOMPARE(store.isLateFlag(1, month), month == 0 || month == 1 || month == 3);

        const groupdata::PublisherRecord piet = store.publisher(2);
        QCOMPARE(piet.firstName(), std::string("Piet"));
        // A remark index of 500, far past the three entries held, loads as stored.
        QCOMPARE(piet.remarkIndex(11, 1), 500);
        QCOMPARE(piet.remarkIndex(10, 1), 3);
        QCOMPARE(piet.hours(11, 1), 50);
        for (unsigned month = 0; month < 12; ++month)
            QCOMPARE(store.isLateFlag(2, month), month == 6 || month == 7);
        QCOMPARE(store.publisher(3).lastName(), std::string("Visser"));

        QCOMPARE(store.remark(1).text(), std::string("verhuisd"));
        // Remark 2 holds no text but still counts among the three entries.
        QCOMPARE(store.remark(2).text(), std::string());
        QCOMPARE(store.remark(3).text(), std::string("niet gebruikt"));
        // Raw bytes of a remark entry beyond its text are kept exactly as the file holds them.
        QCOMPARE(store.remark(1).bytes[37], 1);
        QCOMPARE(store.remark(1).bytes[39], 3);
    }

    // Every byte the program gives no meaning to, in the header, the records
    // and the remark entries, comes out of a load and a save as it went in.
    void saveReproducesTheFile() {
        // The file is built valid and then filled with pseudo-random bytes wherever the store
        // gives no meaning. A save that rebuilt any of those bytes instead of carrying them would
        // no longer match the input.
        std::vector<std::uint8_t> bytes = fixture::buildGroupFile(
            fixture::Group()
                .month(11)
                .publisher(fixture::Publisher("Voornaam", "Achternaam").email("a@b.nl").late(0))
                .publisher(fixture::Publisher("\xC3\x8C"
                                              "cc",
                                              "")
                               .phones("12345", "", "0612345678"))
                .publisher(fixture::Publisher("Jan", "Visser").late(6).late(7))
                .remark("eerste")
                .remark("tweede"));
        // The fixed seed makes the noise, and so any failure, the same on every run.
        std::mt19937 random(42);
        auto noise = [&] { return static_cast<std::uint8_t>(random()); };
        // In the header record, byte 180 (the publisher count), bytes 184–185 (the remark count)
        // and byte 238 (the month) keep their built values. Noise there would make the file fail
        // to load or change its shape.
        for (std::size_t i = 0; i < recordSize; ++i)
            if (i != 180 && i != 184 && i != 185 && i != 238)
                bytes[i] = noise();
        // Publisher records 1 to 3 follow the header, each recordSize long. Within each, bytes
        // 0–1, 158, 159, 167, 168 and everything from 170 on get noise.
        for (std::size_t r = 1; r <= 3; ++r) {
            std::uint8_t* rec = bytes.data() + r * recordSize;
            rec[0] = noise(), rec[1] = noise();
            for (std::size_t i : {158, 159, 167, 168})
                rec[i] = noise();
            for (std::size_t i = 170; i < recordSize; ++i)
                rec[i] = noise();
        }
        // From the fourth record on lie the remark entries, which are noise throughout.
        for (std::size_t i = 4 * recordSize; i < bytes.size(); ++i)
            bytes[i] = noise();

        const QString in = path("carried.k09"), out = path("carried-out.k09");
        fixture::writeBytes(in.toStdString(), bytes);
        GroupStore store;
        QCOMPARE(store.loadGroupFile(in.toStdString()), StoreError::None);
        QCOMPARE(store.publisherCount(), 3u);
        // Given as the two UTF-8 bytes of Ì, the name reads back with the single byte 0xCC.
        QCOMPARE(store.publisher(2).firstName(), std::string("\xCC"
                                                             "cc"));
        QCOMPARE(store.saveGroupFile(out.toStdString()), StoreError::None);
        QCOMPARE(fileBytes(out), bytesOf(bytes));
        // Saving again from the same store gives the same file.
        QCOMPARE(store.saveGroupFile(out.toStdString()), StoreError::None);
        QCOMPARE(fileBytes(out), bytesOf(bytes));
    }

    // A file that ends early: the records and entries it lacks are zero, and
    // a save writes all that the header promises.
    void truncated_data() {
        QTest::addColumn<int>("keep");
        QTest::addColumn<QString>("firstName5");
        QTest::addColumn<QString>("remark2");
        // Full length: the header plus five publisher records, then two remark entries of
        // remarkRecordSize each.
        const int full = 6 * recordSize + 2 * remarkRecordSize;
        // Keeping 4 * recordSize leaves the header and publishers 1–3 whole. Publishers 4 and 5
        // are gone entirely and read back with empty names.
        QTest::newRow("three of five records") << int(4 * recordSize) << ""
                                               << "";
        // Ten bytes of record 5 survive, and the expected "Eva" shows its first name lies within
        // them.
        QTest::newRow("record 5 cut short") << int(5 * recordSize + 10) << "Eva"
                                            << "";
        QTest::newRow("second remark missing") << full - int(remarkRecordSize) << "Eva"
                                               << "";
        QTest::newRow("complete") << full << "Eva"
                                  << "twee";
    }
    void truncated() {
        QFETCH(int, keep);
        QFETCH(QString, firstName5);
        QFETCH(QString, remark2);
        fixture::Group group;
        for (const char* name : {"Ada", "Ben", "Cor", "Dirk", "Eva"})
            group.publisher(fixture::Publisher(name, "Smit").cell(fixture::Cell(2).participated()));
        group.remark("een").remark("twee");
        std::vector<std::uint8_t> bytes = fixture::buildGroupFile(group);
        // keep is never above the full length here, so resize only cuts the file.
        bytes.resize(static_cast<std::size_t>(keep));
        const QString in = path("short.k09"), out = path("short-out.k09");
        fixture::writeBytes(in.toStdString(), bytes);

        GroupStore store;
        // A short file still loads with no error. The counts come from the header, not from the
        // file's length.
        QCOMPARE(store.loadGroupFile(in.toStdString()), StoreError::None);
        QCOMPARE(store.publisherCount(), 5u);
        QCOMPARE(store.remarkCount(), 2u);
        QCOMPARE(store.publisher(3).firstName(), std::string("Cor"));
        QCOMPARE(QString::fromStdString(store.publisher(5).firstName()), firstName5);
        if (firstName5.isEmpty()) {
            QCOMPARE(store.publisher(4).lastName(), std::string());
            // The fixture gave publisher 4 a report in month 2, slot 0; a record lost to the cut
            // shows it as missing.
            QVERIFY(store.isReportMissing(4, 2, 0));
            QVERIFY(store.publisher(4).bytes == groupdata::PublisherRecord().bytes);
        }
        QCOMPARE(QString::fromStdString(store.remark(2).text()), remark2);
        QCOMPARE(store.saveGroupFile(out.toStdString()), StoreError::None);
        // The save writes every record and entry the header counts: 6 records and 2 remark
        // entries, however much was cut.
        QCOMPARE(fileBytes(out).size(), 6 * int(recordSize) + 2 * int(remarkRecordSize));
    }

    // Bytes after the last remark entry are not part of the group.
    void oversized() {
        std::vector<std::uint8_t> bytes = fixture::buildGroupFile(twoPublishers());
        const QByteArray group = bytesOf(bytes);
        // 5000 bytes of 0xAB are appended after the last remark entry.
        bytes.insert(bytes.end(), 5000, 0xAB);
        const QString in = path("long.k09"), out = path("long-out.k09");
        fixture::writeBytes(in.toStdString(), bytes);
        GroupStore store;
        QCOMPARE(store.loadGroupFile(in.toStdString()), StoreError::None);
        QCOMPARE(store.publisherCount(), 2u);
        QCOMPARE(store.remarkCount(), 1u);
        QCOMPARE(store.saveGroupFile(out.toStdString()), StoreError::None);
        // The saved file is exactly the built group, with the appended bytes dropped.
        QCOMPARE(fileBytes(out), group);
    }

    // Bytes held in memory load exactly as the same bytes in a file, and the
    // image of the loaded group is what a save writes.
    void memoryLoadMatchesFile_data() {
        QTest::addColumn<QByteArray>("content");
        const QByteArray valid = bytesOf(fixture::buildGroupFile(twoPublishers()));
        // countOnly is the header alone, with bytes 184–185 raised to 65535 promised remarks. The
        // load has to cope with a count far past the data that follows.
        QByteArray countOnly = valid.left(int(recordSize));
        countOnly[184] = char(0xFF), countOnly[185] = char(0xFF);
        QTest::newRow("complete") << valid;
        QTest::newRow("records cut short") << valid.left(int(2 * recordSize) + 5);
        QTest::newRow("65535 remarks promised, none held") << countOnly;
        // Appends 4 MiB of extra bytes, far more than the group itself.
        QTest::newRow("longer than its records") << valid + QByteArray(4 * 1024 * 1024, char(0xAB));
        // 815 bytes are refused as a group (see notAGroupFile). This row and the month-12 row
        // therefore compare two unloaded stores.
        QTest::newRow("815 bytes") << valid.left(815);
        QTest::newRow("header month 12") << QByteArray(valid).replace(238, 1, "\x0c");
    }
    void memoryLoadMatchesFile() {
        QFETCH(QByteArray, content);
        const QString file = path("memory.k09");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(content), content.size());
        f.close();

        GroupStore fromFile, fromMemory;
        // Both loads report None even for refused content; only isLoaded tells the outcomes apart.
        QCOMPARE(fromFile.loadGroupFile(file.toStdString()), StoreError::None);
        QCOMPARE(fromMemory.loadGroupImage(reinterpret_cast<const std::uint8_t*>(content.data()),
                                           std::size_t(content.size())),
                 StoreError::None);
        QCOMPARE(fromMemory.isLoaded(), fromFile.isLoaded());
        QCOMPARE(fromMemory.publisherCount(), fromFile.publisherCount());
        QCOMPARE(fromMemory.remarkCount(), fromFile.remarkCount());
        QCOMPARE(fromMemory.headerMonth(), fromFile.headerMonth());
        QCOMPARE(fromMemory.groupNumber(), fromFile.groupNumber());
        QVERIFY(fromMemory.header().bytes == fromFile.header().bytes);
        // The loops run zero times when nothing loaded, so refused rows reach the image check with
        // counts of zero.
        for (unsigned p = 1; p <= fromFile.publisherCount(); ++p)
            QVERIFY(fromMemory.publisher(p).bytes == fromFile.publisher(p).bytes);
        for (unsigned k = 1; k <= fromFile.remarkCount(); ++k)
            QVERIFY(fromMemory.remark(k).bytes == fromFile.remark(k).bytes);

        // groupImage holds the full bytes a save would write, and is empty when nothing is loaded.
        const std::vector<std::uint8_t> image = fromMemory.groupImage();
        QVERIFY(image == fromFile.groupImage());
        if (!fromFile.isLoaded()) {
            QVERIFY(image.empty());
            return;
        }
        const QString out = path("memory-out.k09");
        QCOMPARE(fromFile.saveGroupFile(out.toStdString()), StoreError::None);
        QCOMPARE(bytesOf(image), fileBytes(out));
        // Every row that loads keeps the header record of the input unchanged in the image.
        QCOMPARE(bytesOf(image).left(int(recordSize)), content.left(int(recordSize)));
    }

    // What is not a group file leaves an empty store, which no save writes
    // over it, and the month and number of the group loaded before.
    void notAGroupFile_data() {
        QTest::addColumn<QByteArray>("content");
        const QByteArray valid = bytesOf(fixture::buildGroupFile(twoPublishers()));
        // withByte copies the valid file and changes the single byte at the given offset.
        auto withByte = [&](int at, char value) {
            QByteArray b = valid;
            b[at] = value;
            return b;
        };
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("815 bytes") << valid.left(815);
        // Publisher counts of 128 and 255 are refused; reloadReplaces loads a group of 127.
        QTest::newRow("count 128") << withByte(180, char(128));
        QTest::newRow("count 255") << withByte(180, char(255));
        // Months run 0 to 11, so 12 and 255 are refused.
        QTest::newRow("header month 12") << withByte(238, 12);
        QTest::newRow("header month 255") << withByte(238, char(255));
    }
    void notAGroupFile() {
        QFETCH(QByteArray, content);
        const QString good = path("good.k09"), bad = path("bad.k09");
        // The good file has month 7 and number 3, so the later checks can tell those values came
        // from it.
        fixture::writeGroupFile(good.toStdString(), twoPublishers().month(7));
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();

        GroupStore store;
        QCOMPARE(store.loadGroupFile(good.toStdString()), StoreError::None);
        // A refused file gives no error code; the store is emptied instead.
        QCOMPARE(store.loadGroupFile(bad.toStdString()), StoreError::None);
        verifyEmpty(store);
        // The month and group number of the last good load survive, even though everything else is
        // cleared.
        QCOMPARE(store.headerMonth(), 7);
        QCOMPARE(store.groupNumber(), 3);
        // With nothing loaded, the save is refused with TooFewPublishers, and the bad file on disk
        // keeps exactly the bytes written to it.
        QCOMPARE(store.saveGroupFile(bad.toStdString()), StoreError::TooFewPublishers);
        QCOMPARE(fileBytes(bad), content);
    }

    void unreadablePaths_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("missing file") << "missing.k09";
        // "." is the temporary directory itself.
        QTest::newRow("folder") << ".";
        QTest::newRow("pipe") << "pipe.k09";
        QTest::newRow("link to a pipe") << "pipe-link.k09";
        // /dev/zero yields zero bytes without end; the store must still come out empty.
        QTest::newRow("device") << "/dev/zero";
    }
    void unreadablePaths() {
        QFETCH(QString, target);
        GroupStore store;
        // A valid group is loaded first, so the check shows a failed load clears what was there.
        QCOMPARE(loadBytes(store, fixture::buildGroupFile(twoPublishers())), StoreError::None);
        QCOMPARE(store.loadGroupFile(path(target).toStdString()), StoreError::None);
        verifyEmpty(store);
    }

    void noPublishers() {
        const QString file = path("none.k09");
        fixture::writeGroupFile(file.toStdString(),
                                fixture::Group().month(9).number(4).secretary("s@x.nl"));
        GroupStore store;
        QCOMPARE(store.loadGroupFile(file.toStdString()), StoreError::None);
        // A group with no publishers counts as loaded, unlike the refused files.
        QVERIFY(store.isLoaded());
        QCOMPARE(store.publisherCount(), 0u);
        QCOMPARE(store.headerMonth(), 9);
        QCOMPARE(store.header().email(), std::string("s@x.nl"));
        QCOMPARE(store.header().groupNumber(), 4);
    }

    // A list takes the month its header names, in the year of the latest
    // occurrence of that month that is not after today's calendar month, and
    // the slot of that year.
    void yearOfFileMonth_data() {
        QTest::addColumn<int>("todayYear");
        QTest::addColumn<int>("todayMonth"); // 0 January .. 11 December
        QTest::addColumn<int>("fileMonth");
        QTest::addColumn<int>("year");
        // The slot is the year's parity: 2025 uses slot 1, 2024 and 2026 use slot 0.
        QTest::addColumn<int>("slot");
        QTest::newRow("January list in January 2025") << 2025 << 0 << 0 << 2025 << 1;
        QTest::newRow("January list in January 2026") << 2026 << 0 << 0 << 2026 << 0;
        // A December list seen in January 2025 is December 2024, so it uses 2024's slot 0.
        QTest::newRow("December list in January 2025") << 2025 << 0 << 11 << 2024 << 0;
        QTest::newRow("December list in February 2025") << 2025 << 1 << 11 << 2024 << 0;
        QTest::newRow("December list in February 2026") << 2026 << 1 << 11 << 2025 << 1;
        QTest::newRow("November list in March 2025") << 2025 << 2 << 10 << 2024 << 0;
        QTest::newRow("January list in March 2025") << 2025 << 2 << 0 << 2025 << 1;
        QTest::newRow("February list in February 2025") << 2025 << 1 << 1 << 2025 << 1;
        // March 2025 has not come by February 2025, so a March list means March 2024.
        QTest::newRow("March list in February 2025") << 2025 << 1 << 2 << 2024 << 0;
        QTest::newRow("November list in December 2024") << 2024 << 11 << 10 << 2024 << 0;
        // The month of today counts as not after today, so a December list in December 2024 stays
        // in 2024.
        QTest::newRow("December list in December 2024") << 2024 << 11 << 11 << 2024 << 0;
    }
    void yearOfFileMonth() {
        QFETCH(int, todayYear);
        QFETCH(int, todayMonth);
        QFETCH(int, fileMonth);
        QFETCH(int, year);
        QFETCH(int, slot);
        GroupStore store;
        QCOMPARE(loadBytes(store, fixture::buildGroupFile(twoPublishers().month(fileMonth))),
                 StoreError::None);
        QCOMPARE(store.headerMonth(), fileMonth);
        const groupdata::ReportPeriod period =
            groupdata::reportPeriodOf(store.headerMonth(), dateOf(todayYear, todayMonth + 1));
        QCOMPARE(period.month, fileMonth);
        // period.year counts years from 2000, so 2024 is expected as 24.
        QCOMPARE(period.year, year - 2000);
        QCOMPARE(period.slot, slot);
    }

    // A list of the month before today is what a run starts with, so loading
    // it agrees with the start-up period.
    void startUpPeriod_data() {
        QTest::addColumn<int>("todayYear");
        QTest::addColumn<int>("todayMonth");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        // On 15 January 2025 the start-up period is the month before, December 2024.
        QTest::newRow("15 January 2025") << 2025 << 0 << 11 << 2024;
        QTest::newRow("15 March 2025") << 2025 << 2 << 1 << 2025;
        QTest::newRow("15 December 2024") << 2024 << 11 << 10 << 2024;
    }
    void startUpPeriod() {
        QFETCH(int, todayYear);
        QFETCH(int, todayMonth);
        QFETCH(int, month);
        QFETCH(int, year);
        const groupdata::ReportPeriod period =
            groupdata::reportPeriodOn(dateOf(todayYear, todayMonth + 1));
        QCOMPARE(period.month, month);
        QCOMPARE(period.year, year - 2000);
        // The slot follows the year's parity, as it does in yearOfFileMonth.
        QCOMPARE(period.slot, year % 2);
    }

    // A load replaces the whole store; nothing of the previous group remains.
    void reloadReplaces() {
        const QString big = path("big.k09"), small = path("small.k09");
        // largestGroup fills the store to 127 publishers and 254 remarks.
        fixture::writeGroupFile(big.toStdString(), fixture::largestGroup());
        fixture::writeGroupFile(small.toStdString(), twoPublishers());
        GroupStore store;
        QCOMPARE(store.loadGroupFile(big.toStdString()), StoreError::None);
        QCOMPARE(store.publisherCount(), 127u);
        QCOMPARE(store.remarkCount(), 254u);
        QCOMPARE(store.loadGroupFile(small.toStdString()), StoreError::None);
        QCOMPARE(store.publisherCount(), 2u);
        QCOMPARE(store.remarkCount(), 1u);
        // Header, two publisher records and one remark entry: nothing of the larger group lingers
        // in the image.
        QCOMPARE(store.groupImage().size(), 3 * recordSize + remarkRecordSize);
        // Publisher 3, past the new count, reads as an empty record.
        QCOMPARE(store.publisher(3).firstName(), std::string());
    }

    // Real memory exhaustion: a fresh process (no other thread's heap to fall
    // back on) with a limited address space loads a file whose remark table
    // does not fit.
    void allocationFailure() {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer needs more address space than the limit leaves");
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
        QSKIP("AddressSanitizer needs more address space than the limit leaves");
#endif
#endif
        // 65535 remark entries ask for a table of about 3 MB.
        const QString file = path("huge.k09");
        // Only the header promises the 65535 entries; allocating them is what has to fail.
        fixture::writeGroupFile(file.toStdString(), twoPublishers().remarkCount(65535));
        const QByteArray target = file.toLocal8Bit();
        // The address-space limit is set in a child that re-executes this binary. The tight limit
        // then never touches the test process, and the child starts with a fresh heap.
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // /proc/self/exe is the running test binary. main sends the flag and the path on to
            // allocationChild.
            execl("/proc/self/exe", "test_group_load", allocationChildFlag, target.constData(),
                  static_cast<char*>(nullptr));
            // Status 4 means the exec itself failed.
            _exit(4);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        // Only status 0 passes. allocationChild returns 1 for a wrong outcome and 3 when it could
        // not set the limit.
        QCOMPARE(WEXITSTATUS(status), 0);
    }

public:
    static constexpr const char* allocationChildFlag = "--allocation-child";

    // Exit status 0 when the load fails as it should: LowMemory and an empty store.
    static int allocationChild(const char* target) {
        GroupStore store;
        long pages = 0;
        // The first field of /proc/self/statm is the process's total size in pages.
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1)
                pages = 0;
            std::fclose(statm);
        }
        rlimit limit{};
        getrlimit(RLIMIT_AS, &limit);
        // The limit is the current size plus 1 MiB (1 << 20), too little for the remark table of
        // about 3 MB.
        limit.rlim_cur = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (1 << 20);
        // Without a page count or an accepted limit, no real test is possible, and status 3
        // reports that.
        if (pages == 0 || setrlimit(RLIMIT_AS, &limit) != 0)
            return 3;
        const StoreError error = store.loadGroupFile(target);
        // Passing needs all of these together: LowMemory reported, and the store left unloaded
        // with nothing in it.
        const bool ok = error == StoreError::LowMemory && !store.isLoaded() &&
                        store.publisherCount() == 0 && store.remarkCount() == 0 &&
                        store.groupImage().empty();
        return ok ? 0 : 1;
    }
};

int main(int argc, char** argv) {
    // Started with the flag and one path, the process runs only the child check and never enters
    // QtTest.
    if (argc == 3 && std::strcmp(argv[1], TestGroupLoad::allocationChildFlag) == 0)
        return TestGroupLoad::allocationChild(argv[2]);
    TestGroupLoad test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_group_load.moc"
