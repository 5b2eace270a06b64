// The overview from the main window, driven by keyboard and mouse: the
// month's totals, a publisher's record card on screen and on paper, the
// publishers who need a visit, finding a name, the CSV export, taking back
// the report stored last, and reminding everyone still missing through a
// sendmail program that stands in for the machine's.
#include "collection/pdf_reader.h"
#include "mail/mail_test_support.h"
#include "mainwin/main_window_harness.h"
#include "mainwin/reports_on_disk.h"
#include "overview/overview_dlg.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>

using fixture::Cell;
using fixture::Publisher;

namespace {

// The March list of 2025, read in April 2025: March is in slot 1, the months
// before January in slot 0.
fixture::Group visitGroup() {
    // Zoë took part in months 9 to 11 of slot 0 and months 0 to 2 of slot 1, with m + 1 studies.
    // For month 2 that gives studies(3), the 3 the totals and the disk check expect. Jan took part
    // only in month 1, Anna has only a remark for month 2, Kees's address is padded with spaces
    // and Piet has no address.
    Publisher zoe("Zoë", "de Vries");
    for (unsigned m : {9u, 10u, 11u})
        zoe.cell(Cell(m, 0).participated());
    for (unsigned m : {0u, 1u, 2u})
        zoe.cell(Cell(m, 1).participated().studies(m + 1));
    return fixture::Group()
        .month(2)
        .number(3)
        .publisher(zoe.email("zoe@example.nl"))
        .publisher(
            Publisher("Jan", "Vries").email("jan@example.nl").cell(Cell(1, 1).participated()))
        .publisher(
            Publisher("Anna", "Bakker").email("anna@example.nl").cell(Cell(2, 1).remark("ziek")))
        .publisher(Publisher("Kees", "de Boer").email(" kees@example.nl "))
        .publisher(Publisher("Piet", "Mulder"));
}

// The main list shows its lines as "surname, first name", in the order the publishers appear in
// the file.
const QStringList everybody{"de Vries, Zoë", "Vries, Jan", "Bakker, Anna", "de Boer, Kees",
                            "Mulder, Piet"};

// Runs look on the next window that comes up modally over the main window,
// once its loop runs, and closes it if look did not; sets done then.
void whenModal(const std::function<void(QDialog&)>& look, bool& done) {
    // A timer polls every 10 ms because opening the modal dialog blocks the caller inside the
    // dialog's loop. The timer stops and deletes itself once it finds the dialog. done is held by
    // reference, so the caller's bool must outlive the poll, and callers wait for it with
    // QTRY_VERIFY.
    done = false;
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, look, &done] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll->stop();
        poll->deleteLater();
        look(*dialog);
        // If look left the dialog open, it is rejected here so the click that opened it can
        // return.
        if (dialog->isVisible())
            dialog->reject();
        done = true;
    });
    poll->start();
}

// A missing cell gives an empty string, so row r of one column stays in line with row r of
// another.
QStringList column(const QTableWidget& table, int c) {
    QStringList texts;
    for (int r = 0; r < table.rowCount(); ++r)
        texts << (table.item(r, c) ? table.item(r, c)->text() : QString());
    return texts;
}

// Types text into widget key by key, also characters beyond Latin-1.
void typeText(QWidget* widget, const QString& text) {
    // Each character travels only as the event's text, with an unknown key code, so the field
    // takes it as typed text whatever key would produce it.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// The match is on the whole button text, & mnemonic included. Without a match the result is
// nullptr.
QPushButton* buttonNamed(QDialog& dialog, const QString& text) {
    for (auto* button : dialog.findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

} // namespace

// run is made anew by each start(), so each slot gets a fresh window on a freshly written copy of
// visitGroup, whose path is kept in groupFile.
class TestOverviewWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<harness::MainWindow> run;
    QString groupFile;

    CMainDlg& start() {
        run = std::make_unique<harness::MainWindow>();
        groupFile = run->writeGroup("Groep.k09", visitGroup());
        return run->startWith(groupFile);
    }

private slots:
    // After each slot, any dialog the script did not expect fails the test. The window is then
    // destroyed before the next slot starts.
    void cleanup() {
        QVERIFY2(run->script.unexpected().isEmpty(),
                 qPrintable(run->script.unexpected().join('\n')));
        run.reset();
    }

    void totalsWindow() {
        start();
        QVERIFY(run->shown(res::IDC_TOTALS));
        QStringList labels, values;
        bool looked = false;
        whenModal(
            [&](QDialog& totals) {
                auto* table = totals.findChild<QTableWidget*>("totals");
                QVERIFY(table);
                labels = column(*table, 0);
                values = column(*table, 1);
                QTest::keyClick(&totals, Qt::Key_Escape);
            },
            looked);
        // By its mnemonic, from the list.
        QTest::keyClick(run->list(), Qt::Key_T, Qt::AltModifier);
        QTRY_VERIFY(looked);
        QCOMPARE(labels.value(0), QString("Maand"));
        QCOMPARE(values.value(0), QString("Maart 2025"));
        const auto valueOf = [&](const QString& label) {
            return values.value(labels.indexOf(label));
        };
        // One publisher reported: Zoë. Anna's remark counts as handed in, as the visit filter
        // shows further down, so three are missing: Jan, Kees and Piet.
        QCOMPARE(valueOf("Verkondigers met bericht"), QString("1"));
        QCOMPARE(valueOf("Bijbelstudies verkondigers"), QString("3"));
        QCOMPARE(valueOf("Ontbrekende berichten"), QString("3"));
        QCOMPARE(valueOf("Regelmatig"), QString("1"));
        QCOMPARE(valueOf("Onregelmatig"), QString("1"));
        QCOMPARE(valueOf("Inactief"), QString("3"));
        // The totals table has 15 rows in all, only some of which are checked here.
        QCOMPARE(labels.size(), 15);
        QTRY_COMPARE(run->focusAfterModal(), run->list());

        // On paper, on the printer chosen for the run.
        const QString printed = run->path("totalen.pdf");
        // The PDF output is set through the program's print setup before the totals dialog opens,
        // so its print button writes to that file.
        run->script.answerPrintSetup(
            true, [&](QPrinter& printer) { printer.setOutputFileName(printed); });
        platform::AfxGetApp()->OnFilePrintSetup();
        whenModal(
            [](QDialog& totals) {
                QTest::mouseClick(buttonNamed(totals, "&Afdrukken"), Qt::LeftButton);
            },
            looked);
        // The second opening uses the button. look only clicks print, and whenModal then rejects
        // the dialog that is still open.
        run->click(res::IDC_TOTALS);
        QTRY_VERIFY(looked);
        QVERIFY(run->script.messageBoxes().empty());
        // The checks on the dialog have already run; only reading the PDF's text needs the poppler
        // tools.
        if (!pdf::toolsInstalled())
            QSKIP("poppler-utils are not installed");
        const QString text = pdf::text(printed);
        QVERIFY2(text.contains("Maandtotalen - Groep 3"), qPrintable(text));
        QVERIFY(text.contains("Maand: Maart 2025"));
        QVERIFY(text.contains("Ontbrekende berichten: 3"));
        QVERIFY(text.contains("Inactief: 3"));
    }

    // Choosing the group file itself as the CSV target gives one message, and the group file's
    // bytes stay as they were.
    void exportRefusesTheGroupFile() {
        start();
        const QByteArray before = fileBytes(groupFile);
        run->script.answerFileDialog(groupFile);
        run->click(res::IDC_EXPORT_CSV);
        QCOMPARE(run->script.takeMessageTexts().size(), 1);
        QCOMPARE(fileBytes(groupFile), before);
    }

    void cardOnScreenAndOnPaper() {
        start();
        run->clickLine(0);
        const QString shownCard = run->path("kaart.pdf");
        const QString allCards = run->path("kaarten.pdf");
        run->script.answerPrintSetup(
            true, [&](QPrinter& printer) { printer.setOutputFileName(shownCard); });
        platform::AfxGetApp()->OnFilePrintSetup();
        QString details;
        QStringList months, participated, titles;
        bool looked = false;
        whenModal(
            [&](QDialog& card) {
                details = card.findChild<QLabel*>("details")->text();
                auto* table = card.findChild<QTableWidget*>("card");
                months = column(*table, 0);
                participated = column(*table, 1);
                // Printing before turning the card puts only Zoë's card in shownCard, which the
                // single "Dienstjaar" in it confirms.
                QTest::mouseClick(buttonNamed(card, "&Afdrukken"), Qt::LeftButton);
                // Page Up and Page Down turn the cards, within the group.
                QTest::keyClick(table, Qt::Key_PageUp);
                titles << card.windowTitle();
                QTest::keyClick(table, Qt::Key_PageDown);
                titles << card.windowTitle();
                // The program's printer is pointed at a second file before all cards are printed,
                // so the two PDFs stay apart.
                platform::AfxGetApp()->printer().setOutputFileName(allCards);
                QTest::mouseClick(buttonNamed(card, "A&lle kaarten afdrukken"), Qt::LeftButton);
                QTest::keyClick(&card, Qt::Key_Escape);
            },
            looked);
        QTest::keyClick(run->list(), Qt::Key_K, Qt::ControlModifier);
        QTRY_VERIFY(looked);
        QCOMPARE(titles, (QStringList{"Dienstjaar - Zoë de Vries", "Dienstjaar - Jan Vries"}));
        QVERIFY2(details.contains("Dienstjaar 2024/2025"), qPrintable(details));
        QVERIFY2(details.contains("Status: regelmatig"), qPrintable(details));
        QCOMPARE(months.mid(0, 2), (QStringList{"September 2024", "Oktober 2024"}));
        QCOMPARE(months.value(12), QString("Totaal"));
        // The service year starts in September 2024. Month 8 is "nee", months 9 to 11 and 0 to 2
        // are "ja", and April, not yet reached, is empty. Six months with "ja" give the "(6
        // maanden)" on paper.
        QCOMPARE(participated.mid(0, 8),
                 (QStringList{"nee", "ja", "ja", "ja", "ja", "ja", "ja", ""}));
        QVERIFY(run->script.messageBoxes().empty());

        if (!pdf::toolsInstalled())
            QSKIP("poppler-utils are not installed");
        const QString one = pdf::text(shownCard);
        QCOMPARE(one.count("Dienstjaar"), 1);
        QVERIFY(one.contains("Zoë de Vries"));
        QVERIFY(one.contains("Gemiddeld 0,0 uur per maand met bericht (6 maanden)"));
        const QString all = pdf::text(allCards);
        // All five publishers' cards are printed on fewer than five pages, so a page holds more
        // than one card.
        QCOMPARE(all.count("Dienstjaar 2024/2025"), 5);
        QVERIFY(pdf::pages(allCards) < 5);
    }

    void visitFilter() {
        start();
        QCOMPARE(run->lines(), everybody);
        run->click(res::IDC_FILTER_VISIT);
        QCOMPARE(run->lines(),
                 (QStringList{"Vries, Jan", "Bakker, Anna", "de Boer, Kees", "Mulder, Piet"}));
        // Together with "Geen bericht": missing and in need of a visit.
        run->click(res::IDC_FILTER_NO_REPORT);
        QCOMPARE(run->lines(), (QStringList{"Vries, Jan", "de Boer, Kees", "Mulder, Piet"}));
        // Clicking both filters again switches them off and the full list comes back.
        run->click(res::IDC_FILTER_VISIT);
        run->click(res::IDC_FILTER_NO_REPORT);
        QCOMPARE(run->lines(), everybody);
    }

    // Matching ignores case and accents and takes first name first. Mulder holds an "l", so the
    // empty result for "ł" shows that letter is not folded into "l".
    void search_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("part of a name") << "vries" << QStringList{"de Vries, Zoë", "Vries, Jan"};
        QTest::newRow("without the accent") << "zoe" << QStringList{"de Vries, Zoë"};
        QTest::newRow("capitals and accent") << "ZOË" << QStringList{"de Vries, Zoë"};
        QTest::newRow("first name first") << "kees de" << QStringList{"de Boer, Kees"};
        QTest::newRow("nobody") << "xq" << QStringList{};
        QTest::newRow("a letter no name can hold") << "ł" << QStringList{};
    }
    void search() {
        QFETCH(QString, typed);
        CMainDlg& dlg = start();
        // Ctrl+F from the list moves the focus into the search field.
        QTest::keyClick(run->list(), Qt::Key_F, Qt::ControlModifier);
        auto* field = qobject_cast<QLineEdit*>(run->control(res::IDC_SEARCH));
        QTRY_VERIFY(field->hasFocus());
        typeText(field, typed);
        QTEST(run->lines(), "lines");
        QVERIFY(field->hasFocus());
        if (!run->lines().isEmpty()) {
            // Enter opens the first match's report.
            QString title;
            run->script.driveNextDialog([&title](platform::CDialog& report) {
                title = report.window()->windowTitle();
                report.OnCancel();
            });
            QTest::keyClick(field, Qt::Key_Return);
            QFETCH(QStringList, lines);
            // The report title must hold the first match's name with the first name first: "de
            // Vries, Zoë" gives "Zoë" + " " + "de Vries".
            QVERIFY2(title.contains(lines.first().section(", ", 1) + ' ' +
                                    lines.first().section(", ", 0, 0)),
                     qPrintable(title));
        }
        // Esc empties the field and leaves the program open.
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Escape);
        QCOMPARE(field->text(), QString());
        QCOMPARE(run->lines(), everybody);
        QVERIFY(!dlg.exitDone());
        QVERIFY(dlg.window()->isVisible());
        // The list's own first-letter jump is still there.
        run->list()->setFocus();
        // With the search cleared, "B" jumps to row 2, "Bakker, Anna".
        QTest::keyClick(run->list(), Qt::Key_B);
        QCOMPARE(run->list()->currentRow(), 2);
    }

    void exportCsv() {
        start();
        // The group file is made owner read-write only, and the CSV's permissions are compared
        // with that below.
        QVERIFY(QFile::setPermissions(groupFile, QFile::ReadOwner | QFile::WriteOwner));
        const QString csv = run->path("maart.csv");
        run->script.answerFileDialog(csv);
        run->click(res::IDC_EXPORT_CSV);
        QCOMPARE(run->script.fileDialogs().size(), std::size_t(1));
        // The file dialog shown was one for saving, not for opening.
        QVERIFY(!run->script.fileDialogs().front().open);
        const QByteArray bytes = fileBytes(csv);
        // The CSV starts with the UTF-8 byte order mark, uses semicolons between fields and ends
        // each line with CR LF.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"
                                 "Naam;Soort;Deelgenomen;Bijbelstudies;Uren;Krediet;Opmerking;"
                                 "Te laat;Status\r\n"));
        // Zoë's line holds her 3 studies, with ë written as the two UTF-8 bytes C3 AB.
        QVERIFY(bytes.contains("de Vries, Zo\xC3\xAB;verkondiger;ja;3;0;0;;nee;regelmatig\r\n"));
        // Personal data: no more readable than the group file.
        QCOMPARE(QFileInfo(csv).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(run->script.messageBoxes().empty());
    }

    void undoLastReport_data() {
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("Ctrl+Z, then the window menu") << false;
        QTest::newRow("the window menu, then Ctrl+Z") << true;
    }
    // Each row undoes once in one way and then tries again in the other way, so both ways are used
    // in both orders.
    void undoLastReport() {
        QFETCH(bool, byMenu);
        CMainDlg& dlg = start();
        // Ctrl+Z, or the window menu's entry three Up presses from the top.
        const auto undo = [this](bool menu) {
            if (!menu) {
                QTest::keyClick(run->list(), Qt::Key_Z, Qt::ControlModifier);
                return;
            }
            QStringList entries;
            harness::chooseWindowMenuEntry(entries, 3);
            QTest::keyClick(run->list(), Qt::Key_Space, Qt::AltModifier);
            QVERIFY2(entries.filter("ongedaan maken").size() == 1, qPrintable(entries.join('|')));
        };
        // Kees is publisher 4 on disk. His record is read before he reports, so the undo can be
        // compared with it byte for byte.
        const groupdata::PublisherRecord kees = [&] {
            groupdata::GroupStore disk;
            disk.loadGroupFile(groupFile.toStdString());
            return disk.publisher(4);
        }();
        const QString missingBefore = run->text(res::IDC_MISSING_COUNT);
        const QString lastBefore = run->text(res::IDC_LAST_ENTRY);
        QVERIFY(missingBefore.endsWith("= 3"));

        // Kees de Boer reports March, with 4 Bible studies.
        run->clickLine(3);
        // The window is activated and awaited first because the keys go to whatever widget has the
        // focus in the active window. The last Return must end the dialog.
        run->script.driveNextDialog([](platform::CDialog& report) {
            report.window()->activateWindow();
            QVERIFY(
                QTest::qWaitFor([&] { return QApplication::activeWindow() == report.window(); }));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::keyClicks(QApplication::focusWidget(), "4");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QVERIFY(!report.isRunning());
        });
        QTest::keyClick(run->list(), Qt::Key_Return);
        // For month 2 in slot 1, the disk now holds Zoë with 3 studies and Kees with 4, and the
        // missing count drops from 3 to 2.
        QCOMPARE(reportsOnDisk(groupFile, 2, 1).reports, (QList<QPair<int, int>>{{1, 3}, {4, 4}}));
        QVERIFY(run->text(res::IDC_MISSING_COUNT).endsWith("= 2"));
        QCOMPARE(run->text(res::IDC_LAST_ENTRY), QString("Kees de Boer"));

        // Back in the main window, as the desktop hands it the keyboard again.
        dlg.window()->activateWindow();
        QTRY_VERIFY(dlg.window()->isActiveWindow());
        undo(byMenu);
        // On disk at once, the record as it was.
        groupdata::GroupStore disk;
        QCOMPARE(disk.loadGroupFile(groupFile.toStdString()), groupdata::StoreError::None);
        const groupdata::PublisherRecord undone = disk.publisher(4);
        // firstDifference gives an empty string only when the two byte sequences are equal.
        QCOMPARE(harness::firstDifference(bytesOf({undone.bytes.begin(), undone.bytes.end()}),
                                          bytesOf({kees.bytes.begin(), kees.bytes.end()})),
                 QString());
        QCOMPARE(reportsOnDisk(groupFile, 2, 1).reports, (QList<QPair<int, int>>{{1, 3}}));
        QCOMPARE(run->text(res::IDC_MISSING_COUNT), missingBefore);
        QCOMPARE(run->text(res::IDC_LAST_ENTRY), lastBefore);

        // Once only: a second undo, the other way, changes nothing.
        const QByteArray afterUndo = fileBytes(groupFile);
        undo(!byMenu);
        QCOMPARE(fileBytes(groupFile), afterUndo);
        QCOMPARE(run->text(res::IDC_MISSING_COUNT), missingBefore);
        QVERIFY(!dlg.exitDone());
    }

    // Saying yes sends one message each to the two publishers with an address who still miss a
    // report; saying no sends none.
    void remindEveryone_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("messages");
        QTest::newRow("confirmed") << int(platform::IDYES) << 2;
        QTest::newRow("declined") << int(platform::IDNO) << 0;
    }
    void remindEveryone() {
        QFETCH(int, answer);
        // A sendmail that keeps each message it is handed in a file of its own.
        QTemporaryDir outbox;
        const QString sendmail = QDir(outbox.path()).filePath("sendmail");
        {
            QFile script(sendmail);
            QVERIFY(script.open(QIODevice::WriteOnly));
            // The script numbers each message by counting the files already kept. It then writes
            // its arguments to argsN and the message itself to mailN.
            script.write(QString("#!/bin/sh\nn=$(ls '%1' | wc -l)\n"
                                 "printf '%s\\n' \"$@\" > '%1/args'$n\ncat > '%1/mail'$n\n")
                             .arg(outbox.path() + "/kept")
                             .toUtf8());
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        QVERIFY(QDir(outbox.path()).mkdir("kept"));
        // DRAVO_SENDMAIL points the program at the script for as long as route exists.
        ScopedEnv route("DRAVO_SENDMAIL", sendmail);

        start();
        // The answer to the question box is queued before the click that asks it.
        run->script.answerMessageBox(answer);
        run->click(res::IDC_REMIND_ALL);
        const QStringList texts = run->script.takeMessageTexts();
        QCOMPARE(texts.size(), 1);
        // Two publishers: Jan and Kees. Zoë reported, Anna's remark counts as a report and Piet
        // has no address. Kees's padded address is shown trimmed.
        QVERIFY2(texts[0].startsWith("Een herinnering sturen aan 2 verkondigers?"),
                 qPrintable(texts[0]));
        QVERIFY(texts[0].contains("Jan Vries - jan@example.nl"));
        QVERIFY(texts[0].contains("Kees de Boer - kees@example.nl"));
        QVERIFY(!texts[0].contains("Anna"));

        const QDir kept(outbox.path() + "/kept");
        QFETCH(int, messages);
        QCOMPARE(kept.entryList({"mail*"}, QDir::Files).size(), messages);
        QStringList recipients;
        for (const QString& name : kept.entryList({"mail*"}, QDir::Files)) {
            const QByteArray mail = fileBytes(kept.filePath(name));
            QVERIFY(mail.contains("Subject: Report"));
            QVERIFY(mail.contains("Dien alstublieft uw rapport in voor Maart."));
            // One personal message: one address in its To line.
            const qsizetype toAt = mail.indexOf("To: ");
            QVERIFY(toAt >= 0);
            // The To value runs up to the end of its line. Having no comma in it means each
            // message goes to one address.
            const QByteArray to = mail.mid(toAt + 4).split('\n').first();
            QVERIFY2(!to.contains(','), to.constData());
            recipients << QString::fromUtf8(to).trimmed();
        }
        recipients.sort();
        // Sorting makes the comparison independent of sending order. A declined run keeps no
        // messages, which the count above already checked.
        if (messages)
            QCOMPARE(recipients, (QStringList{"jan@example.nl", "kees@example.nl"}));
    }
};

QTEST_MAIN(TestOverviewWindow)
#include "test_overview_window.moc"
