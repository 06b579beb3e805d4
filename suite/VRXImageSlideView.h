#pragma once
// A slide show: a view holding one picture view per image, the first shown;
// once started, each picture stays `duration` seconds (3.0 by default) and
// is then replaced by the next in a 0.5 s cross-fade, the last followed by
// the first. Stopping it shows the first picture again. The launcher shows
// one edition's slides at a time. Main thread only; all timing runs on the
// main event loop, and at most one step or one fade is pending at a time.
#include "VRXPlainWidgets.h"

#include <QAbstractAnimation>
#include <QImage>
#include <QList>
#include <QPointer>

class QTimer;

class VRXImageSlideView : public VRXView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VRXImageSlideView)
public:
    static constexpr double kDefaultDuration = 3.0;  // seconds a picture stays
    static constexpr int kFadeMs = 500;              // length of a cross-fade

    explicit VRXImageSlideView(QWidget *parent = nullptr);

    double duration() const { return duration_; }
    void setDuration(double seconds) { duration_ = seconds; }

    // Shows the images' first, stopped (pending steps and a fade end).
    void setImageList(const QList<QImage> &images);
    QList<QImage> imageList() const { return imageList_; }
    // Schedules the next step `duration` seconds from now.
    void startAnimation();
    // Starts the fade from the visible picture to the next one.
    void doAnimation();
    // Ends the running fade: the next picture is the visible one; schedules
    // the next step.
    void animationDidEnd();
    void stopAnimation();
    void removeAllImageView();

    int curIndex() const { return curIndex_; }
    bool isAnimating() const { return !viewAnimation_.isNull(); }
    bool isStepPending() const;
    // The running fade, or null.
    QAbstractAnimation *viewAnimation() const { return viewAnimation_; }
    // The picture views in image order.
    const QList<QWidget *> &imageViewList() const { return imageViewList_; }

signals:
    // The visible picture changed to `index` (after a fade, or on stopping).
    void pictureChanged(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void cancelPendingSteps();
    void showOnly(int index);

    QList<QImage> imageList_;
    QList<QWidget *> imageViewList_;
    int curIndex_ = 0;
    QPointer<QAbstractAnimation> viewAnimation_;
    double duration_ = kDefaultDuration;
    QTimer *step_;
};
