/*
 * Builds a dialog's Qt window from its resource template and routes what its controls do to the
 * dialog's handlers. createWindow turns dialog units into pixels through the dialog font, makes
 * one widget per template item and connects each widget's signals to SendNotification, which looks
 * the id and code up in the message map and falls back to OnOK or OnCancel. DoModal and Create
 * both run createWindow and then OnInitDialog; EndDialog stores the result and closes the window,
 * and destroyWindow unlinks the dialog and retires its window. A shared list of live dialogs lets
 * a dialog created without an owner take the newest running one.
 */
#include "platform/dialog.h"

#include "platform/data_exchange.h"
#include "platform/dialog_window.h"
#include "platform/interaction.h"
#include "platform/key_delivery.h"
#include "platform/resources.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace platform {
namespace {

// Dialogs whose windows exist, oldest first; the newest running one owns the next.
std::vector<CDialog*>& liveDialogs() {
    // A function-local static, so the list exists before any dialog registers, whatever the order
    // of static initialisation.
    static std::vector<CDialog*> dialogs;
    return dialogs;
}

// Dialog units to pixels through the dialog font: x * average character width / 4,
// y * character height / 8.
struct DialogUnits {
    // The sample holds 52 letters, so sample / 26 is twice the average width, and (+1) / 2 rounds
    // it: a sample of 390 pixels gives 15, then 8.
    explicit DialogUnits(const QFont& font) {
        const QFontMetrics metrics(font);
        const int sample =
            metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        baseX = (sample / 26 + 1) / 2;
        baseY = metrics.height();
    }
    // Rounds to the nearest pixel: with baseX 7, 10 units give (70 + 2) / 4 = 18.
    int x(int units) const { return (units * baseX + 2) / 4; }
    // With baseY 16, 14 units give (224 + 4) / 8 = 28.
    int y(int units) const { return (units * baseY + 4) / 8; }
    int baseX;
    int baseY;
};

// Breaks a caption into lines that fit width, for multi-line check boxes.
QString wrapText(const QString& text, const QFontMetrics& metrics, int width) {
    QStringList lines;
    QString line;
    for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) {
        const QString candidate = line.isEmpty() ? word : line + ' ' + word;
        // The first word of a line is always taken, even when it alone is wider than width, so no
        // line is empty and every word is placed.
        if (!line.isEmpty() && metrics.horizontalAdvance(candidate) > width) {
            lines << line;
            line = word;
        } else {
            line = candidate;
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines.join('\n');
}

// Each widget is created as a child of parent, which then owns it; a null template text is taken
// as empty.
QWidget* buildControl(const ControlTemplate& item, QWidget* parent, const DialogUnits& units) {
    const QString text = QString::fromUtf8(item.text ? item.text : "");
    QWidget* widget = nullptr;
    switch (item.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: {
        auto* button = new QPushButton(text, parent);
        // Push buttons in a QDialog are auto-default and become the default when focused; turning
        // that off leaves only a DefPushButton as the default.
        button->setAutoDefault(false);
        button->setDefault(item.kind == ControlKind::DefPushButton);
        widget = button;
        break;
    }
    case ControlKind::AutoCheckBox: {
        auto* box = new QCheckBox(parent);
        if (item.style & BS_LEFTTEXT)
            box->setLayoutDirection(Qt::RightToLeft);
        const int textWidth = units.x(item.cx) - 20;
        if (item.style & BS_MULTILINE) {
            box->setText(wrapText(text, QFontMetrics(parent->font()), textWidth));
            // The breaks are for the eye; a screen reader reads the caption as one line.
            box->setAccessibleName(QString(text).remove('&'));
        } else {
            box->setText(text);
        }
        widget = box;
        break;
    }
    case ControlKind::GroupBox: {
        auto* group = new QGroupBox(text, parent);
        // Together with lower() below, the box sits under the controls it frames and lets their
        // clicks through.
        group->setAttribute(Qt::WA_TransparentForMouseEvents);
        widget = group;
        break;
    }
    case ControlKind::ListBox: {
        auto* list = new QListWidget(parent);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setVerticalScrollBarPolicy((item.style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                                   : Qt::ScrollBarAlwaysOff);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Kept only as a dynamic property; the list widget itself is not told to sort.
        list->setProperty("sorted", bool(item.style & LBS_SORT));
        widget = list;
        break;
    }
    case ControlKind::Edit: {
        auto* edit = new QLineEdit(text, parent);
        edit->setFrame(item.style & WS_BORDER);
        widget = edit;
        break;
    }
    case ControlKind::LeftText:
    case ControlKind::CentredText: {
        auto* label = new QLabel(text, parent);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignTop | (item.kind == ControlKind::CentredText ? Qt::AlignHCenter
                                                                                  : Qt::AlignLeft));
        widget = label;
        break;
    }
    case ControlKind::OwnerDrawButton: {
        auto* button = new QPushButton(parent);
        button->setFlat(true);
        button->setAutoDefault(false);
        widget = button;
        break;
    }
    case ControlKind::EtchedFrame: {
        auto* frame = new QFrame(parent);
        frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
        frame->setAttribute(Qt::WA_TransparentForMouseEvents);
        widget = frame;
        break;
    }
    case ControlKind::Icon: {
        auto* label = new QLabel(parent);
        // The template text holds the icon's resource number in decimal; text that is not a number
        // gives 0.
        label->setPixmap(loadResourceIcon(text.toInt()).pixmap(32, 32));
        label->setFixedSize(32, 32);
        widget = label;
        break;
    }
    }
    // GetFocus reads this property to map a focused widget back to its id.
    widget->setProperty("ctrlId", item.id);
    widget->setObjectName(QString("ctrl%1").arg(item.id));
    // An icon keeps its fixed 32 by 32 size and only takes the template's position.
    if (item.kind == ControlKind::Icon)
        widget->move(units.x(item.x), units.y(item.y));
    else
        widget->setGeometry(units.x(item.x), units.y(item.y), units.x(item.cx), units.y(item.cy));
    // Only these kinds can take the focus; of those, WS_TABSTOP decides whether Tab reaches them
    // or only a click does.
    const bool interactive =
        item.kind == ControlKind::PushButton || item.kind == ControlKind::OwnerDrawButton ||
        item.kind == ControlKind::DefPushButton || item.kind == ControlKind::AutoCheckBox ||
        item.kind == ControlKind::ListBox || item.kind == ControlKind::Edit;
    if (!interactive)
        widget->setFocusPolicy(Qt::NoFocus);
    else
        widget->setFocusPolicy((item.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    widget->setEnabled(!(item.style & WS_DISABLED));
    // A control hidden here stays hidden when the dialog is shown.
    widget->setVisible(item.style & WS_VISIBLE);
    if (item.accessibleName)
        widget->setAccessibleName(QString::fromUtf8(item.accessibleName));
    if (item.kind == ControlKind::GroupBox || item.kind == ControlKind::EtchedFrame)
        widget->lower();
    return widget;
}

// A window without an owner is the program's last; it goes at once. Any
// other stays, hidden, until the display server has confirmed it is gone
// (see deleteOnceUnmapped).
void retireWindow(std::unique_ptr<DialogWindow> window) {
    // Returning here lets the unique_ptr delete the window at once.
    if (!window->parentWidget())
        return;
    window->hide();
    window->retire();
    // Ownership passes to deleteOnceUnmapped.
    deleteOnceUnmapped(window.release());
}

} // namespace

void CMenu::AppendMenu(unsigned flags, unsigned id, const QString& text) {
    entries.push_back({flags, id, text});
}

// templ stays null when no template has this id; createWindow then fails and DoModal returns -1.
CDialog::CDialog(int templateId, CWnd*) : dialogId(templateId) {
    templ = findDialogTemplate(templateId);
}

CDialog::~CDialog() {
    // The window and the entry in the live list must not outlive the dialog object.
    destroyWindow();
}

QDialog* CDialog::window() const {
    return dialogWindow.get();
}

// Without an explicit owner the newest live dialog that is still running is taken; ended dialogs
// are skipped.
bool CDialog::createWindow(CDialog* ownerDialog) {
    if (!templ)
        return false;
    installKeyDelivery();
    if (!ownerDialog) {
        for (auto it = liveDialogs().rbegin(); it != liveDialogs().rend(); ++it)
            if ((*it)->isRunning()) {
                ownerDialog = *it;
                break;
            }
    }
    owner = ownerDialog;
    // The window is a child of the owner's window; a window without one is top-level and is
    // deleted at once when retired.
    dialogWindow = std::make_unique<DialogWindow>(*this, owner ? owner->window() : nullptr);
    attach(dialogWindow.get());
    DialogWindow& win = *dialogWindow;

    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (templ->style & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    win.setWindowFlags(flags);
    // The check keeps Close from being added twice when the same dialog object creates its window
    // again.
    if ((templ->style & WS_SYSMENU) && systemMenu.items().empty())
        systemMenu.AppendMenu(CMenu::MF_STRING, SC_CLOSE, "Close\tAlt+F4");
    win.setWindowTitle(QString::fromUtf8(templ->caption ? templ->caption : ""));
    QFont font(dialogFontFamily(QString::fromUtf8(templ->fontName)));
    font.setPointSize(templ->fontPoints);
    win.setFont(font);

    const DialogUnits units(font);
    // IDC_STATIC items stay out of widgets so the many statics sharing that id cannot overwrite
    // each other; the last DefPushButton sets defaultId.
    for (const ControlTemplate& item : templ->controls) {
        QWidget* widget = buildControl(item, &win, units);
        if (item.id != IDC_STATIC)
            widgets[item.id] = widget;
        connectNotifications(widget, item);
        if (item.kind == ControlKind::DefPushButton)
            defaultId = item.id;
    }
    win.setFixedSize(units.x(templ->cx), units.y(templ->cy));
    // Registering and clearing endRequested makes isRunning true, also for a dialog object reused
    // after an earlier EndDialog.
    liveDialogs().push_back(this);
    endRequested = false;
    return true;
}

// Must follow buildControl, which sets the focus policy tested at the end; each connection uses
// the widget as context, so it goes with the widget.
void CDialog::connectNotifications(QWidget* widget, const ControlTemplate& item) {
    const int id = item.id;
    // Check boxes are QAbstractButtons too, so they report BN_CLICKED.
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        QObject::connect(button, &QAbstractButton::clicked, button,
                         [this, id] { SendNotification(id, BN_CLICKED); });
    if (auto* list = qobject_cast<QListWidget*>(widget); list && (item.style & LBS_NOTIFY)) {
        // Selection, not the current line: taking the focus moves the current
        // line without selecting anything, and that is no change to report.
        QObject::connect(list, &QListWidget::itemSelectionChanged, list,
                         [this, id] { SendNotification(id, LBN_SELCHANGE); });
        QObject::connect(list, &QListWidget::itemDoubleClicked, list,
                         [this, id] { SendNotification(id, LBN_DBLCLK); });
    }
    // textEdited fires for the user's typing only, not for setText, so filling an edit from code
    // sends no EN_CHANGE.
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        QObject::connect(edit, &QLineEdit::textEdited, edit,
                         [this, id] { SendNotification(id, EN_CHANGE); });
    // The dialog window sees the events of each control that can take the focus.
    if (widget->focusPolicy() != Qt::NoFocus)
        widget->installEventFilter(dialogWindow.get());
}

// The window may live on hidden after this, so its event filters come off and the dialog leaves
// the live list before the window is handed to retireWindow.
void CDialog::destroyWindow() {
    if (!dialogWindow)
        return;
    // The code that ran the dialog has its result; the keys typed meanwhile
    // follow once it returns to the event loop.
    if (std::exchange(keysHeld, false))
        releaseKeys();
    for (auto& [id, widget] : widgets)
        widget->removeEventFilter(dialogWindow.get());
    auto& live = liveDialogs();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // A control object a derived dialog subclassed may already be destroyed
    // here (the dialog's members go before its base); its widget pointer clears
    // itself when the window below is deleted.
    controls.clear();
    ownedControls.clear();
    widgets.clear();
    attach(nullptr);
    retireWindow(std::move(dialogWindow));
}

int CDialog::DoModal() {
    if (!dialogWindow && !createWindow(nullptr))
        return -1;
    // OnInitDialog returning true puts the focus on the first control.
    if (OnInitDialog())
        dialogWindow->moveFocus(true);
    // OnInitDialog may already have called EndDialog; the dialog then closes without ever entering
    // its loop.
    if (endRequested) {
        destroyWindow();
        return endResult;
    }
    dialogWindow->setWindowModality(Qt::ApplicationModal);
    // The zero timer fires once exec's loop runs; isRunning skips it when the dialog has already
    // ended.
    QTimer::singleShot(0, dialogWindow.get(), [this] {
        if (isRunning())
            interaction().modalDialogShown(*this);
    });
    modalLoop = true;
    dialogWindow->exec();
    modalLoop = false;
    destroyWindow();
    // The keyboard goes back to the owner, also where no window manager
    // hands it back when the modal window goes.
    if (owner && owner->window() && owner->window()->isVisible())
        owner->window()->activateWindow();
    return endResult;
}

bool CDialog::Create(CDialog* ownerDialog) {
    if (!createWindow(ownerDialog))
        return false;
    // The focus moves only after show, because a hidden window's controls cannot take the focus.
    const bool defaultFocus = OnInitDialog();
    dialogWindow->show();
    if (defaultFocus)
        dialogWindow->moveFocus(true);
    return true;
}

void CDialog::EndDialog(int result) {
    endResult = result;
    endRequested = true;
    // Keys typed after the one that ended the dialog belong to what comes
    // after it: the code that ran the dialog finishes (stores, saves,
    // refreshes) before they are handled.
    if (modalLoop && !keysHeld) {
        keysHeld = true;
        holdKeys();
        if (owner && owner->window() && owner->window()->isVisible())
            handKeyboardTo(owner->window());
    }
    // done() ends the exec loop in DoModal.
    if (dialogWindow)
        dialogWindow->done(result);
}

bool CDialog::isRunning() const {
    return dialogWindow && !endRequested;
}

bool CDialog::OnInitDialog() {
    // Loads the member values into the controls.
    UpdateData(false);
    return true;
}

void CDialog::OnOK() {
    // The dialog stays open when validation fails.
    if (UpdateData(true))
        EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::DoDataExchange(CDataExchange*) {}

const MessageMap& CDialog::GetMessageMap() const {
    static const MessageMap empty;
    return empty;
}

void CDialog::OnSysCommand(unsigned id, long) {
    // Sent as a click on Cancel, so a message map entry for IDCANCEL handles the close first.
    if (id == SC_CLOSE)
        SendNotification(IDCANCEL, BN_CLICKED);
}

bool CDialog::OnToolTipNeedText(int, QString&) {
    return false;
}

// Ignored without a window; only the first matching entry runs, and OK or Cancel fall back to OnOK
// or OnCancel only when no entry matches.
void CDialog::SendNotification(int id, Notification code) {
    if (!dialogWindow)
        return;
    for (const MessageMapEntry& entry : GetMessageMap()) {
        if (entry.id == id && entry.code == code) {
            entry.handler(*this);
            return;
        }
    }
    if (code == BN_CLICKED && id == IDOK)
        OnOK();
    else if (code == BN_CLICKED && id == IDCANCEL)
        OnCancel();
}

bool CDialog::UpdateData(bool saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return !dx.failed();
}

QWidget* CDialog::controlWidget(int id) const {
    auto it = widgets.find(id);
    return it == widgets.end() ? nullptr : it->second;
}

void CDialog::registerControl(int id, CWnd* control) {
    // A wrapper GetDlgItem made for this id is dropped when a different control object is
    // registered for it.
    auto owned = std::find_if(ownedControls.begin(), ownedControls.end(),
                              [&](const auto& c) { return c->GetDlgCtrlID() == id; });
    if (owned != ownedControls.end() && owned->get() != control)
        ownedControls.erase(owned);
    controls[id] = control;
}

// Wrappers are made on first use from the widget's type: check boxes and push buttons both become
// CButton, and labels, frames, group boxes and icons become CStatic. An unknown id, including
// IDC_STATIC, gives nullptr.
CWnd* CDialog::GetDlgItem(int id) {
    if (auto it = controls.find(id); it != controls.end())
        return it->second;
    QWidget* widget = controlWidget(id);
    if (!widget)
        return nullptr;
    std::unique_ptr<CWnd> control;
    if (qobject_cast<QListWidget*>(widget))
        control = std::make_unique<CListBox>(widget);
    else if (qobject_cast<QLineEdit*>(widget))
        control = std::make_unique<CEdit>(widget);
    else if (qobject_cast<QAbstractButton*>(widget))
        control = std::make_unique<CButton>(widget);
    else
        control = std::make_unique<CStatic>(widget);
    controls[id] = control.get();
    ownedControls.push_back(std::move(control));
    return controls[id];
}

void CDialog::SetDlgItemText(int id, const QString& text) {
    if (CWnd* control = GetDlgItem(id))
        control->SetWindowText(text);
}

QString CDialog::GetDlgItemText(int id) {
    CWnd* control = GetDlgItem(id);
    return control ? control->GetWindowText() : QString();
}

void CDialog::CheckDlgButton(int id, int state) {
    if (auto* box = qobject_cast<QAbstractButton*>(controlWidget(id))) {
        // Signals are blocked, so checking from code reports nothing; any state but BST_CHECKED
        // unchecks.
        QSignalBlocker quiet(box);
        box->setChecked(state == BST_CHECKED);
    }
}

int CDialog::IsDlgButtonChecked(int id) {
    auto* box = qobject_cast<QAbstractButton*>(controlWidget(id));
    // An unknown id or a control that is not a button reads as unchecked.
    return box && box->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

CWnd* CDialog::GetFocus() {
    if (!dialogWindow)
        return nullptr;
    QWidget* focused = dialogWindow->focusWidget();
    // focusWidget stays set while the window is inactive; hasFocus requires the keyboard focus
    // itself.
    if (!focused || !focused->hasFocus())
        return nullptr;
    const int id = focused->property("ctrlId").toInt();
    // A missing property reads as 0; the comparison accepts only a control's own registered
    // widget.
    return controlWidget(id) == focused ? GetDlgItem(id) : nullptr;
}

void CDialog::GotoDlgCtrl(CWnd* control) {
    if (!control || !control->widget())
        return;
    control->SetFocus();
    // Edits get all their text selected so typing replaces it.
    if (auto* edit = qobject_cast<QLineEdit*>(control->widget()))
        edit->selectAll();
}

void CDialog::NextDlgCtrl() {
    if (dialogWindow)
        dialogWindow->moveFocus(true);
}

void CDialog::PrevDlgCtrl() {
    if (dialogWindow)
        dialogWindow->moveFocus(false);
}

void CDialog::EnableToolTips(bool enable) {
    toolTips = enable;
}

void CDialog::CenterWindow() {
    if (!dialogWindow)
        return;
    QRect area;
    if (owner && owner->window())
        area = owner->window()->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // With neither an owner window nor a screen the area is invalid and the dialog is not moved.
    if (area.isValid())
        dialogWindow->move(area.center() - dialogWindow->rect().center());
}

void CDialog::SetIcon(const QIcon& icon, bool) {
    if (dialogWindow)
        dialogWindow->setWindowIcon(icon);
}

CMenu* CDialog::GetSystemMenu() {
    return &systemMenu;
}

void CDialog::showSystemMenu(const QPoint& globalPos) {
    QMenu menu(dialogWindow.get());
    for (const CMenu::Item& item : systemMenu.items()) {
        if (item.flags & CMenu::MF_SEPARATOR) {
            menu.addSeparator();
            continue;
        }
        const unsigned id = item.id;
        // Each item calls OnSysCommand with its id; menu.exec blocks until the menu closes.
        menu.addAction(item.text, dialogWindow.get(), [this, id] { OnSysCommand(id, 0); });
    }
    menu.exec(globalPos);
}

CWaitCursor::CWaitCursor() {
    // The cursor stays a wait cursor for this object's lifetime; nested objects stack, and each
    // destructor undoes one.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

CWaitCursor::~CWaitCursor() {
    QApplication::restoreOverrideCursor();
}

} // namespace platform
