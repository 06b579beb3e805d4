#pragma once
// The timeline container: the document view of the timeline's scroll view,
// holding the ruler, the playhead and the four rows. Reads the timeline's
// skin settings and images, builds the rows, turns the shell's zoom step into
// the seconds-per-point factor of all rows, draws the background and the
// ruler, keeps the playhead within its range and visible after a zoom,
// splits the item under the playhead, and passes the rows' reports on to the
// editor's delegate. The shell gives it its scroll view, delegate, undo
// registrar, skin folder and zoom step. Main thread.
#include "TimeAxisSettings.h"
#include "TimeAxisZoom.h"

#include <QImage>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include <array>
#include <memory>

class QUndoStack;
class TimeAxisUndoRegistrar;
class TimeAxisUndoStack;
class VRXtimeAxisDataInfo;
class VRXtimeAxisDelegate;
class VRXtimeAxisView;
class VRXtimeImageView;
class VRXTimeLineView;
namespace dragdrop {
class DragSession;
class PoofEffect;
}  // namespace dragdrop

// The item images every item view takes when it is made (process-wide).
struct TimeAxisItemImages {
    QImage leftBtn;      // "VRXTimeAxis_btnLeft.png": left handle of a trimmed edge
    QImage leftBtnEnd;   // "VRXTimeAxis_btnLeftEnd.png": left handle at the clip's start
    QImage rightBtn;     // "VRXTimeAxis_btnRight.png"
    QImage rightBtnEnd;  // "VRXTimeAxis_btnRightEnd.png": right handle at the clip's end
    QImage itemBg;       // "VRXTimeAxis_itemBg.png"
};

class VRXtimeParentView : public QWidget {
    Q_OBJECT
public:
    explicit VRXtimeParentView(QWidget *parent = nullptr);
    ~VRXtimeParentView() override;

    static const TimeAxisItemImages &itemImages();

    // ---- set-up and commands (the shell) ----
    void setConScrollV(QScrollArea *scrollView) { conScrollV_ = scrollView; }
    void setDelegte(VRXtimeAxisDelegate *delegate);
    // The main window's undo stack (the shell owns it): every registration
    // of the rows becomes one of its commands, and the rows run their undo
    // operations from it. Replaces a registrar given before.
    void setUndoManager(QUndoStack *stack);
    QUndoStack *undoManager() const;
    // Another registrar instead (not owned; tests record with one).
    // Registrations made without any are dropped.
    void setUndoRegistrar(TimeAxisUndoRegistrar *registrar);
    TimeAxisUndoRegistrar *undoRegistrar() const { return undoRegistrar_; }
    // What starts the system drag of an item dragged out of a row and the
    // poof of one let go outside the timeline, handed to every row (not
    // owned; none for the defaults).
    void setDragSession(dragdrop::DragSession *session);
    void setPoofEffect(dragdrop::PoofEffect *poof);
    // The folder with its trailing separator. The same folder again does
    // nothing; another one first clears the rows and the undo history.
    void setSkinPath(const QString &folder);
    const QString &skinPath() const { return skinPath_; }
    void setBgImage(const QImage &image);
    void setSetp(int step);
    void setCurrTime(float seconds);
    float getCurrTime() const { return currtime_; }
    void setPlayMode(int mode);
    int playMode() const { return playMode_; }
    void setTrim(int flag);
    bool deleteCurrentView();
    void clearAllDataView();
    void removeAllundoAction();

    // ---- queries ----
    VRXtimeAxisView *getTimeViewByID(const QString &id) const;
    VRXtimeAxisView *getVideoTimeView() const;
    VRXtimeImageView *getCurrentView() const;
    VRXtimeImageView *getFirstView() const;
    bool isHaveFiles() const;
    // The rows in the order "AxisVideo", "AxisVideoB", "AxisText", "AxisAudio".
    const std::array<VRXtimeAxisView *, 4> &rows() const { return subViewArr_; }
    // The visible row under a point of this widget (top-left); none there.
    VRXtimeAxisView *rowAt(const QPointF &point) const;
    VRXTimeLineView *timeLineView() const { return timeLineView_; }
    const TimeAxisZoom &zoom() const { return zoom_; }
    const TimeAxisSettings &settings() const { return settings_; }
    const QRectF &sliderRec() const { return sliderRec_; }
    double sliderHarwidth() const { return sliderHarwidth_; }
    // The time the playhead shows, seconds.
    float playheadTime() const;

    // ---- selection ----
    void selectItemView(VRXtimeImageView *view, bool needCallDelegate = false);
    void unSelectAllItem();

    // ---- from the rows and the playhead ----
    void setOtherVRXtimeAxisViewUnSelect(VRXtimeAxisView *row);
    void setOtherVRXtimeAxisViewSelect(VRXtimeAxisView *row);
    void setCurrentImageView(VRXtimeImageView *view) { setCurrentView(view); }
    void setCurrentView(VRXtimeImageView *view);
    void selectItem(VRXtimeImageView *view, double x, double width);
    void vrxchangeFrameEvent();
    void VRXtimeImageViewClick(VRXtimeImageView *view, VRXtimeImageView *same);
    void timeAxisViewDataChanged(VRXtimeAxisView *row);
    void timeAxisViewDidDelItem(VRXtimeAxisView *row);
    void VRXDeleteTimeImageViewClick(VRXtimeAxisView *row, std::shared_ptr<VRXtimeAxisDataInfo> record);
    void addItemViewFinish(VRXtimeImageView *view, const QString &viewID);
    // timeAxisView:didAddTransitionToView:
    void timeAxisView(VRXtimeAxisView *row, VRXtimeImageView *view);
    // Scrolls the scroll view so that a container point (bottom-left) shows.
    void autoscroll(const QPointF &point);
    // Updates the playhead's range (setTimeLineArea).
    void setTimeLineArea();
    // Scrolls to the playhead after a zoom (setCurrArea).
    void setCurrArea();

    // Moves the playhead to x (setSliderPoint:), through its range check.
    void setSliderPoint(double x);
    // A press outside the playhead, at a container point (bottom-left).
    void mouseDown(const QPointF &point);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void loadImages();
    void initAxis();
    void initTimeLineView();
    void layOutChildren();
    double visibleHeight() const;
    double viewWidth() const;
    VRXtimeAxisView *rowOf(const VRXtimeImageView *view) const;
    // The current item while it is in a row.
    VRXtimeImageView *currentInRow() const;
    // The playhead takes the mouse with a current item, in play mode, or
    // while the rows hold anything.
    void enablePlayhead();
    void drawRuler(class QPainter &painter);

    VRXtimeAxisDelegate *timeDelegte_ = nullptr;
    TimeAxisUndoRegistrar *undoRegistrar_ = nullptr;
    std::unique_ptr<TimeAxisUndoStack> undoStack_;  // over the shell's stack
    dragdrop::DragSession *dragSession_ = nullptr;
    dragdrop::PoofEffect *poof_ = nullptr;
    QPointer<QScrollArea> conScrollV_;
    QString skinPath_;
    TimeAxisSettings settings_;
    TimeAxisZoom zoom_;
    QImage bgImage_;
    float currtime_ = 0;
    double sliderHarwidth_ = 0;
    float CurrSrollWidth_ = 10;
    int playMode_ = 0;
    QRectF sliderRec_;
    std::array<VRXtimeAxisView *, 4> subViewArr_{};
    QPointer<QWidget> currentView_;  // an item view, not owned
    VRXTimeLineView *timeLineView_ = nullptr;
};
