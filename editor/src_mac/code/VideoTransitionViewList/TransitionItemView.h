#pragma once
// The storyboard's cell: one clip of the main row in its video slot and the
// clip's outgoing transition in its transition slot, or an empty cell. Places
// its slots from the descriptor, draws its grey rounded background, asks the
// editor's controller (its delegate) for the slots' pictures at every redraw,
// and relays the slots' drop permission and drops between them and the
// controller. Created by the storyboard (or the controller's cell factory)
// at each rebuild; main thread.
#include "TransitionBaseView.h"
#include "TransitionViewInfo.h"

#include <memory>

class TransitionItemView : public TransitionBaseView {
    Q_OBJECT
public:
    explicit TransitionItemView(const QRect &frame = QRect(), QWidget *parent = nullptr);

    void setViewListInfo(std::shared_ptr<const TransitionViewInfo> info) { viewListInfo_ = std::move(info); }
    const std::shared_ptr<const TransitionViewInfo> &viewListInfo() const { return viewListInfo_; }
    void setTitle(const QString &title) { title_ = title; }
    const QString &title() const { return title_; }

    // Moves the cell to `frame` at once and places its slots from the
    // descriptor (a slot whose rectangle is not positive stays where it
    // was); the slots get the cell's node.
    void setAmFrame(const QRect &frame);
    // The selected slot, the video slot first; null when neither is.
    EffectView *selectView() const;
    // The selected slot's picture, or a null image.
    QImage getDragImage() const;

    // ---- the slots' delegate ----
    // NO for the transition slot of an empty cell; otherwise the
    // controller's answer, NO without a controller.
    bool isCanPerformDragTransition(EffectView *slot) override;
    bool answersIsCanPerformDragTransition() const override { return true; }
    void transitionEffectView_didUpdate(EffectView *slot, const QMimeData *data) override;
    bool answersTransitionEffectView() const override { return true; }

    QString accessibleFallbackName() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::shared_ptr<const TransitionViewInfo> viewListInfo_;
    QString title_;
};
