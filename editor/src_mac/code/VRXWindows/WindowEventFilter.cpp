/*
 * One filter on the application sees events before their receivers do. It finds the window an
 * event belongs to and then takes one of two paths. While the flag is set, input to the main form
 * is swallowed, and most of it is posted as a notification. Otherwise a left press is announced
 * once and goes on to its widget as usual.
 */
#include "WindowEventFilter.h"

#include "NSPlayerWindow.h"
#include "VRXWindow.h"

#include "NotificationCenter.h"
#include "VRXInputGate.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>

namespace {

enum class Input { None, Dropped, DroppedSilently };

// What the filter does with an event aimed at a window that ignores input.
Input classify(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::NativeGesture:
        return Input::Dropped;
    case QEvent::MouseMove:
        // Moving with no button held is swallowed without a notification, while a drag is posted
        // like a press.
        return static_cast<const QMouseEvent *>(event)->buttons() == Qt::NoButton ? Input::DroppedSilently
                                                                                  : Input::Dropped;
    // The key press that follows is posted itself, so posting this one too would announce a single
    // key twice.
    case QEvent::ShortcutOverride:
        return Input::DroppedSilently;
    default:
        return Input::None;
    }
}

bool isLeftPress(const QEvent *event)
{
    return event->type() == QEvent::MouseButtonPress &&
           static_cast<const QMouseEvent *>(event)->button() == Qt::LeftButton;
}

// The widget an event goes to: the receiver itself, or for an action's
// shortcut the first widget the action is shown in.
QWidget *targetWidget(QObject *watched)
{
    if (auto *widget = qobject_cast<QWidget *>(watched))
        return widget;
    if (auto *action = qobject_cast<QAction *>(watched)) {
        for (QObject *object : action->associatedObjects()) {
            if (auto *widget = qobject_cast<QWidget *>(object))
                return widget;
        }
    }
    return nullptr;
}

bool isMainForm(const VRXWindow *window)
{
    return window && window->getName() == kMainFormName;
}

void postEventCopy(const QEvent *event)
{
    // The notification carries a clone, because the original event belongs to its sender and may
    // be gone once delivery ends.
    const VRXEventCopy copy(event->clone());
    notifications::NotificationCenter::defaultCenter().postNotification(kMouseDownInWindow,
                                                                       QVariant::fromValue(copy));
}

}  // namespace

WindowEventFilter::WindowEventFilter(QObject *parent) : QObject(parent) {}

void WindowEventFilter::ensureInstalled()
{
    // The filter is the application's child and dies with it. The pointer then turns null, so a
    // later application gets a filter of its own.
    static QPointer<WindowEventFilter> installed;
    QCoreApplication *app = QCoreApplication::instance();
    // Without an application this does nothing, and a later call can still install the filter.
    if (!app || installed)
        return;
    installed = new WindowEventFilter(app);
    app->installEventFilter(installed);
    VRXInputGate::setBlocker(&WindowEventFilter::blocksInput);
}

// Returns a reference to one flag for the whole process, so callers set it by assigning to the
// result.
bool &WindowEventFilter::unSendMainFormEvent()
{
    static bool flag = false;
    return flag;
}

bool WindowEventFilter::blocksInput(const QWidget *widget)
{
    return widget && unSendMainFormEvent() && isMainForm(qobject_cast<const VRXWindow *>(widget->window()));
}

bool WindowEventFilter::isRepeatedPress(const QEvent *event)
{
    const auto *mouse = static_cast<const QMouseEvent *>(event);
    // Qt offers a press that a widget ignores to its parent, and the filter sees it each time.
    // Timestamp and global position stay the same: a press at (50, 60) ignored by a child is new
    // the first time and repeated at the parent.
    const bool repeated = lastPress_.set && lastPress_.timestamp == mouse->timestamp() &&
                          lastPress_.global == mouse->globalPosition();
    lastPress_ = {mouse->timestamp(), mouse->globalPosition(), true};
    return repeated;
}

bool WindowEventFilter::eventFilter(QObject *watched, QEvent *event)
{
    const Input input = classify(event);
    if (input == Input::None)
        return false;
    QWidget *target = targetWidget(watched);
    if (!target)
        return false;
    QWidget *window = target->window();
    if (auto *skinned = qobject_cast<VRXWindow *>(window)) {
        if (unSendMainFormEvent() && isMainForm(skinned)) {
            if (input == Input::Dropped)
                postEventCopy(event);
            // A refused shortcut look-up sends the key on as a key press,
            // which is dropped (and posted) in turn.
            event->accept();
            // Accepted and filtered, the event is not offered to the parent widgets, so this path
            // needs no check for repeats.
            return true;
        }
        // The left-press test must come first: isRepeatedPress() casts to a mouse event without
        // checking and overwrites the remembered press.
        if (isLeftPress(event) && !isRepeatedPress(event))
            postEventCopy(event);
        return false;
    }
    if (auto *player = qobject_cast<NSPlayerWindow *>(window)) {
        // Here the notification's object is the window itself, not a copy of the event.
        if (isLeftPress(event) && !isRepeatedPress(event))
            notifications::NotificationCenter::defaultCenter().postNotification(kMouseDownInWindow, player);
    }
    return false;
}
