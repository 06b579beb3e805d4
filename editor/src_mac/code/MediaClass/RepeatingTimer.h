#pragma once
// The polling timers of the playback controller and the export: a repeating
// timer owned by its QObject, and its stop and release. Main thread.
#include <QObject>
#include <QTimer>

#include <functional>

namespace RepeatingTimer {

// A started timer calling `tick` every `intervalMs`, owned by `owner`.
inline QTimer *start(QObject *owner, int intervalMs, std::function<void()> tick)
{
    auto *timer = new QTimer(owner);
    timer->setInterval(intervalMs);
    QObject::connect(timer, &QTimer::timeout, owner, std::move(tick));
    timer->start();
    return timer;
}

// Stops the timer and releases it once its events are done; null afterwards.
inline void stop(QTimer *&timer)
{
    if (timer == nullptr)
        return;
    timer->stop();
    timer->deleteLater();
    timer = nullptr;
}

}  // namespace RepeatingTimer
