#pragma once
// A control's reference to its delegate (not owned). When the delegate is
// also a QObject, its destruction is noticed and the control stops calling
// it; a plain delegate must be cleared by its owner before it goes.
#include <QObject>
#include <QPointer>

template <class Delegate>
class VRXDelegateRef {
public:
    void set(Delegate *delegate)
    {
        delegate_ = delegate;
        auto *object = dynamic_cast<QObject *>(delegate);
        guarded_ = object != nullptr;
        guard_ = object;
    }
    // The delegate, or null when none is set or it was destroyed.
    Delegate *get() const { return guarded_ && guard_.isNull() ? nullptr : delegate_; }

private:
    Delegate *delegate_ = nullptr;
    bool guarded_ = false;
    QPointer<QObject> guard_;
};
