// Starting an application detached from this process.
#include "AppRunning.h"

#include <QFile>
#include <QProcess>

namespace apprunning {

namespace {

// Whether the process runs: it exists and is neither a zombie nor dead.
bool runs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return false;
    // "pid (name) S ...": the state follows the last ')'.
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0 || close + 2 >= line.size())
        return false;
    const char state = line.at(close + 2);
    return state != 'Z' && state != 'X' && state != 'x';
}

}  // namespace

bool startDetached(const QString &path, const QStringList &arguments, qint64 *pid)
{
    qint64 started = -1;
    const bool ok = !path.isEmpty() && QProcess::startDetached(path, arguments, QString(), &started);
    if (pid)
        *pid = ok ? started : -1;
    return ok && runs(started);
}

}  // namespace apprunning
