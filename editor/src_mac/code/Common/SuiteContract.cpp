/*
 * Reads the launcher's command line, takes the user back to the launcher and listens for
 * activation messages. The launcher path found in the arguments is what the back command later
 * looks up among the running programs, or starts when it is not there. The editor is closed only
 * through the quit callback handed in.
 */
#include "SuiteContract.h"

#include <QFile>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <cstring>

SuiteLaunchArguments SuiteContract::readArguments(int argc, const char *const *argv)
{
    SuiteLaunchArguments arguments;
    // argc counts the executable too, so three arguments make 4; on a mismatch both paths stay
    // null, which also hides the back command.
    if (argc != 4 || !argv || !argv[1] || !argv[2] || !argv[3] || std::strcmp(argv[1], kSuiteArgument) != 0)
        return arguments;
    arguments.mainAppPath = QFile::decodeName(argv[2]);
    arguments.userInfoPath = QFile::decodeName(argv[3]);
    return arguments;
}

std::optional<apprunning::RunningApplication> SuiteContract::findGivenExecutablePath(const QString &path)
{
    return apprunning::findGivenExecutablePath(path);
}

SuiteContract::BackOutcome SuiteContract::backToMainPage(const QString &mainAppPath,
                                                         const std::function<void()> &quit, QObject *context)
{
    if (mainAppPath.isEmpty())
        return BackOutcome::StayedOpen;
    if (const auto launcher = findGivenExecutablePath(mainAppPath)) {
        apprunning::activate(*launcher);
        QPointer<QObject> alive(context);
        QTimer::singleShot(kQuitAfterActivationMs, context, [alive, quit] {
            if (alive && quit)
                quit();
        });
        return BackOutcome::LauncherActivated;
    }
    // The start is tried before quitting, so a failure leaves the user with the editor still open.
    if (!apprunning::startDetached(mainAppPath, {QString::fromLatin1(kSuiteArgument)}))
        return BackOutcome::StayedOpen;
    if (quit)
        quit();
    return BackOutcome::LauncherStarted;
}

apprunning::ActivationServer *SuiteContract::listenForActivation(QObject *parent)
{
    auto *server = new apprunning::ActivationServer(parent);
    if (!server->listen()) {
        // Deleted at once, or the parent would keep a server that hears nothing.
        delete server;
        return nullptr;
    }
    QObject::connect(server, &apprunning::ActivationServer::activated, server,
                     &apprunning::ActivationServer::raiseAllWindows);
    return server;
}
