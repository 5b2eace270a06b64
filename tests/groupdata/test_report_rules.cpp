// The rules of a monthly report without a dialog: the pioneer status of a
// cell, which fields and texts show, the credit hours a remark carries, the
// warnings of the month shown and what a commit writes into the record.
#include "groupdata/report_rules.h"

#include <QtTest>

using groupdata::BranchReportLine;
using groupdata::MonthWarnings;
using groupdata::PioneerStatus;
using groupdata::PublisherRecord;

// Declaring the enums as metatypes lets them serve as QTest data columns and be read back by
// QFETCH and QTEST.
Q_DECLARE_METATYPE(PioneerStatus)
Q_DECLARE_METATYPE(BranchReportLine)

namespace {

// All tests address one slot in two distinct months, so a value written to the wrong month shows
// up in the record.
constexpr unsigned slot = 1;
constexpr unsigned reportMonth = 2, lateMonth = 1;

// A record whose every byte differs from its neighbours, so a write to the
// wrong place shows.
PublisherRecord patterned() {
    // Byte i holds (i·7 + 3) modulo 256: byte 0 is 3, byte 1 is 10, byte 37 is 6. Neighbouring
    // bytes always differ by 7 modulo 256, so they are never equal.
    PublisherRecord record;
    for (std::size_t i = 0; i < record.bytes.size(); ++i)
        record.bytes[i] = std::uint8_t(i * 7 + 3);
    return record;
}

} // namespace

class TestReportRules : public QObject {
    Q_OBJECT
private slots:
    void pioneerStatus_data() {
        // The rows expect the status to come from the low two bits of the byte. The other bits are
        // ignored: 0xFC gives Publisher, and 0x46 (low bits 10) gives RegularPioneer.
        QTest::addColumn<int>("statusByte");
        QTest::addColumn<PioneerStatus>("status");
        QTest::newRow("publisher") << 0x00 << PioneerStatus::Publisher;
        QTest::newRow("auxiliary pioneer") << 0x01 << PioneerStatus::AuxiliaryPioneer;
        QTest::newRow("regular pioneer") << 0x02 << PioneerStatus::RegularPioneer;
        QTest::newRow("special pioneer") << 0x03 << PioneerStatus::SpecialPioneer;
        QTest::newRow("other bits, publisher") << 0xFC << PioneerStatus::Publisher;
        QTest::newRow("other bits, regular pioneer") << 0x46 << PioneerStatus::RegularPioneer;
    }
    void pioneerStatus() {
        QFETCH(int, statusByte);
        QFETCH(PioneerStatus, status);
        PublisherRecord record = patterned();
        record.setPioneerStatus(reportMonth, slot, std::uint8_t(statusByte));
        QCOMPARE(record.status(reportMonth, slot), status);

        // Setting the status changes its two bits and nothing else.
        const PublisherRecord before = record;
        record.setStatus(reportMonth, slot, PioneerStatus::AuxiliaryPioneer);
        // Setting AuxiliaryPioneer puts 01 in the low two bits and keeps the rest. For 0x46 this
        // gives 0x45.
        QCOMPARE(int(record.pioneerStatus(reportMonth, slot)), (statusByte & ~3) | 1);
        // Writing the original byte back must restore the whole record, proving setStatus touched
        // only that one cell's byte.
        record.setPioneerStatus(reportMonth, slot, std::uint8_t(statusByte));
        QVERIFY(record.bytes == before.bytes);
    }

    void shownFields_data() {
        // The rows expect studies to show whenever the publisher took part. Hours show only when
        // the publisher also has a nonzero flag, and any nonzero flag counts, even 0x04 with its
        // low two bits clear.
        QTest::addColumn<bool>("participated");
        QTest::addColumn<int>("pioneerFlag");
        QTest::addColumn<bool>("hours");
        QTest::addColumn<bool>("studies");
        QTest::newRow("publisher, no report") << false << 0 << false << false;
        QTest::newRow("publisher who took part") << true << 0 << false << true;
        QTest::newRow("pioneer, no report") << false << 2 << false << false;
        QTest::newRow("pioneer who took part") << true << 1 << true << true;
        QTest::newRow("status bits beyond the status") << true << 0x04 << true << true;
    }
    void shownFields() {
        QFETCH(bool, participated);
        QFETCH(int, pioneerFlag);
        const groupdata::ShownFields shown =
            groupdata::shownFields(participated, std::uint8_t(pioneerFlag));
        QTEST(shown.hours, "hours");
        QTEST(shown.studies, "studies");
    }

    void statusTexts_data() {
        // The rows expect the privilege from the low two bits of its byte, so 0xFD gives 1. The
        // auxiliary box appears for publishers and auxiliary pioneers. Credit shows only for
        // regular pioneers.
        QTest::addColumn<int>("statusByte");
        QTest::addColumn<int>("privilegeByte");
        QTest::addColumn<PioneerStatus>("status");
        QTest::addColumn<int>("privilege");
        QTest::addColumn<bool>("auxiliaryBox");
        QTest::addColumn<bool>("creditShown");
        QTest::newRow("publisher") << 0 << 0 << PioneerStatus::Publisher << 0 << true << false;
        QTest::newRow("auxiliary pioneer, ministerial servant")
            << 1 << 1 << PioneerStatus::AuxiliaryPioneer << 1 << true << false;
        QTest::newRow("regular pioneer, elder")
            << 2 << 2 << PioneerStatus::RegularPioneer << 2 << false << true;
        QTest::newRow("special pioneer, baptized brother")
            << 3 << 3 << PioneerStatus::SpecialPioneer << 3 << false << false;
        QTest::newRow("other bits of both bytes")
            << 0xF6 << 0xFD << PioneerStatus::RegularPioneer << 1 << false << true;
        QTest::newRow("other bits only")
            << 0x04 << 0x04 << PioneerStatus::Publisher << 0 << true << false;
    }
    void statusTexts() {
        QFETCH(int, statusByte);
        QFETCH(int, privilegeByte);
        PublisherRecord record = patterned();
        record.setPioneerStatus(lateMonth, slot, std::uint8_t(statusByte));
        record.setPrivilege(std::uint8_t(privilegeByte));
        const groupdata::StatusTexts texts = groupdata::statusTexts(record, lateMonth, slot);
        QTEST(texts.status, "status");
        QTEST(int(texts.privilege), "privilege");
        QTEST(texts.auxiliaryBox, "auxiliaryBox");
        QTEST(texts.creditShown, "creditShown");
    }

    void loadedCredit_data() {
        // Credit is loaded only for regular pioneers, and only the low byte of the stored value
        // counts. For 0x010C this gives 0x0C, which is 12; status 0x82 has low bits 10, which is
        // regular.
        QTest::addColumn<int>("statusByte");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("credit");
        QTest::newRow("regular pioneer") << 2 << 12 << 12;
        QTest::newRow("regular pioneer, only the low byte") << 0x82 << 0x010C << 12;
        QTest::newRow("auxiliary pioneer") << 1 << 12 << 0;
        QTest::newRow("special pioneer") << 3 << 12 << 0;
        QTest::newRow("publisher") << 0 << 12 << 0;
    }
    void loadedCredit() {
        QFETCH(int, statusByte);
        QFETCH(int, stored);
        PublisherRecord record = patterned();
        record.setPioneerStatus(reportMonth, slot, std::uint8_t(statusByte));
        record.setCreditHours(reportMonth, slot, std::uint16_t(stored));
        QTEST(int(groupdata::loadedCredit(record, reportMonth, slot)), "credit");
    }

    void creditHours_data() {
        QTest::addColumn<int>("hours");
        QTest::addColumn<QByteArray>("remark");
        QTest::addColumn<int>("creditBefore");
        QTest::addColumn<int>("credit");
        QTest::addColumn<QByteArray>("remarkAfter");

        // Without a marker, the credit is at most the room left up to 55 hours. With 40 hours, a
        // remark of "10" keeps 10; with 50 hours it is cut to 5; from 55 hours on it is 0.
        QTest::newRow("within the limit") << 40 << QByteArray("10") << 0 << 10 << QByteArray("10");
        QTest::newRow("limited to 55") << 50 << QByteArray("10") << 0 << 5 << QByteArray("10");
        QTest::newRow("hours above 54") << 60 << QByteArray("10") << 0 << 0 << QByteArray("10");
        QTest::newRow("55 hours leave none")
            << 55 << QByteArray("10") << 0 << 0 << QByteArray("10");
        // A '*' at index 1 to 4 lets the credit reach the larger of 40 and the room up to 55. With
        // 20 hours, "50*" gives 40; with 10 hours it gives 45.
        QTest::newRow("'*' keeps a small credit")
            << 50 << QByteArray("10*") << 0 << 10 << QByteArray("10*");
        QTest::newRow("'*' keeps at most 40")
            << 20 << QByteArray("50*") << 0 << 40 << QByteArray("50*");
        QTest::newRow("'*' and room up to 55")
            << 10 << QByteArray("50*") << 0 << 45 << QByteArray("50*");
        QTest::newRow("'*' above 54 hours")
            << 60 << QByteArray("10*") << 0 << 10 << QByteArray("10*");
        QTest::newRow("'*' at position 4")
            << 20 << QByteArray("1234*") << 0 << 40 << QByteArray("1234*");
        QTest::newRow("'*' at position 0 does not count")
            << 50 << QByteArray("*10") << 0 << 0 << QByteArray("*10");
        QTest::newRow("'*' after position 4 does not count")
            << 50 << QByteArray("10 uur*") << 0 << 5 << QByteArray("10 uur*");
        // A '!' at index up to 5 lifts the limit entirely. Only the first three digits are read,
        // so "12345!" gives 123. The stored byte caps the credit at 255.
        QTest::newRow("'!' lifts the limit")
            << 50 << QByteArray("30!") << 0 << 30 << QByteArray("30!");
        QTest::newRow("'!' at position 5")
            << 50 << QByteArray("12345!") << 0 << 123 << QByteArray("12345!");
        QTest::newRow("'!' after position 5 does not count")
            << 50 << QByteArray("30 uur!") << 0 << 5 << QByteArray("30 uur!");
        QTest::newRow("three digits at most")
            << 0 << QByteArray("1234") << 0 << 55 << QByteArray("1234");
        QTest::newRow("at most 255") << 30 << QByteArray("999!") << 0 << 255 << QByteArray("999!");
        QTest::newRow("one digit") << 30 << QByteArray("7") << 0 << 7 << QByteArray("7");
        // With no remark, a nonzero stored credit builds "<credit> +<word>", where the word is the
        // last argument and the credit is already limited. A credit of 0 builds no remark.
        QTest::newRow("stored credit builds the remark")
            << 30 << QByteArray() << 12 << 12 << QByteArray("12 +Uren");
        QTest::newRow("built remark carries the limited credit")
            << 50 << QByteArray() << 12 << 5 << QByteArray("5 +Uren");
        QTest::newRow("no credit builds no remark") << 30 << QByteArray() << 0 << 0 << QByteArray();
        QTest::newRow("stored credit above 54 hours builds no remark")
            << 60 << QByteArray() << 12 << 0 << QByteArray();
        QTest::newRow("remark without leading digits keeps the stored credit")
            << 30 << QByteArray("ziek geweest") << 3 << 3 << QByteArray("ziek geweest");
        QTest::newRow("remark's number replaces the stored credit")
            << 30 << QByteArray("8 congres") << 20 << 8 << QByteArray("8 congres");
        // One byte a character: the '*' is the fifth character, in reach.
        QTest::newRow("accented letters count once")
            << 50 << QByteArray("20\xe9\xe9*") << 0 << 20 << QByteArray("20\xe9\xe9*");
        // Negative hours widen the room: with −10 hours the room is 65, so a remark of 60 keeps
        // 60.
        QTest::newRow("negative hours") << -10 << QByteArray("60") << 0 << 60 << QByteArray("60");
    }
    void creditHours() {
        QFETCH(int, hours);
        QFETCH(QByteArray, remark);
        QFETCH(int, creditBefore);
        const groupdata::RemarkCredit result =
            groupdata::creditHours(hours, std::uint8_t(creditBefore), remark.toStdString(), "Uren");
        QTEST(int(result.credit), "credit");
        QTEST(QByteArray::fromStdString(result.remark), "remarkAfter");
    }

    // The columns of the warning table: S a special pioneer in the report
    // month or the shown month, L the month list open, O another month than
    // the report month, H hours in the shown cell, F its late flag set.
    void monthWarnings_data() {
        QTest::addColumn<int>("reportStatus");
        QTest::addColumn<int>("shownStatus");
        QTest::addColumn<bool>("listShown");
        QTest::addColumn<bool>("otherMonth");
        QTest::addColumn<bool>("hasHours");
        QTest::addColumn<bool>("lateFlag");
        QTest::addColumn<bool>("specials");
        QTest::addColumn<BranchReportLine>("branchReport");
        QTest::addColumn<bool>("notCounted");

        // The rows expect specialsNotCounted whenever either month's status has low bits 11, even
        // with other bits set, as in 0xF3. They expect notCounted for those rows and for another
        // month with hours but no late flag.
        const auto none = BranchReportLine::None;
        const auto added = BranchReportLine::Added;
        const auto notAdded = BranchReportLine::NotAdded;
        QTest::newRow("special in the report month, no hours")
            << 3 << 0 << false << true << false << false << true << none << true;
        QTest::newRow("special in the shown month, hours")
            << 0 << 3 << false << true << true << true << true << none << true;
        QTest::newRow("special with other status bits, list open")
            << 0xF3 << 0 << true << false << true << false << true << none << true;
        // The branch report line is NotAdded only for another month with hours and no late flag.
        // It is None for specials and for an open list on another month.
        QTest::newRow("other month with hours, not late")
            << 0 << 0 << false << true << true << false << false << notAdded << true;
        QTest::newRow("other month with hours, already late")
            << 0 << 1 << false << true << true << true << false << added << false;
        QTest::newRow("other month without hours")
            << 2 << 0 << false << true << false << false << false << added << false;
        QTest::newRow("other month without hours, late")
            << 0 << 0 << false << true << false << true << false << added << false;
        QTest::newRow("list open, hours")
            << 0 << 0 << true << true << true << false << false << none << false;
        QTest::newRow("list open, no hours")
            << 0 << 0 << true << true << false << false << false << none << false;
        QTest::newRow("report month with hours")
            << 1 << 1 << false << false << true << false << false << added << false;
        QTest::newRow("report month with hours, list open")
            << 0 << 0 << true << false << true << false << false << added << false;
        QTest::newRow("report month without hours")
            << 2 << 2 << false << false << false << true << false << none << false;
    }
    void monthWarnings() {
        QFETCH(int, reportStatus);
        QFETCH(int, shownStatus);
        QFETCH(bool, listShown);
        QFETCH(bool, otherMonth);
        QFETCH(bool, hasHours);
        QFETCH(bool, lateFlag);
        // When the report month itself is shown, its status byte is the shown cell's status, so
        // shownStatus is written only for another month.
        const unsigned shown = otherMonth ? lateMonth : reportMonth;
        PublisherRecord record = patterned();
        record.setPioneerStatus(reportMonth, slot, std::uint8_t(reportStatus));
        if (otherMonth)
            record.setPioneerStatus(shown, slot, std::uint8_t(shownStatus));

        const MonthWarnings warnings = groupdata::monthWarnings(record, slot, shown, reportMonth,
                                                                hasHours, listShown, lateFlag);
        QCOMPARE(warnings.otherMonth, otherMonth);
        QCOMPARE(warnings.alreadyEntered, hasHours);
        QTEST(warnings.specialsNotCounted, "specials");
        QTEST(warnings.branchReport, "branchReport");
        QTEST(warnings.notCounted, "notCounted");
        QFETCH(bool, notCounted);
        // The late flag must be set exactly when another month is shown and its report is counted.
        QCOMPARE(warnings.setsLateFlag(), otherMonth && !notCounted);
    }

    void storeFields_data() {
        QTest::addColumn<int>("statusBefore");
        QTest::addColumn<int>("studiesBefore");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<bool>("auxiliary");
        QTest::addColumn<unsigned>("hours");
        QTest::addColumn<unsigned>("studies");
        QTest::addColumn<int>("statusAfter");
        QTest::addColumn<int>("studiesAfter");
        QTest::addColumn<bool>("participated");

        // A tick for auxiliary sets bit 0 of a publisher's byte (0x00 becomes 0x01). Unticking
        // clears it and keeps the other bits (0xA5 becomes 0xA4). Bytes with low bits 10 or 11
        // never change.
        QTest::newRow("publisher ticks auxiliary")
            << 0x00 << 0x0000 << true << true << 0u << 2u << 0x01 << 0x0802 << true;
        QTest::newRow("auxiliary unticked keeps other bits")
            << 0xA5 << 0x0000 << true << false << 10u << 0u << 0xA4 << 0x0800 << true;
        QTest::newRow("regular pioneer's byte never changes")
            << 0x06 << 0x0000 << true << true << 50u << 1u << 0x06 << 0x0801 << true;
        QTest::newRow("special pioneer's byte never changes")
            << 0x03 << 0x0000 << false << false << 0u << 0u << 0x03 << 0x0000 << false;
        // In the studies word, the low ten bits take the count, bit 11 (0x0800) marks taking part,
        // bit 10 is cleared and bits 12 to 15 are kept. So 0xF7FF with 5 studies becomes 0xF805.
        QTest::newRow("bit 10 cleared, bits 12..15 kept")
            << 0x00 << 0xF7FF << false << false << 0u << 5u << 0x00 << 0xF805 << true;
        // Taking part is true when ticked, or when hours or studies are nonzero. Placements,
        // videos and return visits are nonzero in every row and do not count on their own.
        QTest::newRow("hours alone mark the report")
            << 0x01 << 0x0000 << false << true << 3u << 0u << 0x01 << 0x0800 << true;
        QTest::newRow("unticked without numbers clears participated")
            << 0x00 << 0x0803 << false << false << 0u << 0u << 0x00 << 0x0000 << false;
        // A studies count of 0x0401 keeps only its low ten bits, 1, plus the taking-part bit,
        // giving 0x0801.
        QTest::newRow("studies above ten bits")
            << 0x00 << 0x0000 << false << false << 0u << 0x0401u << 0x00 << 0x0801 << true;
    }
    void storeFields() {
        QFETCH(int, statusBefore);
        QFETCH(int, studiesBefore);
        QFETCH(bool, ticked);
        QFETCH(bool, auxiliary);
        QFETCH(unsigned, hours);
        QFETCH(unsigned, studies);
        PublisherRecord record = patterned();
        record.setPioneerStatus(lateMonth, slot, std::uint8_t(statusBefore));
        record.setStudies(lateMonth, slot, std::uint16_t(studiesBefore));
        const PublisherRecord before = record;

        groupdata::ReportFields fields;
        fields.placements = 4095;
        fields.videos = 0x12345; // wider than the cell: its low 16 bits are stored
        fields.hours = hours;
        fields.returnVisits = 511;
        fields.studies = studies;
        fields.participatedTicked = ticked;
        fields.auxiliaryTicked = auxiliary;
        // The credit is stored as given, whatever the status.
        fields.credit = 17;
        QTEST(groupdata::storeFields(record, lateMonth, slot, fields), "participated");

        QTEST(int(record.pioneerStatus(lateMonth, slot)), "statusAfter");
        QTEST(int(record.studies(lateMonth, slot)), "studiesAfter");
        QCOMPARE(int(record.placements(lateMonth, slot)), 4095);
        QCOMPARE(int(record.videos(lateMonth, slot)), 0x2345);
        QCOMPARE(unsigned(record.hours(lateMonth, slot)), hours);
        QCOMPARE(int(record.returnVisits(lateMonth, slot)), 511);
        QCOMPARE(int(record.creditHours(lateMonth, slot)), 17);

        // Nothing but the cell's own values moves.
        PublisherRecord restored = record;
        // Putting back each category's earlier value and the old status byte must give the
        // original bytes. This shows storeFields wrote nothing outside this cell.
        for (unsigned category :
             {groupdata::Placements, groupdata::Videos, groupdata::Hours, groupdata::ReturnVisits,
              groupdata::Studies, groupdata::CreditHours})
            restored.setCellValue(category, lateMonth, slot,
                                  before.cellValue(category, lateMonth, slot));
        restored.setPioneerStatus(lateMonth, slot, std::uint8_t(statusBefore));
        QVERIFY(restored.bytes == before.bytes);
    }
};

// No application object is made; the rules are plain functions on records.
QTEST_APPLESS_MAIN(TestReportRules)
#include "test_report_rules.moc"
