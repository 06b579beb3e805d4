/*
 * Keeps a media list's cells in order, lays them out through medialistgrid and resizes the list as
 * cells come and go. cells_ holds the grid order, while selection is looked up among the child
 * widgets; a removed cell leaves both at once and is deleted later. A press sets the starting
 * point, selection sets the cell to drag, and a move far enough starts the drag. Dropped files go
 * to the delegate, and a cell dragged out of the window can be deleted.
 */
#include "TableView.h"

#include "DescriptorValues.h"
#include "GridMath.h"
#include "ImageTransform.h"
#include "SettingsFile.h"
#include "TableItemView.h"
#include "TimeAxisGeometry.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QUrl>
#include <QtDebug>

namespace {

const QString kAudioListID = QStringLiteral("AudioTableView");
// The application image whose size an audio entry's drag picture takes.
const QString kMusicImage = QStringLiteral("music.png");
// How opaque a drag picture is.
constexpr double kDragOpacity = 0.5;

}  // namespace

TableView::TableView(const QRect &frame, QWidget *parent)
    : QWidget(parent),
      viewWidth_(frame.width()),
      viewHeight_(frame.height()),
      dragSession_(std::make_shared<dragdrop::DragSession>()),
      poof_(std::make_shared<dragdrop::PoofEffect>())
{
    vrxaccessible::installFactory();
    setGeometry(frame);
    setAcceptDrops(true);
}

// Released cells have no parent, so Qt would not delete them with the list. Entries already
// deleted have become null, and deleting null does nothing.
TableView::~TableView()
{
    for (const QPointer<TableItemView> &cell : released_)
        delete cell.data();
}

// Cells take the ID when they are made, so set it before adding any; this passes it on to none
// that exist.
void TableView::setViewID(const QString &viewID)
{
    viewID_ = viewID;
    setObjectName(viewID);
    setAccessibleDescription(viewID);
}

void TableView::setBgImage(const QImage &image)
{
    bgImage_ = image;
    repaint();
}

void TableView::setImmediateFrames(bool immediate)
{
    immediateFrames_ = immediate;
    for (TableItemView *cell : cells_)
        cell->setImmediateFrames(immediate);
}

void TableView::setFrameSize(const QSizeF &size)
{
    setGeometry(QRect(pos(), QSize(std::max(0, gridmath::toInt(size.width())),
                                   std::max(0, gridmath::toInt(size.height())))));
}

// Hands over the delegate, the descriptor and the ID before any controls exist, since both
// builders need the descriptor. The caller adds the cell to cells_ and shows it.
TableItemView *TableView::makeCell(const QRect &frame)
{
    auto *cell = new TableItemView(frame, this);
    cell->setDelegate(delegate_.get());
    cell->setDefaultInfo(defaultInfo_);
    cell->setViewID(viewID_);
    cell->setImmediateFrames(immediateFrames_);
    return cell;
}

void TableView::initAddView()
{
    if (addCell_)
        return;
    TableItemView *cell = makeCell(nodeRect_.toRect());
    addCell_ = cell;
    cells_.append(cell);
    cell->initAddView();
    cell->show();
    refresView();
}

TableItemView *TableView::addItemView(TableNode node)
{
    TableItemView *cell = makeCell(QRect());
    cell->setNodeInfo(std::move(node));
    cell->initController();
    cell->setSuperViewDelegate(this);

    // The count before the append, the add cell included. With three entries and the add cell, n
    // is 4: the new cell takes index 3, the add cell moves to 4, and the layout restarts at 3.
    const int n = int(cells_.size());
    if (addCell_)
        cells_.removeOne(addCell_.data());
    const QSizeF size = medialistgrid::sizeAfterAppend(QSizeF(geometry().size()), n, nodeRect_, isExpandWidth_,
                                                       resting());
    cell->show();
    cells_.append(cell);
    if (addCell_)
        cells_.append(addCell_.data());
    setFrameSize(size);
    refresView(n - 1, int(cells_.size()));
    return cell;
}

int TableView::getItemCount() const
{
    return int(cells_.size()) - (addCell_ && cells_.contains(addCell_.data()) ? 1 : 0);
}

// Goes by child order, not grid order; released cells are no longer children and cannot turn up.
TableItemView *TableView::getSeleteView() const
{
    for (QObject *child : children())
        if (auto *cell = qobject_cast<TableItemView *>(child); cell && cell->isSelect())
            return cell;
    return nullptr;
}

// Passing null, or a cell that is no child of the list, deselects every cell.
void TableView::setSeleteView(TableItemView *cell)
{
    // The delegate may add or delete cells during the walk, so it runs over a copy whose pointers
    // turn null for deleted ones.
    QList<QPointer<TableItemView>> visit;
    for (QObject *child : children())
        if (auto *c = qobject_cast<TableItemView *>(child))
            visit.append(c);
    for (const QPointer<TableItemView> &c : visit) {
        if (!c)
            continue;
        if (c == cell) {
            c->setIsSelect(true);
            dragView_ = c.data();
            // Selected children earlier in the walk are already deselected, so getSeleteView finds
            // the new cell from inside this call.
            if (TableViewDelegate *d = delegate_.get())
                d->selectViewChanged(this, c.data());
            if (c)
                c->update();
        } else if (c->isSelect()) {
            c->setIsSelect(false);
            c->update();
        }
    }
}

// Detaches the cell at once but deletes it later, so code still running inside it, and the
// delegate call in deleteSeleteView, keep a valid object. The timer is bound to the cell, so it
// lapses if the destructor deletes the cell first.
void TableView::release(TableItemView *cell)
{
    cell->hide();
    cell->setParent(nullptr);
    released_.removeAll(nullptr);
    released_.append(cell);
    QTimer::singleShot(kReleaseDelayMs, cell, &QObject::deleteLater);
}

void TableView::deleteSeleteView()
{
    TableItemView *cell = getSeleteView();
    if (cell && cell != addCell_)
        deleteSeleteView(cell);
    dragView_ = nullptr;
}

// The cell leaves cells_ before the delegate is told, so getItemCount already gives the new number
// there. Cells unknown to the list are ignored.
void TableView::deleteSeleteView(TableItemView *cell)
{
    const int index = int(cells_.indexOf(cell));
    if (!cell || index < 0)
        return;
    cells_.removeAt(index);
    if (cell == addCell_)
        addCell_ = nullptr;
    if (cell == dragView_)
        dragView_ = nullptr;
    QPointer<TableView> self(this);
    release(cell);
    if (TableViewDelegate *d = delegate_.get())
        d->tableViewDeleteSeleteView(cell);
    if (!self)
        return;
    setFrameSize(medialistgrid::sizeAfterDelete(width(), QSizeF(size()), int(cells_.size()), nodeRect_,
                                                isExpandWidth_, resting()));
    refresView(index, int(cells_.size()));
}

// Tells the delegate nothing. The add cell is released with the others and then built anew, once
// the list has its first size back.
void TableView::deleteAllView()
{
    const bool hadAddCell = addCell_;
    const QList<TableItemView *> leaving = cells_;
    cells_.clear();
    addCell_ = nullptr;
    for (TableItemView *cell : leaving)
        release(cell);
    setGeometry(QRect(pos(), QSize(viewWidth_, viewHeight_)));
    dragView_ = nullptr;
    if (hadAddCell)
        initAddView();
}

void TableView::refresView()
{
    refresView(0, int(cells_.size()));
}

// Both ends may lie out of range: first is raised to 0 and last, which is inclusive, is cut to the
// final cell. addItemView on an empty list passes -1 and 1.
void TableView::refresView(int first, int last)
{
    if (cells_.isEmpty())
        return;
    // Widened first, because the number of columns comes from the resulting width.
    if (isExpandWidth_) {
        const double width = medialistgrid::expandedWidth(this->width(), int(cells_.size()), nodeRect_);
        if (width != this->width())
            setFrameSize(QSizeF(width, height()));
    }
    const int columns = medialistgrid::columns(width(), nodeRect_);
    const int end = last < int(cells_.size()) ? last : int(cells_.size()) - 1;
    for (int i = std::max(0, first); i <= end; ++i) {
        TableItemView *cell = cells_[i];
        // The cell may move away from under the pointer, so its hover state is dropped.
        cell->setIsMoveClick(false);
        cell->setAmFrame(medialistgrid::cellFrame(i, columns, nodeRect_).toRect());
    }
}

void TableView::doubleClickInView(TableItemView *)
{
    if (TableViewDelegate *d = delegate_.get())
        d->doubleClickInView(this);
}

void TableView::refreshMoveView()
{
    if (height() <= viewHeight_ + nodeRect_.height())
        return;
    for (TableItemView *cell : cells_) {
        cell->setIsMoveClick(false);
        cell->update();
    }
}

void TableView::mouseDown(const QPointF &point)
{
    mouseDownPoint_ = point;
}

void TableView::rightMouseDown(QMouseEvent *event)
{
    if (TableViewDelegate *d = delegate_.get())
        d->tableViewRightMouseDownClick(this, event);
}

void TableView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        mouseDown(event->position());
    else if (event->button() == Qt::RightButton)
        rightMouseDown(event);
}

void TableView::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        mouseDragged(event->position());
}

void TableView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!bgImage_.isNull()) {
        const int iw = bgImage_.width(), ih = bgImage_.height();
        for (int i = 0; i <= width() / iw; ++i)
            painter.drawImage(QPoint(i * iw, 0), bgImage_);
        for (int j = 0; j <= height() / ih; ++j)
            painter.drawImage(QPoint(0, j * ih), bgImage_);
    } else if (bgColor_.isValid()) {
        painter.fillRect(rect(), bgColor_);
    }
}

// The descriptor's drag size wins when both sides are positive; otherwise an audio list uses the
// size of music.png, and other lists the cell's size.
QSizeF TableView::dragPictureSize(const TableItemView *cell) const
{
    QSizeF size = cell->geometry().size();
    if (viewID_ == kAudioListID)
        size = imageSize(QImage(SettingsFile::resourceFolder() + QLatin1Char('/') + kMusicImage));
    if (defaultInfo_) {
        const QSizeF wanted = descriptorvalues::sizeFromText(defaultInfo_->dragSize);
        if (wanted.width() > 0 && wanted.height() > 0)
            size = wanted;
    }
    return size;
}

void TableView::mouseDragged(const QPointF &point)
{
    if (getItemCount() == 0)
        return;
    const QPointF pressed = mouseDownPoint_;
    if (!dragdrop::MovedFarEnoughToDrag(pressed, point))
        return;
    // Set by setSeleteView, so a drag carries the last selected cell, and only if the press lay
    // inside it.
    TableItemView *cell = dragView_;
    if (!cell || cell->parentWidget() != this)
        return;
    const QRectF frame = cell->geometry();
    if (!timeaxis::containsPoint(frame, pressed) || frame.width() < 1 || frame.height() < 1)
        return;
    const QImage picture = cell->getDragImage();
    if (picture.isNull() || picture.width() < 1 || picture.height() < 1)
        return;
    const QSizeF size = dragPictureSize(cell);
    QImage drag(picture.size(), QImage::Format_ARGB32_Premultiplied);
    drag.fill(Qt::transparent);
    {
        QPainter painter(&drag);
        painter.setOpacity(kDragOpacity);
        painter.drawImage(QRectF(QPointF(0, 0), size), picture);
    }
    dragImage_ = drag;

    QPointer<TableView> self(this);
    auto *data = new QMimeData;
    if (TableViewDelegate *d = delegate_.get())
        d->initTableViewPB(data, cell);
    // Where the press lay in the cell is where the pointer holds the picture.
    const QPointF inCell = pressed - frame.topLeft();
    // Kept inside the picture: a press at (90, 20) in the cell with a 64 × 64 picture gives (63,
    // 20).
    const QPoint hotSpot(std::clamp(gridmath::toInt(inCell.x()), 0, drag.width() - 1),
                         std::clamp(gridmath::toInt(inCell.y()), 0, drag.height() - 1));
    const dragdrop::DragResult result =
        dragSession_->exec(this, data, QPixmap::fromImage(drag), hotSpot, Qt::CopyAction);
    // The delegate or a drop handler may have deleted the list during the drag.
    if (!self)
        return;
    if (!dragdrop::EndsOutsideWindow(this, result.endPoint))
        return;
    poof_->show(result.endPoint);
    update();
    // Entering the list with its own type sets the index to -1, a move over it with that type sets
    // it to 0, and leaving keeps it. So the cell goes only if the last move seen here carried that
    // type.
    if (dragLineIndex_ != -1)
        deleteSeleteView();
}

void TableView::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (!dragType_.isEmpty() && data->hasFormat(dragType_)) {
        // Taken with no operation, so that the moves that follow reach the list.
        dragLineIndex_ = -1;
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
    } else if (data->hasFormat(kFileNamesType)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        dragLineIndex_ = -1;
        event->ignore();
    }
}

void TableView::dragMoveEvent(QDragMoveEvent *event)
{
    dragLineIndex_ = !dragType_.isEmpty() && event->mimeData()->hasFormat(dragType_) ? 0 : -1;
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void TableView::dragLeaveEvent(QDragLeaveEvent *)
{
    update();
}

void TableView::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    update();
    // The list's own entries are accepted but change nothing here; the order of the cells stays as
    // it was.
    if (!dragType_.isEmpty() && data->hasFormat(dragType_)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    if (!data->hasFormat(kFileNamesType)) {
        event->ignore();
        return;
    }
    qInfo("add files");
    QStringList paths;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (!paths.isEmpty())
        if (TableViewDelegate *d = delegate_.get())
            d->addTableItemViewByPb(paths, this);
}
