// Finding a running application by its executable and bringing it to the
// front: the client side of the activation server.
#include "AppRunning.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>

namespace apprunning {

namespace {

// Reads exactly `expected` from the socket within the wait; false for
// anything else or nothing.
bool readExactly(QLocalSocket &socket, const QByteArray &expected, int waitMs)
{
    QByteArray got;
    QElapsedTimer clock;
    clock.start();
    while (got.size() < expected.size()) {
        if (socket.bytesAvailable() == 0) {
            const qint64 left = waitMs - clock.elapsed();
            if (left <= 0 || !socket.waitForReadyRead(int(left)))
                return false;
        }
        got.append(socket.read(expected.size() - got.size()));
        if (!expected.startsWith(got))
            return false;
    }
    return true;
}

// Connects to the server and reads its greeting.
bool greeted(QLocalSocket &socket, const QString &serverName)
{
    socket.connectToServer(serverName);
    return socket.waitForConnected(kAnswerWaitMs) && readExactly(socket, kGreeting, kAnswerWaitMs);
}

}  // namespace

std::optional<RunningApplication> findGivenExecutablePath(const QString &path)
{
    const QString name = serverNameFor(path);
    if (name.isEmpty())
        return std::nullopt;
    QLocalSocket socket;
    if (!greeted(socket, name))
        return std::nullopt;
    socket.abort();
    return RunningApplication{QFileInfo(path).canonicalFilePath(), name};
}

bool activate(const RunningApplication &application)
{
    QLocalSocket socket;
    if (application.serverName.isEmpty() || !greeted(socket, application.serverName))
        return false;
    socket.write(kActivateMessage);
    if (!socket.waitForBytesWritten(kAnswerWaitMs) && socket.bytesToWrite() > 0)
        return false;
    const bool confirmed = readExactly(socket, kActivatedReply, kAnswerWaitMs);
    socket.abort();
    return confirmed;
}

}  // namespace apprunning
