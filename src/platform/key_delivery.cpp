#include "platform/key_delivery.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QShortcutEvent>
#include <QWindow>
#include <QDebug>
#include <QWidget>

// The window-system event queue has no public hook between the display
// server and the toolkit's own dropping of keys for blocked or vanished windows.
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qwindowsysteminterface.h>
#include <QtGui/qpa/qwindowsysteminterface_p.h>

#include <deque>

namespace platform {
namespace {

using KeyEvent = QWindowSystemInterfacePrivate::KeyEvent;

class KeyGate : public QObject, public QWindowSystemEventHandler {
public:
    explicit KeyGate(QObject* parent) : QObject(parent) {
        QWindowSystemInterfacePrivate::installWindowSystemEventHandler(this);
        qApp->installEventFilter(this);
    }
    ~KeyGate() override { QWindowSystemInterfacePrivate::removeWindowSystemEventhandler(this); }

    bool sendEvent(QWindowSystemInterfacePrivate::WindowSystemEvent* event) override {
        if (event->type != QWindowSystemInterfacePrivate::Key)
            return QWindowSystemEventHandler::sendEvent(event);
        auto* key = static_cast<KeyEvent*>(event);
        if (holds > 0 || !waiting.empty()) {
            waiting.push_back(*key);
            deliverNextLater();
            return true;
        }
        return deliver(*key);
    }

    void hold() { ++holds; }
    void release() {
        if (holds > 0 && --holds == 0)
            deliverNextLater();
    }

protected:
    // A button reached by its Alt-letter is clicked at once, not after the
    // toolkit's animated press: the next key must already find what the
    // click opened (the remark editor, the month list).
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Shortcut)
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || static_cast<QShortcutEvent*>(event)->isAmbiguous() ||
            !button->isEnabled() || !button->isVisible())
            return false;
        button->click();
        return true;
    }

private:
    // Posted, so that a key whose handling opens a dialog hands the next key
    // to that dialog's own event loop.
    void deliverNextLater() {
        if (nextScheduled || holds > 0 || waiting.empty())
            return;
        nextScheduled = true;
        QMetaObject::invokeMethod(this, &KeyGate::deliverNext, Qt::QueuedConnection);
    }

    void deliverNext() {
        nextScheduled = false;
        if (holds > 0 || waiting.empty())
            return;
        KeyEvent key = waiting.front();
        waiting.pop_front();
        deliverNextLater();
        deliver(key);
    }

    bool deliver(KeyEvent& key) {
        QWindow* was = key.window;
        if (!key.nullWindow())
            key.window = keyboardWindow(key.window);
        if (qEnvironmentVariableIsSet("KEYDEBUG") && key.keyType == QEvent::KeyPress)
            qDebug() << "key" << Qt::hex << key.key << key.unicode << "to" << (was ? was->title() : "-") << (was && was->isVisible()) << "->" << (key.window ? key.window->title() : "-") << "focus" << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "-") << "waiting" << waiting.size();
        return QWindowSystemEventHandler::sendEvent(&key);
    }

    // The window a key addressed to `addressed` belongs to now: that window
    // while it is shown and free; otherwise the dialog that blocks it, or the
    // window that is active again after a dialog went. The window that gets
    // the key is made the active one first, as it would be had the key come
    // a moment later, so that its controls see the focus they expect.
    static QWindow* keyboardWindow(QWindow* addressed) {
        if (QApplication::activePopupWidget())
            return addressed;
        if (addressed && addressed->isVisible() &&
            !QGuiApplicationPrivate::instance()->isWindowBlocked(addressed))
            return addressed;
        QWindow* now = QGuiApplication::modalWindow();
        if (!now || !now->isVisible())
            now = QGuiApplication::focusWindow();
        if (!now || !now->isVisible())
            return addressed;
        if (now != QGuiApplication::focusWindow())
            QWindowSystemInterface::handleWindowActivated<
                QWindowSystemInterface::SynchronousDelivery>(now, Qt::ActiveWindowFocusReason);
        return now;
    }

    std::deque<KeyEvent> waiting;
    int holds = 0;
    bool nextScheduled = false;
};

QPointer<KeyGate>& theGate() {
    static QPointer<KeyGate> gate;
    return gate;
}

} // namespace

void installKeyDelivery() {
    if (!theGate() && qApp)
        theGate() = new KeyGate(qApp);
}

void holdKeys() {
    if (KeyGate* gate = theGate())
        gate->hold();
}

void releaseKeys() {
    if (KeyGate* gate = theGate())
        gate->release();
}

} // namespace platform
