#pragma once
// The storyboard: a second view of the timeline's main row ("AxisVideo"),
// one cell (TransitionItemView) per clip in row order, then empty cells to
// the end of the visible grid and always at least one. The user selects a
// cell, reorders clips by dragging a cell to another place, deletes a clip
// or its transition by dragging its cell out of the window, and drops clips
// and transitions on a cell's slots. The storyboard changes nothing of the
// timeline itself: it reports to its delegate, the editor's main controller,
// which changes the row and then rebuilds (initTransitionItemView) or
// re-maps (reflectData) the storyboard. Cells taken away by a rebuild are
// deleted later, never inside a report.
//
// The system drag and the poof go through the stand-ins of
// platform/dragdrop, handed to each storyboard (tests hand fakes). A list for
// assistive technology, named by its view id. Created once by the editor;
// main thread.
#include "DragDrop.h"
#include "TransitionListViewDelegate.h"
#include "TransitionViewInfo.h"
#include "VRXAccessible.h"
#include "VRXDelegateRef.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class TransitionItemView;
class VRXtimeImageView;

class TransitionListView : public QWidget, public VRXAccessibleSource {
    Q_OBJECT
public:
    // The format of dropped file names (registered, always refused).
    static inline const QString kFileNamesType = QStringLiteral("text/uri-list");
    // The side of the drag picture's contents.
    static constexpr int kDragPictureWidth = 40;
    static constexpr int kDragPictureHeight = 30;

    // The storyboard in its frame; every rebuild starts from that frame.
    explicit TransitionListView(const QRect &frame, QWidget *parent = nullptr);
    ~TransitionListView() override;

    // ---- configuration ----
    // The storyboard's own type, declared without data by its reorder drags.
    void setDragType(const QString &type) { dragType_ = type; }
    const QString &dragType() const { return dragType_; }
    // Also the object name and accessible description.
    void setViewID(const QString &viewID);
    const QString &viewID() const { return viewID_; }
    void setTitle(const QString &title) { title_ = title; }
    const QString &title() const { return title_; }
    void setDelegate(TransitionListViewDelegate *delegate) { delegate_.set(delegate); }
    // The cells' delegate.
    void setMainDelegate(TransitionItemViewDelegate *delegate) { mainDelegate_ = delegate; }
    void setViewListInfo(std::shared_ptr<const TransitionViewInfo> info) { viewListInfo_ = std::move(info); }
    const std::shared_ptr<const TransitionViewInfo> &viewListInfo() const { return viewListInfo_; }
    void setIsShowButton(bool show) { isShowButton_ = show; }
    // Off: presses select nothing and no drag starts.
    void setIsEnable(bool enable) { isEnable_ = enable; }
    bool isEnable() const { return isEnable_; }

    // ---- stand-ins of the platform ----
    void setDragSession(std::shared_ptr<dragdrop::DragSession> session) { dragSession_ = std::move(session); }
    void setPoofEffect(std::shared_ptr<dragdrop::PoofEffect> poof) { poof_ = std::move(poof); }

    // ---- cells ----
    // Rebuilds every cell for the main row's item views, in row order.
    void initTransitionItemView(const QList<VRXtimeImageView *> &itemViews);
    // Gives cell i the item view i, or none past the list's end; no relayout.
    void reflectData(const QList<VRXtimeImageView *> &itemViews);
    int getViewIndex(const TransitionItemView *cell) const;
    // The n-th cell that has an item view, or null.
    TransitionItemView *getViewAtIndex(int n) const;
    // The leading cells that have an item view.
    int getItemViewCount() const;
    const QList<TransitionItemView *> &imageArray() const { return cells_; }
    int columnCount() const { return columns_; }
    int rowCount() const { return rows_; }

    // The first selected cell in child order, or null.
    TransitionItemView *getSeleteView() const;
    void setSeleteView(TransitionItemView *cell) { setSeleteView(cell, true); }
    void setSeleteView(TransitionItemView *cell, bool needCallDelegate);
    // Selects the cell at `index` (the last for an index past the end) with
    // its video slot, even while disabled; nothing for a negative index.
    void setSeleteViewByIndex(int index);
    // Selects the cell of `itemView` with its video slot; with no such cell
    // only deselects.
    void setSeleteViewByTimeItemView(VRXtimeImageView *itemView);
    // Asks the delegate to delete the remembered cell's selected slot; with
    // no cell remembered, only remembers the selected one.
    void transitionDeleteSeleteView();
    // The cell last selected through the storyboard or found selected at the last press.
    TransitionItemView *rememberedCell() const { return dragView_; }

    // ---- what the cells call ----
    void mouseDown(const QPointF &point);
    void rightMouseDown(QMouseEvent *event);
    void mouseDragged(const QPointF &point);

    // ---- reorder drag state ----
    bool isDraging() const { return isDraging_; }
    int dragLineIndex() const { return dragLineIndex_; }
    int currentRow() const { return currentRow_; }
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
    QRectF imageRect() const;
    void addTransitionItemView(VRXtimeImageView *node);
    // The drop index under a point; keeps its row.
    int dropIndexAt(const QPointF &point);
    void deselect(TransitionItemView *cell);
    QList<TransitionItemView *> childCells() const;

    QList<TransitionItemView *> cells_;
    QList<QPointer<TransitionItemView>> leaving_;
    QRect viewFrameRect_;
    QRectF imageRect_;  // (gap x, gap y, cell width, cell height)
    int columns_ = 1;
    int rows_ = 1;
    int currentRow_ = 0;
    VRXDelegateRef<TransitionListViewDelegate> delegate_;
    TransitionItemViewDelegate *mainDelegate_ = nullptr;
    std::shared_ptr<const TransitionViewInfo> viewListInfo_;
    QString viewID_, title_, dragType_;
    bool isEnable_ = false;
    bool isShowButton_ = false;
    QPointer<TransitionItemView> dragView_;
    QPointF mouseDownPoint_;
    bool isDraging_ = false;
    int dragLineIndex_ = -1;
    QImage dragImage_;
    std::shared_ptr<dragdrop::DragSession> dragSession_;
    std::shared_ptr<dragdrop::PoofEffect> poof_;
};
