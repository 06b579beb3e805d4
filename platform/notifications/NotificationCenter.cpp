/*
 * Registers observers and delivers notifications to them, in the thread of the application object
 * when there is one. A post is queued to that object and ends in deliver, which collects the ids
 * of matching observers under the lock, then fetches and calls each handler with the lock
 * released. Registration, removal and delivery share observers_ under lock_, and most of them
 * first purge observers whose context is gone.
 */
#include "NotificationCenter.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>

namespace notifications {

NotificationCenter &NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

NotificationCenter::ObserverId NotificationCenter::addObserver(const QObject *context, const QString &name,
                                                               Handler handler, const QVariant &object)
{
    if (!handler)
        return 0;
    std::lock_guard guard(lock_);
    dropDeadLocked();
    Observer observer;
    // Ids start at 1 and count up, which leaves 0 free to mean that nothing was registered.
    observer.id = nextId_++;
    observer.hasContext = context != nullptr;
    observer.context = context;
    // The guarded pointer turns null when the context dies; this raw address is only compared,
    // never dereferenced.
    observer.contextKey = context;
    observer.name = name;
    observer.object = object;
    observer.handler = std::move(handler);
    observers_.push_back(std::move(observer));
    return observers_.back().id;
}

void NotificationCenter::removeObserver(ObserverId id)
{
    std::lock_guard guard(lock_);
    std::erase_if(observers_, [id](const Observer &o) { return o.id == id; });
}

void NotificationCenter::removeObserver(const QObject *context)
{
    if (!context)
        return;
    std::lock_guard guard(lock_);
    // The purge comes first because a new object can reuse a dead context's address, and the
    // comparison below would then confuse the two.
    dropDeadLocked();
    std::erase_if(observers_, [context](const Observer &o) { return o.hasContext && o.contextKey == context; });
}

void NotificationCenter::removeObserver(const QObject *context, const QString &name)
{
    if (!context)
        return;
    std::lock_guard guard(lock_);
    dropDeadLocked();
    std::erase_if(observers_, [&](const Observer &o) {
        return o.hasContext && o.contextKey == context && o.name == name;
    });
}

int NotificationCenter::observerCount() const
{
    std::lock_guard guard(lock_);
    // A const method cannot purge the list, so it skips dead contexts while counting.
    return int(std::count_if(observers_.begin(), observers_.end(),
                             [](const Observer &o) { return !o.hasContext || !o.context.isNull(); }));
}

void NotificationCenter::postNotification(const QString &name, const QVariant &object, const QVariantMap &userInfo)
{
    postNotification(Notification(name, object, userInfo));
}

void NotificationCenter::postNotification(const QString &name, QObject *object, const QVariantMap &userInfo)
{
    postNotification(Notification(name, object, userInfo));
}

void NotificationCenter::postNotification(const Notification &notification)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        deliver(notification);
        return;
    }
    // Queued calls to one receiver run in the order they were posted.
    QMetaObject::invokeMethod(
        app,
        [this, alive = std::weak_ptr<int>(alive_), notification] {
            // Tested before `this` is used: once the centre and its alive_ are destroyed, the weak
            // pointer has expired and the call does nothing.
            if (!alive.expired())
                deliver(notification);
        },
        Qt::QueuedConnection);
}

void NotificationCenter::postNotificationImmediately(const Notification &notification)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        deliver(notification);
    else
        postNotification(notification);
}

void NotificationCenter::deliver(const Notification &notification)
{
    // Handlers run without the lock, since one that adds or removes observers would otherwise
    // deadlock on this non-recursive mutex. Ids stay meaningful when observers_ changes, where
    // iterators would not. An observer added by a handler misses the current notification.
    std::vector<ObserverId> matching;
    {
        std::lock_guard guard(lock_);
        dropDeadLocked();
        for (const Observer &o : observers_) {
            if ((o.name.isEmpty() || o.name == notification.name()) && notification.objectMatches(o.object))
                matching.push_back(o.id);
        }
    }
    // An earlier observer may remove or destroy a later one: each is looked
    // up again just before it is called.
    for (ObserverId id : matching) {
        // This is a copy, so a handler can remove its own observer while it runs.
        if (Handler handler = liveHandler(id))
            handler(notification);
    }
}

NotificationCenter::Handler NotificationCenter::liveHandler(ObserverId id) const
{
    std::lock_guard guard(lock_);
    for (const Observer &o : observers_) {
        if (o.id == id)
            return (o.hasContext && o.context.isNull()) ? Handler() : o.handler;
    }
    return {};
}

// The caller must already hold lock_; locking it again here would deadlock.
void NotificationCenter::dropDeadLocked()
{
    std::erase_if(observers_, [](const Observer &o) { return o.hasContext && o.context.isNull(); });
}

}  // namespace notifications
