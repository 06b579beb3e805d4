// The activation server: one per application, taking only its one message.
#include "AppRunning.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <sys/socket.h>
#include <unistd.h>

namespace apprunning {

namespace {

// Whether the peer of a connected local socket runs as this user.
bool sameUser(const QLocalSocket &socket)
{
    struct ucred peer {};
    socklen_t size = sizeof(peer);
    const int fd = int(socket.socketDescriptor());
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof(peer) &&
           peer.uid == ::geteuid();
}

// One client's conversation: the greeting, then the activation message
// within the wait, byte for byte, or the end of the connection.
void serve(QLocalSocket *socket, const std::function<void()> &onActivate)
{
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!sameUser(*socket)) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    auto *deadline = new QTimer(socket);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, socket, [socket] { socket->abort(); });
    deadline->start(kMessageWaitMs);
    auto received = std::make_shared<QByteArray>();
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, received, onActivate] {
        // Never more than the message is read: anything beyond it is wrong.
        received->append(socket->read(kActivateMessage.size() + 1 - received->size()));
        if (!kActivateMessage.startsWith(*received)) {
            socket->abort();
            return;
        }
        if (*received != kActivateMessage)
            return;
        socket->write(kActivatedReply);
        socket->flush();
        socket->disconnectFromServer();
        onActivate();
    });
    socket->write(kGreeting);
    socket->flush();
}

}  // namespace

ActivationServer::ActivationServer(QObject *parent) : QObject(parent) {}

ActivationServer::~ActivationServer()
{
    if (server_)
        server_->close();
}

bool ActivationServer::listen(const QString &executablePath)
{
    const QString executable =
        executablePath.isEmpty() ? QFile::symLinkTarget(QStringLiteral("/proc/self/exe")) : executablePath;
    const QString name = serverNameFor(executable);
    if (name.isEmpty()) {
        qWarning("No activation server for %s: no name for it", qPrintable(executable));
        return false;
    }
    // A socket that an application answers on is left alone (listening would
    // put a new socket in its place); one that nobody answers on is stale.
    if (findGivenExecutablePath(executable)) {
        qWarning("%s runs already: this one does not listen for activation", qPrintable(executable));
        return false;
    }
    QLocalServer::removeServer(name);
    delete server_;
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name)) {
        qWarning("No activation server at %s: %s", qPrintable(name), qPrintable(server_->errorString()));
        delete server_;
        server_ = nullptr;
        return false;
    }
    connect(server_, &QLocalServer::newConnection, this, &ActivationServer::acceptConnections);
    return true;
}

bool ActivationServer::isListening() const
{
    return server_ && server_->isListening();
}

QString ActivationServer::serverName() const
{
    return server_ ? server_->fullServerName() : QString();
}

void ActivationServer::acceptConnections()
{
    QPointer<ActivationServer> self(this);
    while (server_ && server_->hasPendingConnections()) {
        QLocalSocket *socket = server_->nextPendingConnection();
        serve(socket, [self] {
            if (self)
                emit self->activated();
        });
    }
}

void ActivationServer::raiseAllWindows()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (!window->isVisible() && window->windowState() != Qt::WindowMinimized)
            continue;
        if (window->windowState() & Qt::WindowMinimized)
            window->showNormal();
        window->raise();
        window->requestActivate();
    }
}

}  // namespace apprunning
