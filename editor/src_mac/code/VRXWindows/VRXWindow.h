#pragma once
// The skinned window of the editors: a frameless top-level window that knows
// its form name (its component name), draws its own 22-point title bar
// (KAThemeFrame: the skin's title image, the title, a close button; the top
// corners rounded) above a content view filled with white 0.13, is moved by
// dragging its title bar and always draws as the active window. The form
// skinning sizes it (setContentGeometry) and gives it its title-bar image,
// title colour, radius and the close-button and title positions.
//
// firstResponder() answers the widget that has the keyboard in this window
// (the window itself when none) and reports it to the delegate by
// windowResponder; every focus change inside the window reports it too. The
// window keeps one undo stack and the undo and redo availability its
// delegate copies from the responder. The main window ("winMain") ignores
// input while UIAction::unSendMainFormEvent is set (WindowEventFilter).
// Main thread only.
#include "VRXAccessible.h"
#include "VRXComponent.h"
#include "VRXDelegateRef.h"

#include <QColor>
#include <QImage>
#include <QWidget>

class KAThemeFrame;
class QUndoStack;

class VRXWindowDelegate {
public:
    virtual ~VRXWindowDelegate() = default;
    // The window's current first responder (a widget of the window, or the
    // window itself).
    virtual void windowResponder(QObject *responder) { (void)responder; }
};

class VRXWindow : public QWidget, public VRXComponent, public VRXAccessibleSource {
    Q_OBJECT
public:
    // Height of the title bar, in points.
    static constexpr int kDefaultTitleBarHeight = 22;

    explicit VRXWindow(QWidget *parent = nullptr);
    ~VRXWindow() override;

    VRXKind componentKind() const override { return VRXKind::Window; }

    // Title bar.
    void setTitleBarImage(const QImage &image);
    QImage titleBarImage() const { return titleBarImage_; }
    void setTitleColor(const QColor &color);
    QColor titleColor() const { return titleColor_; }
    void setTitleRadius(int radius) { titleRadius_ = radius; }
    int titleRadius() const { return titleRadius_; }
    // Horizontal position of the close button; 0 keeps the default.
    void setButtonDistance(int distance);
    int buttonDistance() const { return buttonDistance_; }
    // Horizontal position of the title; 0 keeps it centred.
    void setTitleDistance(int distance);
    int titleDistance() const { return titleDistance_; }
    void setTitleBarHeight(int height);
    int titleBarHeight() const { return titleBarHeight_; }
    // The window's background colour as the skin sets it (clear). Kept for
    // callers: the title bar and the content fill cover the whole window.
    void setBackgroundColor(const QColor &color) { backgroundColor_ = color; }
    QColor backgroundColor() const { return backgroundColor_; }

    // The view that holds the window's controls, below the title bar.
    QWidget *contentView() const { return content_; }
    KAThemeFrame *themeFrame() const { return frame_; }
    // Places the window so that its content area covers `rect` (global
    // coordinates), the title bar above it.
    void setContentGeometry(const QRect &rect);
    QRect contentGeometry() const;

    bool isKeyWindow() const { return true; }

    void setDelegate(VRXWindowDelegate *delegate) { delegate_.set(delegate); }
    VRXWindowDelegate *delegate() const { return delegate_.get(); }
    QObject *firstResponder();

    QUndoStack *undoManager() const { return undoStack_; }
    void setIsCanUndo(bool can) { canUndo_ = can; }
    bool isCanUndo() const { return canUndo_; }
    void setIsCanRedo(bool can) { canRedo_ = can; }
    bool isCanRedo() const { return canRedo_; }

    QAccessible::Role accessibleRole() const override { return QAccessible::Window; }
    QStringList accessibleActionNames() const override { return {}; }

    // The window's background behind its content.
    static QColor contentFill();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    QString visibleText() const override { return windowTitle(); }

private:
    void layoutParts();
    void focusMoved(QWidget *now);

    KAThemeFrame *frame_;
    QWidget *content_;
    QUndoStack *undoStack_;
    QImage titleBarImage_;
    QColor titleColor_;
    QColor backgroundColor_;
    int titleRadius_ = 0;
    int buttonDistance_ = 0;
    int titleDistance_ = 0;
    int titleBarHeight_ = kDefaultTitleBarHeight;
    bool canUndo_ = false, canRedo_ = false;
    VRXDelegateRef<VRXWindowDelegate> delegate_;
    QMetaObject::Connection focusConnection_;
};
