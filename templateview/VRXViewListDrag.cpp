// The grid list's drag and drop: dragging the selected cell out, taking drops
// (a reorder of its own cells, files), the hit test and the insertion marker.
#include "DragDrop.h"
#include "GridMetrics.h"
#include "ImageItemView.h"
#include "VRXViewList.h"
#include "VRXViewListDelegate.h"
#include "VRXViewListInfo.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

#include <algorithm>

using gridmetrics::pitchX;
using gridmetrics::pitchY;
using gridmetrics::trunc32;

namespace {

// The drag picture is the cell's picture at half opacity.
constexpr double kDragPictureOpacity = 0.5;
// The picture hangs vertically centred on the pointer, this far to its left.
constexpr int kDragPictureLeft = 2;
// The insertion marker's side when nothing else sizes it.
constexpr double kMarkerSide = 5;

// Half-open: the right and bottom edges are outside.
bool holds(const QRectF &r, QPointF p)
{
    return p.x() >= r.left() && p.x() < r.left() + r.width() && p.y() >= r.top() && p.y() < r.top() + r.height();
}

// Where a drag event points, in the list.
QPointF getDragPoint(const QDropEvent *event)
{
    // QDropEvent is the base of the enter and move events, so this serves both dragMoveEvent and
    // dropEvent.
    return event->position();
}

}  // namespace

// ---- Hit test and marker -------------------------------------------------------

int VRXViewList::getColumn(QPointF point) const
{
    return gridmetrics::hitColumn(point.x(), width(), imageRect_);
}

int VRXViewList::getRow(QPointF point) const
{
    return gridmetrics::hitRow(point.y(), width(), imageRect_);
}

// Turns a point into an insertion index, row * columns + column, with the column count taken from
// the present width and not from columnCount_. At width 320 and pitch 100 there are 3 columns, so
// row 1, column 2 gives 5. The result is not compared with count(), so a caller must expect an
// index past the last cell.
int VRXViewList::getIndex(QPointF point)
{
    const double pitch = pitchX(imageRect_);
    const int columns = pitch > 0 ? trunc32(trunc32(width()) / pitch) : 0;
    if (columns < 1)
        return -1;
    const int column = getColumn(point);
    const int row = getRow(point);
    // Stored before the miss test because getFirstRect places the marker by this row; a negative
    // row is kept as 0.
    currentRow_ = std::max(0, row);
    if (row < 0 || column < 0)
        return -1;
    return row * columns + column;
}

// A point outside also ends the drag state and asks for a repaint, while currentRow_ stays as the
// last point inside left it.
int VRXViewList::getDragIndex(QPointF point)
{
    if (!holds(QRectF(rect()), point)) {
        isDraging_ = false;
        update();
        return -1;
    }
    return getIndex(point);
}

// Works from the index and row stored by the last hit test, and is no plain getter: it caches the
// rectangle and can change dragLineIndex_. With more than one column, the rectangle prepared first
// is replaced by a 5 by 5 marker.
QRectF VRXViewList::getFirstRect()
{
    const int columns = std::max(1, columnCount_);
    const int line = dragLineIndex_;
    if (rowCount_ == 1) {
        if (!(firstViewRect_.width() > 0))
            firstViewRect_ = QRectF(0, 0, kMarkerSide, kMarkerSide);
    } else {
        if (firstViewRect_.isEmpty())
            firstViewRect_ = QRectF(imageRect_.x() + kMarkerSide, 0, imageRect_.width() - kMarkerSide,
                                    imageRect_.height() - kMarkerSide);
        // In a one-column list of several rows, only the top follows the pointer; the size stays
        // as first worked out until the rectangle is empty again.
        firstViewRect_.moveTop(currentRow_ * pitchY(imageRect_));
    }
    if (columns > 1) {
        double x = 0;
        if (line >= 0 && line < count()) {
            x = (line % columns) * pitchX(imageRect_);
        } else {
            // An index outside the cells is pulled back to the last cell and the marker goes to
            // that cell's right edge. `line` keeps the earlier value for the row test below.
            dragLineIndex_ = count() - 1;
            if (dragLineIndex_ >= 0)
                x = imageArray_[dragLineIndex_]->geometry().x() + imageRect_.width();
        }
        // If index 3 was stored with currentRow_ 0 in a 3-column list, 3 / 3 is row 1, so the
        // marker goes to the end of row 0 and not to the start of row 1.
        if (currentRow_ != line / columns)
            x = columns * pitchX(imageRect_);
        if (x < 0)
            x = 1;
        const double y = rowCount_ == 1 ? imageRect_.y() : currentRow_ * pitchY(imageRect_);
        firstViewRect_ = QRectF(x, y, kMarkerSide, kMarkerSide);
    }
    return firstViewRect_;
}

// ---- Drag out -----------------------------------------------------------------

QRect VRXViewList::dragFrame() const
{
    return dragdrop::KeepArea(this);
}

void VRXViewList::mouseDragged(QMouseEvent *event)
{
    if (!canDrag())
        return;
    if (imageArray_.isEmpty() || !hasMouseDown_) {
        isDraging_ = false;
        return;
    }
    isDraging_ = true;
    // Both points go through global coordinates, since the event may have been delivered to a
    // cell, whose local coordinates differ from the list's.
    const QPointF now = mapFromGlobal(event->globalPosition());
    const QPointF pressed = mapFromGlobal(mouseDownGlobal_);
    if (!holds(QRectF(rect()), now) || !dragdrop::MovedFarEnoughToDrag(pressed, now)) {
        isDraging_ = false;
        return;
    }
    ImageItemView *cell = getSeleteView();
    // Only the selected cell can be dragged, and the press itself must lie on it, wherever the
    // pointer is by now.
    if (!cell || !holds(QRectF(cell->geometry()), pressed))
        return;
    startDragOut(cell, pressed);
}

void VRXViewList::startDragOut(ImageItemView *cell, QPointF pressed)
{
    // The descriptor's drag size replaces the cell's size only when both of its sides are above 0.
    QSizeF size = cell->size();
    const QSizeF wanted = viewListInfo_ ? VRXViewListInfo::sizeOf(viewListInfo_->dragSize) : QSizeF();
    if (wanted.width() > 0 && wanted.height() > 0)
        size = wanted;
    // The picture the user drags is the drag size, the cell's picture drawn
    // into it whole.
    const QSize pixels(std::max(0, trunc32(size.width())), std::max(0, trunc32(size.height())));
    dragImage_ = QImage();
    // A side below one pixel truncates to 0; the picture then stays null and no painter is opened
    // on it.
    if (!pixels.isEmpty()) {
        dragImage_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        dragImage_.fill(Qt::transparent);
        QPainter painter(&dragImage_);
        painter.setOpacity(kDragPictureOpacity);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QImage source = cell->getDragImage();
        if (!source.isNull())
            painter.drawImage(QRectF(QPointF(0, 0), QSizeF(pixels)), source);
    }

    auto *data = new QMimeData;
    // The delegate and the drag both run outside code that may destroy the list, so `self` is
    // tested after each before a member is touched. Until the session receives `data`, it has to
    // be freed here.
    QPointer<VRXViewList> self(this);
    if (delegate_)
        delegate_->initVRXViewListPB(data, cell);
    if (!self) {
        delete data;
        return;
    }
    // The press in cell coordinates, moved down by the picture's height: a press at (120, 40) on a
    // cell at (110, 20) with height 60 gives (10, 80).
    dragImagePoint_ = cell->mapFromParent(pressed) + QPointF(0, size.height());
    const QPoint hotSpot(kDragPictureLeft, trunc32(size.height() / 2));
    const std::shared_ptr<dragdrop::DragSession> session = dragSession_;  // alive through the drag
    const dragdrop::DragResult result =
        session->exec(this, data, QPixmap::fromImage(dragImage_), hotSpot, Qt::CopyAction | Qt::MoveAction);
    if (!self)
        return;

    // Let go inside the window, or over its title bar: nothing happens.
    if (!dragdrop::EndsOutsideWindow(this, result.endPoint))
        return;
    isDraging_ = false;
    update();
    // Tested before the poof, so a list that forbids deleting shows no effect and keeps its cell.
    // Only the value 1 forbids it.
    if (viewListInfo_ && viewListInfo_->notDelete == 1)
        return;
    const std::shared_ptr<dragdrop::PoofEffect> poof = poof_;
    poof->show(result.endPoint);
    setCursor(Qt::ArrowCursor);
    // The selection is read again because it may have changed during the drag; `cell` is not used
    // from here on.
    if (getSeleteView())
        deleteSeleteView();
}

// ---- Drops ----------------------------------------------------------------------

void VRXViewList::setDragType(const QString &type)
{
    dragType_ = type;
    // An empty type opens the list to drops as well, but every format test first asks for a
    // non-empty type, so only local files can then get through.
    setAcceptDrops(true);
}

QStringList VRXViewList::droppedFiles(const QMimeData *data) const
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    // Remote addresses are skipped, so a drag holding nothing else yields an empty list, just like
    // one without addresses.
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    return files;
}

bool VRXViewList::filesAccepted(const QStringList &files) const
{
    // One unlisted extension refuses the whole set. An empty set passes, which lets a reorder drag
    // without files through dragEnterEvent; callers that need files test for emptiness themselves.
    // Only the last suffix counts, without its dot: "a.tar.gz" is looked up as "gz".
    return std::all_of(files.begin(), files.end(), [this](const QString &file) {
        return surportPathEx_.contains(QFileInfo(file).suffix(), Qt::CaseInsensitive);
    });
}

void VRXViewList::dragEnterEvent(QDragEnterEvent *event)
{
    if (!canDrag()) {
        isDraging_ = false;
        event->ignore();
        return;
    }
    const QMimeData *data = event->mimeData();
    const bool ownType = !dragType_.isEmpty() && data && data->hasFormat(dragType_);
    const QStringList files = droppedFiles(data);
    // A drag of neither format is not the list's: it goes on to the parent.
    if ((!ownType && files.isEmpty()) || !filesAccepted(files)) {
        event->ignore();
        return;
    }
    unsetCursor();
    // The action is forced to copy, hence accept() and not acceptProposedAction(), which would put
    // the proposed action back.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void VRXViewList::dragMoveEvent(QDragMoveEvent *event)
{
    if (!canDrag()) {
        isDraging_ = false;
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (!dragType_.isEmpty() && event->mimeData() && event->mimeData()->hasFormat(dragType_)) {
        dragLineIndex_ = getDragIndex(getDragPoint(event));
    } else {
        // Files have no insertion place, so the index is cleared. Their extensions are not tested
        // here; dropEvent tests them again.
        dragLineIndex_ = -1;
        isDraging_ = false;
    }
    update();
}

void VRXViewList::dragLeaveEvent(QDragLeaveEvent *)
{
    isDraging_ = false;
    update();
}

void VRXViewList::dropEvent(QDropEvent *event)
{
    isDraging_ = false;
    update();
    const QMimeData *data = event->mimeData();
    if (!canDrag() || !data) {
        event->ignore();
        return;
    }
    if (!dragType_.isEmpty() && data->hasFormat(dragType_)) {
        // Worked out afresh from the drop point, because getFirstRect may have pulled the stored
        // index back to the last cell.
        dragLineIndex_ = getDragIndex(getDragPoint(event));
        if (dragLineIndex_ < 0) {
            event->ignore();
            return;
        }
        AdjustTwoView();
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    const QStringList files = droppedFiles(data);
    if (!files.isEmpty() && filesAccepted(files) && delegate_)
        delegate_->andViewByPb(files);
    // The files are the delegate's now; the drop itself counts as refused.
    event->ignore();
}

// Treats dragLineIndex_ as the gap before that cell, with count() as the gap after the last, and
// places again just the cells between the old and new positions. In A B C D E, moving index 3 to
// gap 1 gives A D B C E and refreshes 1 to 3.
void VRXViewList::AdjustTwoView()
{
    const int line = dragLineIndex_;
    const int n = count();
    const int from = getSeleteViewIndex();
    if (n == 0 || from < 0 || line > n || line < 0 || from == line)
        return;
    if (from > line) {
        imageArray_.move(from, line);
        refresView(line, from + 1);
    } else if (line != n) {
        // Taking the cell out shifts the later ones left by one, hence line - 1: in A B C D E,
        // index 1 to gap 3 gives A C B D E. A gap right behind the cell leaves the order
        // unchanged.
        imageArray_.move(from, line - 1);
        refresView(from, line);
    } else {
        imageArray_.move(from, n - 1);
        refresView(from, n);
    }
}
