#pragma once
// One notification of the in-process notification centre: a name, an
// optional object and user information. An object that is a QObject is held
// through a guarded pointer: a notification delivered after its object was
// destroyed has a null object, never a dangling one. Values; copy freely
// between threads.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// The centre is one per process: this library is shared, whichever shared
// libraries and programs of the process post to it or observe it. Only what
// is marked here leaves it.
#define CUTNOTIFICATIONS_API __attribute__((visibility("default")))

namespace notifications {

class CUTNOTIFICATIONS_API Notification {
public:
    Notification() = default;
    explicit Notification(const QString &name, const QVariant &object = {}, const QVariantMap &userInfo = {});
    Notification(const QString &name, QObject *object, const QVariantMap &userInfo = {});

    const QString &name() const { return name_; }
    // The object: the value given, or for a QObject a QVariant of its
    // pointer (a null pointer once it is destroyed).
    QVariant object() const;
    // The object when it is a live QObject, else null.
    QObject *objectPointer() const { return pointer_.data(); }
    template <class T>
    T *objectAs() const { return qobject_cast<T *>(objectPointer()); }
    // The object when it is text, else empty.
    QString objectString() const;
    const QVariantMap &userInfo() const { return userInfo_; }

    // Whether the object matches an observer's object filter: an invalid
    // filter matches everything; a QObject pointer the same pointer (never
    // a destroyed object); any other value an equal value.
    bool objectMatches(const QVariant &filter) const;

private:
    QString name_;
    QVariant value_;
    bool isPointer_ = false;
    QPointer<QObject> pointer_;
    const QObject *identity_ = nullptr;
    QVariantMap userInfo_;
};

}  // namespace notifications
