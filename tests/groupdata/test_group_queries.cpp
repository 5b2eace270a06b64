// Queries and changes on a loaded group: reports, names, contacts, values,
// remarks and late flags.
#include "store_test_support.h"

#include <QtTest>

#include <memory>

using groupdata::GroupStore;
using groupdata::recordSize;
using groupdata::RemarkLookup;
using groupdata::remarkRecordSize;
using groupdata::StoreError;

// Builds group files in memory with the fixture helpers, loads them into a GroupStore and checks
// its queries and edits on them through Qt Test. Every load goes through loadGroupBytes, which
// replaces the store, so tests share only the temporary directory and the fixed report month and
// year slot. Each data-driven check pairs a _data method that declares columns and rows with a
// body that reads them back by QFETCH. Publisher 1 is the one under test, and withSecond adds a
// second one so that per-publisher state can be told apart. The remark checks follow the table
// through lookup, reservation, storing, linking by the caller, filling up and a save and reload
// round trip.
class TestGroupQueries : public QObject {
    Q_OBJECT

    // The report whose absence the contact state looks at; the file's month
    // and the year it falls in are not what these tests are about.
    static constexpr unsigned reportMonth = 4, yearSlot = 1;

    // Used only for the save and reload of a full remark table; initTestCase checks that it could
    // be created.
    QTemporaryDir dir;
    // Replaced on each load, so nothing one test reserves or edits is seen by the next.
    std::unique_ptr<GroupStore> store;

    // Loads the bytes of a group file into a fresh store; publisher 1 is the
    // one under test.
    void loadGroupBytes(const std::vector<std::uint8_t>& bytes) {
        // A new store is made before loading, so remark counts and flags always start from the
        // file's bytes.
        store = std::make_unique<GroupStore>();
        QCOMPARE(loadBytes(*store, bytes), StoreError::None);
        QVERIFY(store->publisherCount() >= 1);
    }
    // Serialises the fixture group with buildGroupFile and loads those bytes, so the fixture's
    // layout and the store's parsing are checked together.
    void loadGroup(const fixture::Group& group) { loadGroupBytes(fixture::buildGroupFile(group)); }
    // The publisher under test, a second one, and remarks "opmerking 1".. in
    // entries 1..remarks.
    static fixture::Group withSecond(const fixture::Publisher& p, int remarks) {
        fixture::Group group;
        // Publishers are numbered in the order they are added: the given one is 1 and "Tweede" is
        // 2, which is why publisher 3 serves as a missing one.
        group.publisher(p).publisher(fixture::Publisher("Tweede", "Verkondiger"));
        for (int i = 1; i <= remarks; ++i)
            group.remark("opmerking " + std::to_string(i));
        return group;
    }
    void loadOne(const fixture::Publisher& p, int remarks = 0) {
        loadGroup(withSecond(p, remarks));
    }
    // Gathers publisher 1's phones and email for the fixed month and slot; the email is kept only
    // while that report is missing.
    groupdata::PublisherContact contactOf(unsigned publisher) const {
        return groupdata::gatherContacts(*store, publisher, reportMonth, yearSlot);
    }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    // A cell counts as reported when it participated or carries any nonzero remark link, even one
    // past a two-entry table such as 900.
    void reportMissing_data() {
        QTest::addColumn<bool>("participated");
        QTest::addColumn<int>("remarkIndex");
        QTest::addColumn<bool>("missing");
        QTest::newRow("nothing") << false << 0 << true;
        QTest::newRow("participated") << true << 0 << false;
        QTest::newRow("remark only") << false << 2 << false;
        QTest::newRow("link past the table") << false << 900 << false;
    }
    void reportMissing() {
        QFETCH(bool, participated);
        QFETCH(int, remarkIndex);
        QFETCH(bool, missing);
        fixture::Cell cell(4, 1);
        // Studies and hours are set in every row, so the "nothing" row shows that these values
        // alone do not make a report.
        cell.participated(participated).studies(3).hours(12);
        if (remarkIndex)
            cell.remarkIndex(static_cast<std::uint16_t>(remarkIndex));
        loadOne(fixture::Publisher("A", "B").cell(cell), 2);
        QCOMPARE(store->isReportMissing(1, 4, 1), missing);
        // The neighbouring slot and month are separate reports.
        QVERIFY(store->isReportMissing(1, 4, 0));
        QVERIFY(store->isReportMissing(1, 5, 1));
        QVERIFY(!store->isReportMissing(3, 4, 1)); // no such publisher
    }

    void displayName_data() {
        QTest::addColumn<bool>("lastNameFirst");
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("first name first") << false << QByteArray("Voornaam Achternaam");
        QTest::newRow("last name first") << true << QByteArray("Achternaam, Voornaam");
    }
    void displayName() {
        QFETCH(bool, lastNameFirst);
        QFETCH(QByteArray, name);
        loadOne(fixture::Publisher("Voornaam", "Achternaam"));
        QCOMPARE(QByteArray::fromStdString(store->displayName(1, lastNameFirst)), name);
    }

    // The names are UTF-8 in the source, but the expected result holds one byte each for ç and ë,
    // so the file stores them in a single-byte code page and displayName returns them unconverted.
    void displayNameKeepsCodePage() {
        loadOne(fixture::Publisher("Françoise", "Zoë"));
        QCOMPARE(store->displayName(1, false), std::string("Fran\xE7oise Zo\xEB"));
    }

    // Row names give the field lengths: a field is usable from six characters on, blanks included,
    // so "12345" and "1234" are dropped while "  1234" is kept; empty fields are dropped and the
    // order is kept.
    void phones_data() {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("usable");
        QTest::newRow("5, 10, 0") << QStringList{"12345", "0612345678", ""}
                                  << QStringList{"0612345678"};
        QTest::newRow("11, 0, 11") << QStringList{"030-1234567", "", "020-7654321"}
                                   << QStringList{"030-1234567", "020-7654321"};
        QTest::newRow("6 counts, blanks count")
            << QStringList{"123456", "  1234", "1234"} << QStringList{"123456", "  1234"};
        QTest::newRow("none") << QStringList{"", "", ""} << QStringList{};
        QTest::newRow("all three") << QStringList{"111111", "222222", "333333"}
                                   << QStringList{"111111", "222222", "333333"};
    }
    void phones() {
        QFETCH(QStringList, fields);
        QFETCH(QStringList, usable);
        loadOne(fixture::Publisher("A", "B").phones(
            fields[0].toStdString(), fields[1].toStdString(), fields[2].toStdString()));
        const std::vector<std::string> numbers = store->usablePhones(1);
        QCOMPARE(numbers.size(), std::size_t(usable.size()));
        for (int i = 0; i < usable.size(); ++i)
            QCOMPARE(QString::fromStdString(numbers[std::size_t(i)]), usable[i]);
        // The contact state copies the usable phones and starts its cursor on the first one.
        groupdata::PublisherContact contact = contactOf(1);
        QVERIFY(contact.phoneList == numbers);
        QCOMPARE(contact.phoneCount(), unsigned(usable.size()));
        QCOMPARE(contact.phoneCursor, 0u);
        // Stepping on shows each number in turn, then the first again.
        for (int step = 0; step <= usable.size(); ++step) {
            QCOMPARE(QString::fromStdString(contact.shownPhone()),
                     usable.value(usable.isEmpty() ? 0 : step % usable.size()));
            contact.nextPhone();
        }
        // listPhone(false) gives the first usable number and listPhone(true) the second;
        // QStringList::value yields an empty string past the end, so fewer numbers must give "".
        QCOMPARE(QString::fromStdString(store->listPhone(1, false)), usable.value(0));
        QCOMPARE(QString::fromStdString(store->listPhone(1, true)), usable.value(1));
    }

    // listPhone serves the printed list of any publisher; the contact state
    // is the selected publisher's own.
    void listPhoneBesideContact() {
        fixture::Group group;
        // Publisher 2's "12" is too short, which makes "0303333333" its second usable number.
        group.publisher(fixture::Publisher("A", "B").phones("0301111111").email("a@b.nl"))
            .publisher(fixture::Publisher("C", "D").phones("12", "0302222222", "0303333333"));
        loadGroup(group);
        // Publisher 1 has no cell for the report month, so the report is missing and its email is
        // gathered.
        const groupdata::PublisherContact contact = contactOf(1);
        QCOMPARE(store->listPhone(2, true), std::string("0303333333"));
        QCOMPARE(contact.phoneCount(), 1u);
        QCOMPARE(contact.phoneList[0], std::string("0301111111"));
        QCOMPARE(contact.contactEmail, std::string("a@b.nl"));
    }

    void contactEmail_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("reported");
        QTest::addColumn<QString>("contact");
        QTest::newRow("blanks trimmed")
            << " \tanna@example.nl  " << true << false << "anna@example.nl";
        QTest::newRow("at sign first") << "@example.nl" << false << false << "";
        QTest::newRow("no at sign") << "anna.example.nl" << false << false << "";
        QTest::newRow("no dot after at sign") << "anna.b@example" << false << false << "";
        QTest::newRow("shortest") << "a@b.c" << true << false << "a@b.c";
        QTest::newRow("report present") << "anna@example.nl" << true << true << "";
    }
    void contactEmail() {
        QFETCH(QString, email);
        QFETCH(bool, valid);
        QFETCH(bool, reported);
        QFETCH(QString, contact);
        loadOne(fixture::Publisher("A", "B")
                    .email(email.toStdString())
                    .cell(fixture::Cell(reportMonth, yearSlot).participated(reported)));
        std::string gathered = contactOf(1).contactEmail;
        QCOMPARE(QString::fromStdString(gathered), contact);
        // The gathered address is trimmed already: a second check leaves it be.
        QCOMPARE(groupdata::isContactEmailValid(gathered), !contact.isEmpty());
        QCOMPARE(QString::fromStdString(gathered), contact);

        std::string address = email.toStdString();
        QCOMPARE(groupdata::isContactEmailValid(address), valid);
        QCOMPARE(QString::fromStdString(address), email.trimmed());
    }

    // Categories 0 to 7 read the fields set below, 8 yields 0; the studies category gives only the
    // count 3, without the 0xF000 bits from studiesBits.
    void categoryValue_data() {
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("value");
        QTest::newRow("placements") << 0 << 11;
        QTest::newRow("videos") << 1 << 12;
        QTest::newRow("hours") << 2 << 300;
        QTest::newRow("return visits") << 3 << 14;
        QTest::newRow("studies: count only") << 4 << 3;
        QTest::newRow("remark index") << 5 << 0x1234;
        QTest::newRow("credit hours") << 6 << 200;
        QTest::newRow("category 7") << 7 << 0xBEEF;
        QTest::newRow("no such category") << 8 << 0;
    }
    void categoryValue() {
        QFETCH(int, category);
        QFETCH(int, value);
        // The last cell of the year, in slot 2, so that a wrong stride shows.
        loadOne(fixture::Publisher("A", "B")
                    .cell(fixture::Cell(11, 2)
                              .placements(11)
                              .videos(12)
                              .hours(300)
                              .returnVisits(14)
                              .studies(3)
                              .studiesBits(0xF000)
                              .participated()
                              .remarkIndex(0x1234)
                              .creditHours(200)
                              .extra(0xBEEF))
                    .cell(fixture::Cell(11, 1).hours(1).studies(1)));
        // Month 11 slot 2 must give the first cell's values, not those of its slot 1 neighbour
        // with hours 1 and studies 1.
        QCOMPARE(int(store->categoryValue(1, 11, 2, category)), value);
    }

    // With five remarks loaded, findRemark gives entry 0 and no text for a link of 0 or past the
    // table, while reserveRemark returns a valid linked entry or else appends blank entry 6.
    void remarkLookup_data() {
        QTest::addColumn<int>("link");
        QTest::addColumn<bool>("lookupOnly");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("countAfter");
        QTest::newRow("lookup, none") << 0 << true << 0 << "" << 5;
        QTest::newRow("lookup, valid") << 3 << true << 3 << "opmerking 3" << 5;
        QTest::newRow("lookup, past the table") << 6 << true << 0 << "" << 5;
        QTest::newRow("open, valid") << 5 << false << 5 << "opmerking 5" << 5;
        QTest::newRow("open, none reserves") << 0 << false << 6 << "" << 6;
        QTest::newRow("open, past the table reserves") << 77 << false << 6 << "" << 6;
    }
    void remarkLookup() {
        QFETCH(int, link);
        QFETCH(bool, lookupOnly);
        QFETCH(int, entry);
        QFETCH(QString, text);
        QFETCH(int, countAfter);
        loadOne(fixture::Publisher("A", "B").cell(
                    fixture::Cell(4, 1).remarkIndex(static_cast<std::uint16_t>(link))),
                5);
        const RemarkLookup found =
            lookupOnly ? store->findRemark(1, 4, 1) : store->reserveRemark(1, 4, 1);
        QCOMPARE(int(found.entry), entry);
        QCOMPARE(QString::fromStdString(found.text), text);
        // The table is far from full, so no row reports an error.
        QCOMPARE(found.error, StoreError::None);
        QCOMPARE(int(store->remarkCount()), countAfter);
        // Entry 6 equals a default record in every row: a fresh reservation is blank, and an entry
        // past the table reads as blank too.
        QCOMPARE(store->remark(6).bytes, groupdata::RemarkRecord().bytes);
        // The cell is linked by the caller, not here.
        QCOMPARE(int(store->publisher(1).remarkIndex(4, 1)), link);
    }

    // The table grows past the 100 spare entries up to 254, then refuses new
    // entries while every existing one stays editable.
    void remarkTableGrowsUntilFull() {
        loadOne(fixture::Publisher("A", "B"));
        QCOMPARE(store->remarkCount(), 0u);
        // Storing text into each reserved entry makes it used, so each reserveRemark appends the
        // next entry and entry i is returned on pass i.
        for (unsigned i = 1; i <= GroupStore::maxRemarks; ++i) {
            const RemarkLookup reserved = store->reserveRemark(1, 4, 1);
            QCOMPARE(reserved.error, StoreError::None);
            QCOMPARE(reserved.entry, i);
            QVERIFY(store->storeRemark(1, 4, 1, i, "opmerking " + std::to_string(i)));
        }
        QCOMPARE(store->remarkCount(), 254u);

        const RemarkLookup refused = store->reserveRemark(1, 4, 1);
        QCOMPARE(refused.entry, 0u);
        QCOMPARE(refused.error, StoreError::RemarkTableFull);
        QCOMPARE(store->remarkCount(), 254u);
        // A full table refuses only new entries: entries 17 and 254 can still be written, while
        // 255 lies past the table.
        QVERIFY(store->storeRemark(1, 4, 1, 17, "bijgewerkt"));
        QVERIFY(store->storeRemark(1, 4, 1, 254, "laatste"));
        QVERIFY(!store->storeRemark(1, 4, 1, 255, "te veel"));

        // Saving and reloading into a separate store shows that the full table and its edits
        // survive the file round trip.
        const std::string out = dir.filePath("full.k09").toStdString();
        QCOMPARE(store->saveGroupFile(out), StoreError::None);
        GroupStore reread;
        QCOMPARE(reread.loadGroupFile(out), StoreError::None);
        QCOMPARE(reread.remarkCount(), 254u);
        QCOMPARE(reread.remark(17).text(), std::string("bijgewerkt"));
        QCOMPARE(reread.remark(200).text(), std::string("opmerking 200"));
        QCOMPARE(reread.remark(254).text(), std::string("laatste"));
    }

    // Showing cells without a remark reserves no more than one blank entry at
    // a time; a text or a link makes it used, and the next cell gets a new one.
    void blankReservationIsReused() {
        loadOne(fixture::Publisher("A", "B"), 3);
        // With three remarks, the first reservation appends entry 4; another month or publisher
        // gets the same entry while it is blank and unlinked, so the count stays 4.
        QCOMPARE(store->reserveRemark(1, 4, 1).entry, 4u);
        QCOMPARE(store->reserveRemark(1, 5, 1).entry, 4u);
        QCOMPARE(store->reserveRemark(2, 4, 1).entry, 4u);
        QCOMPARE(store->remarkCount(), 4u);

        // Text makes entry 4 used, so the next reservation appends entry 5.
        QVERIFY(store->storeRemark(1, 5, 1, 4, "ziek"));
        QCOMPARE(store->reserveRemark(1, 6, 1).entry, 5u);

        // The record is changed on a copy and written back with replacePublisher; a link alone,
        // with no text, also makes entry 5 used.
        groupdata::PublisherRecord rec = store->publisher(2);
        rec.setRemarkIndex(4, 1, 5); // a committed report links the blank entry
        store->replacePublisher(2, rec);
        QCOMPARE(store->reserveRemark(1, 7, 1).entry, 6u);
        QCOMPARE(store->remarkCount(), 6u);
    }

    // A full table still hands back the cell's existing remark for editing.
    void fullTableKeepsExistingRemark() {
        fixture::Group group;
        group.publisher(fixture::Publisher("A", "B").cell(fixture::Cell(4, 1).remarkIndex(200)))
            .publisher(fixture::Publisher("C", "D"));
        // 254 remarks fill the table before any reservation.
        for (int i = 1; i <= 254; ++i)
            group.remark("r" + std::to_string(i));
        loadGroup(group);
        // Even though the table is full, the cell's linked entry 200 comes back with its text and
        // no error.
        const RemarkLookup found = store->reserveRemark(1, 4, 1);
        QCOMPARE(found.entry, 200u);
        QCOMPARE(found.text, std::string("r200"));
        QCOMPARE(found.error, StoreError::None);
        QVERIFY(store->storeRemark(1, 4, 1, 200, "nieuwe tekst"));
        QCOMPARE(store->remark(200).text(), std::string("nieuwe tekst"));
    }

    // Text is stored as given, percent signs included, and cut to 36 bytes; empty text or a
    // leading blank stores nothing and clears the cell's link, while entry 0 or 3, outside a
    // two-entry table, is refused with the link unchanged.
    void storeRemark_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("entry");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QByteArray>("entryText");
        QTest::addColumn<int>("linkAfter");
        QTest::newRow("plain") << QByteArray("ziek geweest") << 2 << true
                               << QByteArray("ziek geweest") << 2;
        QTest::newRow("percent sign")
            << QByteArray("100% %s %1") << 2 << true << QByteArray("100% %s %1") << 2;
        QTest::newRow("cut to 36") << QByteArray(40, 'x') << 2 << true << QByteArray(36, 'x') << 2;
        QTest::newRow("empty clears the link")
            << QByteArray() << 2 << false << QByteArray("opmerking 2") << 0;
        QTest::newRow("leading blank clears the link")
            << QByteArray(" ziek") << 2 << false << QByteArray("opmerking 2") << 0;
        QTest::newRow("no such entry") << QByteArray("ziek") << 3 << false << QByteArray() << 2;
        QTest::newRow("entry 0") << QByteArray("ziek") << 0 << false << QByteArray() << 2;
    }
    void storeRemark() {
        QFETCH(QByteArray, text);
        QFETCH(int, entry);
        QFETCH(bool, stored);
        QFETCH(QByteArray, entryText);
        QFETCH(int, linkAfter);
        std::vector<std::uint8_t> bytes = fixture::buildGroupFile(
            withSecond(fixture::Publisher("A", "B").cell(fixture::Cell(4, 1).remarkIndex(2)), 2));
        // Bytes 37..47 of an entry are not the program's and must stay.
        if (entry >= 1 && entry <= 2) {
            // The remark entries start after 3 * recordSize bytes of the built file; for entry 2
            // the tail is at 3 * recordSize + remarkRecordSize + 37.
            const std::size_t tail =
                3 * recordSize + std::size_t(entry - 1) * remarkRecordSize + 37;
            // The 11 bytes fill offsets 37 through the entry's last byte, so any write there shows
            // in the check below.
            std::fill_n(bytes.begin() + std::ptrdiff_t(tail), 11, 0x5A);
        }
        loadGroupBytes(bytes);
        QCOMPARE(store->storeRemark(1, 4, 1, unsigned(entry), text.toStdString()), stored);
        QCOMPARE(QByteArray::fromStdString(store->remark(unsigned(entry)).text()), entryText);
        QCOMPARE(int(store->publisher(1).remarkIndex(4, 1)), linkAfter);
        // Storing never adds entries, so the count stays 2 in every row.
        QCOMPARE(int(store->remarkCount()), 2);
        if (entry >= 1 && entry <= 2) {
            const auto rec = store->remark(unsigned(entry));
            // Byte 36 stays 0 even after a 40-character text, so the text never runs into the kept
            // tail.
            QCOMPARE(rec.bytes[36], 0);
            QVERIFY(std::all_of(rec.bytes.begin() + 37, rec.bytes.end(),
                                [](std::uint8_t b) { return b == 0x5A; }));
        }
    }

    // Storing into the entry just reserved adds no further entry and no link.
    void storeAfterReserveAddsNothing() {
        // With five remarks, the reservation appends entry 6; storing into it keeps the count at 6
        // and the cell link at 0.
        loadOne(fixture::Publisher("A", "B"), 5);
        QCOMPARE(store->reserveRemark(1, 4, 1).entry, 6u);
        QVERIFY(store->storeRemark(1, 4, 1, 6, "nieuw"));
        QCOMPARE(store->remarkCount(), 6u);
        QCOMPARE(store->publisher(1).remarkIndex(4, 1), 0);
        QCOMPARE(store->remark(6).text(), std::string("nieuw"));
    }

    // Months count from 0; January to June sit at bytes 152 to 157 and July to December at 161 to
    // 166, so July is 161, not 158.
    void lateFlags_data() {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("byte");
        QTest::newRow("January") << 0 << 152;
        QTest::newRow("June") << 5 << 157;
        QTest::newRow("July") << 6 << 161;
        QTest::newRow("August") << 7 << 162;
        QTest::newRow("December") << 11 << 166;
    }
    void lateFlags() {
        QFETCH(int, month);
        QFETCH(int, byte);
        loadOne(fixture::Publisher("A", "B"));
        // Comparing the whole record shows that setLateFlag writes 1 into that one byte and
        // changes nothing else.
        const auto before = store->publisher(1).bytes;
        store->setLateFlag(1, unsigned(month));
        auto expected = before;
        expected[std::size_t(byte)] = 1;
        QVERIFY(store->publisher(1).bytes == expected);
        for (int m = 0; m < 12; ++m)
            QCOMPARE(store->isLateFlag(1, unsigned(m)), m == month);
        // The flag belongs to publisher 1's record only.
        QVERIFY(!store->isLateFlag(2, unsigned(month)));
    }

    // Only the value 1 means late.
    void lateFlagOtherValues() {
        // Byte 153 (February) holds 2 and byte 163 (September) holds 1, so only September reads as
        // late.
        loadOne(fixture::Publisher("A", "B").patch(153, {2}).patch(163, {1}));
        QVERIFY(!store->isLateFlag(1, 1));
        QVERIFY(store->isLateFlag(1, 8));
    }
};

// Runs the slots without creating a QApplication; the moc include supplies the meta-object code
// that the slots in this file need.
QTEST_APPLESS_MAIN(TestGroupQueries)
#include "test_group_queries.moc"
