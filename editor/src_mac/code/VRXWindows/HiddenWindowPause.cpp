/*
 * Watches the window's state, hide and show events and, on each, compares whether the window can
 * be seen with paused_. That flag records a pause made here, so the return of the window plays on
 * nothing else.
 */
#include "HiddenWindowPause.h"

#include <QEvent>
#include <QWidget>

HiddenWindowPause::HiddenWindowPause(QWidget *window, Hooks hooks, QObject *owner)
    : QObject(owner ? owner : window), window_(window), hooks_(std::move(hooks))
{
    if (window)
        window->installEventFilter(this);
}

bool HiddenWindowPause::windowIsAway() const
{
    return !window_ || !window_->isVisible() || window_->isMinimized();
}

void HiddenWindowPause::follow()
{
    if (windowIsAway()) {
        if (!paused_ && hooks_.isPlaying && hooks_.isPlaying()) {
            // Set before the hook runs, so an event raised inside the hook finds the pause already
            // noted and cannot pause twice.
            paused_ = true;
            if (hooks_.pause)
                hooks_.pause();
        }
    } else if (paused_) {
        paused_ = false;
        if (hooks_.resume)
            hooks_.resume();
    }
}

bool HiddenWindowPause::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window_) {
        switch (event->type()) {
        case QEvent::WindowStateChange:
        case QEvent::Hide:
        case QEvent::Show:
            follow();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
