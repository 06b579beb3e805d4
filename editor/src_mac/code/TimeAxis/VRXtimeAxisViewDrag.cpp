// A timeline row's share of dragging an item's body: the move inside the row
// behind the ghost (on the main row the clips change places as it passes
// them) and the system drag of the item's record once the pointer leaves the
// timeline, with its three endings.
#include "VRXtimeAxisView.h"

#include "DragDrop.h"
#include "TimeAxisGeometry.h"
#include "VRXmoveView.h"
#include "VRXtimeImageView.h"
#include "VRXtimeParentView.h"

#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace {
constexpr double kDragImageOpacity = 0.5;

QImage halfOpaque(const QImage &snapshot)
{
    QImage image(snapshot.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setOpacity(kDragImageOpacity);
    painter.drawImage(0, 0, snapshot);
    return image;
}
}  // namespace

dragdrop::DragSession &VRXtimeAxisView::dragSession() const
{
    static dragdrop::DragSession system;
    return dragSession_ ? *dragSession_ : system;
}

dragdrop::PoofEffect &VRXtimeAxisView::poofEffect() const
{
    static dragdrop::PoofEffect animation;
    return poof_ ? *poof_ : animation;
}

QRectF VRXtimeAxisView::containerBounds() const
{
    if (parentView_)
        return QRectF(0, 0, parentView_->width(), parentView_->height());
    return QRectF(frame_.x(), frame_.y(), width(), height());
}

QRect VRXtimeAxisView::scrollFrameOnScreen() const
{
    const QWidget *frameView = conScrollV_ ? static_cast<QWidget *>(conScrollV_.data()) : parentView_.data();
    if (!frameView)
        frameView = this;
    return QRect(frameView->mapToGlobal(QPoint(0, 0)), frameView->size());
}

void VRXtimeAxisView::bodyDragged(VRXtimeImageView *current, const QPointF &p)
{
    if (isDoing_ == kPressed && moveView_ && moveView_->isHidden()) {
        // The travel in whole points, along the row only.
        const QPoint from(int(std::trunc(orgMousePoint_.x())), 0);
        const QPoint to(int(std::trunc(p.x())), 0);
        if (dragdrop::MovedFarEnoughToDrag(from, to)) {
            moveView_->bgColor.reset();
            moveView_->showImage = current->moveImage();
            showMoveView();
            isDoing_ = kMoving;
        }
    }
    if (isDoing_ == kMoving) {
        setDocumentCursor(Qt::ClosedHandCursor);
        if (!timeaxis::containsPoint(containerBounds(), p)) {
            if (!startDragOut(current))
                return;  // the row went away while the drag ran
        } else {
            isDraging_ = true;
            if (moveView_ && moveView_->isVisible()) {
                current->show();
                QRectF ghost = moveView_->frame();
                ghost.moveLeft(float(ghost.x()) + float(p.x() - orgMousePoint_.x()));
                moveView_->setFrame(ghost, model_.rowHeight);
                orgMousePoint_ = p;
                if (model_.isMainRow())
                    updateVideoMouseDrag(int(ghost.x()));
            }
            if (parentView_)
                container()->autoscroll(p);
        }
    }
    if (isDoing_ == kDraggedOut) {
        setDocumentCursor(timeaxis::containsPoint(containerBounds(), p) ? Qt::ArrowCursor : Qt::ForbiddenCursor);
        isDraging_ = false;
    }
    update();
}

void VRXtimeAxisView::updateVideoMouseDrag(int ghostX)
{
    VRXtimeImageView *current = getSeleteView();
    if (!current)
        return;
    if (!current->axisDragMoved) {
        current->axisDragMoved = true;
        current->update();
    }
    const int from = model_.indexOf(current);
    const int to = model_.reorderTarget(ghostX, from);
    if (to < 0)
        return;
    model_.moveInOrder(from, to);
    refreshVideoView(int(model_.subViewArr.size()), 0);
}

void VRXtimeAxisView::refreshVideoView(int index, double gap)
{
    model_.layEndToEnd(index, gap);
    update();
}

std::unique_ptr<QMimeData> VRXtimeAxisView::writeToPasteboard()
{
    VRXtimeImageView *current = getSeleteView();
    std::shared_ptr<VRXtimeAxisDataInfo> record = current ? current->getViewDataInfo() : nullptr;
    if (!record)
        return std::make_unique<QMimeData>();
    // The snapshot travels with the payload only; the item's own record keeps
    // what it had, so saved projects do not carry drag pictures.
    const QImage kept = record->dragimage;
    record->dragimage = current->moveImage();
    std::unique_ptr<QMimeData> data = timeaxis::writePayload(*record, pbTypeArr_);
    record->dragimage = kept;
    return data ? std::move(data) : std::make_unique<QMimeData>();
}

bool VRXtimeAxisView::startDragOut(VRXtimeImageView *current)
{
    isDraging_ = false;
    const QImage picture = halfOpaque(current->moveImage());
    std::unique_ptr<QMimeData> data = writeToPasteboard();
    hideMoveView();
    isDoing_ = kDraggedOut;
    dragImagePoint_ = pressItemPoint_;
    parFrame_ = scrollFrameOnScreen();
    // The grab point under the pointer: the press point, top-left in the picture.
    const QPoint hotSpot(int(dragImagePoint_.x()), int(current->frame().height() - dragImagePoint_.y()));
    QPointer<VRXtimeAxisView> self(this);
    QPointer<VRXtimeImageView> dragged(current);
    ownDragRunning_ = true;
    const dragdrop::DragResult result = dragSession().exec(this, data.release(), QPixmap::fromImage(picture),
                                                           hotSpot, Qt::CopyAction | Qt::MoveAction);
    if (!self)
        return false;
    ownDragRunning_ = false;
    draggedImageEnded(dragged, result);
    if (dragged) {
        dragged->axisDragMoved = false;
        dragged->update();
    }
    return true;
}

void VRXtimeAxisView::draggedImageEnded(VRXtimeImageView *dragged, const dragdrop::DragResult &result)
{
    const bool inside = timeaxis::containsPoint(QRectF(parFrame_), QPointF(result.endPoint));
    QPointer<VRXtimeImageView> item(alive(dragged) ? dragged : nullptr);
    if (!inside) {
        if (item) {
            poofEffect().show(result.endPoint);
            removeView(item);
        }
    } else if (result.action != Qt::IgnoreAction) {
        // Taken by another row or the storyboard: the item lives on there.
        if (item)
            removeView(item);
    } else {
        setSubEnable(true);
    }
    setDocumentCursor(Qt::ArrowCursor);
}
