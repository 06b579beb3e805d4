#pragma once
// The title bar of a VRXWindow: the skin's title-bar image at its own size
// (or a plain dark bar), the window's title in the title colour (white 0.75
// by default) centred or at the title distance, and a close button at the
// default place or at the button distance. Its top corners are rounded with
// a radius of 5 points. Dragging it moves the window. Always drawn as the
// active title bar. Main thread only.
#include "VRXAccessible.h"
#include "VRXButton.h"

#include <QPointer>
#include <QWidget>

class VRXWindow;

class KAThemeFrame : public QWidget, public VRXAccessibleSource {
    Q_OBJECT
public:
    // Radius of the rounded top corners; place and size of the close button.
    static constexpr float kCornerRadius = 5.0f;
    static constexpr int kCloseButtonX = 8;
    static constexpr int kCloseButtonSize = 13;

    explicit KAThemeFrame(VRXWindow *window);

    VRXButton *closeButton() const { return closeButton_; }
    // The rectangle of the title text.
    QRect titleRect() const;
    // The outline of the bar: its top corners rounded.
    QPainterPath outline() const;
    QColor effectiveTitleColor() const;
    void layoutButtons();

    QAccessible::Role accessibleRole() const override { return QAccessible::TitleBar; }
    QStringList accessibleActionNames() const override { return {}; }
    QString accessibleFallbackName() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    VRXWindow *window_;
    VRXButton *closeButton_;
    bool dragging_ = false;
    QPointF pressGlobal_;
    QPoint pressWindowPos_;
};
