#pragma once
// A registry entry pairing a component name with its live control (or
// window, or menu item). The control is held through a guarded pointer: once
// it is destroyed the entry is gone and tables pass over it. The entry keeps
// the name it was registered under, whatever the control is renamed to.
#include "InfoTable.h"

#include <QObject>
#include <QPointer>

class UIComponentInfo : public VRXInfo {
public:
    UIComponentInfo(const QString &name, QObject *component);
    static std::shared_ptr<UIComponentInfo> initWithName(const QString &name, QObject *component)
    {
        return std::make_shared<UIComponentInfo>(name, component);
    }

    // The control, or null once it is destroyed.
    QObject *getComponent() const { return component_.data(); }
    template <class T>
    T *getComponentAs() const { return qobject_cast<T *>(getComponent()); }
    const QString &getName() const { return name_; }

    QString getKey() const override { return name_; }
    bool isGone() const override { return component_.isNull(); }

private:
    QString name_;
    QPointer<QObject> component_;
};
