/*
 * Routes a cell's mouse events to the VRXViewList that is its direct parent and keeps the selected
 * flag. Presses and double clicks both arrive at the virtual mouseDown with a click count, which a
 * subclass can extend. Without such a parent the cell still selects itself.
 */
#include "ImagePoint.h"

#include "TemplateViewAccessibility.h"
#include "VRXViewList.h"

#include <QMouseEvent>
#include <QPointer>

ImagePoint::ImagePoint(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    templateviewaccessibility::install();
    setObjectName(QStringLiteral("ImageItemView"));
    setGeometry(frame);
}

ImagePoint::~ImagePoint() = default;

void ImagePoint::setViewID(const QString &viewID)
{
    viewID_ = viewID;
    setAccessibleDescription(viewID);
}

void ImagePoint::setSelected(bool selected)
{
    // An equal value stops here, so selectionChanged runs only for real changes.
    if (selected_ == selected)
        return;
    selected_ = selected;
    selectionChanged();
}

VRXViewList *ImagePoint::list() const
{
    return qobject_cast<VRXViewList *>(parentWidget());
}

void ImagePoint::clickSelect()
{
    // The flag is set before the list is told. The list hears of the click even if the cell was
    // selected already.
    setSelected(true);
    if (VRXViewList *owner = list())
        owner->setSeleteView(this);
}

void ImagePoint::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        mouseDown(event, 1);
    else if (event->button() == Qt::RightButton)
        rightMouseDown(event);
}

void ImagePoint::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt delivers the second press of a double click here instead of to mousePressEvent.
    if (event->button() == Qt::LeftButton)
        mouseDown(event, 2);
    else if (event->button() == Qt::RightButton)
        rightMouseDown(event);
}

void ImagePoint::mouseMoveEvent(QMouseEvent *event)
{
    // The press went to the cell, which keeps the mouse: the list's drag
    // out sees the moves through the cell.
    if ((event->buttons() & Qt::LeftButton) && list())
        list()->mouseDragged(event);
}

void ImagePoint::mouseDown(QMouseEvent *event, int)
{
    // The list sees the press before the selection changes.
    if (VRXViewList *owner = list())
        owner->mouseDown(event);
    clickSelect();
}

void ImagePoint::rightMouseDown(QMouseEvent *event)
{
    if (VRXViewList *owner = list())
        owner->rightMouseDown(event);
}
