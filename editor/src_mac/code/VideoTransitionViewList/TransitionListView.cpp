/*
 * Lays out the storyboard's cells, keeps one of them selected and runs the reorder drag. A rebuild
 * replaces all cells, while reflectData only changes the nodes behind them. A press selects a cell
 * and mouseDown remembers it in dragView_; mouseDragged then runs the system drag from that cell.
 * The drag events keep dragLineIndex_ and currentRow_ up to date for the marker in paintEvent, and
 * dropEvent asks the delegate for the move. Delegate calls may rebuild the cells, so state is
 * settled before them and dragView_ is a weak pointer.
 */
#include "TransitionListView.h"

#include "BezierPathRounded.h"
#include "DescriptorValues.h"
#include "GridMath.h"
#include "StoryboardGrid.h"
#include "TimeAxisGeometry.h"
#include "TransitionItemView.h"
#include "VRXtimeImageView.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace {

// How opaque the drag picture is.
constexpr double kDragOpacity = 0.5;
// The insertion marker: a small rounded bar in the platform's blue.
constexpr float kMarkerRadius = 2.0f;
const QColor kMarkerColour = QColor(0, 0, 255);
// A broken descriptor (cells of a point in a large frame) would ask for
// millions of empty cells; the grid never holds more than this many.
constexpr int kMaxEmptyCells = 1024;

}  // namespace

TransitionListView::TransitionListView(const QRect &frame, QWidget *parent)
    : QWidget(parent),
      viewFrameRect_(frame),
      dragSession_(std::make_shared<dragdrop::DragSession>()),
      poof_(std::make_shared<dragdrop::PoofEffect>())
{
    vrxaccessible::installFactory();
    setGeometry(frame);
    setAcceptDrops(true);
}

TransitionListView::~TransitionListView()
{
    // Cells in leaving_ have no parent, so Qt's deletion of children does not reach them. Those
    // whose deferred deletion has already run read as null here, and deleting null does nothing.
    for (const QPointer<TransitionItemView> &cell : leaving_)
        delete cell.data();
}

void TransitionListView::setViewID(const QString &viewID)
{
    viewID_ = viewID;
    setObjectName(viewID);
    setAccessibleDescription(viewID);
}

QRectF TransitionListView::imageRect() const
{
    return descriptorvalues::rectFromText(viewListInfo_ ? viewListInfo_->fameImageRect : QString());
}

void TransitionListView::initTransitionItemView(const QList<VRXtimeImageView *> &itemViews)
{
    imageRect_ = imageRect();
    // Forgets the cells whose deferred deletion has run since the last rebuild, so the list does
    // not keep growing.
    leaving_.removeAll(nullptr);
    for (TransitionItemView *cell : std::as_const(cells_)) {
        // Deleted later: the cell may be the one whose press or drop is
        // being reported.
        cell->hide();
        // Without a parent the old cell is no longer found by childCells, so it cannot count as
        // the selected cell while it waits for deletion.
        cell->setParent(nullptr);
        cell->deleteLater();
        leaving_.append(cell);
    }
    cells_.clear();
    // A drag still running then finds no remembered cell: dropEvent gets index -1 for it and moves
    // nothing.
    dragView_ = nullptr;
    const int clips = int(itemViews.size());
    const storyboardgrid::Grid grid = storyboardgrid::rebuild(
        viewFrameRect_.size(), imageRect_, clips, viewListInfo_ && viewListInfo_->isViewDataHeigth != 0);
    // The position is that of the creation frame and the size comes from the grid. Starting from
    // viewFrameRect_ instead of the current size keeps growth from adding up over repeated
    // rebuilds.
    setGeometry(QRect(viewFrameRect_.topLeft(),
                      QSize(gridmath::toInt(grid.size.width()), gridmath::toInt(grid.size.height()))));
    columns_ = grid.columns;
    rows_ = grid.rows;
    // Multiplied in 64 bits so that a huge grid cannot overflow before it is capped. For 7 clips
    // in a grid of 5 × 4 this is min(20, 1031) = 20 cells, 7 with a node and 13 empty.
    const qint64 cells = std::min<qint64>(qint64(columns_) * rows_, qint64(clips) + kMaxEmptyCells);
    for (qint64 i = 0; i < cells; ++i)
        addTransitionItemView(i < clips ? itemViews[int(i)] : nullptr);
}

void TransitionListView::addTransitionItemView(VRXtimeImageView *node)
{
    // The new cell's index in the grid, read before the cell is appended.
    const int m = int(cells_.size());
    // A cell size larger than the storyboard is cut down to it. The change stays in imageRect_, so
    // later cells, the drop index and the marker all work with the same size.
    if (imageRect_.width() > width())
        imageRect_.setWidth(width());
    if (imageRect_.height() > height())
        imageRect_.setHeight(height());
    TransitionItemView *cell = nullptr;
    // The delegate may supply its own cell; without a delegate, or when it returns null, a plain
    // one is made.
    if (TransitionListViewDelegate *d = delegate_.get())
        cell = d->initTransitionItemView();
    if (!cell)
        cell = new TransitionItemView;
    // The descriptor and the node must be in place before setAmFrame, which positions the slots
    // from the one and hands them the other.
    cell->setParent(this);
    cell->setViewListInfo(viewListInfo_);
    cell->setViewID(viewID_);
    cell->setDelegate(mainDelegate_);
    cell->setNodeInfo(node);
    cells_.append(cell);
    cell->setAmFrame(storyboardgrid::cellFrame(m, columns_, imageRect_).toRect());
    cell->show();
}

void TransitionListView::reflectData(const QList<VRXtimeImageView *> &itemViews)
{
    // Matches by position only. Selection and geometry stay as they are, and item views beyond the
    // last cell are ignored.
    for (int i = 0; i < int(cells_.size()); ++i) {
        VRXtimeImageView *node = i < int(itemViews.size()) ? itemViews[i] : nullptr;
        cells_[i]->setNodeInfo(node);
        cells_[i]->videoView()->setNodeInfo(node);
        cells_[i]->transitionView()->setNodeInfo(node);
    }
}

int TransitionListView::getViewIndex(const TransitionItemView *cell) const
{
    // The cast only satisfies the list's element type; the cell is not changed. A null or unknown
    // cell gives -1.
    return int(cells_.indexOf(const_cast<TransitionItemView *>(cell)));
}

TransitionItemView *TransitionListView::getViewAtIndex(int n) const
{
    int seen = 0;
    for (TransitionItemView *cell : cells_) {
        // Empty cells are skipped, not counted. With cells filled, empty, filled, n = 1 gives the
        // third cell, while getItemViewCount stops at the gap and returns 1.
        if (!cell->nodeInfo())
            continue;
        if (seen++ == n)
            return cell;
    }
    return nullptr;
}

int TransitionListView::getItemViewCount() const
{
    int count = 0;
    while (count < int(cells_.size()) && cells_[count]->nodeInfo())
        ++count;
    return count;
}

QList<TransitionItemView *> TransitionListView::childCells() const
{
    QList<TransitionItemView *> found;
    for (QObject *child : children())
        if (auto *cell = qobject_cast<TransitionItemView *>(child))
            found.append(cell);
    return found;
}

TransitionItemView *TransitionListView::getSeleteView() const
{
    for (TransitionItemView *cell : childCells())
        if (cell->selected())
            return cell;
    return nullptr;
}

void TransitionListView::deselect(TransitionItemView *cell)
{
    cell->setSelected(false);
    cell->videoView()->setSelected(false);
    cell->transitionView()->setSelected(false);
    cell->videoView()->update();
    cell->transitionView()->update();
    cell->update();
}

void TransitionListView::setSeleteView(TransitionItemView *cell, bool needCallDelegate)
{
    if (!isEnable_)
        return;
    if (cell) {
        cell->setSelected(true);
        dragView_ = cell;
        cell->update();
    }
    // With a null cell this clears the whole selection, and no report follows.
    for (TransitionItemView *other : childCells())
        if (other != cell && other->selected())
            deselect(other);
    // Reported last, when exactly this cell is selected, because the delegate may rebuild the
    // storyboard in the call.
    if (cell && needCallDelegate)
        if (TransitionListViewDelegate *d = delegate_.get())
            d->transitionItemViewClick(this, cell);
}

void TransitionListView::setSeleteViewByTimeItemView(VRXtimeImageView *itemView)
{
    if (!isEnable_)
        return;
    TransitionItemView *target = nullptr;
    for (TransitionItemView *cell : childCells()) {
        // The null test matters: an empty cell's node is null too and would otherwise match a null
        // itemView. Only the first match is taken; a further selected cell with the same node is
        // deselected.
        if (itemView && !target && cell->nodeInfo() == itemView) {
            target = cell;
            cell->setSelected(true);
            cell->videoView()->setSelected(true);
            cell->transitionView()->setSelected(false);
            dragView_ = cell;
            cell->update();
        } else if (cell->selected()) {
            deselect(cell);
        }
    }
    if (target)
        if (TransitionListViewDelegate *d = delegate_.get())
            d->transitionItemViewClick(this, target);
}

void TransitionListView::setSeleteViewByIndex(int index)
{
    if (index < 0 || cells_.isEmpty())
        return;
    // An index past the end is cut to the last cell: with 6 cells, index 9 selects cell 5, which
    // may be an empty one.
    TransitionItemView *target = cells_[std::min(index, int(cells_.size()) - 1)];
    target->videoView()->setSelected(true);
    dragView_ = target;
    for (TransitionItemView *cell : childCells()) {
        if (cell == target) {
            cell->setSelected(true);
            cell->update();
        } else if (cell->selected()) {
            deselect(cell);
        }
    }
    if (TransitionListViewDelegate *d = delegate_.get())
        d->transitionItemViewClick(this, target);
}

void TransitionListView::transitionDeleteSeleteView()
{
    if (!dragView_) {
        dragView_ = getSeleteView();
        return;
    }
    // An empty cell has nothing to delete, so no report is made.
    if (dragView_->nodeInfo())
        if (TransitionListViewDelegate *d = delegate_.get())
            d->transitionDeleteSeleteView(dragView_);
}

void TransitionListView::mouseDown(const QPointF &point)
{
    mouseDownPoint_ = point;
    isDraging_ = false;
    // Taken from the selection, not from the point: a press on bare storyboard remembers the cell
    // that is still selected, or none.
    dragView_ = getSeleteView();
}

void TransitionListView::rightMouseDown(QMouseEvent *event)
{
    if (TransitionListViewDelegate *d = delegate_.get())
        d->transitionViewRightMouseDownClick(this, event);
}

void TransitionListView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        mouseDown(event->position());
    else if (event->button() == Qt::RightButton)
        rightMouseDown(event);
}

void TransitionListView::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        mouseDragged(event->position());
}

void TransitionListView::mouseDragged(const QPointF &point)
{
    if (!isEnable_ || cells_.isEmpty())
        return;
    isDraging_ = true;
    const QPointF pressed = mouseDownPoint_;
    // A drag starts only inside the storyboard and far enough from the press, so a slightly shaky
    // click stays a click.
    if (!timeaxis::containsPoint(QRectF(rect()), point) || !dragdrop::MovedFarEnoughToDrag(pressed, point)) {
        isDraging_ = false;
        return;
    }
    TransitionItemView *cell = dragView_;
    if (!cell || !cell->nodeInfo())
        return;
    // The drag needs a selected slot and a picture from it; a cell selected without either starts
    // none.
    const EffectView *slot = cell->selectView();
    const QImage picture = cell->getDragImage();
    if (!slot || picture.isNull())
        return;
    // The canvas has the picture's own size, but the picture is scaled into the 40 × 30 area at
    // its top left; the rest stays transparent.
    QImage drag(picture.size(), QImage::Format_ARGB32_Premultiplied);
    drag.fill(Qt::transparent);
    {
        QPainter painter(&drag);
        painter.setOpacity(kDragOpacity);
        painter.drawImage(QRectF(0, 0, kDragPictureWidth, kDragPictureHeight), picture);
    }
    dragImage_ = drag;

    // Drops and delegate calls happen while exec runs and may destroy the storyboard, so no member
    // is touched afterwards until this pointer has been checked.
    QPointer<TransitionListView> self(this);
    auto *data = new QMimeData;
    if (TransitionListViewDelegate *d = delegate_.get())
        d->initTransitionListViewPB(data, cell);
    // The picture's foot lies half a slot below the press.
    const QPoint hotSpot(0, std::clamp(drag.height() - slot->height() / 2, 0, drag.height() - 1));
    const dragdrop::DragResult result =
        dragSession_->exec(this, data, QPixmap::fromImage(drag), hotSpot, Qt::CopyAction);
    if (!self)
        return;
    isDraging_ = false;
    update();
    // A drag that ends inside the window has been dealt with by whatever it was dropped on; only
    // one that ends outside goes on to delete.
    if (!dragdrop::EndsOutsideWindow(this, result.endPoint))
        return;
    poof_->show(result.endPoint);
    // Checked again because a rebuild during the drag clears it. Without the check
    // transitionDeleteSeleteView would remember another selected cell instead.
    if (dragView_)
        transitionDeleteSeleteView();
}

int TransitionListView::dropIndexAt(const QPointF &point)
{
    // Starts from the current row, so a point without a drop index leaves the row as it was.
    int row = currentRow_;
    const int index = storyboardgrid::dropIndex(point, QSizeF(size()), imageRect_, &row);
    currentRow_ = std::max(0, row);
    // Outside the grid there is no place to drop, so the marker is hidden until a later move finds
    // one.
    if (index < 0)
        isDraging_ = false;
    return index;
}

void TransitionListView::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *data = event->mimeData();
    // An unset dragType_ matches nothing. File names may enter, but dropEvent ignores them unless
    // the own type is present as well.
    if ((dragType_.isEmpty() || !data->hasFormat(dragType_)) && !data->hasFormat(kFileNamesType)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void TransitionListView::dragMoveEvent(QDragMoveEvent *event)
{
    if (!dragType_.isEmpty() && event->mimeData()->hasFormat(dragType_)) {
        // Qt hands the drag to each slot it crosses and back, with a leave in
        // between: a move of the own type means the reorder goes on here.
        isDraging_ = true;
        dragLineIndex_ = dropIndexAt(event->position());
    } else {
        // A foreign drag has no insertion place, so an index left from an earlier reorder must not
        // draw a marker.
        dragLineIndex_ = -1;
        isDraging_ = false;
    }
    update();
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void TransitionListView::dragLeaveEvent(QDragLeaveEvent *)
{
    // Clearing the flag is enough to hide the marker; the index is worked out again at the next
    // move or drop.
    isDraging_ = false;
    update();
}

void TransitionListView::dropEvent(QDropEvent *event)
{
    isDraging_ = false;
    update();
    if (dragType_.isEmpty() || !event->mimeData()->hasFormat(dragType_)) {
        event->ignore();
        return;
    }
    // Worked out anew from the drop point rather than taken from the last move.
    dragLineIndex_ = dropIndexAt(event->position());
    if (dragLineIndex_ < 0) {
        event->ignore();
        return;
    }
    const int clips = getItemViewCount();
    // Both numbers are cell indices. With 5 clips and cell 1 dragged, a drop at index 3 reports
    // the pair 1 and 3, and a drop at index 1 changes nothing.
    const int dragged = getViewIndex(dragView_);
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // Only a clip cell of this storyboard, dropped on another clip position,
    // is moved (a rebuild during the drag leaves no dragged cell).
    if (dragged >= 0 && clips > 0 && dragLineIndex_ < clips && dragLineIndex_ != dragged)
        if (TransitionListViewDelegate *d = delegate_.get())
            d->exchangeTransitionItemView(this, dragged, dragLineIndex_);
}

void TransitionListView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (viewListInfo_ && !viewListInfo_->bgImage.isNull()) {
        const QImage &bg = viewListInfo_->bgImage;
        // Tiles the background from left to right, the last copy running over the edge: a width of
        // 250 with a 100 wide image draws at 0, 100 and 200. The null test above rules out a
        // division by zero.
        for (int i = 0; i <= width() / bg.width(); ++i)
            painter.drawImage(QPoint(i * bg.width(), 0), bg);
    }
    // The marker may stand at index clips, the boundary after the last clip. At least one clip
    // also means that cells_ is not empty, which cells_.last() below relies on.
    const int clips = getItemViewCount();
    if (!isDraging_ || clips < 1 || dragLineIndex_ < 0 || dragLineIndex_ > clips)
        return;
    storyboardgrid::MarkerState marker;
    marker.dropIndex = dragLineIndex_;
    marker.currentRow = currentRow_;
    marker.columns = columns_;
    marker.rows = rows_;
    marker.cellCount = int(cells_.size());
    marker.lastCellX = cells_.last()->geometry().x();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(bezierPathWithRoundedRect(storyboardgrid::markerRect(marker, imageRect_), kMarkerRadius),
                     kMarkerColour);
}
