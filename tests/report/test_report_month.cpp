// Late reports: the month list, the warning text and the late flag a commit
// sets.
#include "report_bench.h"

using namespace bench;
using fixture::Cell;
using fixture::Group;
using fixture::Publisher;
using platform::IDCANCEL;
using platform::IDOK;

namespace {

constexpr unsigned february = 1;

// Builds the first warning line for a shown month whose cell already holds hours; the expected
// texts join it to a second line with a newline, and a month without hours gives an empty first
// line instead.
QString alreadyEntered(const QString& month) {
    return "- WAARSCHUWING - Het bericht van deze verkondiger voor de maand " + month +
           " is reeds ingevuld";
}
// Second warning line when a late report is not counted in the March report; every row that
// expects it also expects notCounted 1.
const QString notAdded =
    "De wijzigingen worden NIET toegevoegd in het Maart-bericht naar het bijkantoor";
// The trailing blank is part of the text the dialog shows, and the comparison is exact.
const QString added = "De wijzigingen worden toegevoegd in het Maart-bericht naar het bijkantoor ";
// Second line whenever the shown month or the report month has pioneer status 3; it too comes with
// notCounted 1.
const QString specials =
    "Speciale pioniers worden NIET MEEGETELD in het bericht voor het Bijkantoor";

// The cast yields null if the control is not a QListWidget; the tests need one to read rows and
// click items.
QListWidget* monthList(ReportBench& b) {
    return qobject_cast<QListWidget*>(b.control(res::IDC_MONTH_LIST));
}

} // namespace

// Each slot starts its own ReportBench on a March group with a single publisher and drives the
// report dialog by keys and clicks, so no state carries over between slots.
class ReportMonthTest : public QObject {
    Q_OBJECT
private slots:
    void warnings_data();
    void warnings();
    void monthListShowsAndReloads();
    void doubleClickClosesList();
    void lateReportWritesShownMonthOnly();
    void lateMonthFollowsItsPioneerStatus_data();
    void lateMonthFollowsItsPioneerStatus();
    void fullRemarkTableToldOncePerMonth();
    void monthName();
};

// Each row picks the month shown (February or March), the hours in that month, the month with
// status 3, whether the late flag is set beforehand and whether the month list stays open. It then
// gives the warning text and the notCounted and late flag that should follow.
void ReportMonthTest::warnings_data() {
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("specialIn"); // -1 nowhere, else the month with status 3
    QTest::addColumn<bool>("lateBefore");
    QTest::addColumn<bool>("listOpen");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("notCounted");
    QTest::addColumn<bool>("lateAfter");

    const int feb = int(february), mar = int(march);
    // Read together, the rows give the order of the checks. Status 3 in either month adds the
    // specials line and sets notCounted, ahead of the late rules. Another month with hours is not
    // added unless it was already late. One without hours is added and flagged late. An open list
    // shows only the first line.
    QTest::newRow("special in report month, no hours")
        << feb << 0 << mar << false << false << "\n" + specials << 1 << false;
    QTest::newRow("special in shown month, hours")
        << feb << 10 << feb << false << false << alreadyEntered("Februari") + "\n" + specials << 1
        << false;
    QTest::newRow("special in report month, shown there")
        << mar << 10 << mar << false << false << alreadyEntered("Maart") + "\n" + specials << 1
        << false;
    QTest::newRow("other month with hours, not late")
        << feb << 10 << -1 << false << false << alreadyEntered("Februari") + "\n" + notAdded << 1
        << false;
    QTest::newRow("other month with hours, already late")
        << feb << 10 << -1 << true << false << alreadyEntered("Februari") + "\n" + added << 0
        << true;
    QTest::newRow("other month without hours")
        << feb << 0 << -1 << false << false << "\n" + added << 0 << true;
    QTest::newRow("list open, hours")
        << feb << 10 << -1 << false << true << alreadyEntered("Februari") << 0 << false;
    QTest::newRow("list open, no hours") << feb << 0 << -1 << false << true << "" << 0 << false;
    QTest::newRow("report month with hours")
        << mar << 10 << -1 << false << false << alreadyEntered("Maart") + "\n" + added << 0
        << false;
    // The report month without hours is the one case with no warning at all.
    QTest::newRow("report month without hours")
        << mar << 0 << -1 << false << false << "" << 0 << false;
}

void ReportMonthTest::warnings() {
    QFETCH(int, month);
    QFETCH(int, hours);
    QFETCH(int, specialIn);
    QFETCH(bool, lateBefore);
    QFETCH(bool, listOpen);
    Publisher p("Anna", "Bakker");
    // Only the chosen month gets hours and the participated tick, and only the specialIn month
    // gets status 3, the rest status 1.
    for (unsigned m : {february, march})
        p.cell(Cell(m)
                   .pioneerStatus(int(m) == specialIn ? 3 : 1)
                   .participated(int(m) == month && hours)
                   .hours(int(m) == month ? std::uint16_t(hours) : 0));
    // Flags the shown month late before the dialog opens, for the already-late row.
    if (lateBefore)
        p.late(unsigned(month));
    ReportBench b;
    Session& run = b.start(Group().month(march).publisher(p));
    CReportDlg& dlg = b.open(1);
    // For February, Alt+C opens the list on March and Up moves to February, which loads it at
    // once; Enter closes the list unless the row keeps it open.
    if (month != int(march)) {
        b.alt(Qt::Key_C);
        QCOMPARE(b.focusId(), res::IDC_MONTH_LIST);
        b.key(Qt::Key_Up);
        QCOMPARE(dlg.dialogMonth, month);
        if (!listOpen) {
            b.key(Qt::Key_Return);
            QVERIFY(!b.shown(res::IDC_MONTH_LIST));
        }
    }
    // The warning is checked before any commit; with the list open the test ends right after these
    // checks.
    QTEST(b.text(res::IDC_WARNING_TEXT), "text");
    QTEST(dlg.notCounted, "notCounted");
    // otherMonth is 1 exactly when the shown month is not the report month.
    QCOMPARE(dlg.otherMonth, month != int(march) ? 1 : 0);
    if (listOpen)
        return;
    // OK commits, after which the late flag is read for the shown month and March is checked never
    // to be flagged.
    QTest::mouseClick(b.control(IDOK), Qt::LeftButton);
    QVERIFY(!dlg.isRunning());
    QTEST(run.store().isLateFlag(1, unsigned(month)), "lateAfter");
    QCOMPARE(run.store().isLateFlag(1, march), false);
}

void ReportMonthTest::monthListShowsAndReloads() {
    ReportBench b;
    Session& run = b.start(Group().month(march).publisher(
        Publisher("Anna", "Bakker").cell(Cell(february).participated().studies(3))));
    CReportDlg& dlg = b.open(1);
    // Anna has no March report, so the studies field starts hidden; it shows once a month with
    // participation is loaded.
    QVERIFY(!b.shown(res::IDC_STUDIES));

    b.alt(Qt::Key_C);
    QVERIFY(b.shown(res::IDC_MONTH_LIST));
    QVERIFY(b.shown(res::IDC_MONTH_LIST_OK));
    // While the list is open, the buttons and texts around it are hidden, so only the list and its
    // OK button act.
    for (int id : {res::IDC_REMARKS, int(IDOK), int(IDCANCEL), res::IDC_CHANGE_MONTH,
                   res::IDC_GROUP_TEXT, res::IDC_CREDIT_TEXT})
        QVERIFY2(!b.shown(id), qPrintable(QString::number(id)));
    QCOMPARE(b.focusId(), res::IDC_MONTH_LIST);
    QCOMPARE(monthList(b)->currentRow(), int(march));

    // Each month passed is loaded at once, with the fields that month shows.
    b.key(Qt::Key_Up);
    // February's tick and 3 studies come from her February cell; moving back to March clears them
    // again.
    QCOMPARE(b.text(res::IDC_MONTH_TEXT), QString("Februari"));
    QCOMPARE(b.text(res::IDC_STUDIES), QString("3"));
    QVERIFY(b.ticked(res::IDC_PARTICIPATED));
    QVERIFY(b.shown(res::IDC_STUDIES));
    b.key(Qt::Key_Down);
    QCOMPARE(b.text(res::IDC_MONTH_TEXT), QString("Maart"));
    QVERIFY(!b.ticked(res::IDC_PARTICIPATED));
    QVERIFY(!b.shown(res::IDC_STUDIES));

    // Enter moves the focus on, which closes the list.
    b.key(Qt::Key_Return);
    QVERIFY(!b.shown(res::IDC_MONTH_LIST));
    QVERIFY(!b.shown(res::IDC_MONTH_LIST_OK));
    for (int id :
         {res::IDC_REMARKS, int(IDOK), int(IDCANCEL), res::IDC_CHANGE_MONTH, res::IDC_GROUP_TEXT})
        QVERIFY2(b.shown(id), qPrintable(QString::number(id)));
    QCOMPARE(b.focusId(), res::IDC_PARTICIPATED);
    // With the list closed and March shown, both markers are back at 0.
    QCOMPARE(dlg.monthListShown, 0);
    QCOMPARE(dlg.otherMonth, 0);

    // Space ticks participated, Enter moves to studies, 1 is typed and Enter commits; the value
    // stored for a typed 1 is 0x0801, and the report month gets no late flag.
    b.key(Qt::Key_Space);
    b.key(Qt::Key_Return);
    b.type("1");
    b.key(Qt::Key_Return);
    QVERIFY(!dlg.isRunning());
    QCOMPARE(int(b.stored(1).studies(march, 0)), 0x0801);
    QVERIFY(!run.store().isLateFlag(1, march));
}

// Pressing once and then double-clicking is the event order a real double-click delivers; the
// double-click chooses January and closes the list as Enter does.
void ReportMonthTest::doubleClickClosesList() {
    ReportBench b;
    b.start(Group().month(march).publisher(Publisher("Anna", "Bakker")));
    CReportDlg& dlg = b.open(1);
    QTest::mouseClick(b.control(res::IDC_CHANGE_MONTH), Qt::LeftButton);
    QVERIFY(b.shown(res::IDC_MONTH_LIST));
    QListWidget* list = monthList(b);
    const QPoint january = list->visualItemRect(list->item(0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, january);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, january);
    QVERIFY(!b.shown(res::IDC_MONTH_LIST));
    QCOMPARE(b.text(res::IDC_MONTH_TEXT), QString("Januari"));
    QCOMPARE(dlg.dialogMonth, 0);
    QCOMPARE(b.focusId(), res::IDC_PARTICIPATED);
    // No message box or dialog came up that the script did not expect.
    QVERIFY(b.script.unexpected().isEmpty());
}

void ReportMonthTest::lateReportWritesShownMonthOnly() {
    ReportBench b;
    Session& run = b.start(Group().month(march).publisher(
        Publisher("Anna", "Bakker").cell(Cell(march).participated().studies(2))));
    // The expected record is the stored one with only February's studies and late flag changed, so
    // March's studies of 2 must survive byte for byte.
    PublisherRecord expected = b.stored(1);
    CReportDlg& dlg = b.open(1);
    b.alt(Qt::Key_C);
    b.key(Qt::Key_Up);
    b.key(Qt::Key_Return);
    // February has no hours, so the first line is empty and the report is added.
    QCOMPARE(b.text(res::IDC_WARNING_TEXT), "\n" + added);
    b.key(Qt::Key_Space);
    b.key(Qt::Key_Return);
    b.type("4");
    b.key(Qt::Key_Return);
    QVERIFY(!dlg.isRunning());
    expected.setStudies(february, 0, 0x0804);
    expected.setLateFlag(february, 1);
    QVERIFY(b.stored(1).bytes == expected.bytes);
    // The last entry names the publisher for a late report too.
    QCOMPARE(run.lastEntry(), QString("Anna Bakker"));
}

// Pioneer status is read from the shown month: statuses 1, 2 and 4 in February show the hours
// field, while status 1 in March alone leaves it hidden for February.
void ReportMonthTest::lateMonthFollowsItsPioneerStatus_data() {
    QTest::addColumn<int>("februaryStatus");
    QTest::addColumn<int>("marchStatus");
    QTest::addColumn<bool>("hoursShown");
    QTest::newRow("auxiliary pioneer in the late month") << 1 << 0 << true;
    QTest::newRow("regular pioneer in the late month") << 2 << 0 << true;
    QTest::newRow("other bits of the late month's status") << 4 << 0 << true;
    QTest::newRow("auxiliary pioneer in the report month only") << 0 << 1 << false;
}

void ReportMonthTest::lateMonthFollowsItsPioneerStatus() {
    QFETCH(int, februaryStatus);
    QFETCH(int, marchStatus);
    QFETCH(bool, hoursShown);
    ReportBench b;
    Session& run = b.start(Group().month(march).publisher(
        Publisher("Anna", "Bakker")
            .cell(Cell(february).pioneerStatus(std::uint8_t(februaryStatus)))
            .cell(Cell(march).pioneerStatus(std::uint8_t(marchStatus)))));
    CReportDlg& dlg = b.open(1);
    b.alt(Qt::Key_C);
    b.key(Qt::Key_Up);
    b.key(Qt::Key_Return);
    QCOMPARE(b.focusId(), res::IDC_PARTICIPATED);
    // The auxiliary pioneer box is ticked only for status 1 in February.
    QCOMPARE(b.ticked(res::IDC_AUX_PIONEER), februaryStatus == 1);

    // Hours and its caption appear once participated is ticked; studies shows in every row.
    b.key(Qt::Key_Space);
    QCOMPARE(b.shown(res::IDC_HOURS), hoursShown);
    QCOMPARE(b.shown(res::IDC_HOURS_CAPTION), hoursShown);
    QVERIFY(b.shown(res::IDC_STUDIES));
    b.key(Qt::Key_Return);
    // Enter from participated goes to hours when shown, otherwise straight to studies.
    if (hoursShown) {
        QCOMPARE(b.focusId(), res::IDC_HOURS);
        b.type("12");
        b.key(Qt::Key_Return);
    }
    QCOMPARE(b.focusId(), res::IDC_STUDIES);
    b.type("1");
    b.key(Qt::Key_Return);
    QVERIFY(!dlg.isRunning());

    // February keeps its status and gets 12 or 0 hours, studies 0x0801 and the late flag, while
    // March's status stays as it was.
    const PublisherRecord stored = b.stored(1);
    QCOMPARE(int(stored.hours(february, 0)), hoursShown ? 12 : 0);
    QCOMPARE(int(stored.studies(february, 0)), 0x0801);
    QCOMPARE(int(stored.pioneerStatus(february, 0)), februaryStatus);
    QCOMPARE(int(stored.pioneerStatus(march, 0)), marchStatus);
    QVERIFY(run.store().isLateFlag(1, february));
}

// A cell without a remark finds no room in a full remark table. The message
// comes once for each month the overseer moves to, and the box it comes in
// does not close the month list (which would load the month and raise it again).
void ReportMonthTest::fullRemarkTableToldOncePerMonth() {
    // Publisher 2 has no remark and the table is full, so opening raises the message once; each
    // takeMessageTexts call empties what was collected, so later checks see only new messages.
    ReportBench b;
    b.start(fullRemarkTable());
    CReportDlg& dlg = b.open(2);
    const QStringList once{"Onvoldoende plaats"};
    QCOMPARE(b.script.takeMessageTexts(), once);
    // From here boxes come up as windows that take the focus from the list; QTRY_COMPARE waits for
    // the focus to come back.
    b.script.showBoxesAsWindows();

    b.alt(Qt::Key_C);
    QCOMPARE(b.focusId(), res::IDC_MONTH_LIST);
    // Up from March loads February, then January as month 0; each brings one message and the list
    // stays open.
    for (int month : {int(february), 0}) {
        b.key(Qt::Key_Up);
        QCOMPARE(b.script.takeMessageTexts(), once);
        QCOMPARE(dlg.dialogMonth, month);
        QVERIFY(b.shown(res::IDC_MONTH_LIST));
        QTRY_COMPARE(b.focusId(), res::IDC_MONTH_LIST);
    }
    // Closing the list loads January once more: it was told already.
    b.key(Qt::Key_Return);
    QVERIFY(!b.shown(res::IDC_MONTH_LIST));
    QCOMPARE(b.text(res::IDC_MONTH_TEXT), QString("Januari"));
    QVERIFY(b.script.takeMessageTexts().isEmpty());
    QVERIFY2(b.script.unexpected().isEmpty(), qPrintable(b.script.unexpected().join('\n')));

    // Escape closes the dialog without a commit.
    b.key(Qt::Key_Escape);
    QVERIFY(!dlg.isRunning());
}

// MonthName takes a zero-based month. With the language set to french and the second argument true
// it adds "de ", with false it gives the bare name, and the last check shows it returns a
// reference to the dialog's monthText member.
void ReportMonthTest::monthName() {
    ReportBench b;
    Session& run = b.start(Group().month(march).publisher(Publisher("Anna", "Bakker")));
    CReportDlg& dlg = b.open(1);
    QCOMPARE(dlg.MonthName(7, true), QString("Augustus"));
    run.setLanguageName("french");
    QCOMPARE(dlg.MonthName(7, true), QString("de Augustus")); // only a lower-case a or o
    QCOMPARE(dlg.MonthName(0, true), QString("de Januari"));
    QCOMPARE(dlg.MonthName(0, false), QString("Januari"));
    QCOMPARE(&dlg.MonthName(1, false), &dlg.monthText);
}

QTEST_MAIN(ReportMonthTest)
#include "test_report_month.moc"
