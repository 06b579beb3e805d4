#include "EventSlices.h"

#include <QEventLoop>
#include <QTimer>

EventSlices::EventSlices(std::chrono::milliseconds slice) : slice_(slice)
{
    clock_.start();
}

bool EventSlices::pause()
{
    if (clock_.elapsed() < slice_.count())
        return true;
    // A loop of its own that ends at its own zero timer, once the events
    // waiting before it are handled. A loop told to quit from elsewhere (or
    // not started at all, when quitting has begun) never sees that timer.
    QEventLoop loop;
    bool handled = false;
    QTimer::singleShot(0, &loop, [&] {
        handled = true;
        loop.quit();
    });
    loop.exec();
    clock_.restart();
    return handled;
}
