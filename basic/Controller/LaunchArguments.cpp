/*
 * Reduces the raw command line to a launcher path that passed the name and file checks, or a null
 * string.
 */
#include "LaunchArguments.h"

#include "SuiteContract.h"

#include <QFileInfo>

QString LaunchArguments::mainAppPath(int argc, const char *const *argv)
{
    const SuiteLaunchArguments launch = SuiteContract::readArguments(argc, argv);
    if (launch.mainAppPath.isNull() || !isLauncherExecutable(launch.mainAppPath))
        return QString();
    return launch.mainAppPath;
}

bool LaunchArguments::isLauncherExecutable(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo file(path);
    // QFileInfo follows symbolic links, so a link bearing the name passes if its target qualifies.
    return file.fileName() == kLauncherName && file.isFile() && file.isExecutable();
}
