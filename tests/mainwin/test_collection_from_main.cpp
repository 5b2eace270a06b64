// The main window around the collection list it opens: where its keyboard
// focus goes once the list closes, the selected publisher's telephone numbers
// after printing the list, and the names a screen reader gives the main
// window's controls and the report dialog's.

#include "main_window_harness.h"

#include "collection/list_harness.h"
#include "support/accessible_names.h"

#include <QAccessible>
#include <QPrinter>

#include <functional>

using fixture::Publisher;
using listharness::clickControl;
using listharness::numberedGroup;

namespace {

// Opens the list as a user does, by button 5 of the main window, and runs
// steps while it is shown; closes it with Esc afterwards when the steps left
// it open.
void withList(harness::MainWindow& run, const std::function<void(CListDlg&)>& steps) {
    bool ran = false;
    run.script.driveNextDialog([&](platform::CDialog& dialog) {
        QCOMPARE(dialog.templateId(), 115);
        ran = true;
        steps(static_cast<CListDlg&>(dialog));
        if (dialog.isRunning())
            QTest::keyClick(dialog.window(), Qt::Key_Escape);
    });
    if (run.shown(res::IDC_VIEW_LIST))
        run.click(res::IDC_VIEW_LIST);
    else
        run.dlg->OnViewList(); // the button is hidden for an empty group
    QVERIFY2(ran, "the collection list did not open");
    QVERIFY2(run.script.unexpected().isEmpty(), qPrintable(run.script.unexpected().join("; ")));
}

} // namespace

class CollectionFromMainTest : public QObject {
    Q_OBJECT
private slots:
    void focusBackOnThePublisherList_data();
    void focusBackOnThePublisherList();
    void printingKeepsTheSelectedContact();
    void controlsNamedInWords();
};

void CollectionFromMainTest::focusBackOnThePublisherList_data() {
    QTest::addColumn<int>("publishers");
    QTest::newRow("none") << 0;
    QTest::newRow("two pages") << 40;
}

void CollectionFromMainTest::focusBackOnThePublisherList() {
    QFETCH(int, publishers);

    harness::MainWindow run;
    run.startWith(run.writeGroup("Groep.k09", numberedGroup(publishers)));
    withList(run, [&](CListDlg& list) {
        if (publishers > CListDlg::pageSize)
            clickControl(list, res::IDC_PREV_PAGE);
    });
    // Once it closes, the keyboard focus of the main window is on its list.
    QCOMPARE(run.dlg->window()->focusWidget(), static_cast<QWidget*>(run.list()));
}

void CollectionFromMainTest::printingKeepsTheSelectedContact() {
    fixture::Group group = numberedGroup(40);
    group.publishers[1] = Publisher("Zoë", "Jansen")
                              .phones("030-2345678", "06-12345678", "0031-307778")
                              .email("zoe@example.nl");
    group.publishers[39] = Publisher("Pieter", "de Vries").phones("0301112233", "0612121212");
    harness::MainWindow run;
    CMainDlg& main = run.startWith(run.writeGroup("Groep.k09", group));
    // Zoë selected, her second number offered.
    run.clickLine(1);
    run.click(res::IDC_NEXT_PHONE);
    const auto phones = main.contact.phoneList;
    const auto count = main.contact.phoneCount();
    const auto cursor = main.contact.phoneCursor;
    const std::string email = main.contact.contactEmail;
    const QString shownNumber = run.text(res::IDC_PHONE_NUMBER);
    QCOMPARE(cursor, 1u);

    const QString pdfFile = run.path("lijst.pdf");
    withList(run, [&](CListDlg& list) {
        run.script.answerPrintSetup(true,
                                    [&](QPrinter& printer) { printer.setOutputFileName(pdfFile); });
        clickControl(list, res::IDC_PRINT_SETUP);
        clickControl(list, res::IDC_PRINT);
        QVERIFY(QFileInfo(pdfFile).size() > 0);
        QVERIFY(run.script.messageBoxes().empty());
    });

    // The main window still serves the publisher selected in its list.
    QCOMPARE(main.contact.phoneList, phones);
    QCOMPARE(main.contact.phoneCount(), count);
    QCOMPARE(main.contact.phoneCursor, cursor);
    QCOMPARE(main.contact.contactEmail, email);
    QCOMPARE(run.text(res::IDC_PHONE_NUMBER), shownNumber);
    run.click(res::IDC_NEXT_PHONE);
    QCOMPARE(run.text(res::IDC_PHONE_NUMBER), QString("0031-307778"));
}

void CollectionFromMainTest::controlsNamedInWords() {
    fixture::Group group = numberedGroup(40);
    group.publishers[0] = Publisher("Zoë", "Jansen").phones("030-2345678", "06-12345678");
    harness::MainWindow run;
    CMainDlg& main = run.startWith(run.writeGroup("Groep.k09", group));

    QVERIFY(run.shown(res::IDC_NEXT_PHONE));
    QCOMPARE(accessibleNameOf(run.control(res::IDC_NEXT_PHONE)), QString("Volgend telefoonnummer"));
    QCOMPARE(run.text(res::IDC_NEXT_PHONE), QString("> > >"));
    QCOMPARE(badlyNamedButtons(main.window()), QStringList());

    bool reportShown = false;
    run.script.driveNextDialog([&](platform::CDialog& dialog) {
        reportShown = true;
        QCOMPARE(dialog.window()->windowTitle(), QString("Zoë Jansen"));
        QCOMPARE(accessibleNameOf(dialog.window()), QString("Velddienstbericht van Zoë Jansen"));
        QCOMPARE(accessibleNameOf(dialog.controlWidget(res::IDC_PARTICIPATED)),
                 QString("Aan een velddienst heeft gedaan"));
        QCOMPARE(badlyNamedButtons(dialog.window()), QStringList());
        QTest::keyClick(dialog.window(), Qt::Key_Escape);
    });
    run.clickLine(0);
    QTest::keyClick(run.list(), Qt::Key_Return);
    QVERIFY(reportShown);
}

QTEST_MAIN(CollectionFromMainTest)
#include "test_collection_from_main.moc"
