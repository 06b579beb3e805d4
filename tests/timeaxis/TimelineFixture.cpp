/*
 * Drives a timeline in tests with synthesized events and records what comes back. A Timeline sets
 * up the view inside a scroll area and connects it to a recording delegate, an undo stack or
 * recorder, a fake drag session and a fake poof effect. Records go in through add, which wipes the
 * log afterwards, so a test sees just what its own gestures cause. The mouse and drag helpers take
 * x in row coordinates, turn it into widget points and send Qt events synchronously. Results are
 * read back as report strings, title lists or whole-timeline snapshots.
 */
#include "TimelineFixture.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace timelinetest {

namespace {
// A null view reads as "none", which lets a test expect "didAddTransition none" when a transition
// attached to nothing.
std::string titleOf(VRXtimeImageView *view)
{
    return view ? view->textStr.toStdString() : std::string("none");
}
std::string idOf(VRXtimeAxisView *row)
{
    return row ? row->viewID().toStdString() : std::string("none");
}
}  // namespace

void RecordingDelegate::selectItemView_andDataInfo(VRXtimeImageView *view, std::shared_ptr<VRXtimeAxisDataInfo>)
{
    reports.push_back("select " + titleOf(view));
}
void RecordingDelegate::timeAxisViewDataChanged(VRXtimeAxisView *row)
{
    reports.push_back("dataChanged " + idOf(row));
}
void RecordingDelegate::timeAxisViewDidDelItem(VRXtimeAxisView *row)
{
    reports.push_back("didDel " + idOf(row));
}
// The name comes from the record, not from a view. With a null record the report ends in the space
// after the row's id.
void RecordingDelegate::VRXDeleteTimeImageViewClick(VRXtimeAxisView *row, std::shared_ptr<VRXtimeAxisDataInfo> r)
{
    reports.push_back("delete " + idOf(row) + " " + (r ? r->nameStr.toStdString() : std::string()));
}
void RecordingDelegate::addItemViewFinish(VRXtimeImageView *view, const QString &viewID)
{
    // The report is pushed before the hook runs, so whatever the hook sets off is logged after
    // this line.
    reports.push_back("added " + viewID.toStdString() + " " + titleOf(view));
    if (onAdd)
        onAdd(view, viewID);
}
void RecordingDelegate::timeAxisViewDidAddTransition(VRXtimeImageView *view)
{
    reports.push_back("didAddTransition " + titleOf(view));
}
void RecordingDelegate::timeAxisViewWillDeleteTransfer(VRXtimeImageView *view)
{
    reports.push_back("willDeleteTransfer " + titleOf(view));
}
// The text leaves the seconds out; they go to times, so order and values can be checked
// separately.
void RecordingDelegate::changeTimeEvent(float seconds)
{
    reports.push_back("changeTime");
    times.push_back(seconds);
}

void makeSkin(const std::string &folder, int needleHeight, const QString &settings)
{
    // ASSERT_TRUE returns from the lambda alone: a failed save marks the test as failed, but the
    // remaining images are still written.
    auto save = [&](const char *name, const QImage &image) {
        ASSERT_TRUE(image.save(QString::fromStdString(folder + "/" + name)));
    };
    auto filled = [](int w, int h, QColor color) {
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(color);
        return image;
    };
    QImage needle = filled(11, needleHeight, Qt::transparent);
    {
        // The inner block ends the painter before the image is saved.
        QPainter p(&needle);
        p.fillRect(QRect(0, 0, 11, 14), QColor(230, 40, 40));
        // Column 5 is the middle of the 11 columns 0 to 10, so the thin line runs down from the
        // centre of the 14-high head.
        p.fillRect(QRect(5, 0, 1, needleHeight), QColor(230, 40, 40));
    }
    save("VRXTimeAxis_Line.png", needle);
    QImage bg(64, 64, QImage::Format_ARGB32);
    {
        QPainter p(&bg);
        QLinearGradient g(0, 0, 0, 64);
        g.setColorAt(0, QColor(70, 70, 78));
        g.setColorAt(1, QColor(40, 40, 46));
        p.fillRect(bg.rect(), g);
    }
    save("VRXTimeAxis_Bg.png", bg);
    save("VRXTimeAxis_Bg2.png", bg);
    save("VRXTimeAxis_itemBg.png", filled(16, 40, QColor(60, 90, 150)));
    save("VRXTimeAxis_btnLeft.png", filled(8, 20, QColor(240, 240, 240)));
    save("VRXTimeAxis_btnLeftEnd.png", filled(8, 20, QColor(240, 200, 60)));
    save("VRXTimeAxis_btnRight.png", filled(8, 20, QColor(240, 240, 240)));
    save("VRXTimeAxis_btnRightEnd.png", filled(8, 20, QColor(240, 200, 60)));
    // A null string writes no settings file, while an empty but non-null one writes an empty file.
    if (!settings.isNull()) {
        QFile f(QString::fromStdString(folder + "/VRXComponent-setting.plist"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(settings.toUtf8());
    }
}

Timeline::Timeline(const std::string &skin, int width, int height, Undo undoKind)
{
    area.resize(width, height + 40);
    container = new VRXtimeParentView;
    container->resize(width, height);
    // From here the scroll area owns the container; the destructor has to take it back before
    // deleting it.
    area.setWidget(container);
    area.show();
    // The editor's order of set-up.
    container->setConScrollV(&area);
    container->setSetp(80);
    container->setDelegte(&delegate);
    if (undoKind == Undo::Stack)
        container->setUndoManager(&stack);
    else
        container->setUndoRegistrar(&undo);
    container->setDragSession(&session);
    container->setPoofEffect(&poof);
    // The trailing slash is added here, so callers pass a plain folder. An empty skin stands for
    // the fixture's own dir.
    container->setSkinPath(QString::fromStdString((skin.empty() ? dir.path() : skin) + "/"));
    // Step 48 is 0.25 s per point, so a 10 s item is 40 points wide; the positions in the drag
    // tests rest on this.
    container->setSetp(48);
    // Set-up may already have reported something; a test starts from an empty log.
    delegate.reports.clear();
    delegate.times.clear();
}

Timeline::~Timeline()
{
    // Undo steps can refer to views taken out of their rows, so both histories are emptied while
    // the container still exists.
    stack.clear();
    undo.removeAllActions();
    delete area.takeWidget();
    // No event loop runs here, so objects waiting on deleteLater are flushed by hand before the
    // members go away.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::string PlayheadTimeline::skinFolder()
{
    // One skin for the whole binary, removed when the process exits.
    static testsupport::TempDir skin;
    // makeSkin returns nothing; the comma expression gives the static a value, so the skin is
    // drawn once, on the first call.
    static const bool made = (makeSkin(skin.path(), 200), true);
    (void)made;
    return skin.path();
}

// Returns null for an unknown row id. The view is found through the row's selection, so this
// relies on addItem leaving the new item selected.
VRXtimeImageView *Timeline::add(const char *rowId, std::shared_ptr<VRXtimeAxisDataInfo> r)
{
    VRXtimeAxisView *target = row(rowId);
    if (!target)
        return nullptr;
    target->addItem(r);
    VRXtimeImageView *view = target->getSeleteView();
    // Drops the reports and undo steps of the add itself, so after one drag a test can expect a
    // stack count of 1.
    forget();
    return view;
}

void Timeline::forget()
{
    delegate.reports.clear();
    delegate.times.clear();
    undo.removeAllActions();
    stack.clear();
}

// Takes ownership of the data and frees it on return, so formats and bytes are copied into members
// for checks made later.
dragdrop::DragResult FakeDragSession::exec(QWidget *from, QMimeData *data, const QPixmap &image, QPoint hot,
                                           Qt::DropActions offered)
{
    std::unique_ptr<QMimeData> owned(data);
    ++starts;
    source = from;
    formats = data->formats();
    payload.clear();
    for (const QString &format : formats)
        payload[format] = data->data(format);
    picture = image.toImage();
    hotSpot = hot;
    actions = offered;
    dragdrop::DragResult result;
    result.endPoint = endPoint;
    if (during)
        result.action = during(*data);
    return result;
}

std::unique_ptr<QMimeData> payload(const QString &type, const VRXtimeAxisDataInfo &record)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(type, VRXtimeAxisDataInfo::objectToData(&record));
    return data;
}

namespace {
QPointF rowWidgetPoint(VRXtimeAxisView *row, double rowX)
{
    return QPointF(rowX, row->height() / 2.0);
}
}  // namespace

// Like a real drag, moves follow only an accepted enter. The result is that of the first move, so
// true means the row accepted both.
bool dragEnter(VRXtimeAxisView *row, const QMimeData &data, double rowX)
{
    const QPoint at = rowWidgetPoint(row, rowX).toPoint();
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(row, &enter);
    if (!enter.isAccepted())
        return false;
    return dragMove(row, data, rowX);
}

bool dragMove(VRXtimeAxisView *row, const QMimeData &data, double rowX)
{
    QDragMoveEvent move(rowWidgetPoint(row, rowX).toPoint(), Qt::CopyAction | Qt::MoveAction, &data,
                        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(row, &move);
    return move.isAccepted();
}

void dragLeave(VRXtimeAxisView *row)
{
    QDragLeaveEvent leave;
    QApplication::sendEvent(row, &leave);
}

// Sends the drop alone; call dragEnter first to have the row in its hovering state.
bool drop(VRXtimeAxisView *row, const QMimeData &data, double rowX)
{
    QDropEvent event(rowWidgetPoint(row, rowX), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(row, &event);
    return event.isAccepted();
}

bool dragAndDrop(VRXtimeAxisView *row, const QMimeData &data, double rowX)
{
    if (!dragEnter(row, data, rowX))
        return false;
    return drop(row, data, rowX);
}

// Row x to item x: for an item at 40, row x 65 becomes 25. It uses the item's present frame, so
// compute it anew after each move.
QPointF itemAt(VRXtimeImageView *view, double rowX)
{
    return QPointF(rowX - view->frameX(), view->height() / 2.0);
}

// Hovers without a button, presses, then moves through the points. The guarded pointer stops the
// sequence if handling an event deletes the view. Each point is converted just before it is sent,
// because a clip may change places midway: row x 81 is 81 inside a clip at 0 but 41 once it sits
// at 40. With release false the gesture stays open for the caller to finish.
void dragItem(VRXtimeImageView *view, double from, const std::vector<double> &to, bool release)
{
    QPointer<VRXtimeImageView> item(view);
    mouse(view, QEvent::MouseMove, itemAt(view, from), Qt::NoButton);
    mouse(view, QEvent::MouseButtonPress, itemAt(view, from));
    for (double x : to)
        if (item)
            mouse(item, QEvent::MouseMove, itemAt(item, x));
    if (release && item)
        mouse(item, QEvent::MouseButtonRelease, itemAt(item, to.empty() ? from : to.back()));
}

// Times match within 0.001 s, which absorbs float rounding after undo and redo; names and
// transition ids must be equal.
bool operator==(const ItemState &a, const ItemState &b)
{
    auto near = [](float x, float y) { return std::fabs(x - y) < 0.001f; };
    return a.name == b.name && near(a.start, b.start) && near(a.length, b.length) && near(a.in, b.in) &&
           near(a.out, b.out) && a.transitionID == b.transitionID && near(a.transitionLength, b.transitionLength);
}

// Used by failed expectations. A 10 s record A at 0 prints as "A @0 +10 [0,10]", with the
// transition added when its id is not zero.
std::ostream &operator<<(std::ostream &out, const ItemState &s)
{
    out << s.name << " @" << s.start << " +" << s.length << " [" << s.in << "," << s.out << "]";
    if (s.transitionID)
        out << " tr " << s.transitionID << "/" << s.transitionLength;
    return out;
}

std::ostream &operator<<(std::ostream &out, const TimelineState &s)
{
    for (const auto &[row, items] : s.rows) {
        out << "\n  " << row << ":";
        for (const ItemState &item : items)
            out << " {" << item << "}";
    }
    return out << "\n  current: " << s.current;
}

TimelineState stateOf(const Timeline &t)
{
    TimelineState state;
    for (VRXtimeAxisView *row : t.container->rows()) {
        // The lookup creates the entry, so an empty row is still part of the snapshot and counts
        // in comparisons.
        std::vector<ItemState> &items = state.rows[row->viewID().toStdString()];
        for (const auto &r : row->getViewData())
            items.push_back({r->nameStr.toStdString(), r->currStartTime, r->currTimeLen, r->startTime, r->endTime,
                             r->transitionID, r->transitionTimeLen});
    }
    VRXtimeImageView *current = t.container->getCurrentView();
    state.current = current ? current->textStr.toStdString() : std::string("none");
    return state;
}

std::vector<std::string> titles(VRXtimeAxisView *row)
{
    std::vector<std::string> names;
    for (VRXtimeImageView *view : row->getSubView())
        names.push_back(view->textStr.toStdString());
    return names;
}

std::shared_ptr<VRXtimeAxisDataInfo> record(const char *name, float start, float length, int type)
{
    auto r = std::make_shared<VRXtimeAxisDataInfo>();
    r->nameStr = QString::fromLatin1(name);
    r->currStartTime = start;
    r->currTimeLen = length;
    // The in and out points span the whole length, so a 10 s record runs from 0 to 10 with
    // videoLen at 60.
    r->startTime = 0;
    r->endTime = length;
    r->videoLen = 60;
    r->type = type;
    QImage thumb(64, 36, QImage::Format_ARGB32);
    thumb.fill(type == 2 ? QColor(60, 170, 90) : type == 5 ? QColor(200, 120, 40) : QColor(90, 140, 210));
    r->image = thumb;
    return r;
}

std::shared_ptr<VRXtimeAxisDataInfo> transitionRecord(float seconds, int templateID)
{
    auto r = std::make_shared<VRXtimeAxisDataInfo>();
    r->nameStr = QStringLiteral("Fade");
    r->type = VRXtimeAxisDataInfo::kTransition;
    r->transitionID = templateID;
    r->currTimeLen = seconds;
    r->transitionTimeLen = seconds;
    QImage thumb(24, 24, QImage::Format_ARGB32);
    thumb.fill(QColor(230, 210, 60));
    r->image = thumb;
    return r;
}

// Gives the first match in the row's order, or null; with repeated titles, index getSubView
// instead.
VRXtimeImageView *named(VRXtimeAxisView *row, const char *title)
{
    for (VRXtimeImageView *view : row->getSubView())
        if (view->textStr == QLatin1String(title))
            return view;
    return nullptr;
}

std::vector<std::string> operations(const TimeAxisUndoRecorder &undo)
{
    std::vector<std::string> names;
    for (const auto &entry : undo.entries())
        names.emplace_back(undoOperationName(entry.operation));
    return names;
}

void mouse(QWidget *widget, QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
{
    // Qt's convention: a move names no changed button and tells the held ones through buttons, and
    // a release no longer counts the button just let go.
    const Qt::MouseButton button =
        type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    if (type == QEvent::MouseButtonRelease)
        buttons = Qt::NoButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Unlike itemAt, the distance is measured from the item's own left edge, not in row coordinates.
QPointF itemPoint(VRXtimeImageView *view, double fromLeft)
{
    return QPointF(fromLeft, view->height() / 2.0);
}

}  // namespace timelinetest
