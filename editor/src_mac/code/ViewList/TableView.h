#pragma once
// A media list: the skinned grid of the videos, pictures or sound files the
// user imported ("VideoTableView", "ImageTableView", "AudioTableView"). One
// cell (TableItemView) per entry, in the order appended, and the "Add Files"
// cell always last; laid out in rows from the descriptor's cell rectangle,
// growing down (or, in expand-width mode, to the right) as entries come.
// Keeps one selected cell, deletes cells (each released 0.1 s after it left),
// drags a cell out (onto the timeline, or out of the window to delete it)
// and takes files dropped from the desktop. Everything that touches the
// project is left to the delegate (TableViewDelegate).
//
// The system drag, the poof and the cells' animated moves go through the
// stand-ins of platform/dragdrop, handed to each list (tests hand fakes).
// A list for assistive technology, named by its view id. Created and
// configured by the editor's main controller; main thread.
#include "DragDrop.h"
#include "ItemDefaultInfo.h"
#include "MediaListGrid.h"
#include "TableViewDelegate.h"
#include "VRXAccessible.h"
#include "VRXDelegateRef.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class TableItemView;

class TableView : public QWidget, public VRXAccessibleSource {
    Q_OBJECT
public:
    // How long a deleted cell lives on after it left the list.
    static constexpr int kReleaseDelayMs = 100;
    // The format of dropped file names.
    static inline const QString kFileNamesType = QStringLiteral("text/uri-list");

    // The list with its frame in its parent; the frame's size is the size the
    // list falls back to when it shrinks.
    explicit TableView(const QRect &frame, QWidget *parent = nullptr);
    ~TableView() override;

    // ---- configuration ----
    // The list's own drag type; the list takes drops of it and of file names.
    void setDragType(const QString &type) { dragType_ = type; }
    const QString &dragType() const { return dragType_; }
    void setDelegate(TableViewDelegate *delegate) { delegate_.set(delegate); }
    TableViewDelegate *delegate() const { return delegate_.get(); }
    // (gap x, gap y, cell width, cell height).
    void setNodeRect(const QRectF &rect) { nodeRect_ = rect; }
    const QRectF &nodeRect() const { return nodeRect_; }
    void setDefaultInfo(std::shared_ptr<const ItemDefaultInfo> info) { defaultInfo_ = std::move(info); }
    const std::shared_ptr<const ItemDefaultInfo> &defaultInfo() const { return defaultInfo_; }
    void setBgColor(const QColor &colour) { bgColor_ = colour; }
    QColor bgColor() const { return bgColor_; }
    // Stores the background image and redraws at once.
    void setBgImage(const QImage &image);
    QImage bgImage() const { return bgImage_; }
    void setIsExpandWidth(bool expand) { isExpandWidth_ = expand; }
    bool isExpandWidth() const { return isExpandWidth_; }
    // The view id: also the list's object name and accessible description.
    void setViewID(const QString &viewID);
    const QString &viewID() const { return viewID_; }

    // ---- stand-ins of the platform ----
    void setDragSession(std::shared_ptr<dragdrop::DragSession> session) { dragSession_ = std::move(session); }
    void setPoofEffect(std::shared_ptr<dragdrop::PoofEffect> poof) { poof_ = std::move(poof); }
    // Cells move to their places at once instead of animated (also for
    // cells made later).
    void setImmediateFrames(bool immediate);

    // ---- cells ----
    // Builds the "Add Files" cell (once) and lays every cell out.
    void initAddView();
    // Appends a cell for `node` before the "Add Files" cell; the new cell.
    TableItemView *addItemView(TableNode node);
    // Entries, the "Add Files" cell not counted.
    int getItemCount() const;
    const QList<TableItemView *> &subViewArray() const { return cells_; }
    TableItemView *addItemViewCell() const { return addCell_; }

    // The first selected cell in child order, or null.
    TableItemView *getSeleteView() const;
    // Selects `cell` (null: deselects every cell).
    void setSeleteView(TableItemView *cell);
    // Deletes the selected cell unless it is the "Add Files" cell.
    void deleteSeleteView();
    // Deletes `cell` and tells the delegate; nothing for null or a cell of no list.
    void deleteSeleteView(TableItemView *cell);
    // Removes every cell without telling the delegate, gives the list its
    // first size again and builds a new "Add Files" cell if there was one.
    void deleteAllView();
    // Lays out every cell, or the cells from `first` through `last` (to the
    // end when `last` is beyond it).
    void refresView();
    void refresView(int first, int last);

    // ---- what the cells call ----
    void doubleClickInView(TableItemView *cell);
    void deleteButtonClick(TableItemView *cell) { deleteSeleteView(cell); }
    // A cell lost the pointer: in a list grown beyond its first height by
    // more than a cell, every cell's hover is cleared.
    void refreshMoveView();
    // A press at a point of the list (kept for a drag), a right press, and
    // the pointer dragged to a point of the list.
    void mouseDown(const QPointF &point);
    void rightMouseDown(QMouseEvent *event);
    void mouseDragged(const QPointF &point);

    // -1 or 0: 0 once a drag of the list's own type moved over the list. A
    // cell dragged out of the window is deleted only when it is not -1.
    int dragLineIndex() const { return dragLineIndex_; }
    // The picture of the last drag out.
    const QImage &dragImage() const { return dragImage_; }

    QAccessible::Role accessibleRole() const override { return QAccessible::List; }
    QStringList accessibleActionNames() const override { return {}; }
    QString accessibleFallbackName() const override { return objectName(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    medialistgrid::RestingSize resting() const { return {viewWidth_, viewHeight_}; }
    void setFrameSize(const QSizeF &size);
    TableItemView *makeCell(const QRect &frame);
    // Takes a cell out of the list; it is deleted kReleaseDelayMs later (or
    // with the list).
    void release(TableItemView *cell);
    // The size the drag picture's contents are drawn at for `cell`, or an
    // empty size when the drag cannot start.
    QSizeF dragPictureSize(const TableItemView *cell) const;

    QList<TableItemView *> cells_;
    QPointer<TableItemView> addCell_;
    QList<QPointer<TableItemView>> released_;
    VRXDelegateRef<TableViewDelegate> delegate_;
    QRectF nodeRect_;
    std::shared_ptr<const ItemDefaultInfo> defaultInfo_;
    QString viewID_;
    QString dragType_;
    QColor bgColor_;
    QImage bgImage_;
    bool isExpandWidth_ = false;
    int viewWidth_ = 0;
    int viewHeight_ = 0;
    QPointer<TableItemView> dragView_;
    QPointF mouseDownPoint_;
    QImage dragImage_;
    int dragLineIndex_ = 0;
    bool immediateFrames_ = false;
    std::shared_ptr<dragdrop::DragSession> dragSession_;
    std::shared_ptr<dragdrop::PoofEffect> poof_;
};
