#pragma once
// What the Basic editor keeps of its command line: the launcher's path
// (mainAppPath) when the suite launcher started it, by the editors' argument
// rule (SuiteContract). The back command may only start the suite's
// launcher, so the path is kept only when it names an existing executable
// file called "CutDeskSuite"; any other path leaves it null and the back
// command hidden. Called by main() on the raw argument vector; main thread.
#include <QString>

class LaunchArguments {
public:
    // The launcher's executable file name.
    static inline const QString kLauncherName = QStringLiteral("CutDeskSuite");

    // The launcher's path, or a null string.
    static QString mainAppPath(int argc, const char *const *argv);

    // Whether `path` is an existing executable file named kLauncherName.
    static bool isLauncherExecutable(const QString &path);
};
