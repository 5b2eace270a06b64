#include "mainwin/front_request.h"

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

namespace {

constexpr int answerWaitMs = 2000;

} // namespace

QString frontRequestSocket(const QString& lockFile) {
    QString name = lockFile;
    if (name.endsWith(".lock"))
        name.chop(5);
    return name + ".front";
}

FrontRequestListener::FrontRequestListener(const QString& socket, std::function<void()> comeForward)
    : server(std::make_unique<QLocalServer>()), forward(std::move(comeForward)) {
    // Only the holder of the file's lock listens, so a socket left by a
    // program that died is nobody's and may go.
    QLocalServer::removeServer(socket);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(socket))
        return;
    connect(server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = server->nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                if (!peer->canReadLine())
                    return;
                peer->readLine();
                peer->write("ok\n");
                peer->flush();
                forward();
            });
        }
    });
}

FrontRequestListener::~FrontRequestListener() = default;

bool askToComeForward(const QString& socket) {
    QLocalSocket peer;
    peer.connectToServer(socket);
    if (!peer.waitForConnected(answerWaitMs))
        return false;
    peer.write("front\n");
    if (!peer.waitForBytesWritten(answerWaitMs))
        return false;
    while (!peer.canReadLine())
        if (!peer.waitForReadyRead(answerWaitMs))
            return false;
    return peer.readLine().trimmed() == "ok";
}

void bringToFront(QWidget* window) {
    // A dialog open over the window is where the user goes on.
    QWidget* top = QApplication::activeModalWidget();
    if (!top)
        top = window;
    if (!top)
        return;
    if (top->isMinimized())
        top->setWindowState(top->windowState() & ~Qt::WindowMinimized);
    top->raise();
    top->activateWindow();
    // Where the desktop refuses to hand over the keyboard, it marks the window.
    QApplication::alert(top);
}
