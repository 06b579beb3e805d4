// The grid list's data, layout, selection, deletion, moves and drawing. Its
// drag and drop, hit test and insertion marker are in VRXViewListDrag.cpp.
#include "VRXViewList.h"

#include "DragDrop.h"
#include "GridMetrics.h"
#include "ImageItemView.h"
#include "ImageTransform.h"
#include "TemplateViewAccessibility.h"
#include "VRXViewListDelegate.h"
#include "VRXViewListInfo.h"

#include <QDebug>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <algorithm>
#include <cmath>

using gridmetrics::countFitting;
using gridmetrics::pitchX;
using gridmetrics::pitchY;
using gridmetrics::rowsNeeded;
using gridmetrics::trunc32;

using gridmetrics::pixelRect;

VRXViewList::VRXViewList(const QRect &frame, QWidget *parent)
    : QWidget(parent),
      viewFrameRect_(frame),
      dragSession_(std::make_shared<dragdrop::DragSession>()),
      poof_(std::make_shared<dragdrop::PoofEffect>())
{
    templateviewaccessibility::install();
    setObjectName(QStringLiteral("VRXViewList"));
    setGeometry(frame);
}

VRXViewList::~VRXViewList()
{
    // Cells waiting in releasing_ have no parent, so Qt would not delete them with the list. Their
    // timers use the list as context and end with it.
    qDeleteAll(releasing_);
}

void VRXViewList::setViewID(const QString &viewID)
{
    viewID_ = viewID;
    setObjectName(viewID);
    setAccessibleDescription(viewID);
}

void VRXViewList::setBackViewColor(const QColor &colour)
{
    backViewColor_ = colour;
    update();
}

void VRXViewList::setViewListInfo(std::shared_ptr<VRXViewListInfo> info)
{
    viewListInfo_ = std::move(info);
}

// A null session is replaced by a fresh one, so dragSession_ is never left null by this setter;
// setPoofEffect does the same.
void VRXViewList::setDragSession(std::shared_ptr<dragdrop::DragSession> session)
{
    dragSession_ = session ? std::move(session) : std::make_shared<dragdrop::DragSession>();
}

void VRXViewList::setPoofEffect(std::shared_ptr<dragdrop::PoofEffect> poof)
{
    poof_ = poof ? std::move(poof) : std::make_shared<dragdrop::PoofEffect>();
}

QRectF VRXViewList::descriptorCellRect() const
{
    // Without a descriptor the cell rectangle is empty, with no gaps and no size.
    return viewListInfo_ ? VRXViewListInfo::rectOf(viewListInfo_->fameImageRect) : QRectF();
}

bool VRXViewList::canDrag() const
{
    return viewListInfo_ && viewListInfo_->isCanDrag > 0;
}

// ---- Cells ----------------------------------------------------------------

ImageItemView *VRXViewList::makeCell(const QVariant &record)
{
    // The delegate may supply its own kind of cell; without a delegate, or when it returns null, a
    // plain ImageItemView is made.
    ImageItemView *cell = delegate_ ? delegate_->initImageItemView() : nullptr;
    if (!cell)
        cell = new ImageItemView(QRect());
    cell->setIsShowButton(isShowButton_);
    cell->setViewListInfo(viewListInfo_);
    cell->setViewID(viewID_);
    cell->initButton();
    cell->setSuperViewDelegate(this);
    cell->setDelegate(mainDelegate_);
    cell->setNodeInfo(record);
    return cell;
}

void VRXViewList::setAmFrame(ImageItemView *cell, const QRectF &frame)
{
    cell->setAmFrame(pixelRect(frame), !animatesFrames_);
}

void VRXViewList::resizeCells(const QSizeF &size)
{
    // Each cell keeps its top left corner; moving cells to their places is left to refresView.
    for (ImageItemView *cell : std::as_const(imageArray_))
        dragdrop::SetFrameAnimated(cell, pixelRect(QRectF(cell->geometry().topLeft(), size)), true);
}

void VRXViewList::setListSize(const QSizeF &size, bool toCreatedOrigin)
{
    // With `toCreatedOrigin` the list goes back to the corner it was created at. Without it the
    // list stays where it is, so one that has been scrolled does not jump.
    gridmetrics::setDocumentFrame(this, pixelRect(QRectF(toCreatedOrigin ? viewFrameRect_.topLeft() : QPointF(pos()), size)));
}

void VRXViewList::addItemView(const QVariant &record)
{
    // Taken before the append: count() is then the index the new cell will have. The list's own
    // size is not adjusted here, so callers that add many cells set it first.
    const QPointF origin = gridmetrics::placementOrigin(count(), columnCount_, imageRect_);
    ImageItemView *cell = makeCell(record);
    imageArray_.append(cell);
    cell->setParent(this);
    cell->show();
    setAmFrame(cell, QRectF(origin, imageRect_.size()));
}

void VRXViewList::initItemView(const QVariantList &records)
{
    // Read from the descriptor again, since an earlier fill may have narrowed the cells for a
    // scroll bar.
    imageRect_ = descriptorCellRect();
    removeAllCells();
    dragView_ = nullptr;
    const double gapX = imageRect_.x(), gapY = imageRect_.y(), cellH = imageRect_.height();
    double w = viewFrameRect_.width(), h = viewFrameRect_.height();
    const int n = int(records.size());
    const int cols = countFitting(w, pitchX(imageRect_));
    const int rows = countFitting(h, pitchY(imageRect_));
    int rowsNeededCount = 0;
    double contentWidth = 0;
    if (rows == 1) {
        // One row fits, so the cells form a strip with a gap before, between and after them. Five
        // cells of (10, 10, 120, 95) need 6 * 10 + 5 * 120 = 660.
        contentWidth = trunc32((n + 1.0) * gapX + n * imageRect_.width());
    } else {
        rowsNeededCount = rowsNeeded(n, cols);
        // Gaps lie above, between and below the rows. Three rows of cells 95 high with gaps of 10
        // need 3 * 95 + 4 * 10 = 325, so in a frame 300 high the list becomes 325 high and gives
        // up width for the bar.
        const double contentHeight = trunc32(rowsNeededCount * cellH + (rowsNeededCount + 1.0) * gapY);
        if (contentHeight > h) {  // a vertical scroll bar is due
            w -= kScrollBarSpace;
            h = contentHeight;
        }
        contentWidth = trunc32(cols * pitchX(imageRect_));
    }
    if (contentWidth > w) {  // a horizontal one
        h -= kScrollBarSpace;
        imageRect_.setWidth(imageRect_.width() - kScrollBarSpace);
        w = contentWidth;
    }
    // When the flag is set and there are several rows, the height follows the rows even if the
    // frame is taller: two rows of 95 with gaps of 10 give 2 * 95 + 3 * 10 = 220.
    if (viewListInfo_ && viewListInfo_->isViewDataHeigth != 0)
        h = rowsNeededCount * cellH + (rowsNeededCount + 1.0) * gapY;
    setListSize({w, h}, true);
    // Counted again from the final size and cell width, and before the loop, because addItemView
    // places each cell by columnCount_.
    columnCount_ = countFitting(w, pitchX(imageRect_));
    rowCount_ = countFitting(h, pitchY(imageRect_));
    for (const QVariant &record : records)
        addItemView(record);
}

void VRXViewList::addItemView(const QVariantList &records, int)
{
    imageRect_ = descriptorCellRect();
    const double w0 = viewFrameRect_.width(), h0 = viewFrameRect_.height();
    // The size is worked out for the old and new cells together before a new cell is made.
    const int n = count() + int(records.size());
    columnCount_ = countFitting(w0, pitchX(imageRect_));
    rowCount_ = countFitting(h0, pitchY(imageRect_));
    // A narrower cell for a scroll bar: the existing cells keep their origins
    // and heights and take the new width at once.
    const auto narrowCells = [this] {
        imageRect_ = descriptorCellRect();
        imageRect_.setWidth(imageRect_.width() - kScrollBarSpace);
        for (ImageItemView *cell : std::as_const(imageArray_)) {
            const QRect g = cell->geometry();
            dragdrop::SetFrameAnimated(cell, pixelRect(QRectF(g.x(), g.y(), imageRect_.width(), g.height())), true);
        }
    };
    double w = w0, h = h0;
    int rowsNeededCount = 0;
    if (rowCount_ == 1) {
        const double contentWidth = trunc32((n + 1.0) * imageRect_.x() + n * imageRect_.width());
        if (contentWidth > w0) {
            h = h0 - kScrollBarSpace;
            narrowCells();
            w = contentWidth;
        }
    } else {
        rowsNeededCount = rowsNeeded(n, columnCount_);
        // A quarter of a cell more than the rows need before a scroll bar is due.
        const double cellH = imageRect_.height();
        // Three rows of 95 with gaps of 10 come to 325, and the quarter cell of 23.75 makes 348
        // after cutting. A frame 330 high thus gets a scroll bar here, though initItemView would
        // fit the same rows without one.
        const double contentHeight =
            trunc32(rowsNeededCount * cellH + (rowsNeededCount + 1.0) * imageRect_.y() + cellH / 4);
        if (contentHeight > h0) {
            w = w0 - kScrollBarSpace;
            narrowCells();
            h = contentHeight;
        }
        // imageRect_ may just have been narrowed, so this width is that of the narrowed cells,
        // while the column count is still the one from the full frame.
        const double contentWidth = trunc32(columnCount_ * pitchX(imageRect_));
        if (contentWidth > w) {
            h -= kScrollBarSpace;
            w = contentWidth;
        }
    }
    if (viewListInfo_ && viewListInfo_->isViewDataHeigth != 0)
        h = rowsNeededCount * imageRect_.height() + (rowsNeededCount + 1.0) * imageRect_.y();
    setListSize({w, h}, true);
    // The new cells are placed by these counts, so they must match the final width and cell size.
    columnCount_ = countFitting(w, pitchX(imageRect_));
    rowCount_ = countFitting(h, pitchY(imageRect_));
    for (const QVariant &record : records)
        addItemView(record);
}

// Puts the cells from `first` up to but not including `end` at the places their indexes give, and
// ends the drag state so that paintEvent stops drawing the marker. An `end` past the last cell is
// cut to count(). A negative `first` or an empty list changes nothing.
void VRXViewList::refresView(int first, int end)
{
    if (first < 0 || imageArray_.isEmpty())
        return;
    end = std::min(end, count());
    for (int i = first; i < end; ++i) {
        ImageItemView *cell = imageArray_[i];
        cell->setIsMoveClick(false);
        setAmFrame(cell, QRectF(gridmetrics::replacementOrigin(i, columnCount_, imageRect_), imageRect_.size()));
    }
    isDraging_ = false;
}

void VRXViewList::refresView()
{
    if (!imageArray_.isEmpty())
        refresView(0, count());
}

// ---- Selection --------------------------------------------------------------

void VRXViewList::setSeleteView(ImagePoint *given)
{
    auto *cell = qobject_cast<ImageItemView *>(given);
    // A cell that is not in this list counts as null, and null deselects every cell.
    if (cell && !imageArray_.contains(cell))
        cell = nullptr;
    // Both delegates run foreign code that may destroy this list, so `self` is tested after each
    // call before a member is touched.
    QPointer<VRXViewList> self(this);
    if (templateDelegate_)
        templateDelegate_->setOtherTemplateViewListUnSelect(this);
    if (!self)
        return;
    dragView_ = cell;
    // The cells are collected first, as guarded pointers, because the delegate may remove or
    // delete some of them while the loop runs.
    QList<QPointer<ImagePoint>> cells;
    for (QObject *child : children())
        if (auto *c = qobject_cast<ImagePoint *>(child))
            cells.append(c);
    for (const QPointer<ImagePoint> &c : cells) {
        if (!c || !self)
            continue;
        if (c.data() == cell) {
            // Selected before the report, so the delegate already finds the new state. Cells
            // earlier in the child order are cleared by then and later ones may not be, yet
            // getSeleteView returns the first selected child and so finds this cell. A cell that
            // was already selected is reported again.
            c->setSelected(true);
            if (delegate_)
                delegate_->itemViewClick(this, cell);
            if (c)
                c->update();
        } else if (c->selected()) {
            c->setSelected(false);
            c->update();
        }
    }
}

ImageItemView *VRXViewList::getSeleteView() const
{
    // Removed cells lose their parent at once, so a cell waiting for its deletion is not found
    // here.
    for (QObject *child : children())
        if (auto *c = qobject_cast<ImageItemView *>(child); c && c->selected())
            return c;
    return nullptr;
}

void VRXViewList::setSeleteViewByIndex(int index)
{
    // A negative index keeps the present selection; one past the end selects the first cell.
    if (index < 0 || imageArray_.isEmpty())
        return;
    setSeleteView(imageArray_[index < count() ? index : 0]);
}

int VRXViewList::getSeleteViewIndex() const
{
    ImageItemView *cell = getSeleteView();
    return cell ? int(imageArray_.indexOf(cell)) : -1;
}

void VRXViewList::reloadSelectView(int index)
{
    // Changes the flags without telling either delegate. An index out of range, such as the -1 the
    // browser sends, just clears the selection.
    if (ImageItemView *cell = getSeleteView()) {
        cell->setSelected(false);
        cell->update();
    }
    if (index >= 0 && index < count()) {
        imageArray_[index]->setSelected(true);
        imageArray_[index]->update();
    } else {
        qDebug("reloadSelectView index < 0");
    }
}

// ---- Deletion and moves -------------------------------------------------------

void VRXViewList::deleteSeleteView()
{
    ImageItemView *cell = getSeleteView();
    // Deletion needs a descriptor whose notDelete is 0 and a selected cell; otherwise just the
    // cursor is set back to the arrow.
    if (viewListInfo_ && viewListInfo_->notDelete == 0 && cell)
        deleteSeleteView(cell);
    else
        setCursor(Qt::ArrowCursor);
}

void VRXViewList::releaseLater(ImageItemView *cell)
{
    // Out of the list at once, alive a little longer: the cell may be the one
    // whose event is being handled (its delete button, a drag it started).
    cell->hide();
    cell->setParent(nullptr);
    releasing_.append(cell);
    QTimer::singleShot(kReleaseDelayMs, this, [this, cell] {
        // Deletes the cell only if it is still in releasing_, so that list alone decides who owns
        // it.
        if (releasing_.removeOne(cell))
            delete cell;
    });
}

void VRXViewList::deleteSeleteView(ImageItemView *cell)
{
    const int i = int(imageArray_.indexOf(cell));
    if (i < 0)
        return;
    imageArray_.removeAt(i);
    if (dragView_ == cell)
        dragView_ = nullptr;
    releaseLater(cell);
    QPointer<VRXViewList> self(this);
    // The cell is already out of the list but still alive. The delegate may read it but must not
    // delete it or keep the pointer, since the timer deletes it.
    if (delegate_)
        delegate_->VRXViewListDeleteSeleteView(cell);
    if (!self)
        return;

    const int n = count();
    // The cell that followed has moved up to index `i` and is selected; after the last cell, its
    // predecessor is. Of four cells, deleting index 1 selects the former index 2, and deleting
    // index 3 selects index 2.
    if (i < n)
        setSeleteView(imageArray_[i]);
    else if (n > 0)
        setSeleteView(imageArray_.last());
    else
        dragView_ = nullptr;
    if (!self)
        return;

    // The rows are measured with the present cell size, which may be narrowed for a scroll bar.
    const QRectF before = imageRect_;
    const int columns = countFitting(trunc32(viewFrameRect_.width()), pitchX(before));
    const int rows = rowsNeeded(count(), columns);
    QSizeF size = viewFrameRect_.size();
    if (rowCount_ == 1) {
        imageRect_ = descriptorCellRect();
        resizeCells(imageRect_.size());
    } else {
        const double height = trunc32(before.y() + rows * pitchY(before));
        // While the remaining rows are still taller than the created frame, the list stays tall
        // and the cells stay as they are. Once they fit, the cells return to the descriptor's
        // size.
        if (height > viewFrameRect_.height()) {
            size.setHeight(height);
        } else {
            imageRect_ = descriptorCellRect();
            resizeCells(imageRect_.size());
        }
        const double width = trunc32(before.x() + columns * pitchX(before));
        if (width > viewFrameRect_.width())
            size.setWidth(width);
    }
    // The position is kept, so the view does not jump after a deletion.
    setListSize(size, false);
    // Cells before the gap are already in place. After the last cell was deleted the layout starts
    // at the new last one; with no cell left the start is -1 and refresView returns at once.
    refresView(i == count() ? i - 1 : i, count());
}

void VRXViewList::removeAllCells()
{
    // Gone from the list now, destroyed when the event loop comes round: a
    // delegate may clear the list from inside a cell's own event.
    for (ImageItemView *cell : std::as_const(imageArray_)) {
        cell->hide();
        // Without a parent the cell is no longer met by the searches through children(), although
        // it lives until deleteLater takes effect.
        cell->setParent(nullptr);
        cell->deleteLater();
    }
    imageArray_.clear();
}

void VRXViewList::deleteAllView()
{
    // No delegate is told, and the cell rectangle and column count stay as they are until the next
    // fill.
    removeAllCells();
    setListSize(viewFrameRect_.size(), true);
    dragView_ = nullptr;
}

void VRXViewList::preItem()
{
    const int i = getSeleteViewIndex();
    // Covers both no selection (-1) and the first cell, which has no predecessor.
    if (i < 1)
        return;
    imageArray_.swapItemsAt(i - 1, i);
    // The end is exclusive, so exactly the two swapped cells move. With `i` = 3, cells 2 and 3 are
    // swapped, refresView(2, 4) places them, index 2 is selected and the delegate is told of the
    // exchange of 2 and 3.
    refresView(i - 1, i + 1);
    QPointer<VRXViewList> self(this);
    setSeleteView(imageArray_[i - 1]);
    // The exchange is reported after the selection, whose own report may have destroyed the list.
    if (self && delegate_)
        delegate_->exchangeNodeInfo(this, i - 1, i);
}

void VRXViewList::nextItem()
{
    const int i = getSeleteViewIndex();
    // Nothing to do without a selection or at the last cell.
    if (i < 0 || i + 1 >= count())
        return;
    imageArray_.swapItemsAt(i, i + 1);
    refresView(i, i + 2);
    QPointer<VRXViewList> self(this);
    setSeleteView(imageArray_[i + 1]);
    if (self && delegate_)
        delegate_->exchangeNodeInfo(this, i, i + 1);
}

void VRXViewList::imageItemViewDeleteButtonClick(ImageItemView *)
{
    // This and the two handlers below act on the selected cell, not on the one passed in; the
    // deletion here also respects notDelete.
    deleteSeleteView();
}

void VRXViewList::imageItemViewPreButtonClick(ImageItemView *)
{
    preItem();
}

void VRXViewList::imageItemViewNextButtonClick(ImageItemView *)
{
    nextItem();
}

void VRXViewList::reloadView()
{
    for (ImageItemView *cell : std::as_const(imageArray_)) {
        if (cell->isMoveClick()) {
            cell->setIsMoveClick(false);
            cell->update();
        }
    }
}

void VRXViewList::refreshMoveClick()
{
    // Acts when the list is more than one cell taller than its created frame: with a frame of 300
    // and cells of 95, above 395.
    if (height() > viewFrameRect_.height() + imageRect_.height())
        reloadView();
}

// ---- Drawing ------------------------------------------------------------------

void VRXViewList::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF bounds(rect());
    if (viewListInfo_ && !viewListInfo_->bgImage.isNull()) {
        // Tiled along the top edge, then down the left edge, at its natural size.
        const QImage &tile = viewListInfo_->bgImage;
        const QSizeF size = imageSize(tile);
        if (size.width() > 0 && size.height() > 0) {
            // One tile more than fits whole, to cover the rest: a width of 250 with tiles of 100
            // gives three, at 0, 100 and 200.
            const int across = trunc32(bounds.width() / size.width()) + 1;
            for (int i = 0; i < across; ++i)
                painter.drawImage(QPointF(i * size.width(), 0), tile);
            const int down = trunc32(bounds.height() / size.height()) + 1;
            for (int i = 0; i < down; ++i)
                painter.drawImage(QPointF(0, i * size.height()), tile);
        }
    }
    // Filled over the tiles, so they show through only where the colour is translucent.
    if (backViewColor_.isValid())
        painter.fillRect(bounds, backViewColor_);
    // An index equal to count() is valid: it marks the place after the last cell.
    if (isDraging_ && !imageArray_.isEmpty() && dragLineIndex_ >= 0 && dragLineIndex_ <= count()) {
        QRectF marker = getFirstRect();
        marker.setHeight(imageRect_.height());
        // In a single column the marker becomes a flat bar 6 high, in a single row an upright one
        // 6 wide.
        if (columnCount_ == 1)
            marker.setHeight(6);
        if (rowCount_ == 1)
            marker.setWidth(6);
        QPainterPath path;
        path.addRoundedRect(marker, 5, 5);
        painter.fillPath(path, QColor(Qt::blue));
    }
}

void VRXViewList::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        mouseDown(event);
    else if (event->button() == Qt::RightButton)
        rightMouseDown(event);
}

void VRXViewList::mouseMoveEvent(QMouseEvent *event)
{
    // A move event carries no button of its own, so the held buttons are tested instead.
    if (event->buttons() & Qt::LeftButton)
        mouseDragged(event);
}

void VRXViewList::mouseDown(QMouseEvent *event)
{
    hasMouseDown_ = true;
    // Kept in global coordinates, which do not shift when the list itself is moved or scrolled
    // under the pointer.
    mouseDownGlobal_ = event->globalPosition();
}

void VRXViewList::rightMouseDown(QMouseEvent *event)
{
    if (delegate_)
        delegate_->VRXViewListRightMouseDownClick(this, event);
}
