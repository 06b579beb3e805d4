#pragma once
// Which of the suite's applications run, bringing one to the front, and
// starting one. Every application listens (ActivationServer) on a local
// socket of this user's, in the user's runtime folder, named after its own
// canonical executable path; another finds it by that path
// (findGivenExecutablePath) and sends it the one activation message
// (activate). A socket file that nobody answers on is a stale one: that
// application does not run.
//
// The conversation on the socket: the server greets each connection of the
// same user with kGreeting; a client that wants it to come to the front
// sends kActivateMessage and gets kActivatedReply. Anything else, anything
// longer, a connection of another user, or silence past kMessageWaitMs
// closes the connection. Finding an application waits at most
// kAnswerWaitMs for the greeting.
//
// Main thread only (the blocking waits of the client are bounded).
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class QLocalServer;

namespace apprunning {

inline const QByteArray kGreeting = QByteArrayLiteral("CutDesk application\n");
inline const QByteArray kActivateMessage = QByteArrayLiteral("activate\n");
inline const QByteArray kActivatedReply = QByteArrayLiteral("activated\n");
constexpr int kAnswerWaitMs = 1000;   // for a running application's greeting or reply
constexpr int kMessageWaitMs = 2000;  // for a client's message

// The socket path of the activation server of an executable: in the user's
// runtime folder, named by a digest of the executable's canonical path
// (links resolved). "" when the executable does not exist or no runtime
// folder is at hand.
QString serverNameFor(const QString &executablePath);

// A running application found by its executable.
struct RunningApplication {
    QString executablePath;  // canonical
    QString serverName;
};

// The running application whose executable is `path` (same folder and file
// name, links resolved): found when its server answers with the greeting;
// nothing when it does not run, the socket is stale or the path names no
// file.
std::optional<RunningApplication> findGivenExecutablePath(const QString &path);

// Sends the activation message to a running application; true when it
// confirmed it. The receiver raises and activates its windows.
bool activate(const RunningApplication &application);

// Starts the program with an argument list (no shell), detached from this
// process. True when it started and runs right after the start; *pid (when
// given) is its process id, or -1.
bool startDetached(const QString &path, const QStringList &arguments, qint64 *pid = nullptr);

// The server of the running application. Emits activated() for each valid
// activation message, on the main thread.
class ActivationServer : public QObject {
    Q_OBJECT
public:
    explicit ActivationServer(QObject *parent = nullptr);
    ~ActivationServer() override;

    // Listens for the executable at `executablePath` (default: the running
    // executable). A stale socket of that name is replaced; one that an
    // application answers on is left alone and listening fails. False, with
    // a warning, when it cannot listen. Blocks at most kAnswerWaitMs twice.
    bool listen(const QString &executablePath = QString());
    bool isListening() const;
    QString serverName() const;

    // Raises and activates every visible top-level window of the running
    // GUI application, restoring minimised ones (best effort: a window
    // manager may refuse). Does nothing without a QGuiApplication.
    static void raiseAllWindows();

signals:
    void activated();

private:
    void acceptConnections();

    QLocalServer *server_ = nullptr;
};

}  // namespace apprunning
