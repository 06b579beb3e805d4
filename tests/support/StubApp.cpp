// cutdesk_stub_app: stands in for an application of the suite (an edition,
// or the launcher) in tests. Copied to where the real executable would lie,
// it listens for activation as that executable, records its start (its
// argument vector) and every activation, and ends after a while.
//
// Environment:
//   CUTDESK_STUB_RECORD_DIR  folder of the records: "<executable's file name>.log",
//                            one JSON object a line: {"event": "start", "pid": n,
//                            "argv": [...], "time": ms} or {"event": "activated", ...}
//   CUTDESK_STUB_SECONDS     how long it runs (default 4)
#include "AppRunning.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <unistd.h>

namespace {

constexpr double kDefaultSeconds = 4.0;

QString recordPath(const QString &executable)
{
    const QString folder = qEnvironmentVariable("CUTDESK_STUB_RECORD_DIR");
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + QFileInfo(executable).fileName() + ".log";
}

void record(const QString &path, QJsonObject entry)
{
    if (path.isEmpty())
        return;
    entry.insert("pid", qint64(::getpid()));
    entry.insert("time", QDateTime::currentMSecsSinceEpoch());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n');
}

}  // namespace

int main(int argc, char *argv[])
{
    QJsonArray arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QCoreApplication app(argc, argv);
    const QString executable = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    const QString records = recordPath(executable);

    apprunning::ActivationServer server;
    server.listen();
    QObject::connect(&server, &apprunning::ActivationServer::activated, &app,
                     [&records] { record(records, {{"event", "activated"}}); });
    record(records, {{"event", "start"}, {"argv", arguments}});

    bool ok = false;
    double seconds = qEnvironmentVariable("CUTDESK_STUB_SECONDS").toDouble(&ok);
    if (!ok || seconds <= 0)
        seconds = kDefaultSeconds;
    QTimer::singleShot(int(seconds * 1000), &app, &QCoreApplication::quit);
    return app.exec();
}
