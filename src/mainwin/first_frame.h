#pragma once
// The end of a start-up measurement: the first frame a window has painted.
// Header only, so that the bare Qt program the start-up is measured against
// ends at the same point without linking anything of ours.

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

// Calls done from the event loop once the first top-level window has been
// painted. Its paint event belongs to one repaint pass that ends with the
// frame handed to the screen; the queued call runs after that pass.
inline void afterFirstFrame(std::function<void()> done) {
    class FirstPaint : public QObject {
    public:
        explicit FirstPaint(std::function<void()> call) : QObject(qApp), done(std::move(call)) {}
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint && watched->isWidgetType() &&
                static_cast<QWidget*>(watched)->isWindow() && done) {
                qApp->removeEventFilter(this);
                QTimer::singleShot(0, qApp, std::exchange(done, nullptr));
                deleteLater();
            }
            return false;
        }

    private:
        std::function<void()> done;
    };
    qApp->installEventFilter(new FirstPaint(std::move(done)));
}
