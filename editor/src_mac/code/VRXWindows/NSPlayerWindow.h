#pragma once
// A plain top-level window (with the desktop's own frame) that announces
// every left mouse press inside it: "VRXMouseDownInWindow" is posted with
// the window as object, then the press is handled as usual
// (WindowEventFilter). Main thread only.
#include "VRXAccessible.h"
#include "VRXComponent.h"

#include <QWidget>

class NSPlayerWindow : public QWidget, public VRXComponent, public VRXAccessibleSource {
    Q_OBJECT
public:
    explicit NSPlayerWindow(QWidget *parent = nullptr);

    VRXKind componentKind() const override { return VRXKind::PlayerWindow; }
    QAccessible::Role accessibleRole() const override { return QAccessible::Window; }
    QStringList accessibleActionNames() const override { return {}; }

protected:
    QString visibleText() const override { return windowTitle(); }
};
