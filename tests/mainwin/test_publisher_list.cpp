// The publisher list of the main window: filling and filtering, the captions
// and counts, the contact controls of the selected publisher, opening another
// group file and opening the report dialog.

#include "main_window_harness.h"

#include "platform/constants.h"
#include "platform/dialer.h"
#include "platform/message_box.h"
#include "report/report_dlg.h"

#include <QCheckBox>

#include <sys/stat.h>

using fixture::Cell;
using fixture::Publisher;
using harness::dateOf;

namespace {

// March list of group 3, opened in April 2025: the reports are in slot 1.
fixture::Group listGroup() {
    // Builds the shared five-publisher group. Against March, slot 1, Zoë took part and Pieter has
    // a remark, which counts as reported. José and Anna have nothing, and Françoise's report sits
    // in slot 0. That leaves three missing reports, the count the March captions expect.
    fixture::Group group;
    // Months count from zero here: 2 gives the Maart captions, 3 the April ones and 4 the Mei ones
    // in the tests below.
    group.month(2).number(3);
    group.publisher(Publisher("Zoë", "Jansen")
                        .phones("030-2345678", "06-12345678")
                        .email("zoe@example.nl")
                        .cell(Cell(2, 1).participated().studies(1)));
    // The address has spaces on both sides; the selection test expects the mail caption to show it
    // trimmed.
    group.publisher(
        Publisher("José", "Fernandes").phones("06-87654321").email(" jose@example.nl "));
    // Three numbers in this order drive the next-phone test: 030-1112233, then 06-44455566, then
    // 0031-307778, then back to the first.
    group.publisher(Publisher("Françoise", "Dubois")
                        .phones("030-1112233", "06-44455566", "0031-307778")
                        .cell(Cell(2, 0).participated()));
    group.publisher(
        Publisher("Pieter", "de Vries").email("pieter@example.nl").cell(Cell(2, 1).remark("ziek")));
    // A five-digit number and an address with nothing before the at sign. The selection test
    // expects neither a phone number nor mail buttons for this line, although the report is
    // missing.
    group.publisher(Publisher("Anna", "Bakker").phones("12345").email("@example.nl"));
    return group;
}

// Expected lines in file order, not sorted, each written as last name, comma, first name; the
// filter and open tests compare against it.
const QStringList allLines{"Jansen, Zoë", "Fernandes, José", "Dubois, Françoise",
                           "de Vries, Pieter", "Bakker, Anna"};

// Collects the item data of every line in list order. The window stores the publisher's one-based
// number there, so the full list gives 1 to 5 and the filtered list gives 2, 3 and 5.
QList<unsigned> itemData(CMainDlg& dlg) {
    QList<unsigned> data;
    for (int i = 0; i < dlg.publisherList.GetCount(); ++i)
        data << unsigned(dlg.publisherList.GetItemData(i));
    return data;
}

// Toggles the no-report filter with a real mouse click, a few pixels from the left edge and
// halfway down, so the window reacts as it would to the user.
void clickFilter(harness::MainWindow& run) {
    QWidget* box = run.control(res::IDC_FILTER_NO_REPORT);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// The next report dialog stores a report for its publisher: took part.
void commitNextReport(harness::MainWindow& run, CMainDlg& dlg) {
    // Queues a handler for the next modal dialog. It treats that dialog as the report dialog and
    // rewrites that publisher's stored record as having taken part in the session's report month
    // and year slot. It then ends the dialog with OK, so the main window resumes as after a
    // confirmed report. The dialog's publisher number is used directly as the store index, the
    // same one-based number the list keeps as item data.
    run.script.driveNextDialog([&dlg](platform::CDialog& dialog) {
        auto& report = static_cast<CReportDlg&>(dialog);
        groupdata::PublisherRecord rec =
            dlg.session.store().publisher(unsigned(report.publisherNumber));
        rec.setParticipated(dlg.session.reportMonth, dlg.session.yearSlot, true);
        dlg.session.store().replacePublisher(unsigned(report.publisherNumber), rec);
        dialog.EndDialog(platform::IDOK);
    });
}

} // namespace

// Qt Test runs each private slot as a test case. A slot ending in _data fills the rows that its
// namesake reads with QFETCH, and each run builds its own harness::MainWindow.
class PublisherListTest : public QObject {
    Q_OBJECT

private slots:
    void listShowsFileOrderLastNameFirst();
    void filterShowsOnlyMissingReports_data();
    void filterShowsOnlyMissingReports();
    void captionsAndCounts_data();
    void captionsAndCounts();
    void emptyStatesHideTheListButtons();
    void untickingTheFilterBringsBackTheButtons();
    void selectionSetsContactControls_data();
    void selectionSetsContactControls();
    void dialButtonFollowsTelephoneHandler_data();
    void dialButtonFollowsTelephoneHandler();
    void onePublisherKeepsTheOkCaption();
    void nextPhoneCyclesThroughNumbers();
    void previewShowsReminderText();
    void openAnotherFile_data();
    void openAnotherFile();
    void openDialogStartsInLoadedFolder_data();
    void openDialogStartsInLoadedFolder();
    void enterAndDoubleClickOpenReportDialog();
    void openingAnotherListSavesTheOldOne();
    void reportOnFilteredListRemovesLine_data();
    void reportOnFilteredListRemovesLine();
    void storedReportEndsTheReminder();
    void enterOnEmptyListDoesNothing();
    void enteredReportReachesCaptionsAndFile();
};

void PublisherListTest::listShowsFileOrderLastNameFirst() {
    harness::MainWindow run;
    // startWith loads the written group file at start-up. The list then holds one line per
    // publisher, the first line is current and the list has the focus.
    CMainDlg& dlg = run.startWith(run.writeGroup("Groep.k09", listGroup()));

    QCOMPARE(run.lines(), allLines);
    QCOMPARE(itemData(dlg), (QList<unsigned>{1, 2, 3, 4, 5}));
    QCOMPARE(run.list()->currentRow(), 0);
    QVERIFY(run.list()->hasFocus());
    // Typing the start of a last name selects its line.
    QTest::keyClicks(run.list(), "Bak");
    QCOMPARE(run.list()->currentRow(), 4);
    // Selecting a line renames the OK button to 'Post - ' plus first and last name; 'Bak' matches
    // only Bakker, on row 4.
    QCOMPARE(run.text(platform::IDOK), QString("Post - Anna Bakker"));
}

void PublisherListTest::filterShowsOnlyMissingReports_data() {
    QTest::addColumn<int>("selectedBefore");
    QTest::addColumn<int>("selectedAfter");
    QTest::addColumn<QString>("okCaption");

    // The selection is kept by row number, not by publisher. Row 2 was Françoise and becomes Anna,
    // the third line of the filtered list. Row 4 does not exist among the three lines, so the
    // first line, José, is selected.
    QTest::newRow("line within the shorter list stays") << 2 << 2 << "Post - Anna Bakker";
    QTest::newRow("line beyond the shorter list falls back") << 4 << 0 << "Post - José Fernandes";
}

void PublisherListTest::filterShowsOnlyMissingReports() {
    QFETCH(int, selectedBefore);
    QFETCH(int, selectedAfter);
    QFETCH(QString, okCaption);

    harness::MainWindow run;
    CMainDlg& dlg = run.startWith(run.writeGroup("Groep.k09", listGroup()));
    // The title is read before filtering, so the test can show that the filter leaves it
    // unchanged.
    const QString title = run.title();
    run.clickLine(selectedBefore);

    clickFilter(run);

    QCOMPARE(dlg.filterNoReport, 1);
    // Françoise reported in the other year's slot only.
    QCOMPARE(run.lines(), (QStringList{"Fernandes, José", "Dubois, Françoise", "Bakker, Anna"}));
    // Only publishers 2, 3 and 5 keep lines: Zoë took part, and Pieter's remark counts as a
    // report.
    QCOMPARE(itemData(dlg), (QList<unsigned>{2, 3, 5}));
    QCOMPARE(run.list()->currentRow(), selectedAfter);
    QCOMPARE(dlg.selectedItem, selectedAfter);
    QCOMPARE(run.text(platform::IDOK), okCaption);
    QVERIFY(run.list()->hasFocus());
    QCOMPARE(run.title(), title);

    // A second click unticks the filter and restores all five lines.
    clickFilter(run);
    QCOMPARE(dlg.filterNoReport, 0);
    QCOMPARE(run.lines(), allLines);
}

void PublisherListTest::captionsAndCounts_data() {
    QTest::addColumn<int>("headerMonth");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("missing");

    // The header month decides both captions, and the title ends in a space. March gives 3
    // missing, as traced in listGroup. The group has no cells for month 3, so in the April row all
    // 5 reports count as missing.
    QTest::newRow("March list") << 2 << "Maart-bericht - Groep 3 "
                                << "Ontbrekende Maart Rapoporten = 3";
    QTest::newRow("April list, whatever the calendar month") << 3 << "April-bericht - Groep 3 "
                                                             << "Ontbrekende April Rapoporten = 5";
}

void PublisherListTest::captionsAndCounts() {
    QFETCH(int, headerMonth);
    QFETCH(QString, title);
    QFETCH(QString, missing);

    harness::MainWindow run;
    // The second settings value is the last entry; it appears unchanged in the last-entry control
    // after loading.
    run.writeSettings("", "Françoise Dubois");
    // listGroup() returns the builder, so month() can override the header month before the file is
    // written.
    run.startWith(run.writeGroup("Groep.k09", listGroup().month(std::uint8_t(headerMonth))));

    QCOMPARE(run.title(), title);
    QCOMPARE(run.text(res::IDC_MISSING_COUNT), missing);
    QCOMPARE(run.text(res::IDC_PUBLISHER_COUNT), QString("Verkondigers = 5"));
    QCOMPARE(run.text(res::IDC_LAST_ENTRY), QString("Françoise Dubois"));
    // With a list loaded, the list buttons and the filter box are shown, and the filter starts
    // unticked.
    QVERIFY(run.shown(res::IDC_SEND_ADDITIONS));
    QVERIFY(run.shown(res::IDC_VIEW_LIST));
    QVERIFY(run.shown(res::IDC_FILTER_NO_REPORT));
    QVERIFY(!qobject_cast<QCheckBox*>(run.control(res::IDC_FILTER_NO_REPORT))->isChecked());
}

void PublisherListTest::emptyStatesHideTheListButtons() {
    harness::MainWindow run;
    run.writeSettings("", "Zoë Jansen");
    // A start-up file that does not exist is said; the window opens without
    // a list and says how to open one.
    run.script.answerMessageBox(platform::IDOK);
    // The message box answer is queued before start because the missing file is reported while the
    // window starts. The window starts on a day in June, so the May list opened later keeps its
    // reports in slot 1, the slot filled below.
    run.startWith(run.path("Weg.k09"), dateOf(2025, 6, 2));
    QCOMPARE(run.script.takeMessageTexts(),
             QStringList{"Het bestand " + run.path("Weg.k09") + " bestaat niet."});
    QCOMPARE(run.title(), QString("Velddienst rapporten"));
    // Without a list both counts are empty, and the open hint takes the place of the list buttons.
    QCOMPARE(run.text(res::IDC_MISSING_COUNT), QString());
    QCOMPARE(run.text(res::IDC_PUBLISHER_COUNT), QString());
    QVERIFY(run.shown(res::IDC_OPEN_HINT));
    QVERIFY(run.lines().isEmpty());
    for (int id : {res::IDC_SEND_ADDITIONS, res::IDC_VIEW_LIST, res::IDC_FILTER_NO_REPORT})
        QVERIFY2(!run.shown(id), qPrintable(QString::number(id)));

    // With the filter on, a group in which everyone reported shows no line:
    // the list buttons go, the filter box stays.
    run.dlg->CheckDlgButton(res::IDC_FILTER_NO_REPORT, platform::BST_CHECKED);
    // The box is ticked and filterNoReport is set separately, without a click, so both agree
    // before the next file is opened.
    run.dlg->filterNoReport = 1;
    fixture::Group complete;
    complete.month(4).number(8);
    // Month 4 is May. Zoë took part and José has a remark in slot 1, so nobody is missing and the
    // filtered list comes out empty.
    complete.publisher(Publisher("Zoë", "Jansen").cell(Cell(4, 1).participated()));
    complete.publisher(Publisher("José", "Fernandes").cell(Cell(4, 1).remark("ziek")));
    // The file dialog's answer is queued before the open button is clicked; the button shows the
    // dialog and gets this path back.
    run.script.answerFileDialog(run.writeGroup("Compleet.k09", complete));
    run.click(res::IDC_OPEN_GROUP);
    QVERIFY(run.lines().isEmpty());
    // The hint goes because a list is loaded even though no line shows, and the publisher count
    // still counts both publishers.
    QVERIFY(!run.shown(res::IDC_OPEN_HINT));
    QCOMPARE(run.text(res::IDC_PUBLISHER_COUNT), QString("Verkondigers = 2"));
    QVERIFY(!run.shown(res::IDC_SEND_ADDITIONS));
    QVERIFY(!run.shown(res::IDC_VIEW_LIST));
    QVERIFY(run.shown(res::IDC_FILTER_NO_REPORT));
}

// The filter on, a list in which everyone reported is opened: the list is
// empty, and the buttons and the previous publisher's contact go. Unticking
// the filter brings the whole group back with its buttons.
void PublisherListTest::untickingTheFilterBringsBackTheButtons() {
    harness::MainWindow run;
    // Selecting José first, who is missing and has a number and an address, makes the phone and
    // mail controls visible. Their hiding below is therefore a real change.
    CMainDlg& dlg = run.startWith(run.writeGroup("Groep.k09", listGroup()));
    run.clickLine(1);
    QVERIFY(run.shown(res::IDC_PHONE_NUMBER));
    QVERIFY(run.shown(res::IDC_MAIL_REMINDER));
    clickFilter(run);
    QCOMPARE(dlg.filterNoReport, 1);

    fixture::Group complete;
    // Same month as the start list, so slot 1 holds this year's reports and both publishers count
    // as reported.
    complete.month(2).number(8);
    complete.publisher(Publisher("Zoë", "Jansen").cell(Cell(2, 1).participated()));
    complete.publisher(
        Publisher("Kees", "de Boer").phones("030-1357913").cell(Cell(2, 1).remark("ziek")));
    run.script.answerFileDialog(run.writeGroup("Compleet.k09", complete));
    run.click(res::IDC_OPEN_GROUP);
    QVERIFY(run.lines().isEmpty());
    // Every list button and every contact control of the previous publisher is hidden, the phone
    // text is cleared, and the OK caption falls back to 'OK'.
    for (int id :
         {res::IDC_SEND_ADDITIONS, res::IDC_VIEW_LIST, res::IDC_PHONE_NUMBER, res::IDC_DIAL,
          res::IDC_NEXT_PHONE, res::IDC_MAIL_REMINDER, res::IDC_PREVIEW_REMINDER})
        QVERIFY2(!run.shown(id), qPrintable(QString::number(id)));
    QCOMPARE(run.text(res::IDC_PHONE_NUMBER), QString());
    QCOMPARE(run.text(platform::IDOK), QString("OK"));
    QVERIFY(run.shown(res::IDC_FILTER_NO_REPORT));

    clickFilter(run);
    QCOMPARE(dlg.filterNoReport, 0);
    // Unticking shows both publishers in file order with the first line selected, which sets the
    // OK caption to Zoë.
    QCOMPARE(run.lines(), (QStringList{"Jansen, Zoë", "de Boer, Kees"}));
    QVERIFY(run.shown(res::IDC_SEND_ADDITIONS));
    QVERIFY(run.shown(res::IDC_VIEW_LIST));
    QCOMPARE(run.text(platform::IDOK), QString("Post - Zoë Jansen"));

    // Ticked again on the complete list, the buttons go with the lines.
    clickFilter(run);
    QVERIFY(run.lines().isEmpty());
    QVERIFY(!run.shown(res::IDC_SEND_ADDITIONS));
    QVERIFY(!run.shown(res::IDC_VIEW_LIST));
    QVERIFY(run.script.unexpected().isEmpty());
}

void PublisherListTest::selectionSetsContactControls_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("okCaption");
    QTest::addColumn<QString>("phone"); // empty: number hidden
    QTest::addColumn<bool>("nextShown");
    QTest::addColumn<QString>("mailCaption"); // empty: mail buttons hidden

    // Rows follow the listGroup lines. Mail buttons show only for José, whose March report is
    // missing and who has an address. Zoë and Pieter have reported, Françoise has no address, and
    // Anna's address has nothing before the at sign. Next phone shows only where a publisher has
    // more than one number.
    QTest::newRow("two numbers, reported") << 0 << "Post - Zoë Jansen"
                                           << "030-2345678" << true << "";
    QTest::newRow("one number, missing, address trimmed")
        << 1 << "Post - José Fernandes"
        << "06-87654321" << false << "E-mail - jose@example.nl";
    QTest::newRow("three numbers, no address") << 2 << "Post - Françoise Dubois"
                                               << "030-1112233" << true << "";
    QTest::newRow("reported by remark, address on file") << 3 << "Post - Pieter de Vries"
                                                         << "" << false << "";
    QTest::newRow("short number, address without name") << 4 << "Post - Anna Bakker"
                                                        << "" << false << "";
}

void PublisherListTest::selectionSetsContactControls() {
    QFETCH(int, line);
    QFETCH(QString, okCaption);
    QFETCH(QString, phone);
    QFETCH(bool, nextShown);
    QFETCH(QString, mailCaption);

    harness::MainWindow run;
    CMainDlg& dlg = run.startWith(run.writeGroup("Groep.k09", listGroup()));
    // Away from the line first, so that both ways of selecting change it.
    run.clickLine(line == 0 ? 1 : 0);

    // Each pass selects the line anew and checks the same controls, once by mouse and once by
    // arrow keys.
    for (const char* how : {"mouse", "keyboard"}) {
        if (QByteArray(how) == "mouse") {
            run.clickLine(line);
        } else {
            run.clickLine(line == 0 ? 1 : 0);
            QTest::keyClick(run.list(), line == 0 ? Qt::Key_Up : Qt::Key_Down);
            if (line > 1)
                for (int i = 1; i < line; ++i)
                    QTest::keyClick(run.list(), Qt::Key_Down);
        }
        QCOMPARE(dlg.selectedItem, line);
        QCOMPARE(run.text(platform::IDOK), okCaption);
        QCOMPARE(run.text(res::IDC_PHONE_NUMBER), phone);
        QCOMPARE(run.shown(res::IDC_PHONE_NUMBER), !phone.isEmpty());
        QCOMPARE(run.shown(res::IDC_NEXT_PHONE), nextShown);
        // The dial button needs both a shown number and a telephone handler on this machine, so
        // the expected value is read from the dialer when the test runs.
        QCOMPARE(run.shown(res::IDC_DIAL), !phone.isEmpty() && platform::dialer().available());
        QCOMPARE(run.shown(res::IDC_MAIL_REMINDER), !mailCaption.isEmpty());
        QCOMPARE(run.shown(res::IDC_PREVIEW_REMINDER), !mailCaption.isEmpty());
        if (!mailCaption.isEmpty())
            QCOMPARE(run.text(res::IDC_MAIL_REMINDER), mailCaption);
    }
}

void PublisherListTest::dialButtonFollowsTelephoneHandler_data() {
    QTest::addColumn<QByteArray>("handler"); // what the desktop names for tel: addresses
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("dialShown");

    QTest::newRow("handler, number") << QByteArray("softphone.desktop") << 1 << true;
    QTest::newRow("handler, no usable number") << QByteArray("softphone.desktop") << 4 << false;
    QTest::newRow("no handler, number") << QByteArray() << 1 << false;
}

void PublisherListTest::dialButtonFollowsTelephoneHandler() {
    QFETCH(QByteArray, handler);
    QFETCH(int, line);
    QFETCH(bool, dialShown);

    harness::MainWindow run;
    // The desktop's answer comes from xdg-mime; this one answers as told.
    QVERIFY(QDir(run.dir.path()).mkpath("bin"));
    QFile tool(run.path("bin/xdg-mime"));
    QVERIFY(tool.open(QIODevice::WriteOnly));
    tool.write("#!/bin/sh\n" + (handler.isEmpty() ? QByteArray("exit 1") : "echo " + handler) +
               "\n");
    tool.close();
    // The owner's execute bit is needed for the script to be run through PATH.
    QVERIFY(tool.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                QFileDevice::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    // The bin folder goes first on PATH so this script is found before any other xdg-mime. PATH is
    // restored right after the selection, so the dial button's state is settled by then.
    qputenv("PATH", QFile::encodeName(run.path("bin")) + ':' + path);
    run.startWith(run.writeGroup("Groep.k09", listGroup()));

    // Selecting another line first makes the second click a real change of selection, which is
    // when the dial button is decided.
    run.clickLine(line == 0 ? 1 : 0);
    run.clickLine(line);
    qputenv("PATH", path);

    QCOMPARE(run.shown(res::IDC_DIAL), dialShown);
}

void PublisherListTest::onePublisherKeepsTheOkCaption() {
    harness::MainWindow run;
    fixture::Group one;
    // A group of one publisher who has a number, an address and no March report.
    one.month(2).number(1).publisher(
        Publisher("José", "Fernandes").phones("06-87654321").email("jose@example.nl"));
    run.startWith(run.writeGroup("Groep.k09", one));

    run.clickLine(0);
    // With one line, clicking it and pressing Down still leave the caption at 'OK' and the contact
    // controls empty or hidden.
    QTest::keyClick(run.list(), Qt::Key_Down);

    QCOMPARE(run.lines(), QStringList{"Fernandes, José"});
    QCOMPARE(run.text(platform::IDOK), QString("OK"));
    QCOMPARE(run.text(res::IDC_PHONE_NUMBER), QString());
    QVERIFY(!run.shown(res::IDC_MAIL_REMINDER));
    QVERIFY(!run.shown(res::IDC_NEXT_PHONE));
}

void PublisherListTest::nextPhoneCyclesThroughNumbers() {
    harness::MainWindow run;
    run.startWith(run.writeGroup("Groep.k09", listGroup()));
    run.clickLine(2);

    // Starts on Françoise's first number. Three clicks walk to the third and wrap back to the
    // first, and the list keeps the focus after each click.
    QStringList shown{run.text(res::IDC_PHONE_NUMBER)};
    for (int i = 0; i < 3; ++i) {
        run.click(res::IDC_NEXT_PHONE);
        shown << run.text(res::IDC_PHONE_NUMBER);
        QVERIFY(run.list()->hasFocus());
    }
    QCOMPARE(shown, (QStringList{"030-1112233", "06-44455566", "0031-307778", "030-1112233"}));

    // One more click shows the second number. Leaving the line and coming back shows the first
    // number again, so the position is not kept per publisher.
    run.click(res::IDC_NEXT_PHONE);
    run.clickLine(0);
    run.clickLine(2);
    QCOMPARE(run.text(res::IDC_PHONE_NUMBER), QString("030-1112233"));
}

void PublisherListTest::previewShowsReminderText() {
    harness::MainWindow run;
    run.startWith(run.writeGroup("Groep.k09", listGroup()));
    run.clickLine(1);

    // The preview shows the reminder in one message box with the application name as caption. Its
    // text names the report month, Maart.
    run.click(res::IDC_PREVIEW_REMINDER);

    QCOMPARE(run.script.messageBoxes().size(), size_t(1));
    const platform::MessageBoxRequest& box = run.script.messageBoxes().front();
    QCOMPARE(box.text, QString("Dien alstublieft uw rapport in voor Maart. \nDank je."));
    QCOMPARE(box.caption, platform::AfxGetAppName());
    QCOMPARE(box.type, unsigned(platform::MB_OK | platform::MB_ICONEXCLAMATION));
}

void PublisherListTest::openAnotherFile_data() {
    QTest::addColumn<QString>("answer"); // "cancel", or a file name in the folder
    QTest::addColumn<bool>("loads");
    QTest::addColumn<bool>("resetsDirectory");

    // Only an extension of k09, in either case, opens the file. Cancel opens nothing but still
    // restores the working folder and the list focus. Names with another extension or none leave
    // both as they were.
    QTest::newRow("k09 file") << "Nieuw.k09" << true << true;
    QTest::newRow("K09 file") << "NIEUW.K09" << true << true;
    QTest::newRow("cancelled") << "cancel" << false << true;
    QTest::newRow("mixed-case extension ignored") << "Nieuw.K09x" << false << false;
    QTest::newRow("name without extension ignored") << "Nieuw" << false << false;
}

void PublisherListTest::openAnotherFile() {
    QFETCH(QString, answer);
    QFETCH(bool, loads);
    QFETCH(bool, resetsDirectory);

    harness::MainWindow run;
    run.writeSettings("", "Zoë Jansen");
    const QString first = run.writeGroup("Groep.k09", listGroup());
    CMainDlg& dlg = run.startWith(first);
    run.clickLine(4);

    // A May list opened in April is last year's: its reports are in slot 0.
    fixture::Group other;
    other.month(4).number(9);
    other.publisher(Publisher("Françoise", "Dubois").cell(Cell(4, 0).participated()));
    other.publisher(Publisher("Kees", "de Boer").phones("030-1357913"));
    other.publisher(Publisher("Eva", "Meijer").email("eva@example.nl"));
    // In the cancel row the other group is still written under a valid name, so only the cancelled
    // dialog keeps it from loading.
    const QString chosen = run.path(answer == "cancel" ? "Nieuw.k09" : answer);
    run.writeGroup(QFileInfo(chosen).fileName(), other);
    if (answer == "cancel")
        run.script.answerFileDialog(std::nullopt);
    else
        run.script.answerFileDialog(chosen);
    // Moves the working folder elsewhere and takes the focus from the list, so the test can see
    // whether the open button puts both back.
    const QString elsewhere = run.path("elders");
    QVERIFY(QDir().mkpath(elsewhere));
    QVERIFY(QDir::setCurrent(elsewhere));
    run.list()->clearFocus();

    run.click(res::IDC_OPEN_GROUP);

    // One dialog is shown: an open dialog with the Dutch title and a filter for k09 files.
    QCOMPARE(run.script.fileDialogs().size(), size_t(1));
    const platform::FileDialogRequest& request = run.script.fileDialogs().front();
    QCOMPARE(request.title, QString("Selecteer verzamellijst van de secretaris"));
    QVERIFY2(request.nameFilter.contains("(*.k09)"), qPrintable(request.nameFilter));
    QVERIFY(request.open);
    if (loads) {
        // Françoise's slot-0 report counts, so only Kees and Eva are missing: 2. The last entry
        // read from settings is cleared along with the old list.
        QCOMPARE(run.lines(), (QStringList{"Dubois, Françoise", "de Boer, Kees", "Meijer, Eva"}));
        QCOMPARE(run.title(), QString("Mei-bericht - Groep 9 "));
        QCOMPARE(run.text(res::IDC_MISSING_COUNT), QString("Ontbrekende Mei Rapoporten = 2"));
        QCOMPARE(run.text(res::IDC_LAST_ENTRY), QString());
        QVERIFY(dlg.session.lastEntry.isEmpty());
        QCOMPARE(fromStorePath(dlg.session.loadedPath()), chosen);
        // The selected line was beyond the new list's end.
        QCOMPARE(dlg.selectedItem, 0);
        QCOMPARE(run.text(platform::IDOK), QString("Post - Françoise Dubois"));
    } else {
        // A rejected or cancelled choice keeps the first list, its last entry and the selected row
        // 4.
        QCOMPARE(run.lines(), allLines);
        QCOMPARE(run.text(res::IDC_LAST_ENTRY), QString("Zoë Jansen"));
        QCOMPARE(fromStorePath(dlg.session.loadedPath()), first);
        QCOMPARE(dlg.selectedItem, 4);
    }
    // After a load or a cancel, the working folder returns to the folder the window started in;
    // otherwise it stays elsewhere.
    QCOMPARE(QDir::currentPath(), resetsDirectory ? run.startFolder : elsewhere);
    QCOMPARE(run.list()->hasFocus(), resetsDirectory);
}

void PublisherListTest::openingAnotherListSavesTheOldOne() {
    // Reports entered into the open list reach its file before the next list
    // replaces them in memory.
    harness::MainWindow run;
    // The first file has an upper-case extension; its bytes are checked after the next list opens.
    const QString first = run.writeGroup("Groep.K09", listGroup());
    CMainDlg& dlg = run.startWith(first);
    // Store index 1 is Zoë. setStudies for month 5, slot 1 stores the participated bit together
    // with studies 3, which matches Cell(5, 1).participated().studies(3) in the expected file.
    groupdata::PublisherRecord rec = dlg.session.store().publisher(1);
    rec.setStudies(5, 1, groupdata::participatedBit | 3);
    dlg.session.store().replacePublisher(1, rec);
    const QString next = run.writeGroup("Nieuw.k09", listGroup());
    run.script.answerFileDialog(next);

    // Opening the next list writes the old one to its file first, and shows no message box while
    // doing so.
    run.click(res::IDC_OPEN_GROUP);

    fixture::Group expected = listGroup();
    expected.publishers[0].cell(Cell(5, 1).participated().studies(3));
    // The old file must equal, byte for byte, what the fixture builder produces for the changed
    // group.
    QCOMPARE(harness::fileBytes(first), harness::bytesOf(fixture::buildGroupFile(expected)));
    QCOMPARE(fromStorePath(dlg.session.loadedPath()), next);
    QVERIFY(run.script.messageBoxes().empty());
}

void PublisherListTest::openDialogStartsInLoadedFolder_data() {
    QTest::addColumn<QString>("loaded"); // relative to the temporary folder
    QTest::addColumn<QString>("change"); // to the loaded file before the button
    QTest::addColumn<bool>("inLoadedFolder");

    // The open dialog starts in the loaded file's folder only while that file is still there as a
    // plain file. Once it is removed or replaced by a named pipe, the dialog starts in the
    // window's start directory.
    QTest::newRow("loaded file still there") << "lijst/Groep.k09"
                                             << "" << true;
    QTest::newRow("loaded file gone") << "lijst/Groep.k09"
                                      << "remove" << false;
    // Looking at it must not wait for a writer.
    QTest::newRow("loaded file now a pipe") << "lijst/Groep.k09"
                                            << "pipe" << false;
}

void PublisherListTest::openDialogStartsInLoadedFolder() {
    QFETCH(QString, loaded);
    QFETCH(QString, change);
    QFETCH(bool, inLoadedFolder);

    harness::MainWindow run;
    QVERIFY(QDir(run.dir.path()).mkpath("lijst"));
    const QString file = run.writeGroup(loaded, listGroup());
    CMainDlg& dlg = run.startWith(file);
    if (!change.isEmpty())
        QVERIFY(QFile::remove(file));
    if (change == "pipe")
        QCOMPARE(::mkfifo(QFile::encodeName(file), 0600), 0);
    // The dialog is cancelled; only its starting folder is checked.
    run.script.answerFileDialog(std::nullopt);

    run.click(res::IDC_OPEN_GROUP);

    QCOMPARE(run.script.fileDialogs().front().initialFolder,
             inLoadedFolder ? QFileInfo(file).absolutePath() : dlg.startDirectory);
    // Looking at the loaded path leaves the window's start directory unchanged.
    QCOMPARE(dlg.startDirectory, run.startFolder);
}

void PublisherListTest::enterAndDoubleClickOpenReportDialog() {
    harness::MainWindow run;
    CMainDlg& dlg = run.startWith(run.writeGroup("Groep.k09", listGroup()));
    // Records the publisher number of each report dialog that opens and cancels it, so the list
    // comes back unchanged.
    QList<int> opened;
    auto closeReport = [&](platform::CDialog& dialog) {
        QCOMPARE(dialog.templateId(), res::IDD_REPORT);
        opened << static_cast<CReportDlg&>(dialog).publisherNumber;
        dialog.EndDialog(platform::IDCANCEL);
    };

    // Three ways open the report dialog for the selected line: Enter on row 2, a double-click on
    // row 4 and the OK button on row 1. They give the one-based numbers 3, 5 and 2.
    run.clickLine(2);
    run.script.driveNextDialog(closeReport);
    QTest::keyClick(run.list(), Qt::Key_Return);

    run.script.driveNextDialog(closeReport);
    QListWidget* list = run.list();
    // A double-click is a click followed by the second press.
    run.clickLine(4);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                       list->visualItemRect(list->item(4)).center());

    run.clickLine(1);
    run.script.driveNextDialog(closeReport);
    run.click(platform::IDOK);

    QCOMPARE(opened, (QList<int>{3, 5, 2}));
    // After each modal dialog the focus returns to the list, and pressing OK with a line selected
    // does not close the main window.
    QCOMPARE(run.focusAfterModal(), run.list());
    QVERIFY(run.script.unexpected().isEmpty());
    QVERIFY(dlg.isRunning());
}

void PublisherListTest::reportOnFilteredListRemovesLine_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("selectedAfter");

    // The filtered list is José, Françoise, Anna. The reported line is removed and the selection
    // keeps its row when a line follows it. Removing the last line wraps the selection to row 0.
    QTest::newRow("first line: the next one takes its place")
        << 0 << QStringList{"Dubois, Françoise", "Bakker, Anna"} << 0;
    QTest::newRow("last line: back to the first")
        << 2 << QStringList{"Fernandes, José", "Dubois, Françoise"} << 0;
    QTest::newRow("middle line: the next one takes its place")
        << 1 << QStringList{"Fernandes, José", "Bakker, Anna"} << 1;
}

void PublisherListTest::reportOnFilteredListRemovesLine() {
    QFETCH(int, line);
    QFETCH(QStringList, after);
    QFETCH(int, selectedAfter);

    harness::MainWindow run;
    CMainDlg& dlg = run.startWith(run.writeGroup("Groep.k09", listGroup()));
    clickFilter(run);
    run.clickLine(line);
    // The report handler is queued before Enter opens the dialog for the selected line.
    commitNextReport(run, dlg);

    QTest::keyClick(run.list(), Qt::Key_Return);

    QCOMPARE(run.lines(), after);
    QCOMPARE(run.list()->currentRow(), selectedAfter);
    // The expected OK caption is rebuilt from the remaining line. 'Dubois, Françoise' splits into
    // 'Dubois' and 'Françoise' and becomes 'Post - Françoise Dubois'.
    QCOMPARE(
        run.text(platform::IDOK), "Post - " + [&] {
            const QStringList parts = after[selectedAfter].split(", ");
            return parts[1] + ' ' + parts[0];
        }());
}

void PublisherListTest::storedReportEndsTheReminder() {
    // With the whole list shown the line stays; its contact controls follow
    // the stored report at once, without a move of the selection.
    harness::MainWindow run;
    CMainDlg& dlg = run.startWith(run.writeGroup("Groep.k09", listGroup()));
    run.clickLine(1);
    QVERIFY(run.shown(res::IDC_MAIL_REMINDER));
    QVERIFY(run.shown(res::IDC_PREVIEW_REMINDER));
    commitNextReport(run, dlg);

    QTest::keyClick(run.list(), Qt::Key_Return);

    QCOMPARE(run.lines(), allLines);
    // Row 1 is still current and still José. With his March report stored, the mail buttons are
    // hidden while his phone number stays shown.
    QCOMPARE(run.list()->currentRow(), 1);
    QVERIFY(!run.shown(res::IDC_MAIL_REMINDER));
    QVERIFY(!run.shown(res::IDC_PREVIEW_REMINDER));
    QCOMPARE(run.text(platform::IDOK), QString("Post - José Fernandes"));
    QCOMPARE(run.text(res::IDC_PHONE_NUMBER), QString("06-87654321"));
    QCOMPARE(run.focusAfterModal(), run.list());
}

void PublisherListTest::enterOnEmptyListDoesNothing() {
    harness::MainWindow run;
    // start() loads no group, so the list is empty. Enter on it and Space on OK open nothing and
    // do not end the window.
    CMainDlg& dlg = run.start();
    QTest::keyClick(run.list(), Qt::Key_Return);
    QTest::keyClick(run.control(platform::IDOK), Qt::Key_Space);
    QVERIFY(run.script.unexpected().isEmpty());
    QVERIFY(dlg.isRunning());
}

void PublisherListTest::enteredReportReachesCaptionsAndFile() {
    // The road of one report: Enter on a name, tick and Enter through the
    // report dialog, back to the list with new counts, and into the file at exit.
    harness::MainWindow run;
    const QString file = run.writeGroup("Groep.k09", listGroup());
    CMainDlg& dlg = run.startWith(file);
    run.clickLine(1);
    // Before the report, José's line is one of three missing March reports.
    QCOMPARE(run.text(res::IDC_MISSING_COUNT), QString("Ontbrekende Maart Rapoporten = 3"));
    int enters = 0;
    run.script.driveNextDialog([&](platform::CDialog& report) {
        QCOMPARE(report.templateId(), res::IDD_REPORT);
        // The test platform does not activate a dialog by itself; until then
        // its owner counts as active and has the keys.
        report.window()->activateWindow();
        QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == report.window(); }));
        // Space on the report dialog's focused control, then Enter until the dialog ends. The cap
        // of eight Enters keeps a dialog that never closes from holding the test.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        while (report.isRunning() && enters < 8) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            ++enters;
        }
    });

    QTest::keyClick(run.list(), Qt::Key_Return);

    QVERIFY2(run.script.unexpected().isEmpty(), qPrintable(run.script.unexpected().join('\n')));
    // isReportMissing takes the publisher number, month and slot: José is number 2, March is month
    // 2, and the slot is 1.
    QVERIFY(!dlg.session.store().isReportMissing(2, 2, 1));
    QCOMPARE(run.text(res::IDC_MISSING_COUNT), QString("Ontbrekende Maart Rapoporten = 2"));
    QCOMPARE(run.text(res::IDC_LAST_ENTRY), QString("José Fernandes"));
    QCOMPARE(run.lines(), allLines);
    QCOMPARE(run.focusAfterModal(), run.list());

    // The main window is made active again so that Escape reaches its list and ends it, which
    // writes the file.
    run.dlg->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(run.dlg->window()));
    QTest::keyClick(run.list(), Qt::Key_Escape);
    QVERIFY(!dlg.isRunning());
    fixture::Group expected = listGroup();
    const QByteArray saved = harness::fileBytes(file);
    // The saved file differs from the untouched fixture. Read into a fresh window's store, it
    // shows José's March report while Anna's is still missing.
    QVERIFY(saved != harness::bytesOf(fixture::buildGroupFile(expected)));
    // Read back, the file holds José's March report.
    CMainDlg reread;
    QCOMPARE(reread.session.store().loadGroupFile(toStorePath(file)), groupdata::StoreError::None);
    QVERIFY(reread.session.store().publisher(2).participated(2, 1));
    QVERIFY(reread.session.store().isReportMissing(5, 2, 1));
    // The settings file records the loaded path and the last entry under the Last section.
    QCOMPARE(harness::fileBytes(run.settingsPath),
             ("[Last]\nLoadPath=" + file + "\nPost=José Fernandes\n").toUtf8());
}

QTEST_MAIN(PublisherListTest)
#include "test_publisher_list.moc"
