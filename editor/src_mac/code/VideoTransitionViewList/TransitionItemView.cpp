/*
 * Places, paints and names a storyboard cell, and stands between its slots and the controller.
 * setAmFrame lays out the slots and passes them the node, so the descriptor and the node must be
 * set before it is called. Drops come back from a slot, move the selection to this cell and go on
 * to the delegate, which is also called at each repaint. Without a delegate drops are refused and
 * only the background is drawn.
 */
#include "TransitionItemView.h"

#include "BezierPathRounded.h"
#include "DescriptorValues.h"
#include "TimeAxisGeometry.h"
#include "TransitionListViewDelegate.h"

#include <QPainter>
#include <QPointer>

#include <optional>

namespace {

constexpr float kBackgroundRadius = 5.0f;
// The platform's grey.
const QColor kBackgroundColour = QColor::fromRgbF(0.5f, 0.5f, 0.5f);

// A slot's frame from the descriptor's bottom-left rectangle text, in the
// cell's top-left coordinates; none for a rectangle that is not positive.
std::optional<QRect> slotFrame(const QString &text, double cellHeight)
{
    const QRectF r = descriptorvalues::rectFromText(text);
    if (!descriptorvalues::isPositive(r))
        return std::nullopt;
    return timeaxis::widgetRect(r, cellHeight);
}

}  // namespace

TransitionItemView::TransitionItemView(const QRect &frame, QWidget *parent) : TransitionBaseView(frame, parent) {}

void TransitionItemView::setAmFrame(const QRect &frame)
{
    setGeometry(frame);
    // Without a descriptor only the cell itself moves; the slots keep their geometry and node.
    if (!viewListInfo_)
        return;
    // The cell's new height is passed because turning a bottom-left rectangle into a top-left one
    // depends on it.
    if (const std::optional<QRect> r = slotFrame(viewListInfo_->videoViewRect, frame.height())) {
        videoView_->setGeometry(*r);
        videoView_->setNodeInfo(nodeInfo_);
    }
    if (const std::optional<QRect> r = slotFrame(viewListInfo_->transitionViewRect, frame.height())) {
        transitionView_->setGeometry(*r);
        transitionView_->setNodeInfo(nodeInfo_);
    }
}

EffectView *TransitionItemView::selectView() const
{
    if (videoView_->selected())
        return videoView_;
    if (transitionView_->selected())
        return transitionView_;
    return nullptr;
}

QImage TransitionItemView::getDragImage() const
{
    const EffectView *slot = selectView();
    return slot ? slot->getDragImage() : QImage();
}

bool TransitionItemView::isCanPerformDragTransition(EffectView *slot)
{
    // A transition needs a clip to belong to. The video slot of an empty cell passes this test, so
    // a clip can still be offered to the delegate there.
    if (slot == transitionView_ && !nodeInfo_)
        return false;
    return delegate_ && delegate_->transitionItemViewCanAcceptDrap(this);
}

void TransitionItemView::transitionEffectView_didUpdate(EffectView *slot, const QMimeData *data)
{
    // At most one slot stays selected, so the one that did not take the drop is cleared and
    // redrawn, even without a delegate.
    EffectView *other = slot == videoView_ ? transitionView_ : videoView_;
    other->setSelected(false);
    other->update();
    if (!delegate_)
        return;
    // Set before the report so that the delegate finds the cell selected; nothing of the cell is
    // touched afterwards, as the delegate may rebuild the storyboard.
    selected_ = true;
    delegate_->updateTransitionItemView(this, data);
}

void TransitionItemView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The rounded rectangle is in the path twice; winding fills it once.
    QPainterPath background;
    appendBezierPathWithRoundedRect(background, QRectF(rect()), kBackgroundRadius);
    appendBezierPathWithRoundedRect(background, QRectF(rect()), kBackgroundRadius);
    background.setFillRule(Qt::WindingFill);
    painter.fillPath(background, kBackgroundColour);
    if (delegate_)
        delegate_->reloadTransitionItemView(this, nodeInfo_);
}

QString TransitionItemView::accessibleFallbackName() const
{
    // The first text that is not empty wins: title, the cell's tooltip, the video slot's tooltip,
    // then the object name.
    if (!title_.isEmpty())
        return title_;
    if (!toolTip().isEmpty())
        return toolTip();
    if (!videoView_->toolTip().isEmpty())
        return videoView_->toolTip();
    return objectName();
}
