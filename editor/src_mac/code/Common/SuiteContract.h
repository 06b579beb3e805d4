#pragma once
// The editors' half of the contract with the suite launcher, shared by the
// Pro and the Basic editor:
// - the argument rule: an editor started by the launcher gets exactly three
//   arguments after its executable, the first "Suite" (byte for byte), then
//   the launcher's executable path (mainAppPath) and a path it keeps
//   unchanged (userInfoPath). It is read from the raw argument vector before
//   Qt takes its own options out of it; any other command line leaves both
//   null, and the editor runs on its own, without the back command.
// - the back command: the launcher runs: it is brought to the front and the
//   editor quits 0.1 s later; it does not run: it is started with "Suite"
//   alone and the editor quits when it runs; it cannot be started: the
//   editor stays, silently. Quitting goes through the editor's own quit path.
// - listening for the launcher's activation message, which raises the
//   editor's windows.
// Main thread only.
#include "AppRunning.h"

#include <QString>

#include <functional>
#include <optional>

class QObject;

struct SuiteLaunchArguments {
    QString mainAppPath;   // null unless started by the launcher
    QString userInfoPath;  // null unless started by the launcher
    // The back command is offered only to an editor the launcher started.
    bool showsBackCommand() const { return !mainAppPath.isNull(); }
};

class SuiteContract {
public:
    // The first argument of the launcher's command lines.
    static inline const char *const kSuiteArgument = "Suite";
    // The editor quits this long after it brought the launcher to the front.
    static constexpr int kQuitAfterActivationMs = 100;

    // The argument rule over the raw argument vector of main().
    static SuiteLaunchArguments readArguments(int argc, const char *const *argv);

    enum class BackOutcome {
        LauncherActivated,  // quit follows 0.1 s later
        LauncherStarted,    // quit has been called
        StayedOpen,         // no launcher found nor started: nothing happens
    };
    // The back command (backToMainPage:). `quit` is the editor's own quit
    // path; the delayed quit is tied to `context` (not run once it is gone).
    static BackOutcome backToMainPage(const QString &mainAppPath, const std::function<void()> &quit,
                                      QObject *context);

    // The running-program test (findGivenExecutablePath:).
    static std::optional<apprunning::RunningApplication> findGivenExecutablePath(const QString &path);

    // Listens for activation as the running executable; each activation
    // raises and activates the editor's windows. The server belongs to
    // `parent`; null when it cannot listen (the editor runs on regardless).
    static apprunning::ActivationServer *listenForActivation(QObject *parent);
};
