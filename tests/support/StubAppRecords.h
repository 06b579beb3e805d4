// Reading what the stub applications (cutdesk_stub_app, StubApp.cpp)
// recorded, and ending those still running. Header only; needs Qt Core.
#pragma once

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <csignal>
#include <sys/types.h>

namespace testsupport {

struct StubEvent {
  QString event;  // "start" or "activated"
  qint64 pid = -1;
  qint64 time = 0;  // ms since the epoch
  QStringList argv;
};

// The events recorded by the stub at `executable`, in `recordDir`, in order.
inline QList<StubEvent> StubEvents(const QString& recordDir, const QString& executable) {
  QList<StubEvent> events;
  QFile file(recordDir + "/" + QFileInfo(executable).fileName() + ".log");
  if (!file.open(QIODevice::ReadOnly)) return events;
  for (const QByteArray& line : file.readAll().split('\n')) {
    const QJsonObject o = QJsonDocument::fromJson(line).object();
    if (o.isEmpty()) continue;
    StubEvent e;
    e.event = o.value("event").toString();
    e.pid = o.value("pid").toInteger(-1);
    e.time = o.value("time").toInteger();
    for (const QJsonValue& a : o.value("argv").toArray()) e.argv << a.toString();
    events << e;
  }
  return events;
}

inline QList<StubEvent> StubEventsNamed(const QString& recordDir, const QString& executable, const QString& name) {
  QList<StubEvent> named;
  for (const StubEvent& e : StubEvents(recordDir, executable))
    if (e.event == name) named << e;
  return named;
}

// Ends every stub that recorded a start in `recordDir` for `executable`.
inline void EndStubs(const QString& recordDir, const QString& executable) {
  for (const StubEvent& e : StubEventsNamed(recordDir, executable, "start"))
    if (e.pid > 0) ::kill(pid_t(e.pid), SIGTERM);
}

}  // namespace testsupport
