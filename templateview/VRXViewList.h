#pragma once
// The skinned grid list: one cell (ImageItemView) per record of an array its
// owner hands in, laid out in rows and columns from a layout descriptor
// (VRXViewListInfo), with one selected cell, moves up and down, deletion,
// dragging a cell out (the delegate fills the drag's data; a cell let go
// outside the window goes in a poof and is deleted) and, once a drag type is
// set, reordering by drops. It reports to its three receivers
// (VRXViewListDelegate.h). Records are opaque to it: each cell keeps the
// caller's value and hands it back.
//
// Meant as the document view of a scroll area: created at the size of the
// visible area, it grows when its cells need more room, setting 15 points
// aside for a scroll bar. The view is top-left based, like the numbers of
// its descriptor.
//
// The platform's stand-ins are objects of each list: the drag session that
// runs a system drag, the poof, and whether cells slide to new places or
// move at once. Main thread only.
#include "VRXTemplateViewExport.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QWidget>

#include <memory>

class ImageItemView;
class ImagePoint;
class QDragEnterEvent;
class QMimeData;
class VRXViewListDelegate;
class VRXViewListInfo;
class VRXViewListMainDelegate;
class VRXViewListTemplateDelegate;
namespace dragdrop {
class DragSession;
class PoofEffect;
}  // namespace dragdrop

class VRXTEMPLATEVIEW_API VRXViewList : public QWidget {
    Q_OBJECT
public:
    // Room a scroll bar takes (points).
    static constexpr int kScrollBarSpace = 15;
    // How long a deleted cell stays alive after it left the list (ms).
    static constexpr int kReleaseDelayMs = 100;

    // A list showing nothing, of the visible area `frame`.
    explicit VRXViewList(const QRect &frame, QWidget *parent = nullptr);
    ~VRXViewList() override;

    // ---- Configuration -------------------------------------------------
    const QString &viewID() const { return viewID_; }
    // Also the list's objectName and accessible description; copied into
    // every cell made afterwards.
    void setViewID(const QString &viewID);
    const QString &title() const { return title_; }
    void setTitle(const QString &title) { title_ = title; }
    const QColor &backViewColor() const { return backViewColor_; }
    void setBackViewColor(const QColor &colour);
    const std::shared_ptr<VRXViewListInfo> &viewListInfo() const { return viewListInfo_; }
    void setViewListInfo(std::shared_ptr<VRXViewListInfo> info);
    bool isShowButton() const { return isShowButton_; }
    void setIsShowButton(bool show) { isShowButton_ = show; }
    // Not owned.
    void setDelegate(VRXViewListDelegate *delegate) { delegate_ = delegate; }
    void setMainDelegate(VRXViewListMainDelegate *delegate) { mainDelegate_ = delegate; }
    void setTemplateDelegate(VRXViewListTemplateDelegate *delegate) { templateDelegate_ = delegate; }
    VRXViewListDelegate *delegate() const { return delegate_; }
    VRXViewListMainDelegate *mainDelegate() const { return mainDelegate_; }
    VRXViewListTemplateDelegate *templateDelegate() const { return templateDelegate_; }
    // The cell rectangle in force: origin = the gaps, size = the cell size.
    const QRectF &imageRect() const { return imageRect_; }
    void setImageRect(const QRectF &rect) { imageRect_ = rect; }
    // The visible area the list was created with.
    const QRectF &viewFrameRect() const { return viewFrameRect_; }
    int rowCount() const { return rowCount_; }
    int columnCount() const { return columnCount_; }

    // The stand-ins (never null; a null argument restores the default).
    void setDragSession(std::shared_ptr<dragdrop::DragSession> session);
    void setPoofEffect(std::shared_ptr<dragdrop::PoofEffect> poof);
    // Whether cells slide to their new places (the default) or move at once.
    void setAnimatesFrames(bool animates) { animatesFrames_ = animates; }
    bool animatesFrames() const { return animatesFrames_; }

    // ---- Cells -----------------------------------------------------------
    // The cells in display order.
    const QList<ImageItemView *> &imageArray() const { return imageArray_; }
    int count() const { return int(imageArray_.size()); }
    // Fills the list anew: one cell per record, the size computed for them.
    void initItemView(const QVariantList &records);
    // Appends one cell per record and sizes the list again (`index` unused).
    void addItemView(const QVariantList &records, int index);
    // Appends and places one cell.
    void addItemView(const QVariant &record);
    // Places the cells first .. end - 1 again.
    void refresView(int first, int end);
    void refresView();

    // ---- Selection -------------------------------------------------------
    // Selects `cell` (null: none) and reports it; a cell of another list
    // counts as null.
    void setSeleteView(ImagePoint *cell);
    ImageItemView *getSeleteView() const;
    // Nothing for a negative index or an empty list; past the end: cell 0.
    void setSeleteViewByIndex(int index);
    int getSeleteViewIndex() const;
    // Selects by index without any report.
    void reloadSelectView(int index);

    // ---- Deletion and moves ------------------------------------------------
    // Deletes the selected cell when the descriptor allows deleting.
    void deleteSeleteView();
    void deleteSeleteView(ImageItemView *cell);
    // Removes every cell, back to the created size; no report.
    void deleteAllView();
    void preItem();
    void nextItem();
    // From a cell's buttons.
    void imageItemViewDeleteButtonClick(ImageItemView *cell);
    void imageItemViewPreButtonClick(ImageItemView *cell);
    void imageItemViewNextButtonClick(ImageItemView *cell);
    // Clear the pointer-over flag of every cell (the second only when the
    // list is taller than its visible area by more than a cell).
    void reloadView();
    void refreshMoveClick();

    // ---- Drag and drop -----------------------------------------------------
    const QString &dragType() const { return dragType_; }
    // Takes drops of that type (reordering) and of local files.
    void setDragType(const QString &type);
    // File extensions accepted from dropped files (compared ignoring case).
    const QStringList &surportPathEx() const { return surportPathEx_; }
    void setSurportPathEx(const QStringList &extensions) { surportPathEx_ = extensions; }
    // Hit test in list coordinates: the insertion index, -1 for none.
    int getIndex(QPointF point);
    int getColumn(QPointF point) const;
    int getRow(QPointF point) const;
    // As getIndex, but -1 (and no marker) outside the list.
    int getDragIndex(QPointF point);
    // The insertion marker's rectangle.
    QRectF getFirstRect();
    bool isDraging() const { return isDraging_; }
    int dragLineIndex() const { return dragLineIndex_; }
    void setDragLineIndex(int index) { dragLineIndex_ = index; }
    // The picture of the last drag out, and the area (global points) where a
    // dragged cell is kept: the window's contents and 22 points above.
    const QImage &dragImage() const { return dragImage_; }
    QRect dragFrame() const;
    // Moves the selected cell to the index dragLineIndex (a reorder drop).
    void AdjustTwoView();

    // The list's part of a press or drag that began on it or on one of its
    // cells: keeps a press, starts a drag out, reports a right press.
    void mouseDown(QMouseEvent *event);
    void mouseDragged(QMouseEvent *event);
    void rightMouseDown(QMouseEvent *event);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    ImageItemView *makeCell(const QVariant &record);
    void setAmFrame(ImageItemView *cell, const QRectF &frame);
    // Every cell keeps its origin and takes `size`, at once.
    void resizeCells(const QSizeF &size);
    void setListSize(const QSizeF &size, bool toCreatedOrigin);
    void releaseLater(ImageItemView *cell);
    void removeAllCells();
    // The cell rectangle of the descriptor (empty without one).
    QRectF descriptorCellRect() const;
    void startDragOut(ImageItemView *cell, QPointF pressed);
    // The local files a drag carries, and whether every one has a listed extension.
    QStringList droppedFiles(const QMimeData *data) const;
    bool filesAccepted(const QStringList &files) const;
    bool canDrag() const;

    QString viewID_;
    VRXViewListDelegate *delegate_ = nullptr;
    VRXViewListMainDelegate *mainDelegate_ = nullptr;
    VRXViewListTemplateDelegate *templateDelegate_ = nullptr;
    QString title_;
    bool isShowButton_ = false;
    QColor backViewColor_;
    QList<ImageItemView *> imageArray_;
    QRectF viewFrameRect_;
    QRectF imageRect_;
    int rowCount_ = 1;
    int columnCount_ = 1;
    int currentRow_ = 0;
    QStringList surportPathEx_;
    bool isDraging_ = false;
    int dragLineIndex_ = -1;
    QString dragType_;
    QImage dragImage_;
    QPointer<ImagePoint> dragView_;
    QPointF dragImagePoint_;
    QRectF firstViewRect_;
    // The last press on the list or a cell, in global points.
    bool hasMouseDown_ = false;
    QPointF mouseDownGlobal_;
    std::shared_ptr<VRXViewListInfo> viewListInfo_;
    std::shared_ptr<dragdrop::DragSession> dragSession_;
    std::shared_ptr<dragdrop::PoofEffect> poof_;
    bool animatesFrames_ = true;
    // Deleted cells waiting for their release.
    QList<ImageItemView *> releasing_;
};
