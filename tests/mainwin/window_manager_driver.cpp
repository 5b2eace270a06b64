// The real program under a window manager, with the desktop's own message
// boxes and menus, worked by keyboard: where the keyboard focus is after each
// window closes, as the window manager hands it back. It prints one line per
// check, "check NAME ok" or "check NAME FAIL what", then closes the window.
//
//   window_manager_driver GROUP.k09
// The group's second publisher has no report of the month and has an address.

#include "mainwin/group_app.h"
#include "mainwin/main_dlg.h"
#include "platform/dialog.h"
#include "platform/interaction.h"
#include "res/resource.h"

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QStyleOption>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int waitMs = 20000; // long enough for a busy machine; each wait ends as soon as it may

void report(const char* check, bool ok, const QString& detail = QString()) {
    std::printf("check %s %s%s\n", check, ok ? "ok" : "FAIL ",
                ok ? "" : qPrintable(detail.isEmpty() ? QString("-") : detail));
    std::fflush(stdout);
}

QString nameOf(QWidget* widget) {
    return widget ? widget->metaObject()->className() + (" " + widget->objectName())
                  : QString("nothing");
}

bool waitActive(QWidget* window) {
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, waitMs);
}

// Once window (the main window) has the keyboard again, whether the control
// that has the focus is expected.
void checkFocusBack(const char* check, QWidget* window, QWidget* expected) {
    const bool active = waitActive(window);
    const bool ok =
        active &&
        QTest::qWaitFor([expected] { return QApplication::focusWidget() == expected; }, waitMs);
    report(check, ok,
           active ? "focus on " + nameOf(QApplication::focusWidget()) : "window not active");
}

// The desktop's boxes and dialogs, each answered with Enter once the window
// manager has given it the keyboard; the program's own dialogs are handed to
// the step that waits for them.
class DesktopDriver : public platform::Interaction {
public:
    DesktopDriver() : desktop(platform::interaction()) { platform::setInteraction(this); }
    ~DesktopDriver() override { platform::setInteraction(nullptr); }

    int messageBox(const platform::MessageBoxRequest& request, QWidget* owner) override {
        QTimer::singleShot(0, [] {
            QWidget* box = nullptr;
            const bool up = QTest::qWaitFor(
                [&box] { return (box = QApplication::activeModalWidget()) != nullptr; }, waitMs);
            if (up && waitActive(box)) {
                QTest::keyClick(box, Qt::Key_Return);
                return;
            }
            // Said only when it fails, so the check that follows tells why.
            report("box-active", false, up ? "box shown, never active" : "no box");
            if (box)
                box->close();
        });
        return desktop.messageBox(request, owner);
    }
    std::optional<QString> fileDialog(const platform::FileDialogRequest&, QWidget*) override {
        return std::nullopt;
    }
    bool printSetup(QPrinter&, QWidget*) override { return false; }
    void modalDialogShown(platform::CDialog& dialog) override {
        if (steps.empty())
            return;
        auto step = std::move(steps.front());
        steps.erase(steps.begin());
        step(dialog);
    }

    std::vector<std::function<void(platform::CDialog&)>> steps;

private:
    platform::Interaction& desktop;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_manager_driver GROUP.k09\n");
        return 2;
    }
    DesktopDriver driver;
    driver.steps.push_back([&driver](platform::CDialog& main) {
        QWidget* window = main.window();
        auto* list = qobject_cast<QListWidget*>(main.GetDlgItem(res::IDC_PUBLISHER_LIST)->widget());
        report("start", waitActive(window) && QApplication::focusWidget() == list,
               "focus on " + nameOf(QApplication::focusWidget()));
        // The names the desktop matches the window to its desktop entry by:
        // Wayland's application id and the X11 window class (StartupWMClass).
        report("desktop-entry",
               QGuiApplication::desktopFileName() == "nl.dravo.Dravo" &&
                   QCoreApplication::applicationName() == "dravo",
               QGuiApplication::desktopFileName() + ' ' + QCoreApplication::applicationName());
        QTest::keyClick(list, Qt::Key_Down);

        // The reminder's preview, from its button by keyboard; the box is the desktop's.
        QWidget* preview = main.GetDlgItem(res::IDC_PREVIEW_REMINDER)->widget();
        preview->setFocus(Qt::TabFocusReason);
        QTest::keyClick(preview, Qt::Key_Space);
        checkFocusBack("preview", window, list);

        // The report dialog shows its focus at once; Esc closes it.
        driver.steps.push_back([](platform::CDialog& reportDialog) {
            QWidget* box = reportDialog.window();
            bool frame = false;
            if (waitActive(box) && QApplication::focusWidget()) {
                QStyleOption option;
                option.initFrom(QApplication::focusWidget());
                frame = (option.state & QStyle::State_HasFocus) &&
                        (option.state & QStyle::State_KeyboardFocusChange);
            }
            report("report-focus-frame", frame, "focus on " + nameOf(QApplication::focusWidget()));
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box,
                            Qt::Key_Escape);
        });
        QTest::keyClick(list, Qt::Key_Return);
        checkFocusBack("report", window, list);

        // The window menu on F10; Esc closes it.
        bool menuShown = false;
        QTimer::singleShot(0, [&menuShown] {
            QMenu* menu = nullptr;
            const bool up = QTest::qWaitFor(
                [&menu] {
                    return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()));
                },
                waitMs);
            menuShown = up && menu->actions().size() > 2;
            if (up)
                menu->close();
        });
        QTest::keyClick(list, Qt::Key_F10);
        report("window-menu", menuShown);
        checkFocusBack("window-menu-closed", window, list);

        // The collection list, a print (on a machine without a printer the
        // desktop's box says so), then Esc.
        driver.steps.push_back([](platform::CDialog& collection) {
            QWidget* box = collection.window();
            waitActive(box);
            QTest::keyClick(box, Qt::Key_A, Qt::AltModifier);
            waitActive(box);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box,
                            Qt::Key_Escape);
        });
        QWidget* view = main.GetDlgItem(res::IDC_VIEW_LIST)->widget();
        view->setFocus(Qt::TabFocusReason);
        QTest::keyClick(view, Qt::Key_Space);
        checkFocusBack("print", window, list);

        QTest::keyClick(list, Qt::Key_Escape);
    });

    char* arguments[] = {argv[0], argv[1], nullptr};
    int count = 2;
    return theApp.run(count, arguments);
}
