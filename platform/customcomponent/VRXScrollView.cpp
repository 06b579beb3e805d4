/*
 * Keeps one document filling the frame and gives whatever scrolls it VRXScroller bars. area_ is
 * the document itself when that can scroll, else a QScrollArea made around it; comparing the two
 * tells whether there is a separate area to delete.
 */
#include "VRXScrollView.h"

#include "VRXLook.h"
#include "VRXScroller.h"
#include "VRXTableView.h"

#include <QScrollArea>
#include <QScrollBar>

namespace {

// Bars that are already VRXScrollers stay, so a document taken out and put back keeps its skin.
// The area owns the new bars.
void skinBars(QAbstractScrollArea *area)
{
    if (!qobject_cast<VRXScroller *>(area->horizontalScrollBar()))
        area->setHorizontalScrollBar(new VRXScroller(Qt::Horizontal));
    if (!qobject_cast<VRXScroller *>(area->verticalScrollBar()))
        area->setVerticalScrollBar(new VRXScroller(Qt::Vertical));
}

}  // namespace

VRXScrollView::VRXScrollView(QWidget *parent) : QFrame(parent), VRXComponent(this)
{
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, vrxlook::fieldBackground());
    setPalette(p);
}

VRXScrollView *VRXScrollView::withTable(QWidget *parent)
{
    auto *view = new VRXScrollView(parent);
    view->setDocumentView(new VRXTableView);
    return view;
}

void VRXScrollView::setDocumentView(QWidget *document)
{
    // The area of a plain document is ours; a document that scrolls itself
    // is its own area.
    QWidget *old = area_ && area_.data() != document_.data() ? static_cast<QWidget *>(area_.data()) : nullptr;
    // The document goes first and thereby leaves its area, so deleting the area cannot delete it
    // twice. Do not pass the current document in again: it would be deleted here.
    delete document_.data();
    delete old;
    document_ = document;
    area_ = nullptr;
    if (!document)
        return;
    if (auto *own = qobject_cast<QAbstractScrollArea *>(document)) {
        own->setParent(this);
        area_ = own;
    } else {
        auto *area = new QScrollArea(this);
        area->setFrameShape(QFrame::NoFrame);
        area->setWidget(document);
        area_ = area;
    }
    skinBars(area_);
    area_->setGeometry(rect());
    // Changing a widget's parent hides it, so it must be shown again.
    area_->show();
}

QWidget *VRXScrollView::takeDocumentView()
{
    QWidget *document = document_.data();
    if (!document)
        return nullptr;
    // Must come before the area is deleted, or the document would be destroyed with it as its
    // child.
    document->setParent(nullptr);
    QWidget *old = area_ && area_.data() != document ? static_cast<QWidget *>(area_.data()) : nullptr;
    delete old;
    document_ = nullptr;
    area_ = nullptr;
    return document;
}

VRXTableView *VRXScrollView::tableView() const
{
    return qobject_cast<VRXTableView *>(document_.data());
}

QAbstractScrollArea *VRXScrollView::scrollArea() const
{
    return area_.data();
}

VRXScroller *VRXScrollView::horizontalScroller() const
{
    return scrollArea() ? qobject_cast<VRXScroller *>(scrollArea()->horizontalScrollBar()) : nullptr;
}

VRXScroller *VRXScrollView::verticalScroller() const
{
    return scrollArea() ? qobject_cast<VRXScroller *>(scrollArea()->verticalScrollBar()) : nullptr;
}

// No layout is used, so the area follows the frame's size here.
void VRXScrollView::resizeEvent(QResizeEvent *)
{
    if (area_)
        area_->setGeometry(rect());
}
