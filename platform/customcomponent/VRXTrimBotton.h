#pragma once
// A trim handle of the Basic editor's play slider, skinned as an image
// button (normal, hover and pressed images). Bound by initWithSlider to the
// play slider (its scale: whole seconds from 0 to the slider's maximum),
// the other handle, the trimmed-length text, its own time text and its
// stepper. The start handle never passes the end handle and the reverse.
// Every change of the value moves the handle over the slider's scale and
// updates its time text, its stepper and the trimmed length; only a move by
// the user (drag, arrow keys, the accessibility Increase and Decrease)
// posts "StartTimeChange" or "EndTimeChange" with the new time as a number.
// Not a VRXButton. Made by the window that holds the slider; main thread.
#include "VRXButtonBase.h"

#include <QPointer>

#include <functional>

class QLineEdit;
class QSlider;
class QSpinBox;

inline const QString kStartTimeChange = QStringLiteral("StartTimeChange");
inline const QString kEndTimeChange = QStringLiteral("EndTimeChange");

class VRXTrimBotton : public VRXButtonBase {
    Q_OBJECT
public:
    // Which point a handle marks.
    enum TrimFlags { EndHandle = 0, StartHandle = 1 };

    explicit VRXTrimBotton(QWidget *parent = nullptr);

    VRXKind componentKind() const override { return VRXKind::TrimBotton; }
    bool takesImage() const override { return true; }

    // Binds the handle; null texts or stepper are left out. The stepper's
    // range becomes 0 to the slider's maximum, step 1. The start handle goes
    // to 0, the end handle to the slider's maximum (no notification).
    void initWithSlider(QSlider *slider, int trimFlags, VRXTrimBotton *otherTrimBotton, QLineEdit *trimLength,
                        QLineEdit *trimTime, QSpinBox *trimStepper);
    // The time in whole seconds.
    int intValue() const { return value_; }
    // Moves the handle, kept between 0 and the slider's maximum and on its
    // own side of the other handle; posts nothing.
    void setIntValue(int seconds);
    // The start handle to 0, the end handle to the slider's maximum.
    void reSet();
    int trimFlags() const { return flags_; }
    // The time texts' format (whole seconds in); plain seconds by default.
    static void setTimeFormatter(std::function<QString(int)> formatter);
    static QString timeText(int seconds);

    // Still a button for assistive technology (Press clicks it), with the
    // time as its value and Increase and Decrease as a user's moves.
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString &name) override;
    bool hasAccessibleValue() const override { return true; }
    double accessibleValue() const override { return value_; }
    void setAccessibleValue(double value) override { moveByUser(int(value)); }
    double accessibleMinimum() const override { return 0; }
    double accessibleMaximum() const override;
    double accessibleStep() const override { return 1; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int maximum() const;
    // The lowest and highest time this handle may take now.
    int lowest() const;
    int highest() const;
    void place();
    void showTexts();
    // A user's move: set the value, post the notification when it changed.
    void moveByUser(int seconds);
    // The time under a point of the slider's parent.
    int timeAtParentX(int x) const;

    QPointer<QSlider> slider_;
    QPointer<VRXTrimBotton> other_;
    QPointer<QLineEdit> lengthText_, timeText_;
    QPointer<QSpinBox> stepper_;
    int flags_ = EndHandle;
    int value_ = 0;
    int dragOffset_ = 0;
    bool dragging_ = false;
};
