// A timeline as the editor sets it up (a container in a scroll view, given a
// delegate, an undo recorder, a skin folder and zoom steps), a delegate that
// records every report, records for the rows, skins made at test time, and
// synthesized mouse events.
#pragma once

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
#include <QMouseEvent>
#include <QScrollArea>

#include <functional>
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

struct Timeline {
    // `skin` empty: a folder without any skin file.
    explicit Timeline(const std::string &skin = std::string(), int width = 800, int height = 182);
    ~Timeline();
    VRXtimeAxisView *row(const char *id) const { return container->getTimeViewByID(QString::fromLatin1(id)); }
    // Adds a clip record to a row and clears the reports and registrations it made.
    VRXtimeImageView *add(const char *rowId, std::shared_ptr<VRXtimeAxisDataInfo> record);

    TestApplication<QApplication> app;
    testsupport::TempDir dir;
    QScrollArea area;
    VRXtimeParentView *container = nullptr;
    RecordingDelegate delegate;
    TimeAxisUndoRecorder undo;
};

std::shared_ptr<VRXtimeAxisDataInfo> record(const char *name, float start, float length, int type = 1);
// The undo operations recorded, by name.
std::vector<std::string> operations(const TimeAxisUndoRecorder &undo);
// Sends a mouse event at a point of the widget (its own top-left coordinates).
void mouse(QWidget *widget, QEvent::Type type, QPointF at, Qt::MouseButtons buttons = Qt::LeftButton);
// Points of an item's widget that lie `fromLeft` points right of its left edge.
QPointF itemPoint(VRXtimeImageView *view, double fromLeft);

}  // namespace timelinetest
