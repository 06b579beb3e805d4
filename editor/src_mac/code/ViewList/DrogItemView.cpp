/*
 * Gives a list cell its state picture and carries its presses to the TableView that is its direct
 * parent. Calls into the list can run code that removes the cell, so the press path checks again
 * that the cell exists before going on.
 */
#include "DrogItemView.h"

#include "DragDrop.h"
#include "TableItemView.h"
#include "TableView.h"

#include <QPainter>

DrogItemView::DrogItemView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    vrxaccessible::installFactory();
    setGeometry(frame);
}

void DrogItemView::setIsSelect(bool selected)
{
    isSelect_ = selected;
}

void DrogItemView::setIsMoveClick(bool over)
{
    isMoveClick_ = over;
}

TableView *DrogItemView::list() const
{
    return qobject_cast<TableView *>(parentWidget());
}

void DrogItemView::setSelectView()
{
    // Does nothing for a cell already selected or one outside a list.
    if (!isSelect_ && list())
        list()->setSeleteView(qobject_cast<TableItemView *>(this));
}

void DrogItemView::setAmFrame(const QRect &frame)
{
    dragdrop::SetFrameAnimated(this, frame, immediateFrames_);
}

void DrogItemView::passPressToList(const QPointF &point, int clicks)
{
    TableView *holder = list();
    if (!holder)
        return;
    QPointer<DrogItemView> self(this);
    holder->mouseDown(mapTo(holder, point));
    // The list's handling of the press may have deleted this cell or moved it to another parent;
    // either way the rest of the press no longer belongs here.
    if (!self || list() != holder)
        return;
    holder->setSeleteView(qobject_cast<TableItemView *>(this));
    // Selecting can delete the cell too, hence the second check. Exactly two clicks count, so a
    // third quick click only selects again.
    if (self && clicks == 2)
        holder->doubleClickInView(qobject_cast<TableItemView *>(this));
}

void DrogItemView::drawStateImage(QPainter &painter) const
{
    const QImage *image = nullptr;
    // Hover wins over selection, and a state without a picture falls through to the next. A
    // selected cell under the pointer shows the hover image, or the highlighted one if no hover
    // image is set; a selected cell without a highlighted image shows the normal one.
    if (!imgMove_.isNull() && isMoveClick_)
        image = &imgMove_;
    else if (!imgHighlight_.isNull() && isSelect_)
        image = &imgHighlight_;
    else if (!imgNormal_.isNull())
        image = &imgNormal_;
    if (image)
        painter.drawImage(QRectF(rect()), *image);
}

void DrogItemView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawStateImage(painter);
}

void DrogItemView::addAccessibleState(QAccessible::State &state) const
{
    state.selectable = true;
    state.selected = isSelect_;
}

void DrogItemView::doAccessibleAction(const QString &name)
{
    if (name == QAccessibleActionInterface::pressAction())
        leftPress(QPointF(width() / 2.0, height() / 2.0), 1);
}
