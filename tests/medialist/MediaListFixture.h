// What the media list and storyboard tests share: descriptors written at
// test time (property lists and plain-colour images), delegates that record
// every report as a line, a drag session that runs a test's script instead
// of a system drag, a poof that counts, and synthesized mouse and drag events.
#pragma once

#include "DragDrop.h"
#include "TableViewDelegate.h"
#include "TestApplication.h"
#include "TestSupport.h"
#include "TransitionListViewDelegate.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TableItemView;
class TransitionItemView;

namespace medialisttest {

// An XML property list of `entries` (texts, integers, booleans) at `path`.
void writePlist(const std::string &path, const QVariantMap &entries);
// A plain-colour PNG at `path`.
void writeImage(const std::string &path, QSize size, QColor colour);
QImage plainImage(QSize size, QColor colour);
// A test picture: a gradient starting at `hue` with the number n in white.
QImage numberedPicture(int n, QSize size, int hue);

// The colour at a point of a widget as drawn offscreen.
QColor pixelOf(QWidget *widget, QPoint at);

// A media list's delegate: every report as "<report> <argument>", the
// argument being the cell's title (field 1's text, else its node's index in
// `nodes`, else "add") or the list's view id.
class RecordingTableDelegate : public TableViewDelegate {
public:
    void tableViewDeleteSeleteView(TableItemView *cell) override;
    void tableViewRightMouseDownClick(QWidget *view, QMouseEvent *event) override;
    void initTableViewPB(QMimeData *data, TableItemView *cell) override;
    void addTableItemViewByPb(const QStringList &paths, TableView *list) override;
    void selectViewChanged(TableView *list, TableItemView *cell) override;
    void doubleClickInView(TableView *list) override;
    void selectTableListItem(TableItemView *cell, const TableNode &node) override;
    void reloadTableListData(TableItemView *cell, const TableNode &node) override;
    void tableItemViewAddButtonClick(TableItemView *cell) override;
    void tableItemViewButtonClick(TableItemView *cell, const TableNode &node, int buttonIndex) override;
    void preButtonClick(TableItemView *cell) override;
    void nextButtonClick(TableItemView *cell) override;

    std::string name(QWidget *view) const;

    std::vector<std::string> reports;
    std::vector<TableNode> nodes;
    QStringList droppedPaths;
    bool recordRedraws = false;
    // Thumbnails the redraws hand out, by node index (none: no thumbnail).
    std::vector<QImage> thumbnails;
    std::vector<QString> titles;
    // What the drag start writes (a format with empty data; none: nothing).
    QString dragFormat;
};

// A storyboard's and its cells' delegate, recording as above with a cell
// named "cell <index>" (or "cell ?" when it is no longer in the storyboard).
class RecordingStoryboardDelegate : public TransitionListViewDelegate, public TransitionItemViewDelegate {
public:
    void transitionItemViewClick(TransitionListView *storyboard, TransitionItemView *cell) override;
    void exchangeTransitionItemView(TransitionListView *storyboard, int index1, int index2) override;
    void initTransitionListViewPB(QMimeData *data, TransitionItemView *cell) override;
    void transitionDeleteSeleteView(TransitionItemView *cell) override;
    void transitionViewRightMouseDownClick(QWidget *view, QMouseEvent *event) override;
    void reloadTransitionItemView(TransitionItemView *cell, VRXtimeImageView *node) override;
    bool transitionItemViewCanAcceptDrap(TransitionItemView *cell) override;
    void updateTransitionItemView(TransitionItemView *cell, const QMimeData *data) override;

    std::string name(TransitionItemView *cell) const;

    TransitionListView *storyboard = nullptr;
    std::vector<std::string> reports;
    // Cells up to this index accept drops (the editor allows the clip cells
    // and the first empty one).
    int acceptUpTo = 1000;
    // Run inside updateTransitionItemView (the editor rebuilds there).
    std::function<void()> onUpdate;
    // Pictures the redraws hand out: a clip's and its transition's, and the
    // empty cell's.
    std::function<void(TransitionItemView *, VRXtimeImageView *)> onReload;
};

// A drag session that runs `script` (with the drag's data) instead of a
// system drag and ends where the script says.
class FakeDragSession : public dragdrop::DragSession {
public:
    dragdrop::DragResult exec(QWidget *source, QMimeData *data, const QPixmap &picture, QPoint hotSpot,
                              Qt::DropActions actions) override;

    int starts = 0;
    QPixmap picture;
    QPoint hotSpot;
    std::unique_ptr<QMimeData> data;
    std::function<QPoint(QWidget *source, QMimeData *data)> script;
};

class CountingPoof : public dragdrop::PoofEffect {
public:
    void show(QPoint globalPoint) override
    {
        ++shows;
        at = globalPoint;
    }
    int shows = 0;
    QPoint at;
};

// Mouse events at a point of a widget, through the application (an ignored
// press goes on to the parent, as a real one).
void mouse(QWidget *widget, QEvent::Type type, QPointF at, Qt::MouseButton button = Qt::LeftButton);
void press(QWidget *widget, QPointF at, Qt::MouseButton button = Qt::LeftButton);
void dragTo(QWidget *widget, QPointF at);

// A drag's enter, move or drop at a point of a widget, carrying `data`;
// whether it ended accepted, and with which action. As with a real drag, an
// enter or move that a widget ignores goes on to its parents, and a drop goes
// to the widget that took the last enter or move, whatever widget it is sent to.
struct DragAnswer {
    bool accepted = false;
    Qt::DropAction action = Qt::IgnoreAction;
};
DragAnswer dragEnter(QWidget *widget, QPointF at, const QMimeData &data);
DragAnswer dragMove(QWidget *widget, QPointF at, const QMimeData &data);
DragAnswer drop(QWidget *widget, QPointF at, const QMimeData &data);
// Data of one format with an empty payload.
std::unique_ptr<QMimeData> typeOnly(const QString &format);

}  // namespace medialisttest
