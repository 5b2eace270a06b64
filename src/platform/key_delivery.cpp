#include "platform/key_delivery.h"

#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QShortcutEvent>
#include <QWidget>
#include <QWindow>

// The window-system event queue has no public hook between the display
// server and the toolkit's own dropping of keys for blocked or vanished windows.
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qwindowsysteminterface.h>
#include <QtGui/qpa/qwindowsysteminterface_p.h>

#include <xcb/xcb.h>

#include <cstdint>
#include <deque>
#include <set>
#include <vector>

namespace platform {
namespace {

using KeyEvent = QWindowSystemInterfacePrivate::KeyEvent;

class KeyGate : public QObject,
                public QWindowSystemEventHandler,
                public QAbstractNativeEventFilter {
public:
    explicit KeyGate(QObject* parent) : QObject(parent) {
        QWindowSystemInterfacePrivate::installWindowSystemEventHandler(this);
        qApp->installEventFilter(this);
        qApp->installNativeEventFilter(this);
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

    void deleteOnceUnmapped(QWidget* window) {
        unmapping.emplace_back(window);
        deleteUnmapped();
    }

protected:
    // A button reached by its Alt-letter is clicked at once, not after the
    // toolkit's animated press: the next key must already find what the
    // click opened (the remark editor, the month list).
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Shortcut)
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || static_cast<QShortcutEvent*>(event)->isAmbiguous() || !button->isEnabled() ||
            !button->isVisible())
            return false;
        button->click();
        return true;
    }

private:
    // An X server addresses no key to a window after it has unmapped it,
    // and reports the unmapping after every event it addressed to it before;
    // the toolkit takes the server's events in in that order. Elsewhere the
    // window goes at once.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7F) {
        case XCB_UNMAP_NOTIFY: {
            const auto* unmap = reinterpret_cast<const xcb_unmap_notify_event_t*>(event);
            if (unmap->event == unmap->window) {
                unmapped.insert(unmap->window);
                deleteUnmapped();
            }
            break;
        }
        case XCB_MAP_NOTIFY: {
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            if (map->event == map->window)
                unmapped.erase(map->window);
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto* destroy = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
            unmapped.erase(destroy->window);
            break;
        }
        default:
            break;
        }
        return false;
    }

    void deleteUnmapped() {
        const bool x11 = QGuiApplication::platformName() == "xcb";
        for (auto it = unmapping.begin(); it != unmapping.end();) {
            QWidget* window = *it;
            if (window && x11 && !unmapped.erase(std::uint32_t(window->internalWinId()))) {
                ++it;
                continue;
            }
            if (window)
                window->deleteLater();
            it = unmapping.erase(it);
        }
    }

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
        if (!key.nullWindow())
            key.window = keyboardWindow(key.window);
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
    std::vector<QPointer<QWidget>> unmapping; // hidden, to be deleted
    std::set<std::uint32_t> unmapped;         // X windows the server has unmapped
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

void deleteOnceUnmapped(QWidget* window) {
    if (KeyGate* gate = theGate())
        gate->deleteOnceUnmapped(window);
    else
        delete window;
}

void handKeyboardTo(QWidget* window) {
    auto* x11 = QGuiApplication::platformName() == "xcb"
                    ? qApp->nativeInterface<QNativeInterface::QX11Application>()
                    : nullptr;
    if (!x11 || !x11->connection() || !window->internalWinId()) {
        window->activateWindow();
        return;
    }
    // Through the window manager (as the toolkit asks) the hand-over would
    // come some time after the dialog has gone.
    xcb_set_input_focus(x11->connection(), XCB_INPUT_FOCUS_PARENT,
                        xcb_window_t(window->internalWinId()), XCB_CURRENT_TIME);
    xcb_flush(x11->connection());
}

void releaseKeys() {
    if (KeyGate* gate = theGate())
        gate->release();
}

} // namespace platform
