#pragma once
// A second start of the program on a group file that is already open brings
// the window that has it to the front, instead of opening it twice: the
// window listens on a local socket named for the file, and the second start
// knocks there.

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;
class QWidget;

// The socket that stands for a group file, beside its lock file.
QString frontRequestSocket(const QString& lockFile);

class FrontRequestListener : public QObject {
public:
    // Calls comeForward for each request on socket.
    FrontRequestListener(const QString& socket, std::function<void()> comeForward);
    ~FrontRequestListener() override;

private:
    std::unique_ptr<QLocalServer> server;
    std::function<void()> forward;
};

// Asks the window listening on socket to come to the front; true when it
// answered.
bool askToComeForward(const QString& socket);

// Brings window (or the dialog open over it) to the front and gives it the
// keyboard where the desktop allows that; where not, the desktop marks it.
void bringToFront(QWidget* window);
