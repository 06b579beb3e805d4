#pragma once
// A timeline row: the items of one track ("AxisVideo" main video, packed;
// "AxisVideoB" overlay, "AxisText" captions, "AxisAudio" audio, placed
// freely without overlap). Adds, places, packs, selects, splits and removes
// its item views, attaches transitions on the main row, hands out their
// records, and applies the trims its items show in its ghost. Its items are
// moved inside it by dragging (VRXtimeAxisViewDrag.cpp) or dragged out as a
// system drag of their record; it takes drops of records from the lists,
// the storyboard and the other rows (VRXtimeAxisViewDrop.cpp), and runs the
// undo operations of its edits (VRXtimeAxisViewUndo.cpp). Reports to its
// container (which forwards to the editor's delegate) and registers every
// edit with the container's undo registrar. Made by the container; owns its
// item views. Main thread.
#include "TimeAxisPayload.h"
#include "TimeAxisUndo.h"
#include "TimeRowModel.h"

#include <QCursor>
#include <QImage>
#include <QMimeData>
#include <QPointer>
#include <QScrollArea>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QUndoStack;
class VRXmoveView;
class VRXtimeAxisDataInfo;
class VRXtimeAxisDelegate;
class VRXtimeImageView;
class VRXtimeParentView;
namespace dragdrop {
class DragSession;
class PoofEffect;
struct DragResult;
}  // namespace dragdrop

class VRXtimeAxisView : public QWidget {
    Q_OBJECT
public:
    // The gesture states (isDoing).
    enum Gesture : int { kIdle = 0, kPressed = 1, kMoving = 2, kDraggedOut = 3 };

    explicit VRXtimeAxisView(QWidget *parent = nullptr);
    ~VRXtimeAxisView() override;

    // ---- set-up (by the container, in this order) ----
    void setScroolView(QScrollArea *scrollView) { conScrollV_ = scrollView; }
    void setDelegte(VRXtimeAxisDelegate *delegate);
    void setParentView(VRXtimeParentView *container);
    void setPbTypeArr(const QStringList &types);
    void setViewID(const QString &id);
    // The frame in the container (bottom-left points), the container `height` tall.
    void setFrame(const QRectF &frame, double containerHeight);
    const QRectF &frame() const { return frame_; }
    void setTimeRat(float t);

    // ---- queries ----
    std::vector<VRXtimeImageView *> getSubView() const;  // time order
    VRXtimeImageView *getSeleteView() const;
    // Every item's record refreshed from its view, in time order.
    std::vector<std::shared_ptr<VRXtimeAxisDataInfo>> getViewData();
    const QString &viewID() const { return model_.viewID; }
    const QStringList &pbTypeArr() const { return pbTypeArr_; }
    TimeRowModel &model() { return model_; }
    const TimeRowModel &model() const { return model_; }
    VRXmoveView *moveView() const { return moveView_; }
    bool isEnable() const { return isEnable_; }
    int gestureState() const { return isDoing_; }

    // ---- editing ----
    // Adds an item view for the record at its currStartTime; none does nothing.
    void addItem(std::shared_ptr<VRXtimeAxisDataInfo> record);
    // The records of an opened project, each added as addItem adds it (the
    // delegate hears of every one through addItemViewFinish, in order), but
    // at the times its record gives: off the main row an item is not placed
    // freely, which would move one that lies on another (the file's times
    // are kept, overlaps and all; the main row packs its clips as always).
    // Each item joins the time order in place and the row's limits, its item
    // widgets' layout, the selection (the last item) and the change report
    // come once, after the last: a long project's row is built in time
    // proportional to its items. `between`, when given, runs after each
    // record with the number of records done; false stops the batch there
    // (the items added stay, and the row is finished as after the last).
    void addItems(const std::vector<std::shared_ptr<VRXtimeAxisDataInfo>> &records,
                  const std::function<bool(size_t done)> &between = {});
    // Inserts a clip before the item at `index`, or after the last item.
    void addItemView(std::shared_ptr<VRXtimeAxisDataInfo> record, int index);
    void removeView(VRXtimeImageView *view);
    void removeAllView();
    bool addTranOfView(VRXtimeImageView *view);
    bool deleteTranOfView(VRXtimeImageView *view);
    void refreshVideoSubView();
    // Splits the item under x (row points).
    void trimAxisView(float x);
    // Attaches a dropped transition record to the clip under the rectangle's
    // origin (main row); the clip, or none when no clip lies there.
    VRXtimeImageView *setTransferRect(const QRectF &rect, const VRXtimeAxisDataInfo &transition);

    // ---- selection ----
    void setSeleteView(VRXtimeImageView *view, bool needCallDelegate = true);
    void addSeleteView(VRXtimeImageView *view);
    void unSelectAllItemView();
    void setSubEnable(bool enable);
    void sendToFront(VRXtimeImageView *view);

    // ---- steps other parts call ----
    void getSortArr(bool leaveOutCurrent);
    void getVideoSortArr();
    void setCurrVideoViewRect(const std::optional<QRectF> &frame);
    void setCurrViewRect(const QRectF &frame);
    void setSubLimitValue();
    void changeTimeRat() { setTimeRat(model_.timeRat); }
    void currselectItem(double x, double width);
    void timeAxisRegeditUndo(TimeAxisUndoOperation operation, TimeAxisUndoObject object);
    // Takes an item out without undo, re-ordering or selection (the undo of a split).
    void removeTrimView(VRXtimeImageView *view);
    // Steps 1 to 12 of adding and the added report; the new view, or none
    // when the delegate removed it again.
    VRXtimeImageView *addTrimItem(std::shared_ptr<VRXtimeAxisDataInfo> record);

    // ---- pointer (row points, bottom-left; drags in the container's) ----
    void mouseDown(const QPointF &rowPoint);
    void mouseDragged(const QPointF &containerPoint);
    void mouseUp();
    // Marks the items under the pointer as hovered and finds the pointer's
    // zone in each (none: no item is hovered).
    void updateHover(const std::optional<QPointF> &rowPoint);
    void setDocumentCursor(const QCursor &cursor);
    void autoscroll(const QPointF &rowPoint);
    QPointF toContainer(const QPointF &rowPoint) const { return rowPoint + frame_.topLeft(); }

    // ---- ghost ----
    void initMoveView();
    void showMoveView();
    void hideMoveView();
    void showDragMoveView(VRXtimeImageView *view, const QRectF &rect);

    // ---- moving and dragging out (VRXtimeAxisViewDrag.cpp) ----
    // What starts the system drag of an item dragged out of the timeline, and
    // the poof shown when one is let go outside it; not owned; none for the
    // defaults (QDrag::exec; a short frameless animation).
    void setDragSession(dragdrop::DragSession *session) { dragSession_ = session; }
    void setPoofEffect(dragdrop::PoofEffect *poof) { poof_ = poof; }
    // writeToPasteboard: the current item's refreshed record, its snapshot as
    // drag image, under every type of pbTypeArr (its archive under the first,
    // the others empty); empty data without a current item.
    std::unique_ptr<QMimeData> writeToPasteboard();
    // updateVideoMouseDrag: on the main row, the moved clip takes its place
    // among the others as the ghost's left edge (X) passes their midpoints.
    void updateVideoMouseDrag(int ghostX);
    // refreshVideoView:startX: the items end to end from 0, `gap` points free
    // before the item at `index`.
    void refreshVideoView(int index, double gap);
    // The drag out of this row is running (its drops here are refused).
    bool isOwnDragRunning() const { return ownDragRunning_; }
    // parFrame: the scroll view's frame on screen when the last drag out started.
    const QRect &parFrame() const { return parFrame_; }

    // ---- drops (VRXtimeAxisViewDrop.cpp); points in row coordinates ----
    // Each answers whether the drag or drop is taken (as a copy).
    bool draggingEntered(const QMimeData *data, const QPointF &rowPoint);
    bool draggingUpdated(const QPointF &rowPoint);
    void draggingExited();
    bool performDragOperation(const QMimeData *data, const QPointF &rowPoint);
    // The first of the row's types the drag holds and its record; the type
    // becomes videoPbType when the record is usable.
    timeaxis::Payload getPbData(const QMimeData *data);
    // The drop marker for a record `seconds` long at x (see dragRect).
    void initDragRec(double x, float seconds);
    bool isHighlighted() const { return highlighted_; }
    // Where a dropped item would land (row points); zero where it cannot.
    const QRectF &dragRect() const { return dragRect_; }
    const QImage &dragImage() const { return dragImage_; }
    const QString &videoPbType() const { return videoPbType_; }
    // Runs for 0.5 s after each drop; a drop meanwhile is refused.
    const QTimer &dragEndTimer() const { return dragEndTimer_; }
    // Ends that block (what the timer does when it runs out).
    void setDragend() { dragEndTimer_.stop(); }

    // ---- transitions kept for undo (VRXtimeAxisViewTransitions.cpp) ----
    // The main row's transitions now: this row's when it is the main row,
    // else its container's main row's; none without a main row.
    std::shared_ptr<const TimeAxisTransitions> mainRowTransitions() const;
    // Gives the main row's clips these transitions again (clips no longer in
    // the row are left alone): a changed clip's engine transition is let go
    // through the delegate first, and the row reports its change once.
    // Whether anything changed.
    bool restoreMainRowTransitions(const TimeAxisTransitions &transitions);
    // While one lives, undo registrations take the main row's transitions as
    // they were when the outermost one began (or `before` when given): an
    // edit that changes records before it reaches the row opens one first.
    class EditStart {
    public:
        explicit EditStart(VRXtimeAxisView *row, std::shared_ptr<const TimeAxisTransitions> before = nullptr);
        ~EditStart();
        EditStart(const EditStart &) = delete;
        EditStart &operator=(const EditStart &) = delete;

    private:
        QPointer<VRXtimeAxisView> main_;
    };

    // ---- undo (VRXtimeAxisViewUndo.cpp) ----
    // The undo stack of the row's window, for the shell's undo and redo buttons.
    QUndoStack *undoManager() const;
    // Runs one registered operation on its object.
    void runUndoOperation(TimeAxisUndoOperation operation, const TimeAxisUndoObject &object);
    // The undo operations; each does nothing when there is nothing to restore.
    void undoAddImageView(VRXtimeImageView *view);
    void undoTimeImageView(VRXtimeImageView *view, const std::shared_ptr<VRXtimeAxisDataInfo> &pressCopy);
    void undoTrimAxisView(VRXtimeImageView *trimView, VRXtimeImageView *newView);
    void redoTrimAxisView(VRXtimeImageView *trimView, VRXtimeImageView *newView);
    void undoAddTranOfView(VRXtimeImageView *view, const std::shared_ptr<VRXtimeAxisDataInfo> &copy);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // One item view made from a record: steps 1 to 12 of adding. With
    // `inPlace` the row is as the previous addition of a batch left it, and
    // the new item joins the time order in place (TimeRowModel::orderAdded).
    VRXtimeImageView *addItemSteps(std::shared_ptr<VRXtimeAxisDataInfo> record, bool inPlace = false);
    static VRXtimeImageView *viewOf(TimeItemModel *item);
    VRXtimeParentView *container() const;
    bool holds(const VRXtimeImageView *view) const;
    // Every item widget at its model frame, those covered by an item above hidden.
    void syncItems();
    // Hides the item widgets that lie wholly under another item, shows the rest.
    void showUncovered();
    // Forgets a view taken out of the row unless a registration holds it.
    static void letGo(VRXtimeImageView *view);
    void bringApplicationToFront();
    // Orders the row (re-packing the main row) and reports the change.
    void orderAndReport();
    // The view is one of the row's.
    bool alive(const QPointer<VRXtimeImageView> &view) const;
    // Makes the ghost when there is none yet (hidden).
    void ensureMoveView();

    // Drag.cpp: a drag of an item's body after the press.
    void bodyDragged(VRXtimeImageView *current, const QPointF &containerPoint);
    // Starts the system drag of the current item; false when the row went
    // away while it ran.
    bool startDragOut(VRXtimeImageView *current);
    // draggedImage:endedAt:operation:
    void draggedImageEnded(VRXtimeImageView *dragged, const dragdrop::DragResult &result);
    QRectF containerBounds() const;
    QRect scrollFrameOnScreen() const;
    dragdrop::DragSession &dragSession() const;
    dragdrop::PoofEffect &poofEffect() const;

    // Drop.cpp: the hover ends (highlight, marker and the main row's gap go).
    void endHover();

    // Undo.cpp: a removed view back in the row at `frame`.
    void putBack(VRXtimeImageView *view, const QRectF &frame);

    // Transitions.cpp: the main row (this one, or the container's).
    VRXtimeAxisView *mainRow() const;
    TimeAxisTransitions transitionsNow() const;
    // The main row's transitions when the outermost edit began (now when
    // none is under way).
    std::shared_ptr<const TimeAxisTransitions> mainRowTransitionsBeforeEdit() const;
    // Re-packs the main row (the current item first taking `frame`), which
    // limits each transition to its neighbours and drops the last clip's
    // (it would lead nowhere); the engine lets go of the ones it dropped.
    void repackMainRow(const std::optional<QRectF> &frame);

    TimeRowModel model_;
    QRectF frame_;
    QPointer<QScrollArea> conScrollV_;
    QPointer<QWidget> parentView_;  // the container
    VRXtimeAxisDelegate *timeDelegte_ = nullptr;
    QStringList pbTypeArr_;
    bool isEnable_ = true;
    // Gesture state: 0 idle, 1 item pressed, 2 moved inside the row, 3 dragged out.
    int isDoing_ = kIdle;
    bool isDraging_ = false;
    bool addingMany_ = false;  // inside addItems: no per-item layout
    QPointF orgMousePoint_;  // container points
    std::shared_ptr<VRXtimeAxisDataInfo> mouseDownDataInfo_;
    VRXmoveView *moveView_ = nullptr;

    // ---- transitions before an edit (on the main row) ----
    std::shared_ptr<const TimeAxisTransitions> transitionsBeforeEdit_;
    int editDepth_ = 0;
    // The main row's transitions at the last press, for the release's undo.
    std::shared_ptr<const TimeAxisTransitions> pressTransitions_;

    // ---- drag out ----
    QPointF pressItemPoint_;  // the press in the pressed item's coordinates
    QPointF dragImagePoint_;  // the grab point of the running drag out
    QRect parFrame_;          // global: the drag ends outside the timeline outside it
    bool ownDragRunning_ = false;
    dragdrop::DragSession *dragSession_ = nullptr;
    dragdrop::PoofEffect *poof_ = nullptr;

    // ---- drops ----
    bool highlighted_ = false;
    QRectF dragRect_;
    QImage dragImage_;
    QString videoPbType_;
    std::shared_ptr<VRXtimeAxisDataInfo> hoverRecord_;  // of the drag hovering over the row
    QTimer dragEndTimer_;
};
