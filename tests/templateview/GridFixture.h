// A grid list as an owner sets it up (in a shown window, given a descriptor
// written at test time, its delegates and the drag stand-ins), an owner that
// records every report, a fake drag session and a counting poof, descriptor
// and image files made at test time, and synthesized mouse events.
#pragma once

#include "DragDrop.h"
#include "ImageItemView.h"
#include "TestSupport.h"
#include "VRXViewList.h"
#include "VRXViewListDelegate.h"
#include "VRXViewListInfo.h"

#include <QMimeData>
#include <QMouseEvent>
#include <QPair>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gridtest {

// Descriptor entries: key and text (numbers as text, as the skin writes them).
using Entries = QList<QPair<QString, QString>>;

// Every report as a line, cells named by their record (a text):
// "click r2", "delete r1", "exchange 0 1", "pasteboard r1", "right list",
// "right cell r1", "double r1", "unselect", "files a.mov b.mov".
class RecordingOwner : public VRXViewListOwner, public VRXViewListTemplateDelegate {
public:
    ImageItemView *initImageItemView() override { return factory ? factory() : nullptr; }
    void itemViewClick(VRXViewList *list, ImageItemView *cell) override;
    void VRXViewListDeleteSeleteView(ImageItemView *cell) override;
    void exchangeNodeInfo(VRXViewList *list, int lower, int upper) override;
    void initVRXViewListPB(QMimeData *data, ImageItemView *cell) override;
    void VRXViewListRightMouseDownClick(VRXViewList *list, QMouseEvent *event) override;
    void andViewByPb(const QStringList &paths) override;
    void VRXViewListDoubleClickInView(ImageItemView *cell) override;
    void VRXViewListRightMouseDownClick(ImageItemView *cell, QMouseEvent *event) override;
    void reloadViewListData(ImageItemView *cell, const QVariant &record) override;
    void setOtherTemplateViewListUnSelect(VRXViewList *list) override;

    std::vector<std::string> reports;
    QStringList droppedPaths;
    // The format the owner declares for a drag out (a list's drag type lets
    // it reorder).
    QString pasteType = QStringLiteral("application/x-test-cell");
    std::function<ImageItemView *()> factory;
    // Pictures handed to cells on demand, by record.
    std::function<QImage(const QVariant &)> picture;
};

// Runs no system drag: records what it was given and ends where told.
class FakeDragSession : public dragdrop::DragSession {
public:
    dragdrop::DragResult exec(QWidget *source, QMimeData *data, const QPixmap &picture, QPoint hotSpot,
                              Qt::DropActions actions) override;

    int starts = 0;
    QStringList formats;  // of the data when the drag started
    QSize pictureSize;
    QPoint hotSpot;
    QPoint endPoint;  // global
    std::function<void()> during;
};

class CountingPoof : public dragdrop::PoofEffect {
public:
    void show(QPoint globalPoint) override
    {
        ++shown;
        at = globalPoint;
    }
    int shown = 0;
    QPoint at;
};

// Writes an XML property list of text entries; returns its path.
QString writeDescriptor(const std::string &folder, const Entries &entries, const QString &name = "list.plist");
// Writes a solid image; returns its file name.
QString writeImage(const std::string &folder, const QString &name, QSize size, QColor colour);
// Records "r1" .. "rN".
QVariantList records(int count, int first = 1);

// A list of the visible area `frame` in a shown 800 x 600 window at
// (100, 100), reading a descriptor of `entries`, its owner as delegate, main
// and template delegate, a fake drag session, a counting poof, cells moving
// at once.
struct Grid {
    explicit Grid(const Entries &entries, QRect frame = QRect(0, 0, 300, 200));
    ~Grid();
    ImageItemView *cell(int index) const { return list->imageArray().at(index); }
    // The records of the cells in display order, joined by spaces.
    std::string order() const;
    std::vector<int> xs() const;  // of every cell
    // Selects the cell in its list and puts the pointer over it, as asked.
    void putInState(ImageItemView *cell, bool select, bool hover);

    testsupport::TempDir dir;
    RecordingOwner owner;  // outlives the list
    std::shared_ptr<FakeDragSession> session = std::make_shared<FakeDragSession>();
    std::shared_ptr<CountingPoof> poof = std::make_shared<CountingPoof>();
    QWidget window;
    VRXViewList *list = nullptr;
    std::shared_ptr<VRXViewListInfo> info;
};

// The cell rectangle (10, 10, 90, 80): pitch 100 across, 90 down.
Entries cellRect10();

// Mouse events at a point of a widget (its own coordinates), with the global
// position a real event would carry.
void mouse(QWidget *widget, QEvent::Type type, QPointF at, Qt::MouseButton button = Qt::LeftButton,
           Qt::MouseButtons held = Qt::LeftButton);
// The same handed to the widget directly: Qt's delivery rounds a move's
// global position to whole points, the platform's own events keep fractions.
void mouseExactly(QWidget *widget, QEvent::Type type, QPointF at, Qt::MouseButton button = Qt::LeftButton,
                  Qt::MouseButtons held = Qt::LeftButton);
void click(QWidget *widget, QPointF at, Qt::MouseButton button = Qt::LeftButton);
void doubleClick(QWidget *widget, QPointF at);
void enter(QWidget *widget);
void leave(QWidget *widget);

// Rounds of the event loop until `check` holds (bounded).
bool eventually(const std::function<bool()> &check);

}  // namespace gridtest
