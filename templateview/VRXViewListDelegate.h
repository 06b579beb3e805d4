#pragma once
// The roles of those a grid list reports to, each with a no-op default for
// every report. A list has three receivers, none of them owned:
// - its delegate (VRXViewListDelegate): the list's own reports, and the
//   factory of its cells;
// - its main delegate (VRXViewListMainDelegate): handed to every cell, which
//   reports double clicks and right clicks and asks for its picture;
// - its template delegate (VRXViewListTemplateDelegate): told before every
//   selection change (the category browser keeps one selection over its lists).
// The editor's main controller is delegate and main delegate of its lists:
// VRXViewListOwner is that pair. Every call comes on the main thread, from
// inside the list's own operations; a receiver must outlive the lists it is
// given to, or be taken from them first.
#include "VRXTemplateViewExport.h"

#include <QMimeData>
#include <QMouseEvent>
#include <QStringList>
#include <QVariant>

class ImageItemView;
class VRXViewList;

class VRXTEMPLATEVIEW_API VRXViewListDelegate {
public:
    virtual ~VRXViewListDelegate();

    // A new cell for the list to configure and own; null (the default) makes
    // the list create a plain ImageItemView.
    virtual ImageItemView *initImageItemView() { return nullptr; }
    // `cell` became the list's selection: by a click (also on the cell
    // already selected), a move, a deletion or a call.
    virtual void itemViewClick(VRXViewList *list, ImageItemView *cell) {}
    // `cell` was deleted: it has left the list and is released shortly after.
    virtual void VRXViewListDeleteSeleteView(ImageItemView *cell) {}
    // The selected cell moved one place: the cells at `lower` and `upper`
    // changed places; the delegate mirrors it in its own records.
    virtual void exchangeNodeInfo(VRXViewList *list, int lower, int upper) {}
    // A drag of `cell` is starting: the delegate declares and writes the
    // formats of the drag. The list writes nothing. To reorder a list by
    // dragging, the data must carry the list's drag type.
    virtual void initVRXViewListPB(QMimeData *data, ImageItemView *cell) {}
    // A right mouse press on the list (or on one of its cells, reported first
    // with the list).
    virtual void VRXViewListRightMouseDownClick(VRXViewList *list, QMouseEvent *event) {}
    // Files were dropped on a list with a drag type: their local paths.
    virtual void andViewByPb(const QStringList &paths) {}
};

class VRXTEMPLATEVIEW_API VRXViewListMainDelegate {
public:
    virtual ~VRXViewListMainDelegate();

    // A double click on `cell`, after its two selection reports.
    virtual void VRXViewListDoubleClickInView(ImageItemView *cell) {}
    // A right mouse press on `cell`, after the list's own report and after
    // the cell was selected.
    virtual void VRXViewListRightMouseDownClick(ImageItemView *cell, QMouseEvent *event) {}
    // `cell` is about to draw its picture: the delegate may set it now
    // (ImageItemView::setImageNormal). `record` is the cell's record.
    virtual void reloadViewListData(ImageItemView *cell, const QVariant &record) {}
};

class VRXTEMPLATEVIEW_API VRXViewListTemplateDelegate {
public:
    virtual ~VRXViewListTemplateDelegate();

    // `list` is about to change its selection.
    virtual void setOtherTemplateViewListUnSelect(VRXViewList *list) {}
};

// What the owner of lists implements when it is both their delegate and
// their main delegate (the editor's main controller; the category browser's
// delegate). Both roles report right clicks: with the list, then with the cell.
class VRXTEMPLATEVIEW_API VRXViewListOwner : public VRXViewListDelegate, public VRXViewListMainDelegate {
public:
    using VRXViewListDelegate::VRXViewListRightMouseDownClick;
    using VRXViewListMainDelegate::VRXViewListRightMouseDownClick;
    ~VRXViewListOwner() override;
};
