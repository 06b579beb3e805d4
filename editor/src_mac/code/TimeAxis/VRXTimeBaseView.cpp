/*
 * Keeps an item's widget in step with its model: a new frame is stored first, then the widget is
 * placed from it, flipped in the row's height.
 */
#include "VRXTimeBaseView.h"

#include "TimeAxisGeometry.h"
#include "VRXtimeAxisView.h"
#include "VRXtimeParentView.h"

VRXTimeBaseView::VRXTimeBaseView(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
    const TimeAxisItemImages &images = VRXtimeParentView::itemImages();
    bgImage = images.itemBg;
    leftResizeImg = images.leftBtn;
    leftEndImg = images.leftBtnEnd;
    rightResizeImg = images.rightBtn;
    rightEndImg = images.rightBtnEnd;
}

VRXTimeBaseView::~VRXTimeBaseView() = default;

void VRXTimeBaseView::setParentView(VRXtimeAxisView *row)
{
    parentView_ = row;
}

VRXtimeAxisView *VRXTimeBaseView::parentView() const
{
    return static_cast<VRXtimeAxisView *>(parentView_.data());
}

double VRXTimeBaseView::rowHeight() const
{
    // The row's own height counts only while the view is still a child of that row.
    if (parentView_ && parentWidget() == parentView_.data())
        return parentView()->model().rowHeight;
    // Otherwise the height follows from the frame lying equally far from top and bottom: y 2 and
    // height 36 give 2 * 2 + 36 = 40.
    return frame_.y() * 2 + frame_.height();
}

void VRXTimeBaseView::setFrame(const QRectF &frame)
{
    TimeItemModel::setFrame(frame);
    syncGeometry();
}

void VRXTimeBaseView::syncGeometry()
{
    setGeometry(timeaxis::widgetRect(frame_, rowHeight()));
}

void VRXTimeBaseView::setViewID(const QString &id)
{
    viewID_ = id;
    setAccessibleDescription(id);
}

void VRXTimeBaseView::setMouseMoveOver(bool over)
{
    if (isMouseMoveOver == over)
        return;
    isMouseMoveOver = over;
    update();
}
