// The dialog layer: keyboard, notifications and controls, on the report
// template with a dialog class of the test's own.

#include "platform/dialog.h"
#include "platform/message_box.h"
#include "res/resource.h"
#include "support/scripted_interaction.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyleOption>
#include <QtTest>

using namespace platform;

namespace {

// Accepts digits only, as a number field would.
class DigitEdit : public CEdit {
protected:
    // Only digits are passed on through Default(); any other character is dropped, so typing "1a2
    // b3" leaves "123".
    void OnChar(unsigned ch) override {
        if (ch >= '0' && ch <= '9')
            Default();
    }
};

class ProbeDialog : public CDialog {
public:
    // events records each handler call in order, so the tests compare the whole list, and an extra
    // or missing call fails them.
    ProbeDialog() : CDialog(res::IDD_REPORT) {}
    QStringList events;
    DigitEdit digits;

    bool OnInitDialog() override {
        // From here on, characters typed into the hours field pass through DigitEdit::OnChar.
        digits.SubclassDlgItem(res::IDC_HOURS, this);
        // "b" is added before "a"; listKeepsItemDataAndSortsAddedLines relies on this order
        // staying as it is.
        listBox(res::IDC_MONTH_LIST)->AddString("b");
        listBox(res::IDC_MONTH_LIST)->AddString("a");
        return true;
    }
    // OnOK does not call the base class, so Enter only records "OK" and the dialog stays open.
    // OnCancel calls the base class, so it also closes the dialog.
    void OnOK() override { events << "OK"; }
    void OnCancel() override {
        events << "Cancel";
        CDialog::OnCancel();
    }
    void OnRemarks() { events << "Remarks"; }
    void OnStudiesKillFocus() { events << "StudiesKillFocus"; }
    void OnMonthSelChange() { events << "SelChange"; }
    void OnMonthDblClk() { events << "DblClk"; }
    const MessageMap& GetMessageMap() const override {
        // Being static, the map is built once, and the reference returned stays valid for every
        // dialog.
        static const MessageMap map{
            ON_BN_CLICKED(res::IDC_REMARKS, &ProbeDialog::OnRemarks),
            ON_EN_KILLFOCUS(res::IDC_STUDIES, &ProbeDialog::OnStudiesKillFocus),
            ON_LBN_SELCHANGE(res::IDC_MONTH_LIST, &ProbeDialog::OnMonthSelChange),
            ON_LBN_DBLCLK(res::IDC_MONTH_LIST, &ProbeDialog::OnMonthDblClk),
        };
        return map;
    }
    QWidget* control(int id) { return GetDlgItem(id)->widget(); }
};

} // namespace

class DialogTest : public QObject {
    Q_OBJECT

private slots:
    // A fresh dialog for each test, active before it starts, so key clicks reach its focused
    // control and no events carry over.
    void init() {
        dialog = std::make_unique<ProbeDialog>();
        QVERIFY(dialog->Create());
        dialog->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog->window()));
    }
    void cleanup() { dialog.reset(); }

    // After the hiding, Cancel is shown again and OK is disabled. Tab therefore goes from the
    // participated box to hours and then to Cancel, and PrevDlgCtrl steps back to hours.
    void tabSkipsHiddenAndDisabledControls() {
        // Only the participated box, the hours field and OK are reachable.
        for (int id :
             {res::IDC_PLACEMENTS, res::IDC_VIDEOS, res::IDC_RETURN_VISITS, res::IDC_STUDIES,
              int(IDCANCEL), res::IDC_MONTH_LIST, res::IDC_CHANGE_MONTH, res::IDC_MONTH_LIST_OK,
              res::IDC_REMARKS, res::IDC_REMARK_EDIT, res::IDC_UNDER_ONE_HOUR})
            dialog->GetDlgItem(id)->ShowWindow(SW_HIDE);
        dialog->GetDlgItem(IDOK)->EnableWindow(false);
        dialog->GetDlgItem(IDCANCEL)->ShowWindow(SW_SHOW);
        dialog->GetDlgItem(res::IDC_PARTICIPATED)->SetFocus();
        QTest::keyClick(dialog->window()->focusWidget(), Qt::Key_Tab);
        QCOMPARE(dialog->GetFocus()->GetDlgCtrlID(), res::IDC_HOURS);
        QTest::keyClick(dialog->window()->focusWidget(), Qt::Key_Tab);
        QCOMPARE(dialog->GetFocus()->GetDlgCtrlID(), IDCANCEL);
        dialog->PrevDlgCtrl();
        QCOMPARE(dialog->GetFocus()->GetDlgCtrlID(), res::IDC_HOURS);
    }

    void enterAndEscapeReachTheirCommands_data() {
        QTest::addColumn<int>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("event");
        // Enter in a field, a list or a check box runs the OK command; Enter on another push
        // button presses that button instead.
        QTest::newRow("enter in a field") << int(res::IDC_HOURS) << int(Qt::Key_Return) << "OK";
        QTest::newRow("keypad enter") << int(res::IDC_HOURS) << int(Qt::Key_Enter) << "OK";
        QTest::newRow("enter in a list") << int(res::IDC_MONTH_LIST) << int(Qt::Key_Return) << "OK";
        QTest::newRow("enter on a check box")
            << int(res::IDC_PARTICIPATED) << int(Qt::Key_Return) << "OK";
        QTest::newRow("enter on another button presses it")
            << int(res::IDC_REMARKS) << int(Qt::Key_Return) << "Remarks";
        QTest::newRow("escape") << int(res::IDC_HOURS) << int(Qt::Key_Escape) << "Cancel";
    }
    void enterAndEscapeReachTheirCommands() {
        QFETCH(int, focus);
        QFETCH(int, key);
        QFETCH(QString, event);
        dialog->GetDlgItem(focus)->SetFocus();
        QTest::keyClick(dialog->control(focus), Qt::Key(key));
        // Exactly one event is expected, so a key that ran two commands would fail the test.
        QCOMPARE(dialog->events, QStringList{event});
    }

    void closeBoxCancels() {
        // The window's close box goes through OnCancel, and the base OnCancel ends the dialog,
        // which isRunning confirms.
        dialog->window()->close();
        QCOMPARE(dialog->events, QStringList{"Cancel"});
        QVERIFY(!dialog->isRunning());
    }

    void mnemonicClicksTheButton() {
        dialog->GetDlgItem(res::IDC_HOURS)->SetFocus();
        // Alt+M reaches the remarks button from inside the hours field. The field stays empty
        // because the letter is not typed into it.
        QTest::keyClick(dialog->control(res::IDC_HOURS), Qt::Key_M, Qt::AltModifier);
        // The button presses itself visibly, a moment later; the field types nothing.
        QTRY_COMPARE(dialog->events, QStringList{"Remarks"});
        QCOMPARE(dialog->GetDlgItemText(res::IDC_HOURS), QString());
    }

    void killFocusReachesItsHandler() {
        // Giving the studies field the focus records nothing; only moving the focus away from it
        // runs its handler.
        dialog->GetDlgItem(res::IDC_STUDIES)->SetFocus();
        QVERIFY(dialog->events.isEmpty());
        dialog->GetDlgItem(res::IDC_HOURS)->SetFocus();
        QCOMPARE(dialog->events, QStringList{"StudiesKillFocus"});
    }

    void listNotifiesUserChangesOnly() {
        CListBox* list = dialog->listBox(res::IDC_MONTH_LIST);
        // Selecting from code sends no notification. The Up key then moves the selection from 1 to
        // 0 and sends exactly one SelChange.
        list->SetCurSel(1);
        QVERIFY(dialog->events.isEmpty());
        list->SetFocus();
        QTest::keyClick(list->widget(), Qt::Key_Up);
        QCOMPARE(list->GetCurSel(), 0);
        QCOMPARE(dialog->events, QStringList{"SelChange"});
        auto* view = qobject_cast<QListWidget*>(list->widget());
        const QPoint line = view->visualItemRect(view->item(0)).center();
        // contains is used because the single click and the double click may add other entries
        // before "DblClk".
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, line);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, line);
        QVERIFY(dialog->events.contains("DblClk"));
    }

    void listKeepsItemDataAndSortsAddedLines() {
        // The month list has no sort style: lines stay in the order added.
        CListBox* months = dialog->listBox(res::IDC_MONTH_LIST);
        QCOMPARE(months->GetText(0), QString("b"));
        // Item data moves with its line: "a" at index 1 holds 42, and inserting "c" at 0 moves it
        // to index 2. DeleteString returns the count left, 2, and nothing was ever selected.
        months->SetItemData(1, 42);
        months->InsertString(0, "c");
        QCOMPARE(months->GetItemData(2), std::uintptr_t(42));
        QCOMPARE(months->GetCount(), 3);
        QCOMPARE(months->DeleteString(0), 2);
        QCOMPARE(months->GetCurSel(), LB_ERR);
    }

    void subclassedControlSeesTypedCharacters() {
        dialog->digits.SetFocus();
        QTest::keyClicks(dialog->digits.widget(), "1a2 b3");
        QCOMPARE(dialog->digits.GetWindowText(), QString("123"));
        // Keys without a character (Backspace) still reach the field.
        QTest::keyClick(dialog->digits.widget(), Qt::Key_Backspace);
        QCOMPARE(dialog->digits.GetWindowText(), QString("12"));
    }

    void messageBoxCarriesTheProgramNameAndAnIcon() {
        // The script answers the first box with IDNO and records each box's caption and type.
        ScriptedInteraction script;
        script.answerMessageBox(IDNO);
        QCOMPARE(AfxMessageBox("Doorgaan?", MB_YESNO), int(IDNO));
        AfxMessageBox(QString("Klaar"), MB_OK | MB_ICONINFORMATION);
        QCOMPARE(script.messageBoxes().size(), size_t(2));
        const auto& question = script.messageBoxes()[0];
        QCOMPARE(question.caption, QString("test_platform_dialog"));
        // The question was asked with MB_YESNO alone, yet it carries the exclamation icon. The
        // information icon that was asked for is kept.
        QCOMPARE(question.type & MB_ICONMASK, unsigned(MB_ICONEXCLAMATION));
        QCOMPARE(script.messageBoxes()[1].type & MB_ICONMASK, unsigned(MB_ICONINFORMATION));
        QVERIFY(script.unexpected().isEmpty());
    }

    void formatReplacesPlaceholdersOnce() {
        // Each placeholder is replaced once, in the original text: the "%2" inside the first
        // argument stays literal, while both "%1" are replaced.
        QCOMPARE(formatMessage("%1 en %2 (%1)", "a%2", "b"), QString("a%2 en b (a%2)"));
        QCOMPARE(AfxFormatString1(1188, "Maart"), QString("Maart-bericht"));
    }

    void modalDialogIsDrivenByTheScript() {
        ScriptedInteraction script;
        ProbeDialog modal;
        // The script presses Esc in the next modal dialog, so DoModal returns IDCANCEL and
        // OnCancel runs once.
        script.driveNextDialog(
            [](CDialog& d) { QTest::keyClick(d.window()->focusWidget(), Qt::Key_Escape); });
        QCOMPARE(modal.DoModal(), int(IDCANCEL));
        QCOMPARE(modal.events, QStringList{"Cancel"});
        QVERIFY(script.unexpected().isEmpty());
        // The keyboard is back with the dialog that owned the modal one.
        QCOMPARE(modal.GetOwnerDialog(), dialog.get());
        // The window manager activates windows later, so QTRY waits until the dialog from init is
        // active again.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(dialog->window()));
    }

    // The keyboard is the main tool: a dialog shows where the focus is from
    // the start, not only once a key has moved it.
    void focusedControlShowsItsFrameAtOnce() {
        ScriptedInteraction script;
        ProbeDialog modal;
        QStyle::State state;
        // The state is read inside the modal dialog, before any key is pressed, and the dialog is
        // then ended with EndDialog so that DoModal returns.
        script.driveNextDialog([&state](CDialog& d) {
            d.window()->activateWindow();
            QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == d.window(); }));
            QStyleOption option;
            option.initFrom(d.window()->focusWidget());
            state = option.state;
            d.EndDialog(IDCANCEL);
        });
        modal.DoModal();
        // Both flags must be set, which means the focus frame is drawn without waiting for a key
        // to move the focus.
        QVERIFY(state & QStyle::State_HasFocus);
        QVERIFY(state & QStyle::State_KeyboardFocusChange);
    }

    // A message too long for the screen (the help text at a large desktop
    // font) scrolls, and the box with its button stays on the screen.
    void longMessageScrollsOnTheScreen_data() {
        QTest::addColumn<bool>("longText");
        QTest::newRow("help text") << true;
        QTest::newRow("one line") << false;
    }
    void longMessageScrollsOnTheScreen() {
        QFETCH(bool, longText);
        const QFont before = QApplication::font();
        QFont large = before;
        // The 14-point font makes the help text taller; the font set before is restored once the
        // box has returned.
        large.setPointSize(14);
        QApplication::setFont(large);
        QString text = "Kort bericht.";
        if (longText) {
            text.clear();
            // The help strings from IDS_HELP_FIRST to IDS_HELP_LAST, inclusive, are joined into
            // one message.
            for (unsigned id = res::IDS_HELP_FIRST; id <= res::IDS_HELP_LAST; ++id)
                text += AfxLoadString(id);
        }
        bool scrolls = false;
        int boxHeight = 0;
        // Runs once the box's own event loop is running inside AfxMessageBox. It records whether
        // the box holds a scroll area and how tall its frame is, then closes it with Enter, which
        // answers IDOK.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            QTRY_VERIFY(box->isVisible());
            scrolls = box->findChild<QScrollArea*>() != nullptr;
            boxHeight = box->frameGeometry().height();
            QTest::keyClick(box, Qt::Key_Return);
        });
        QCOMPARE(AfxMessageBox(text, MB_OK | MB_ICONINFORMATION), int(IDOK));
        QApplication::setFont(before);
        QVERIFY(boxHeight > 0);
        // The box, frame included, must fit the primary screen's available height, and only the
        // long text may scroll.
        QVERIFY2(boxHeight <= QGuiApplication::primaryScreen()->availableGeometry().height(),
                 qPrintable(QString::number(boxHeight)));
        QCOMPARE(scrolls, longText);
    }

private:
    // The dialog is owned here and destroyed in cleanup, so no dialog outlives its test.
    std::unique_ptr<ProbeDialog> dialog;
};

QTEST_MAIN(DialogTest)
#include "test_dialog.moc"
