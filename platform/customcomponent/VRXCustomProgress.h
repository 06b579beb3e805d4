#pragma once
// The skinned progress bar: a background image and a fill image up to the
// value, each stretched between fixed ends of `roundLeft` and `roundRight`
// pixels. Without images it draws a slim dark track and an accent fill.
// Range, value and accessibility are Qt's progress bar's; an empty or
// inverted range draws no fill. Main thread only.
#include "VRXComponent.h"

#include <QImage>
#include <QProgressBar>

class VRXCustomProgress : public QProgressBar, public VRXComponent {
    Q_OBJECT
public:
    explicit VRXCustomProgress(QWidget *parent = nullptr);

    VRXKind componentKind() const override { return VRXKind::CustomProgress; }

    void setImgProgressBg(const QImage &image);
    void setImgProgressFill(const QImage &image);
    void setRound(int left, int right);
    QImage imgProgressBg() const { return background_; }
    QImage imgProgressFill() const { return fill_; }
    int roundLeft() const { return roundLeft_; }
    int roundRight() const { return roundRight_; }

    // The filled part, in the bar's coordinates.
    QRect fillRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage background_, fill_;
    int roundLeft_ = 0, roundRight_ = 0;
};
