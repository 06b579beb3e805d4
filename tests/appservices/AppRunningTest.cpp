// Finding a running application by its executable, bringing it to the
// front, and starting one: a stub application (cutdesk_stub_app) copied
// into a temporary folder stands in for it.
#include "AppRunning.h"

#include "StubAppRecords.h"
#include "TestApplication.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTest>

#include <cstring>

#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

class AppRunning : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = QString::fromStdString(dir_.path());
        records_ = root_ + "/records";
        ASSERT_TRUE(QDir().mkpath(records_));
        qputenv("CUTDESK_STUB_RECORD_DIR", records_.toUtf8());
        qputenv("CUTDESK_STUB_SECONDS", "5");
    }
    void TearDown() override
    {
        for (const QString &executable : stubs_)
            testsupport::EndStubs(records_, executable);
    }

    // A copy of the stub at root/relative, executable.
    QString stub(const QString &relative)
    {
        const QString path = root_ + "/" + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(QFile::copy(CUTDESK_STUB_APP, path));
        stubs_ << path;
        return path;
    }

    // Starts the stub and waits until it listens.
    void run(const QString &path, const QStringList &arguments = {})
    {
        ASSERT_TRUE(apprunning::startDetached(path, arguments));
        ASSERT_TRUE(testsupport::WaitUntil(testsupport::kHangMs, [&] {
            return !testsupport::StubEventsNamed(records_, path, "start").isEmpty();
        }));
    }

    TestApplication<QCoreApplication> app_;
    testsupport::TempDir dir_;
    QString root_, records_;
    QStringList stubs_;
};

TEST_F(AppRunning, ARunningApplicationIsFoundByItsFolderAndFileName)
{
    const QString path = stub("Suite/Pro/CutDesk.app/CutDesk");
    EXPECT_FALSE(apprunning::findGivenExecutablePath(path)) << "not started yet";
    run(path);
    const auto found = apprunning::findGivenExecutablePath(path);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->executablePath, QFileInfo(path).canonicalFilePath());

    // Links are resolved; another file name or another folder is another program.
    ASSERT_TRUE(QFile::link(path, root_ + "/link-to-CutDesk"));
    EXPECT_TRUE(apprunning::findGivenExecutablePath(root_ + "/link-to-CutDesk"));
    ASSERT_TRUE(QFile::copy(CUTDESK_STUB_APP, root_ + "/Suite/Pro/CutDesk.app/CutDeskLite"));
    EXPECT_FALSE(apprunning::findGivenExecutablePath(root_ + "/Suite/Pro/CutDesk.app/CutDeskLite"));
    const QString elsewhere = stub("Suite/Basic/CutDesk.app/CutDesk");
    EXPECT_FALSE(apprunning::findGivenExecutablePath(elsewhere));
    EXPECT_FALSE(apprunning::findGivenExecutablePath(root_ + "/missing/CutDesk"));
    EXPECT_FALSE(apprunning::findGivenExecutablePath(QString()));
}

TEST_F(AppRunning, ActivationIsOneMessageTheApplicationRecords)
{
    const QString path = stub("CutDeskSuite.app/CutDeskSuite");
    run(path, {"Suite"});
    const auto found = apprunning::findGivenExecutablePath(path);
    ASSERT_TRUE(found);
    EXPECT_TRUE(apprunning::activate(*found));
    ASSERT_TRUE(testsupport::WaitUntil(testsupport::kHangMs, [&] {
        return testsupport::StubEventsNamed(records_, path, "activated").size() == 1;
    }));
    const auto starts = testsupport::StubEventsNamed(records_, path, "start");
    ASSERT_EQ(starts.size(), 1);
    EXPECT_EQ(starts[0].argv, (QStringList{path, "Suite"})) << "an argument list, no shell";
    EXPECT_EQ(testsupport::StubEventsNamed(records_, path, "activated").size(), 1);
}

TEST_F(AppRunning, AStaleSocketIsNoRunningApplicationAndIsReplaced)
{
    const QString path = stub("Stale.app/Stale");
    const QString name = apprunning::serverNameFor(path);
    ASSERT_FALSE(name.isEmpty());
    // A socket file nobody listens on any more.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, name.toLocal8Bit().constData(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(name));

    EXPECT_FALSE(apprunning::findGivenExecutablePath(path));
    apprunning::ActivationServer server;
    EXPECT_TRUE(server.listen(path)) << "the stale socket gives way";
    EXPECT_EQ(server.serverName(), name);
}

TEST_F(AppRunning, ASecondServerForARunningApplicationDoesNotTakeItsPlace)
{
    const QString path = stub("Twice.app/Twice");
    run(path);
    apprunning::ActivationServer server;
    EXPECT_FALSE(server.listen(path));
    EXPECT_TRUE(apprunning::findGivenExecutablePath(path)) << "the running one still answers";
}

// What a client sends, and whether the server takes it as the activation.
struct Input {
    const char *what;
    QByteArray bytes;
    bool inPieces;  // sent in two writes, apart
    bool activates;
};

TEST_F(AppRunning, TheServerTakesOnlyItsOneMessage)
{
    const QString path = stub("Server.app/Server");
    apprunning::ActivationServer server;
    ASSERT_TRUE(server.listen(path));
    const Input inputs[] = {
        {"the message", apprunning::kActivateMessage, false, true},
        {"the message in pieces", apprunning::kActivateMessage, true, true},
        {"another word", "quit\n", false, false},
        {"the message and more", apprunning::kActivateMessage + "again\n", false, false},
        {"the message without its end", "activate", false, false},
        {"a long line", QByteArray(4096, 'a'), false, false},
        {"nothing", {}, false, false},
    };
    for (const Input &input : inputs) {
        SCOPED_TRACE(input.what);
        QSignalSpy activated(&server, &apprunning::ActivationServer::activated);
        QLocalSocket client;
        client.connectToServer(server.serverName());
        ASSERT_TRUE(client.waitForConnected(1000));
        QByteArray received;
        ASSERT_TRUE(testsupport::WaitUntil(testsupport::kHangMs, [&] {
            QCoreApplication::processEvents();
            received += client.readAll();
            return received == apprunning::kGreeting;
        }));
        if (input.inPieces) {
            client.write(input.bytes.left(3));
            client.flush();
            QTest::qWait(50);
            client.write(input.bytes.mid(3));
        } else {
            client.write(input.bytes);
        }
        client.flush();
        // The server ends every conversation: after its reply, or at once
        // for anything else, or after its wait for silence.
        received.clear();
        EXPECT_TRUE(testsupport::WaitUntil(apprunning::kMessageWaitMs + testsupport::kHangMs, [&] {
            QCoreApplication::processEvents();
            received += client.readAll();
            return client.state() == QLocalSocket::UnconnectedState;
        }));
        received += client.readAll();
        EXPECT_EQ(activated.size(), input.activates ? 1 : 0);
        EXPECT_EQ(received, input.activates ? apprunning::kActivatedReply : QByteArray());
    }
}

// When another user's client sends the activation message: before the
// server has looked at the connection, or only after it has hung up (a busy
// machine can run the server first). Neither may greet or activate, and a
// client writing to a connection already closed must not die of it.
enum class Order { MessageFirst, HangUpFirst };

// What the other user's client saw.
enum ClientEnd { ClosedUngreeted = 0, Greeted = 1, CouldNotConnect = 2, NoHangUp = 3, NoPipe = 4 };

// The client, in a child process running as `nobody`; ends with a ClientEnd.
[[noreturn]] void runOtherUsersClient(const passwd &nobody, const QByteArray &socketPath, Order order,
                                      int writtenPipe)
{
    if (::setgid(nobody.pw_gid) != 0 || ::setuid(nobody.pw_uid) != 0)
        ::_exit(CouldNotConnect);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.constData(), sizeof(address.sun_path) - 1);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0)
        ::_exit(CouldNotConnect);
    if (order == Order::HangUpFirst) {
        pollfd hangUp{fd, POLLIN | POLLRDHUP, 0};
        if (::poll(&hangUp, 1, 5000) != 1)
            ::_exit(NoHangUp);
    }
    // A write to a closed connection is an error here, not a signal.
    (void)!::send(fd, apprunning::kActivateMessage.constData(), apprunning::kActivateMessage.size(), MSG_NOSIGNAL);
    if (order == Order::MessageFirst && ::write(writtenPipe, "w", 1) != 1)
        ::_exit(NoPipe);
    char buffer[64];
    const ssize_t n = ::read(fd, buffer, sizeof(buffer));
    ::_exit(n > 0 ? Greeted : ClosedUngreeted);
}

TEST_F(AppRunning, AnotherUsersConnectionIsClosedUngreeted)
{
    const passwd *nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || !nobody)
        GTEST_SKIP() << "needs root to act as another user";
    // A runtime folder of the test's own, opened up once the server listens,
    // so that only the server's own check stands between it and the user.
    testsupport::TempDir runtime;
    ASSERT_EQ(::chmod(runtime.path().c_str(), 0700), 0);
    qputenv("XDG_RUNTIME_DIR", runtime.path().c_str());
    const QString path = stub("Guarded.app/Guarded");
    apprunning::ActivationServer server;
    ASSERT_TRUE(server.listen(path));
    QSignalSpy activated(&server, &apprunning::ActivationServer::activated);
    const QByteArray socketPath = server.serverName().toLocal8Bit();
    ASSERT_EQ(::chmod(runtime.path().c_str(), 0711), 0);
    ASSERT_EQ(::chmod(socketPath.constData(), 0666), 0);

    for (Order order : {Order::MessageFirst, Order::HangUpFirst}) {
        SCOPED_TRACE(order == Order::MessageFirst ? "message first" : "hang-up first");
        int written[2];
        ASSERT_EQ(::pipe(written), 0);
        const pid_t child = ::fork();
        if (child == 0)
            runOtherUsersClient(*nobody, socketPath, order, written[1]);
        ::close(written[1]);
        // The server looks at the connection only in this thread's event
        // loop: for the message first, the loop waits for it.
        if (order == Order::MessageFirst) {
            char byte = 0;
            pollfd ready{written[0], POLLIN, 0};
            EXPECT_EQ(::poll(&ready, 1, 5000), 1);
            EXPECT_EQ(::read(written[0], &byte, 1), 1);
        }
        ::close(written[0]);
        int status = -1;
        ASSERT_TRUE(testsupport::WaitUntil(testsupport::kHangMs, [&] {
            QCoreApplication::processEvents();
            return ::waitpid(child, &status, WNOHANG) == child;
        }));
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), ClosedUngreeted) << "1: greeted, 2: could not connect, 3: never hung up on";
    }
    ::chmod(runtime.path().c_str(), 0700);
    EXPECT_EQ(activated.size(), 0);
}

TEST_F(AppRunning, StartingSaysWhetherTheProgramRuns)
{
    const QString runs = stub("Runs.app/Runs");
    qint64 pid = -1;
    EXPECT_TRUE(apprunning::startDetached(runs, {"Suite", "with space", "$(touch x)"}, &pid));
    EXPECT_GT(pid, 0);
    ASSERT_TRUE(testsupport::WaitUntil(testsupport::kHangMs, [&] {
        return !testsupport::StubEventsNamed(records_, runs, "start").isEmpty();
    }));
    EXPECT_EQ(testsupport::StubEventsNamed(records_, runs, "start")[0].argv,
              (QStringList{runs, "Suite", "with space", "$(touch x)"}));

    const QString notExecutable = stub("Plain.app/Plain");
    ASSERT_TRUE(QFile::setPermissions(notExecutable, QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_FALSE(apprunning::startDetached(notExecutable, {}, &pid));
    EXPECT_EQ(pid, -1);
    EXPECT_FALSE(apprunning::startDetached(root_ + "/missing", {}));
    EXPECT_FALSE(apprunning::startDetached(QString(), {}));
}

}  // namespace
