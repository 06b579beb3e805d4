/*
 * Draws one timeline item and turns Qt mouse events into calls on its row and on the trim logic of
 * its base class. Points arrive in widget coordinates, are flipped into the item's bottom-left
 * system, and are shifted by the frame's origin when the row needs them. A press goes to the row
 * first and then to the trim logic, and isDoing afterwards decides which of the two gets the drag.
 * Layout, title cutting and repaint run in that order through resetItemViewPoin.
 */
#include "VRXtimeImageView.h"

#include "PictureLoad.h"
#include "TimeAxisGeometry.h"
#include "TimeAxisUndo.h"
#include "VRXtimeAxisView.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

using timeaxis::flipped;

namespace {
const QColor kMovedOutline = QColor::fromRgbF(0.9f, 0.9f, 0.1f, 1);
const QColor kEmptyBackground = QColor::fromRgbF(0.2f, 0.2f, 0.9f, 1);
const QColor kTransitionArea = QColor::fromRgbF(0.1f, 0.9f, 0.1f, 0.2f);
const QColor kSelectedOutline = QColor::fromRgbF(0.9f, 0.9f, 0.1f, 0.8f);
const QColor kOutline = QColor::fromRgbF(0.5f, 0.3f, 0.3f, 0.6f);
constexpr double kItemOutlineWidth = 3;
constexpr double kHandleOpacity = 0.5;
}  // namespace

VRXtimeImageView::VRXtimeImageView(QWidget *parent) : VRXTimeBaseView(parent)
{
    setObjectName(QStringLiteral("VRXtimeImageView"));
    setAccessibleName(objectName());
    fileTitle_ = new QLabel(this);
    fileTitle_->setObjectName(QStringLiteral("fileTitle"));
    // Presses over the title have to reach the item itself, which starts trims and drags from
    // them.
    fileTitle_->setAttribute(Qt::WA_TransparentForMouseEvents);
    fileTitle_->setEnabled(false);
    fileTitle_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    fileTitle_->setTextFormat(Qt::PlainText);
}

VRXtimeImageView::~VRXtimeImageView() = default;

// Only a weak pointer is kept, so the view does not keep itself alive. Callers share one hold
// while any of them owns it; after the last lets go, the next call makes a new one.
std::shared_ptr<TimeAxisViewHold> VRXtimeImageView::hold()
{
    std::shared_ptr<TimeAxisViewHold> held = hold_.lock();
    if (!held) {
        held = std::make_shared<TimeAxisViewHold>(this);
        hold_ = held;
    }
    return held;
}

QSizeF VRXtimeImageView::getStringWidth(const QString &text) const
{
    if (text.isEmpty())
        return QSizeF();
    return QFontMetricsF(fileTitle_->font()).size(Qt::TextSingleLine, text);
}

void VRXtimeImageView::setDataInfo(std::shared_ptr<VRXtimeAxisDataInfo> record)
{
    const QString title = record && !record->nameStr.isEmpty() ? record->nameStr : textStr;
    // The title is worked out above because the record is moved away here.
    setRecord(std::move(record), getStringWidth(title));
    if (!textStr.isEmpty()) {
        fileTitle_->setText(textStr);
        titleCutWidth_ = -1;  // the whole text is shown until it is cut again
        setAccessibleName(textStr);
        setToolTip(textStr);
    }
    resetItemViewPoin();
}

std::shared_ptr<VRXtimeAxisDataInfo> VRXtimeImageView::copyObject(const VRXtimeAxisDataInfo *source)
{
    if (!source)
        return nullptr;
    return std::dynamic_pointer_cast<VRXtimeAxisDataInfo>(
        VRXtimeAxisDataInfo::DatatoObj(VRXtimeAxisDataInfo::objectToData(source)));
}

// The title is placed again along with the new length, whereas setPreTransferLen only stores its
// value and needs a later resetItemViewPoin to show.
void VRXtimeImageView::setTransferLen(float seconds)
{
    TimeItemModel::setTransferLen(seconds);
    placeTitle();
    update();
}

void VRXtimeImageView::resetItemViewPoin()
{
    layOut();
    placeTitle();
    update();
}

void VRXtimeImageView::placeTitle()
{
    const QRect r = timeaxis::widgetRect(titleFrame, frame_.height());
    fileTitle_->setGeometry(r);
    // The title is cut at its end to the room it has.
    if (textStr == titleCutFrom_ && r.width() == titleCutWidth_ && fileTitle_->font() == titleCutFont_)
        return;
    titleCutFrom_ = textStr;
    titleCutWidth_ = r.width();
    titleCutFont_ = fileTitle_->font();
    // Cutting starts from the full textStr, not from the label's present text, so a title that was
    // shortened grows back when the item gets wider.
    fileTitle_->setText(QFontMetricsF(titleCutFont_).elidedText(textStr, Qt::ElideRight, r.width()));
}

void VRXtimeImageView::setIsgetImg()
{
    // grab() draws through paintEvent, so a snapshot taken while axisDragMoved is set holds just
    // the moved outline. Take it before that flag goes up.
    moveImage_ = grab().toImage();
}

QPointF VRXtimeImageView::toItem(const QPointF &widgetPoint) const
{
    return flipped(widgetPoint, frame_.height());
}

// With the frame's origin at (100, 5), the item point (20, 10) becomes (120, 15) in the row.
QPointF VRXtimeImageView::toRow(const QPointF &itemPoint) const
{
    return itemPoint + frame_.topLeft();
}

void VRXtimeImageView::setZoneCursor()
{
    // The comparison depends on the order of the enumerators: those up to kRightEdge get the
    // resize cursor.
    setCursor(eventType <= kRightEdge ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

// ---- pointer -------------------------------------------------------------

void VRXtimeImageView::mouseMoved(const QPointF &itemPoint)
{
    if (VRXtimeAxisView *row = parentView())
        row->updateHover(toRow(itemPoint));
    else
        setMouseMoveOver(true);
    // A disabled item still follows the pointer while a trim is under way.
    if (isEnable || isDoing != kIdle) {
        zoneAt(itemPoint);
        setZoneCursor();
    }
}

void VRXtimeImageView::mouseDown(const QPointF &itemPoint)
{
    if (!isEnable)
        return;
    // The row's handler may delete this item, so no member may be touched after that call until
    // the guard has been checked.
    QPointer<VRXtimeImageView> self(this);
    if (VRXtimeAxisView *row = parentView())
        row->mouseDown(toRow(itemPoint));
    if (!self)
        return;
    trimPress(itemPoint, toRow(itemPoint));
    if (isDoing == kPressedOnEdge) {
        setZoneCursor();
        if (VRXtimeAxisView *row = parentView())
            row->setDocumentCursor(cursor());
    }
}

void VRXtimeImageView::mouseDragged(const QPointF &itemPoint)
{
    if (!isEnable)
        return;
    VRXtimeAxisView *row = parentView();
    // Once a press has landed on an edge the trim owns the whole drag: the row does not get it,
    // even when trimDrag reports no change.
    if (isDoing != kIdle) {
        if (trimDrag(toRow(itemPoint).x(), viewID() == TimeRowModel::kMainRow)) {
            if (row)
                row->showDragMoveView(this, dragMoveRect);
            update();
            if (row)
                row->autoscroll(toRow(itemPoint));
        }
        return;
    }
    dragMoveRect = QRectF();
    // The row takes drags in container coordinates, unlike presses, which it takes in its own.
    if (!axisViedDrag && row)
        row->mouseDragged(row->toContainer(toRow(itemPoint)));
}

void VRXtimeImageView::mouseUp()
{
    if (!isEnable)
        return;
    QPointer<VRXtimeImageView> self(this);
    if (VRXtimeAxisView *row = parentView())
        row->mouseUp();
    if (!self)
        return;
    if (isDoing == kTrimming) {
        if (VRXtimeAxisView *row = parentView())
            row->setDocumentCursor(Qt::ArrowCursor);
    }
    // This comes last because the row's mouseUp and the cursor test above still need isDoing as
    // the drag left it.
    trimRelease();
}

void VRXtimeImageView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        mouseDown(toItem(event->position()));
}

void VRXtimeImageView::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    // In a move event button() is always NoButton, so the held buttons are what tell a drag from a
    // hover.
    if (event->buttons() & Qt::LeftButton)
        mouseDragged(toItem(event->position()));
    else
        mouseMoved(toItem(event->position()));
}

void VRXtimeImageView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        mouseUp();
}

void VRXtimeImageView::enterEvent(QEnterEvent *event)
{
    mouseMoved(toItem(event->position()));
}

void VRXtimeImageView::leaveEvent(QEvent *)
{
    // An empty hover point tells the row that the pointer is over none of its items.
    if (VRXtimeAxisView *row = parentView())
        row->updateHover(std::nullopt);
    else
        setMouseMoveOver(false);
    if (isEnable)
        setCursor(Qt::ArrowCursor);
}

// ---- drawing ---------------------------------------------------------------

void VRXtimeImageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const double H = frame_.height();
    const QRectF bounds(0, 0, frame_.width(), H);
    // The stored rectangles count y from the bottom, so each one is flipped before it is drawn.
    auto toWidget = [&](const QRectF &r) { return flipped(r, H); };
    auto outline = [&](const QColor &color) {
        painter.setPen(QPen(color, kItemOutlineWidth));
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path; moving the path in by half the width, 1.5 points, keeps
        // the whole line inside the item.
        painter.drawRect(bounds.adjusted(kItemOutlineWidth / 2, kItemOutlineWidth / 2, -kItemOutlineWidth / 2, -kItemOutlineWidth / 2));
    };
    // While the item is being moved only its outline shows. The title is a child widget that
    // paints itself, so it has to be hidden separately.
    if (axisDragMoved) {
        fileTitle_->setVisible(false);
        outline(kMovedOutline);
        return;
    }
    fileTitle_->setVisible(true);
    if (!bgImage.isNull())
        painter.drawImage(QRectF(0, 0, bounds.width(), int(H)), bgImage);
    else
        painter.fillRect(bounds, kEmptyBackground);
    if (!image.isNull()) {
        QRectF target = imageRect;
        // Without a usable image rectangle the picture goes into a 40 point wide box, 20 points
        // from the left and 2 points clear of top and bottom.
        if (target.width() < 1 || target.height() < 1)
            target = QRectF(20, 2, 40, H - 4);
        painter.drawImage(pictureload::fittedRect(toWidget(target), image.size()), image);
    }
    if (isMouseMoveOver || isSelect) {
        // The end handles mark an edge with no material left beyond it. With maxTimeLen 10, an
        // endTime of 9.995 counts as the end and 9.9 does not; the 0.01 absorbs rounding.
        const QImage &left = startTime >= 0.01f ? leftResizeImg : leftEndImg;
        const QImage &right = endTime > maxTimeLen - 0.01f ? rightEndImg : rightResizeImg;
        painter.setOpacity(kHandleOpacity);
        for (const auto &[zone, handle] : {std::pair<QRectF, const QImage *>{leftZone, &left}, {rightZone, &right}}) {
            if (zone.width() < 1 || zone.height() < 1 || handle->width() < 1 || handle->height() < 1)
                continue;
            // Handles keep their own size and are centred in height: a 20 point handle in a 50
            // point item starts at y 15.
            const QRectF r(zone.x(), (H - handle->height()) / 2, handle->width(), handle->height());
            painter.drawImage(toWidget(r), *handle);
        }
        // The transition areas and the outline below must not inherit the half opacity.
        painter.setOpacity(1);
    }
    if (preTransferLen > 0.1f) {
        painter.fillRect(toWidget(preTranRect), kTransitionArea);
        if (!preTranferImage.isNull() && !preTranImageRect.isEmpty())
            painter.drawImage(toWidget(preTranImageRect), preTranferImage);
    }
    if (transferLen > 0.1f) {
        painter.fillRect(toWidget(tranRect), kTransitionArea);
        if (!tranferImage.isNull() && !tranImageRect.isEmpty())
            painter.drawImage(toWidget(tranImageRect), tranferImage);
    }
    // Drawn last so that the pictures and transition areas do not cover it.
    outline(isSelect ? kSelectedOutline : kOutline);
}
