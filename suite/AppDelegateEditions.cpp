// Finding, starting and activating the editions.
#include "AppDelegate.h"

#include "SuiteValues.h"
#include "VRXCheckBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTimer>

#include <algorithm>

// Entry names are taken apart as text, and the resulting file is not checked for existence. For
// type "Basic" and an entry "Lite.app" the result is "<launcher
// folder>/Suite/Basic/Lite.app/Lite"; an entry named just ".app" is passed over, as its executable
// would have no name.
QString AppDelegate::getBundelNameByType(const QString &type) const
{
    const QString folder = QFileInfo(executablePath_).absolutePath() + QStringLiteral("/Suite/") + type;
    // The first bundle in sorted order, not in whatever order the folder lists.
    QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::NoSort);
    std::sort(entries.begin(), entries.end());
    for (const QString &entry : entries) {
        const QFileInfo info(entry);
        if (info.suffix() == QLatin1String("app") && !info.completeBaseName().isEmpty())
            return folder + QLatin1Char('/') + entry + QLatin1Char('/') + entry.chopped(4);
    }
    return {};
}

std::optional<apprunning::RunningApplication> AppDelegate::findGivenExecutablePath(const QString &path) const
{
    return apprunning::findGivenExecutablePath(path);
}

void AppDelegate::openAutomatically()
{
    const QString remembered = QSettings().value(kAutoOpenKey).toString();
    if (remembered.isEmpty())
        return;
    // Ticked before anything starts, because runApplicationWithPath() reads the box and would
    // forget the stored edition if it were clear.
    w_.cbRemeber->setChecked(true);
    if (SuiteValues::isOpenByApp)
        return;
    // Only an edition of this suite is opened: another path stored there is
    // not started.
    if (remembered != SuiteValues::basicBundleName && remembered != SuiteValues::proBundleName) {
        // An edition that was not found at start has a null path, which cannot equal the non-empty
        // remembered one, so a removed edition ends up here too.
        qWarning("The remembered edition %s is none of this suite's; it is not opened", qPrintable(remembered));
        return;
    }
    runApplicationWithPath(remembered);
}

void AppDelegate::runApplicationWithPath(const QString &path)
{
    if (path.isEmpty())
        return;
    const std::optional<apprunning::RunningApplication> running = findGivenExecutablePath(path);
    QSettings defaults;
    // The choice is stored and written out before the launch, so it is kept even when the start
    // then fails.
    if (w_.cbRemeber->isChecked())
        defaults.setValue(kAutoOpenKey, path);
    else
        defaults.remove(kAutoOpenKey);
    defaults.sync();
    if (running) {
        apprunning::activate(*running);
        scheduleQuit(kQuitAfterActivationMs);
        return;
    }
    const QStringList arguments{QStringLiteral("Suite"), executablePath_, SuiteValues::userInfoPath};
    if (apprunning::startDetached(path, arguments))
        scheduleQuit(kQuitAfterStartMs);
}

void AppDelegate::scheduleQuit(int milliseconds)
{
    scheduledQuitMs_ = milliseconds;
    // With the delegate as context object, the call is dropped if the delegate is destroyed before
    // the time is up.
    QTimer::singleShot(milliseconds, this, &AppDelegate::terminate);
    emit quitScheduled(milliseconds);
}

void AppDelegate::terminate()
{
    if (!applicationShouldTerminate())
        return;
    // Queued, so the code that asked for the quit returns before the event loop is told to end.
    if (auto *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

void AppDelegate::openSampleMode()
{
    runApplicationWithPath(SuiteValues::basicBundleName);
}

void AppDelegate::openAdvancedMode()
{
    runApplicationWithPath(SuiteValues::proBundleName);
}
