#pragma once
// Qt's own widgets under their component names: a view, a menu item, a
// stepper, two sliders, a progress bar and a text view, used through Qt's
// operations. Each answers the component protocol (name, kind; none takes
// an image) and keeps Qt's own accessible interface, with the tool tip or
// else the component name as its accessible name while it shows no text of
// its own. Main thread only.
#include "VRXComponent.h"

#include <QAction>
#include <QProgressBar>
#include <QSlider>
#include <QSpinBox>
#include <QTextEdit>
#include <QWidget>

#include <utility>

template <class Base, VRXKind Kind>
class VRXNamed : public Base, public VRXComponent {
public:
    template <class... Args>
    explicit VRXNamed(Args &&...args) : Base(std::forward<Args>(args)...), VRXComponent(this)
    {
    }
    VRXKind componentKind() const override { return Kind; }
};

class VRXView : public VRXNamed<QWidget, VRXKind::View> {
public:
    using VRXNamed::VRXNamed;
};

class VRXMenuItem : public VRXNamed<QAction, VRXKind::MenuItem> {
public:
    using VRXNamed::VRXNamed;
};

class VRXStepper : public VRXNamed<QSpinBox, VRXKind::Stepper> {
public:
    using VRXNamed::VRXNamed;
};

class VRXSlider : public VRXNamed<QSlider, VRXKind::Slider> {
public:
    using VRXNamed::VRXNamed;
};

class VRXPlaySlider : public VRXNamed<QSlider, VRXKind::PlaySlider> {
public:
    explicit VRXPlaySlider(QWidget *parent = nullptr) : VRXNamed(Qt::Horizontal, parent) {}
    // The trim buttons call it with 1 after moving a handle; this slider
    // draws no state of its own, so nothing changes.
    void setState(int state) { (void)state; }
};

class VRXProgressBar : public VRXNamed<QProgressBar, VRXKind::ProgressBar> {
public:
    using VRXNamed::VRXNamed;
};

class VRXTextView : public VRXNamed<QTextEdit, VRXKind::TextView> {
public:
    using VRXNamed::VRXNamed;
};
