/*
 * Runs a slide show as a cycle of a one-shot timer and a cross-fade. startAnimation() arms the
 * timer, doAnimation() fades to the next picture, and animationDidEnd() moves curIndex_ on and
 * arms the timer again, until stopAnimation() or setImageList() breaks the cycle. A non-null
 * viewAnimation_ means a fade is under way, and curIndex_ names the outgoing picture until that
 * fade ends.
 */
#include "VRXImageSlideView.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QTimer>

namespace {

// One picture of a show: its image stretched over the whole view (both
// axes scaled on their own), no frame.
class SlidePicture : public QWidget {
public:
    SlidePicture(const QImage &image, QWidget *parent) : QWidget(parent), image_(image)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The widget owns the effect; opacity() casts without a check and relies on this one
        // staying in place.
        setGraphicsEffect(new QGraphicsOpacityEffect(this));
    }

    QGraphicsOpacityEffect *opacity() const { return static_cast<QGraphicsOpacityEffect *>(graphicsEffect()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), image_);
    }

private:
    QImage image_;
};

SlidePicture *picture(QWidget *view)
{
    return static_cast<SlidePicture *>(view);
}

}  // namespace

VRXImageSlideView::VRXImageSlideView(QWidget *parent) : VRXView(parent), step_(new QTimer(this))
{
    step_->setSingleShot(true);
    connect(step_, &QTimer::timeout, this, &VRXImageSlideView::doAnimation);
}

bool VRXImageSlideView::isStepPending() const
{
    return step_->isActive();
}

void VRXImageSlideView::cancelPendingSteps()
{
    step_->stop();
}

void VRXImageSlideView::setImageList(const QList<QImage> &images)
{
    cancelPendingSteps();
    imageList_ = images;
    if (viewAnimation_) {
        viewAnimation_->stop();
        // The fade goes before the pictures whose effects it drives; the QPointer turns null by
        // itself on the delete.
        delete viewAnimation_;
    }
    curIndex_ = 0;
    removeAllImageView();
    for (const QImage &image : imageList_) {
        auto *view = new SlidePicture(image, this);
        // Named after the show, for assistive technology.
        view->setObjectName(QStringLiteral("%1.picture%2").arg(objectName()).arg(imageViewList_.size() + 1));
        view->setAccessibleName(view->objectName());
        view->setAccessibleDescription(view->objectName());
        view->setGeometry(rect());
        // The list is still empty only for the first image, so just that one is shown.
        view->setVisible(imageViewList_.isEmpty());
        imageViewList_ << view;
    }
}

void VRXImageSlideView::removeAllImageView()
{
    qDeleteAll(imageViewList_);
    imageViewList_.clear();
}

void VRXImageSlideView::startAnimation()
{
    cancelPendingSteps();
    if (imageViewList_.size() < 2)
        return;  // nothing to change to
    // 3.0 s gives 3000 ms; a negative duration counts as 0.
    step_->start(std::max(0, int(duration_ * 1000)));
}

void VRXImageSlideView::doAnimation()
{
    cancelPendingSteps();
    if (imageViewList_.size() < 2 || viewAnimation_)
        return;
    const int next = curIndex_ == imageViewList_.size() - 1 ? 0 : curIndex_ + 1;
    SlidePicture *from = picture(imageViewList_[curIndex_]);
    SlidePicture *to = picture(imageViewList_[next]);
    // Made transparent before it is shown, or the new picture would flash up at full strength.
    to->opacity()->setOpacity(0.0);
    to->show();
    to->raise();
    auto *fade = new QParallelAnimationGroup(this);
    // Both opacities run at once: after 250 of the 500 ms each is at 0.5, and a quarter (0.5 x
    // 0.5) of what lies behind the pictures shows through.
    for (auto [view, start, end] : {std::tuple{from, 1.0, 0.0}, std::tuple{to, 0.0, 1.0}}) {
        auto *a = new QPropertyAnimation(view->opacity(), "opacity", fade);
        a->setDuration(kFadeMs);
        a->setStartValue(start);
        a->setEndValue(end);
    }
    connect(fade, &QAbstractAnimation::finished, this, &VRXImageSlideView::animationDidEnd);
    viewAnimation_ = fade;
    fade->start();
}

void VRXImageSlideView::animationDidEnd()
{
    cancelPendingSteps();
    if (viewAnimation_) {
        // Deleted later because the fade may be the sender of the signal being handled; the
        // pointer is cleared now, since doAnimation() does nothing while it is set.
        viewAnimation_->deleteLater();
        viewAnimation_ = nullptr;
    }
    if (imageViewList_.isEmpty())
        return;
    curIndex_ = (curIndex_ + 1) % int(imageViewList_.size());
    showOnly(curIndex_);
    emit pictureChanged(curIndex_);
    startAnimation();
}

void VRXImageSlideView::stopAnimation()
{
    cancelPendingSteps();
    if (viewAnimation_) {
        // Disconnected first, so that the fade's end cannot reach animationDidEnd(), which would
        // move the index on and arm the timer again.
        viewAnimation_->disconnect(this);
        viewAnimation_->stop();
        viewAnimation_->deleteLater();
        viewAnimation_ = nullptr;
    }
    // Stopping during a fade away from the first picture finds the index still at 0, so no signal
    // is sent.
    const bool changed = curIndex_ != 0;
    curIndex_ = 0;
    showOnly(0);
    if (!imageViewList_.isEmpty())
        imageViewList_.first()->update();
    if (changed)
        emit pictureChanged(0);
}

void VRXImageSlideView::showOnly(int index)
{
    for (int i = 0; i < imageViewList_.size(); ++i) {
        // A finished fade leaves the outgoing picture at 0.0; without this reset it would be
        // invisible when shown again on stopping.
        picture(imageViewList_[i])->opacity()->setOpacity(1.0);
        imageViewList_[i]->setVisible(i == index);
    }
}

void VRXImageSlideView::resizeEvent(QResizeEvent *)
{
    // Hidden pictures are resized too, so that the next one already fits when its fade starts.
    for (QWidget *view : imageViewList_)
        view->setGeometry(rect());
}
