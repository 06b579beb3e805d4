#pragma once
// The skinned stepper: an up button over a down button, each with normal,
// hover ("move") and pressed ("down") images, stepping a value between a
// minimum and a maximum (optionally wrapping). A press on a half, the Up
// and Down keys and the accessibility Increase and Decrease step the value
// and emit action(). Without images each half draws a plain face with an
// arrow. Main thread only.
#include "VRXComponent.h"
#include "VRXValueRange.h"

#include <QImage>
#include <QWidget>

class VRXImageStepper : public QWidget, public VRXComponent, public VRXValueRange {
    Q_OBJECT
public:
    enum class Half { None, Up, Down };
    enum class State { Normal, Hover, Pressed, Disabled };

    explicit VRXImageStepper(QWidget *parent = nullptr);

    VRXKind componentKind() const override { return VRXKind::ImageStepper; }

    void setUpButtonImageNormal(const QImage &normal, const QImage &move, const QImage &down);
    void setDownButtonImageNormal(const QImage &normal, const QImage &move, const QImage &down);
    // Redraws with the images now held.
    void resetImage();
    QImage upImage(State state) const;
    QImage downImage(State state) const;

    // Range and value: VRXValueRange (0 to 59 at first).
    void setIncrement(double step) { increment_ = step; }
    void setValueWraps(bool wraps) { wraps_ = wraps; }
    double increment() const { return increment_; }

    State stateOf(Half half) const;
    QRect halfRect(Half half) const;

    QAccessible::Role accessibleRole() const override { return QAccessible::SpinBox; }

signals:
    void valueChanged(double value);
    void action();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    void valueDidChange(double value) override;
    void stepByUser(double steps) override;
    void valueSetByUser() override { emit action(); }
    double stepSize() const override { return increment_; }

private:
    Half halfAt(const QPoint &pos) const;

    QImage up_[3], down_[3];  // normal, move, down
    double increment_ = 1;
    bool wraps_ = false;
    Half hovered_ = Half::None, pressed_ = Half::None;
};
