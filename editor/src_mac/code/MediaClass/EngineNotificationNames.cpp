/*
 * Builds four process-wide notification names once and hands out references to them. Each way in,
 * an explicit build or the first request for a name, passes through the same once-flag, so
 * whichever comes first fixes the names. After that they are only read, which is why the
 * references can be returned without a lock.
 */
#include "EngineNotificationNames.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <chrono>
#include <mutex>

namespace {

// Seconds from the Unix epoch to 1 January 2001 00:00 UTC.
constexpr double kSecondsFrom1970To2001 = 978307200.0;

struct Names {
    QString convertEnd, playEnd, readCropInfo, readInViewInfo;
};

std::once_flag g_once;
Names g_names;

QString executableFileName()
{
    // Qt knows the application's path only once an application object exists; before that, the
    // name is taken from the target of the process's own link in /proc.
    if (QCoreApplication::instance() != nullptr)
        return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().section(QLatin1Char('/'), -1);
}

void buildOnce(const QString &executableName, double absoluteTime)
{
    // Threads arriving during the first build wait here until all four names are set.
    std::call_once(g_once, [&] {
        using F = EngineNotificationNames;
        // One time value serves all four names, so they share the same ending and differ only in
        // the base name.
        g_names.convertEnd = F::format(executableName, "MSG_CONVERTEND", absoluteTime);
        g_names.playEnd = F::format(executableName, "MSG_PLAYEND", absoluteTime);
        g_names.readCropInfo = F::format(executableName, "MSG_READCROPINFO", absoluteTime);
        g_names.readInViewInfo = F::format(executableName, "MSG_READINVIEWINFO", absoluteTime);
    });
}

const Names &names()
{
    // The arguments are worked out at each call, though only the first build uses them.
    buildOnce(executableFileName(), EngineNotificationNames::absoluteTimeNow());
    return g_names;
}

}  // namespace

void EngineNotificationNames::build()
{
    buildOnce(executableFileName(), absoluteTimeNow());
}

void EngineNotificationNames::build(const QString &executableName, double absoluteTime)
{
    buildOnce(executableName, absoluteTime);
}

QString EngineNotificationNames::format(const QString &executableName, const char *base, double absoluteTime)
{
    return executableName + QString::fromUtf8(base) + QString::asprintf("%f", absoluteTime);
}

double EngineNotificationNames::absoluteTimeNow()
{
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    // A Unix time of 1678307200 s becomes 700000000.
    return static_cast<double>(sinceEpoch) / 1e6 - kSecondsFrom1970To2001;
}

const QString &EngineNotificationNames::MSG_CONVERTEND() { return names().convertEnd; }
const QString &EngineNotificationNames::MSG_PLAYEND() { return names().playEnd; }
const QString &EngineNotificationNames::MSG_READCROPINFO() { return names().readCropInfo; }
const QString &EngineNotificationNames::MSG_READINVIEWINFO() { return names().readInViewInfo; }
