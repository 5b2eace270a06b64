// Keys typed ahead, as the window system hands them over: all at once,
// addressed to the window that had the keyboard when they were typed. Each
// must reach the control that has the focus once the keys before it have
// been handled: in a dialog opened by an earlier key although they were
// addressed to the window below it, after the code that ran a dialog ended
// by an earlier key has finished, and in what an Alt-letter button opened.

#include "platform/dialog.h"
#include "res/resource.h"

#include <QLineEdit>
#include <QTimer>
#include <QtGui/qpa/qwindowsysteminterface.h>
#include <QtTest>

using namespace platform;

namespace {

// A dialog with the hours field focused, and the remark field behind Alt+M.
class EntryDialog : public CDialog {
public:
    EntryDialog() : CDialog(res::IDD_REPORT) {}
    QString typed;

    bool OnInitDialog() override {
        GotoDlgCtrl(GetDlgItem(res::IDC_HOURS));
        // Nothing may wait for ever when a key goes astray.
        QTimer::singleShot(5000, window(), [this] { EndDialog(IDABORT); });
        return false;
    }
    void OnRemarks() {
        GetDlgItem(res::IDC_REMARK_EDIT)->ShowWindow(SW_SHOW);
        GotoDlgCtrl(GetDlgItem(res::IDC_REMARK_EDIT));
    }
    void OnCancel() override {
        typed = GetDlgItemText(res::IDC_HOURS) + '|' + GetDlgItemText(res::IDC_REMARK_EDIT);
        CDialog::OnCancel();
    }
    const MessageMap& GetMessageMap() const override {
        static const MessageMap map{ON_BN_CLICKED(res::IDC_REMARKS, &EntryDialog::OnRemarks)};
        return map;
    }
};

// The window below: Enter runs an entry dialog and notes what came of it.
class ListWindow : public CDialog {
public:
    ListWindow() : CDialog(res::IDD_REPORT) {}
    QStringList events;

    void OnOK() override {
        EntryDialog entry;
        const int result = entry.DoModal();
        events << (result == IDCANCEL ? entry.typed : QString("no end"));
    }
};

struct Key {
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

// Queues the keys as the window system would, all addressed to window.
void typeAhead(QWindow* window, const QList<Key>& keys) {
    for (const Key& k : keys) {
        QWindowSystemInterface::handleKeyEvent(window, QEvent::KeyPress, k.key, k.modifiers,
                                               k.text);
        QWindowSystemInterface::handleKeyEvent(window, QEvent::KeyRelease, k.key, k.modifiers,
                                               k.text);
    }
}

const Key enter{Qt::Key_Return, Qt::NoModifier, "\r"};
const Key escape{Qt::Key_Escape, Qt::NoModifier, "\x1b"};
Key digit(char c) {
    return {Qt::Key_0 + (c - '0'), Qt::NoModifier, QString(QChar(c))};
}

} // namespace

class KeyDeliveryTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        list = std::make_unique<ListWindow>();
        QVERIFY(list->Create());
        list->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(list->window()));
    }
    void cleanup() { list.reset(); }

    void keysForTheBlockedWindowReachTheDialog() {
        // Every key addressed to the window below: the dialog that the first
        // Enter opens takes the digits and Esc; the second Enter, handled
        // once the first dialog's result is noted, opens the next.
        typeAhead(list->window()->windowHandle(),
                  {enter, digit('4'), digit('2'), escape, enter, digit('7'), escape});
        QTRY_COMPARE(list->events, (QStringList{"42|", "7|"}));
    }

    void altLetterButtonActsBeforeTheNextKey() {
        // Alt+M opens the remark field; the letters after it go there, not
        // to the hours field that had the focus.
        typeAhead(list->window()->windowHandle(), {enter,
                                                   digit('5'),
                                                   {Qt::Key_M, Qt::AltModifier, "m"},
                                                   {Qt::Key_Z, Qt::NoModifier, "z"},
                                                   {Qt::Key_I, Qt::NoModifier, "i"},
                                                   escape});
        QTRY_COMPARE(list->events, QStringList{"5|zi"});
    }

private:
    std::unique_ptr<ListWindow> list;
};

QTEST_MAIN(KeyDeliveryTest)
#include "test_key_delivery.moc"
