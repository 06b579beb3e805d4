// A timeline as the editor sets it up (a container in a scroll view, given a
// delegate, an undo recorder or an undo stack, a skin folder and zoom steps),
// a delegate that records every report, records for the rows, skins made at
// test time, synthesized mouse and drag events, a drag session and a poof
// that record instead of acting, and the rows' records as comparable states.
#pragma once

#include "DragDrop.h"
#include "TestApplication.h"
#include "TestSupport.h"
#include "TimeAxisUndo.h"
#include "VRXTimeLineView.h"
#include "VRXtimeAxisDataInfo.h"
#include "VRXtimeAxisDelegate.h"
#include "VRXtimeAxisView.h"
#include "VRXtimeImageView.h"
#include "VRXtimeParentView.h"

#include <QApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollArea>
#include <QUndoStack>

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace timelinetest {

// Every report as a line: "<report> <row id or item title>".
class RecordingDelegate : public VRXtimeAxisDelegate {
public:
    void selectItemView_andDataInfo(VRXtimeImageView *view, std::shared_ptr<VRXtimeAxisDataInfo> record) override;
    bool answersSelectItemView() const override { return answerSelect; }
    void timeAxisViewDataChanged(VRXtimeAxisView *row) override;
    void timeAxisViewDidDelItem(VRXtimeAxisView *row) override;
    void VRXDeleteTimeImageViewClick(VRXtimeAxisView *row, std::shared_ptr<VRXtimeAxisDataInfo> record) override;
    void addItemViewFinish(VRXtimeImageView *view, const QString &viewID) override;
    void timeAxisViewDidAddTransition(VRXtimeImageView *view) override;
    void timeAxisViewWillDeleteTransfer(VRXtimeImageView *view) override;
    bool answersTimeAxisViewWillDeleteTransfer() const override { return answerWillDelete; }
    void changeTimeEvent(float seconds) override;

    std::vector<std::string> reports;
    std::vector<float> times;  // of changeTimeEvent
    bool answerSelect = true;
    bool answerWillDelete = true;
    std::function<void(VRXtimeImageView *, const QString &)> onAdd;
};

// A skin folder: settings and the timeline's images, drawn at test time.
void makeSkin(const std::string &folder, int needleHeight, const QString &settings = QString());

// Starts no system drag: records what it was given, runs `during` (which may
// send drag events to the rows, as a drag over them would) and ends at
// `endPoint` with the action `during` gives (none without it).
class FakeDragSession : public dragdrop::DragSession {
public:
    dragdrop::DragResult exec(QWidget *source, QMimeData *data, const QPixmap &picture, QPoint hotSpot,
                              Qt::DropActions actions) override;

    std::function<Qt::DropAction(const QMimeData &)> during;
    QPoint endPoint;  // global
    int starts = 0;
    QWidget *source = nullptr;
    QStringList formats;
    std::map<QString, QByteArray> payload;
    QImage picture;
    QPoint hotSpot;
    Qt::DropActions actions;
};

// Counts the poofs instead of showing them.
class CountingPoof : public dragdrop::PoofEffect {
public:
    void show(QPoint globalPoint) override
    {
        ++count;
        at = globalPoint;
    }
    int count = 0;
    QPoint at;
};

struct Timeline {
    enum class Undo { Recorder, Stack };
    // `skin` empty: a folder without any skin file. With Undo::Stack the
    // container works over `stack`, as over the main window's.
    explicit Timeline(const std::string &skin = std::string(), int width = 800, int height = 182,
                      Undo undoKind = Undo::Recorder);
    ~Timeline();
    VRXtimeAxisView *row(const char *id) const { return container->getTimeViewByID(QString::fromLatin1(id)); }
    // Adds a clip record to a row and clears the reports and registrations it made.
    VRXtimeImageView *add(const char *rowId, std::shared_ptr<VRXtimeAxisDataInfo> record);
    // Forgets the reports and the history so far.
    void forget();

    TestApplication<QApplication> app;
    testsupport::TempDir dir;
    QScrollArea area;
    VRXtimeParentView *container = nullptr;
    RecordingDelegate delegate;
    TimeAxisUndoRecorder undo;
    QUndoStack stack;
    FakeDragSession session;
    CountingPoof poof;
};

// A timeline 200 points tall whose playhead needle (11 points wide) spans
// it; the playhead starts at 0, its needle over the rows' start.
struct PlayheadTimeline : Timeline {
    PlayheadTimeline() : Timeline(skinFolder(), 800, 200) {}
    static std::string skinFolder();
    VRXTimeLineView *playhead() const { return container->timeLineView(); }
    // A point in the playhead's grip (its own top-left coordinates).
    QPointF grip() const { return QPointF(5, 5); }
};

// ---- drags over the rows (synthetic Qt events at a row's x, halfway up) ----
// A drag payload: `record`'s keyed archive under `type`.
std::unique_ptr<QMimeData> payload(const QString &type, const VRXtimeAxisDataInfo &record);
// Enters the row (and moves once); whether the row took the drag.
bool dragEnter(VRXtimeAxisView *row, const QMimeData &data, double rowX);
bool dragMove(VRXtimeAxisView *row, const QMimeData &data, double rowX);
void dragLeave(VRXtimeAxisView *row);
// Whether the row took the drop.
bool drop(VRXtimeAxisView *row, const QMimeData &data, double rowX);
// Enter, move and drop at rowX; false when the enter or the drop was refused.
bool dragAndDrop(VRXtimeAxisView *row, const QMimeData &data, double rowX);

// ---- item gestures with synthesized mouse events (hover first) ----
// The point of an item's widget at row x (halfway up).
QPointF itemAt(VRXtimeImageView *view, double rowX);
// Hover, press at row x `from`, moves to each x, release at the last.
void dragItem(VRXtimeImageView *view, double from, const std::vector<double> &to, bool release = true);

// ---- states -----------------------------------------------------------------------
struct ItemState {
    std::string name;
    float start = 0, length = 0, in = 0, out = 0;
    int transitionID = 0;
    float transitionLength = 0;
};
bool operator==(const ItemState &a, const ItemState &b);  // times to 0.001 s
std::ostream &operator<<(std::ostream &out, const ItemState &s);
// Each row's records in time order (getViewData) and the current item.
struct TimelineState {
    std::map<std::string, std::vector<ItemState>> rows;
    std::string current;
    bool operator==(const TimelineState &other) const = default;
};
std::ostream &operator<<(std::ostream &out, const TimelineState &s);
TimelineState stateOf(const Timeline &t);
// The titles of a row's items in time order.
std::vector<std::string> titles(VRXtimeAxisView *row);

// The pasteboard types and the points per second at zoom step 48.
inline const QString kVideoType = QStringLiteral("VRXtime_Video_pbtype");
inline const QString kAudioType = QStringLiteral("VRXtime_Audio_pbtype");
inline const QString kTextType = QStringLiteral("VRXtime_Text_pbtype");
inline const QString kTransitionType = QStringLiteral("VRXtime_Tranlation_pbtype");
constexpr double kPointsPerSecond = 4;

std::shared_ptr<VRXtimeAxisDataInfo> record(const char *name, float start, float length, int type = 1);
// A transition template as the transition list's drag carries it.
std::shared_ptr<VRXtimeAxisDataInfo> transitionRecord(float seconds, int templateID = 90007);
// The row's item with that title; none when it has none.
VRXtimeImageView *named(VRXtimeAxisView *row, const char *title);
// The undo operations recorded, by name.
std::vector<std::string> operations(const TimeAxisUndoRecorder &undo);
// Sends a mouse event at a point of the widget (its own top-left coordinates).
void mouse(QWidget *widget, QEvent::Type type, QPointF at, Qt::MouseButtons buttons = Qt::LeftButton);
// Points of an item's widget that lie `fromLeft` points right of its left edge.
QPointF itemPoint(VRXtimeImageView *view, double fromLeft);

}  // namespace timelinetest
