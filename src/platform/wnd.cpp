/*
 * Gives dialog code a window-style handle over a widget that a CWnd does not own. The handle holds
 * a guarded pointer, so each method does nothing, or returns an empty or zero value, once no
 * widget is attached or the widget is gone. SubclassDlgItem ties a CWnd to one dialog control and
 * puts a KeyRouter in front of it, so keys pass through OnKeyDown and OnChar before the widget
 * sees them. The stock fonts are built once on first use and shared for the rest of the run.
 */
#include "platform/wnd.h"

#include "platform/constants.h"
#include "platform/dialog.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace platform {

// Hands the key presses of a subclassed control to its CWnd first: a key
// reaches the widget only when OnKeyDown, and for a typed character OnChar,
// asked for the default processing.
class KeyRouter : public QObject {
public:
    KeyRouter(CWnd& owner, QObject* parent) : QObject(parent), wnd(owner) {}

protected:
    // Returning true swallows the key. For a plain 'a' the default OnKeyDown calls Default, the
    // text is printable, the default OnChar calls Default again, and the filter returns false, so
    // the widget gets the key. An OnKeyDown override that skips Default swallows the key, and
    // OnChar is never called.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))
            return false; // mnemonics and shortcuts belong to the dialog
        // Cleared before each hook so that a request left over from an earlier key cannot let this
        // one through.
        wnd.defaultRequested = false;
        wnd.OnKeyDown(unsigned(key->key()));
        if (!wnd.defaultRequested)
            return true;
        const QString text = key->text();
        // Keys with no printable text (Enter, arrows, Backspace) go to the widget without OnChar
        // once OnKeyDown has asked for the default. Only the first character of the text is passed
        // on.
        if (text.isEmpty() || !text[0].isPrint())
            return false;
        wnd.defaultRequested = false;
        wnd.OnChar(text[0].unicode());
        return !wnd.defaultRequested;
    }

private:
    CWnd& wnd;
};

CFont* GetStockFont(StockFont which) {
    static CFont ansiVar;
    static CFont deviceDefault;
    // One flag guards both fonts, so both are built together on the first call. Later calls return
    // pointers to the same static objects, and those pointers stay valid to the end of the
    // program.
    if (!ansiVar.isCreated()) {
        // The stock variable-pitch font: a sans face a little smaller than the dialogs'.
        QFont font(dialogFontFamily("MS Sans Serif"));
        font.setPixelSize(12);
        ansiVar.setFont(font);
        QFont device(dialogFontFamily("System"));
        device.setPixelSize(16);
        device.setBold(true);
        deviceDefault.setFont(device);
    }
    // Any value other than ANSI_VAR_FONT gives the device default font.
    return which == ANSI_VAR_FONT ? &ansiVar : &deviceDefault;
}

QString dialogFontFamily(const QString& templateFamily) {
    // The Windows sans faces map to a free face with similar metrics when one
    // is installed; any sans face does otherwise.
    static const QStringList candidates{"Liberation Sans", "Arimo", "DejaVu Sans"};
    Q_UNUSED(templateFamily);
    // The first candidate in list order that is installed wins; if none of them is installed, the
    // system's general font family is used.
    const QStringList families = QFontDatabase::families();
    for (const QString& family : candidates)
        if (families.contains(family))
            return family;
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

CWnd::CWnd(QWidget* widget) {
    attach(widget);
}

// The widget may outlive this object, so the filter is taken off it first. The router has no
// parent, so this object deletes it. The guarded pointer is null when the widget is already gone.
CWnd::~CWnd() {
    if (keyRouter && w)
        w->removeEventFilter(keyRouter);
    delete keyRouter;
}

void CWnd::attach(QWidget* widget) {
    w = widget;
}

int CWnd::GetDlgCtrlID() const {
    // Reads the "ctrlId" property; this gives 0 both when no widget is attached and when the
    // property was never set.
    return w ? w->property("ctrlId").toInt() : 0;
}

void CWnd::ShowWindow(int command) {
    // Every command other than SW_HIDE shows the widget.
    if (w)
        w->setVisible(command != SW_HIDE);
}

bool CWnd::IsWindowVisible() const {
    if (!w)
        return false;
    // A control counts as visible when it would show with its window. This means it is visible
    // even before the dialog itself is shown, unless the control has been hidden.
    return w->isWindow() ? w->isVisible() : w->isVisibleTo(w->window());
}

void CWnd::EnableWindow(bool enable) {
    if (w)
        w->setEnabled(enable);
}

void CWnd::SetWindowText(const QString& text) {
    if (!w)
        return;
    // A top-level window takes the text as its title. For a child, the first matching kind of
    // widget in this order takes it. Other kinds ignore it, and GetWindowText gives an empty
    // string for them.
    if (w->isWindow())
        w->setWindowTitle(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(w))
        group->setTitle(text);
}

QString CWnd::GetWindowText() const {
    if (!w)
        return QString();
    if (w->isWindow())
        return w->windowTitle();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* group = qobject_cast<QGroupBox*>(w))
        return group->title();
    return QString();
}

void CWnd::SetAccessibleName(const QString& name) {
    if (w)
        w->setAccessibleName(name);
}

void CWnd::SetFocus() {
    if (w)
        w->setFocus(Qt::OtherFocusReason);
}

bool CWnd::hasFocus() const {
    return w && w->hasFocus();
}

void CWnd::SetFont(const CFont* font) {
    if (w && font)
        w->setFont(font->font());
}

// The control is registered with the dialog even when no widget has that id. The router is created
// only once for each CWnd, and only when a widget was found.
void CWnd::SubclassDlgItem(int id, CDialog* parent) {
    attach(parent->controlWidget(id));
    parent->registerControl(id, this);
    if (w && !keyRouter) {
        keyRouter = new KeyRouter(*this, nullptr);
        w->installEventFilter(keyRouter);
    }
}

// Both defaults ask for the default handling, so a subclassed control that overrides neither hook
// types as it did before it was subclassed.
void CWnd::OnKeyDown(unsigned) {
    Default();
}

void CWnd::OnChar(unsigned) {
    Default();
}

} // namespace platform
