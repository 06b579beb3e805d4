#pragma once
// The in-process notification centre that the applications and the engine
// bridge use for their notifications (skin changes, engine messages, window
// events): a name, an optional object and user information.
//
// Observers are kept per centre and tied to a context object: a context that
// is destroyed, or an observer removed, before a notification is delivered
// is not called. Delivery always happens on the main thread (the thread of
// the application object):
// - postNotification: from any thread, queued; notifications posted from one
//   thread reach the observers in the order they were posted, and posts from
//   several threads in the order the posts were made.
// - postNotificationImmediately: on the main thread the observers run before
//   the call returns; from any other thread it is queued like a post (never
//   blocking the poster, which may be a thread the main thread waits for).
// Observers are matched when the notification is delivered, in the order
// they were added. Without an application object nothing can be queued:
// every post is then delivered at once on the calling thread.
//
// Every member may be called from any thread.
#include "Notification.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace notifications {

class CUTNOTIFICATIONS_API NotificationCenter {
public:
    using Handler = std::function<void(const Notification &)>;
    using ObserverId = std::uint64_t;

    // The process-wide centre.
    static NotificationCenter &defaultCenter();

    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter &) = delete;
    NotificationCenter &operator=(const NotificationCenter &) = delete;

    // Calls `handler` for every notification named `name` (every name when
    // empty) whose object equals `object` (every object when invalid; an
    // object pointer matches the same pointer). `context` ties the observer
    // to an object's life and names it for removal; it may be null, and the
    // observer then lives until removed by its id. Returns the observer's id
    // (never 0); 0 when `handler` is empty.
    ObserverId addObserver(const QObject *context, const QString &name, Handler handler,
                           const QVariant &object = {});
    // Removes one observer, every observer of a context, or those of a
    // context for one name.
    void removeObserver(ObserverId id);
    void removeObserver(const QObject *context);
    void removeObserver(const QObject *context, const QString &name);

    void postNotification(const Notification &notification);
    void postNotification(const QString &name, const QVariant &object = {}, const QVariantMap &userInfo = {});
    void postNotification(const QString &name, QObject *object, const QVariantMap &userInfo = {});
    void postNotificationImmediately(const Notification &notification);

    // Observers registered now (contexts that are gone not counted).
    int observerCount() const;

private:
    struct Observer {
        ObserverId id = 0;
        bool hasContext = false;
        QPointer<const QObject> context;
        const QObject *contextKey = nullptr;  // identity for removal only
        QString name;
        QVariant object;
        Handler handler;
    };

    void deliver(const Notification &notification);
    // The handler of a still registered, still alive observer; empty otherwise.
    Handler liveHandler(ObserverId id) const;
    void dropDeadLocked();

    // Queued deliveries hold it weakly: those of a centre that is gone
    // are dropped.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    mutable std::mutex lock_;
    std::vector<Observer> observers_;
    ObserverId nextId_ = 1;
};

}  // namespace notifications
