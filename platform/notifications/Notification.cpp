/*
 * Keeps a notification's object in one of two forms, a guarded QObject pointer or a plain value,
 * and compares it with observers' filters. The constructors settle the form in isPointer_, and
 * object, objectString and objectMatches branch on it.
 */
#include "Notification.h"

namespace notifications {

namespace {

bool holdsObjectPointer(const QVariant &value)
{
    return value.isValid() && (value.metaType().flags() & QMetaType::PointerToQObject);
}

}  // namespace

Notification::Notification(const QString &name, const QVariant &object, const QVariantMap &userInfo)
    : name_(name), userInfo_(userInfo)
{
    if (holdsObjectPointer(object)) {
        QObject *pointer = object.value<QObject *>();
        isPointer_ = true;
        pointer_ = pointer;
        identity_ = pointer;
    } else {
        value_ = object;
    }
}

Notification::Notification(const QString &name, QObject *object, const QVariantMap &userInfo)
    : name_(name), isPointer_(true), pointer_(object), identity_(object), userInfo_(userInfo)
{
}

QVariant Notification::object() const
{
    if (isPointer_)
        return QVariant::fromValue<QObject *>(pointer_.data());
    return value_;
}

QString Notification::objectString() const
{
    if (isPointer_ || value_.typeId() != QMetaType::QString)
        return {};
    return value_.toString();
}

bool Notification::objectMatches(const QVariant &filter) const
{
    if (!filter.isValid())
        return true;
    if (holdsObjectPointer(filter)) {
        const QObject *wanted = filter.value<QObject *>();
        // The guarded pointer must still be live, because a new object may occupy the address that
        // identity_ remembers. A null pointer as filter matches nothing.
        return isPointer_ && wanted && !pointer_.isNull() && identity_ == wanted;
    }
    return !isPointer_ && value_ == filter;
}

}  // namespace notifications
