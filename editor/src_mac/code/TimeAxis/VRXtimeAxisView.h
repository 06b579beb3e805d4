#pragma once
// A timeline row: the items of one track ("AxisVideo" main video, packed;
// "AxisVideoB" overlay, "AxisText" captions, "AxisAudio" audio, placed
// freely without overlap). Adds, places, packs, selects, splits and removes
// its item views, attaches transitions on the main row, hands out their
// records, and applies the trims its items show in its ghost. Reports to its
// container (which forwards to the editor's delegate) and registers every
// edit with the container's undo registrar. Made by the container; owns its
// item views. Main thread.
#include "TimeAxisUndo.h"
#include "TimeRowModel.h"

#include <QCursor>
#include <QPointer>
#include <QScrollArea>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class VRXmoveView;
class VRXtimeAxisDataInfo;
class VRXtimeAxisDelegate;
class VRXtimeImageView;
class VRXtimeParentView;

class VRXtimeAxisView : public QWidget {
    Q_OBJECT
public:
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

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // One item view made from a record: steps 1 to 12 of adding.
    VRXtimeImageView *addItemSteps(std::shared_ptr<VRXtimeAxisDataInfo> record);
    static VRXtimeImageView *viewOf(TimeItemModel *item);
    VRXtimeParentView *container() const;
    bool holds(const VRXtimeImageView *view) const;
    // Every item widget at its model frame.
    void syncItems();
    // Forgets a view taken out of the row unless a registration holds it.
    static void letGo(VRXtimeImageView *view);
    void bringApplicationToFront();
    // Orders the row (re-packing the main row) and reports the change.
    void orderAndReport();

    TimeRowModel model_;
    QRectF frame_;
    QPointer<QScrollArea> conScrollV_;
    QPointer<QWidget> parentView_;  // the container
    VRXtimeAxisDelegate *timeDelegte_ = nullptr;
    QStringList pbTypeArr_;
    bool isEnable_ = true;
    // Gesture state: 0 idle, 1 item pressed, 2 moved inside the row, 3 dragged out.
    int isDoing_ = 0;
    bool isDraging_ = false;
    bool highlighted_ = false;
    QRectF dragRect_;
    QPointF orgMousePoint_;  // container points
    std::shared_ptr<VRXtimeAxisDataInfo> mouseDownDataInfo_;
    VRXmoveView *moveView_ = nullptr;
};
