#pragma once
// The skinned slider: a value between a minimum and a maximum (doubles),
// drawn as a background track image, a fill image from the track's start to
// the knob, and a knob ("button") image; or, with a circle set, as a ring
// between two angles. The skin's draw rectangles and circle point are given
// in the coordinates of the slider's parent, as the slider's frame is; the
// slider draws them where they lie relative to itself. The image copy
// rectangles are kept for callers only: the images given are already cut.
// Without images the slider draws a slim dark track, an accent fill and a
// round knob. A range with maximum <= minimum draws the knob at the start
// and never divides.
//
// Actions: a mouse press sets the value under the pointer and sends the
// mouse-down action, every drag the mouse-dragged action, the release the
// mouse-up action; the main action follows the release, every drag step of
// a continuous slider, every key step (arrows, Page Up/Down, Home, End) and
// the accessibility actions (Increase, Decrease, set value). An action is
// sent while no target is set or the target is alive. Qt signals mirror
// them. Main thread only.
#include "VRXComponent.h"
#include "VRXValueRange.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>

class VRXCustomSlider : public QWidget, public VRXComponent, public VRXValueRange {
    Q_OBJECT
public:
    using Action = std::function<void(VRXCustomSlider *sender)>;
    enum class State { Normal, Hover, Pressed, Disabled };

    explicit VRXCustomSlider(QWidget *parent = nullptr);

    VRXKind componentKind() const override { return VRXKind::CustomSlider; }
    bool takesImage() const override { return true; }
    // The slider's face image, drawn over its whole frame behind the track.
    void setImage(const QImage &image) override;

    // Range and value: VRXValueRange. Step of the keys and accessibility; 0 means a hundredth of the range.
    void setIncrement(double step) { increment_ = step; }
    double increment() const;
    void setContinuous(bool continuous) { continuous_ = continuous; }
    bool isContinuous() const { return continuous_; }

    // Target and actions.
    void setTarget(QObject *target);
    QObject *target() const { return target_.data(); }
    void setAction(Action action) { action_ = std::move(action); }
    void setMouseDownAction(Action action) { mouseDownAction_ = std::move(action); }
    void setMouseDraggedAction(Action action) { mouseDraggedAction_ = std::move(action); }
    void setMouseUpAction(Action action) { mouseUpAction_ = std::move(action); }

    // Skin: knob.
    void setSlideButtonNormalImageCopyRect(const QRect &normal, const QRect &move, const QRect &down);
    void setImgSliderBt(const QImage &image);
    void setSliderButtonDrawRect(const QRect &rect);
    // Skin: track.
    void setBackgroundRoundLeft(int left, int right);
    void setSlideBackgroundImageCopyRect(const QRect &rect);
    void setImgSliderBg(const QImage &image);
    void setSliderBackgroundImageDrawRect(const QRect &rect);
    // Skin: fill.
    void setFillRoundLeft(int left, int right);
    void setImgSliderFill(const QImage &image);
    void setSlideFillImageCopyRect(const QRect &rect);
    void setSliderFillImageDrawRect(const QRect &rect);
    // Skin: ring (angles in degrees, counter-clockwise from the +x axis).
    void setLeftAngle(double degrees);
    void setRightAngle(double degrees);
    void setInRadius(double radius);
    void setOutRadius(double radius);
    void setCirclePoint(const QPointF &point);

    QRect sliderButtonDrawRect() const { return buttonDrawRect_; }
    QRect sliderBackgroundImageDrawRect() const { return backgroundDrawRect_; }
    QRect sliderFillImageDrawRect() const { return fillDrawRect_; }
    QRect slideButtonNormalImageCopyRect() const { return buttonCopyRects_[0]; }
    QRect slideBackgroundImageCopyRect() const { return backgroundCopyRect_; }
    QRect slideFillImageCopyRect() const { return fillCopyRect_; }
    QImage imgSliderBt() const { return buttonImage_; }
    QImage imgSliderBg() const { return backgroundImage_; }
    QImage imgSliderFill() const { return fillImage_; }
    double leftAngle() const { return leftAngle_; }
    double rightAngle() const { return rightAngle_; }
    double inRadius() const { return inRadius_; }
    double outRadius() const { return outRadius_; }
    QPointF circlePoint() const { return circlePoint_; }

    // Geometry now, in the slider's own coordinates.
    bool isCircular() const { return outRadius_ > 0; }
    QRectF trackRect() const;
    QRectF knobRect() const;
    QRectF fillRect() const;
    State visualState() const;

    QAccessible::Role accessibleRole() const override { return QAccessible::Slider; }

signals:
    void valueChanged(double value);
    void sliderPressed();
    void sliderMoved(double value);
    void sliderReleased();
    void actionTriggered();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    void valueDidChange(double value) override;
    void rangeDidChange() override { update(); }
    void stepByUser(double steps) override;
    void valueSetByUser() override;
    double stepSize() const override { return increment(); }

private:
    bool vertical() const { return height() > width(); }
    // A rectangle of the parent's coordinates in the slider's own.
    QRectF own(const QRect &parentRect) const;
    QPointF circleCentre() const;
    double valueAt(const QPointF &pos) const;
    double knobExtent() const;
    void send(const Action &action);
    void setByUser(double value);
    void drawRing(QPainter &painter) const;
    void drawBar(QPainter &painter) const;

    double increment_ = 0;
    bool continuous_ = true;
    bool hasTarget_ = false;
    QPointer<QObject> target_;
    Action action_, mouseDownAction_, mouseDraggedAction_, mouseUpAction_;

    QImage image_, buttonImage_, backgroundImage_, fillImage_;
    QRect buttonCopyRects_[3];
    QRect buttonDrawRect_, backgroundDrawRect_, fillDrawRect_, backgroundCopyRect_, fillCopyRect_;
    int backgroundRoundLeft_ = 0, backgroundRoundRight_ = 0, fillRoundLeft_ = 0, fillRoundRight_ = 0;
    double leftAngle_ = 225, rightAngle_ = -45, inRadius_ = 0, outRadius_ = 0;
    QPointF circlePoint_;

    bool pressed_ = false, hovered_ = false;
};
