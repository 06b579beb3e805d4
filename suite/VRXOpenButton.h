#pragma once
// The launcher's open button of an edition: a skinned image button that
// shows its own current image. Entering it shows its hover image and tells
// its delegate (mouseDidEntered:); leaving it does nothing, so it keeps the
// hover image until its delegate gives it the normal one (when the other
// edition's button is entered). Pressing shows the pressed image while
// held. Main thread only.
#include "VRXButton.h"
#include "VRXDelegateRef.h"

class VRXOpenButton;

class VRXOpenButtonDelegate {
public:
    virtual ~VRXOpenButtonDelegate() = default;
    virtual void mouseDidEntered(VRXOpenButton *button) { (void)button; }
};

class VRXOpenButton : public VRXButton {
    Q_OBJECT
public:
    explicit VRXOpenButton(QWidget *parent = nullptr);

    void setDelegate(VRXOpenButtonDelegate *delegate) { delegate_.set(delegate); }
    VRXOpenButtonDelegate *delegate() const { return delegate_.get(); }

    // The image shown now: the current image (setImage), else the normal
    // one; the pressed image while the button is held down.
    QImage shownImage() const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void mouseEntered();

    VRXDelegateRef<VRXOpenButtonDelegate> delegate_;
};
