/*
 * Drives a real VRXViewList without a system drag or a physical mouse, and turns what the list
 * tells its owner into text lines that a test can compare. A Grid writes its descriptor into a
 * temporary folder, loads it and wires the list to the recording owner, the fake session and the
 * poof; the test then calls initItemView itself to get cells. The event helpers deliver
 * synchronously, so the widget's handler has finished when one returns, while work left to the
 * event loop needs eventually().
 */
#include "GridFixture.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFile>
#include <QImage>

namespace gridtest {
namespace {

std::string name(const ImageItemView *cell)
{
    return cell ? cell->nodeInfo().toString().toStdString() : std::string("none");
}

}  // namespace

void RecordingOwner::itemViewClick(VRXViewList *, ImageItemView *cell)
{
    reports.push_back("click " + name(cell));
}

void RecordingOwner::VRXViewListDeleteSeleteView(ImageItemView *cell)
{
    reports.push_back("delete " + name(cell));
}

void RecordingOwner::exchangeNodeInfo(VRXViewList *, int lower, int upper)
{
    reports.push_back("exchange " + std::to_string(lower) + " " + std::to_string(upper));
}

void RecordingOwner::initVRXViewListPB(QMimeData *data, ImageItemView *cell)
{
    // The format is read from pasteType at this call, so a test can change it until then.
    data->setData(pasteType, cell->nodeInfo().toString().toUtf8());
    reports.push_back("pasteboard " + name(cell));
}

void RecordingOwner::VRXViewListRightMouseDownClick(VRXViewList *, QMouseEvent *)
{
    reports.push_back("right list");
}

void RecordingOwner::andViewByPb(const QStringList &paths)
{
    // The paths are kept apart from the report, whose line is the bare word "files".
    droppedPaths = paths;
    reports.push_back("files");
}

void RecordingOwner::VRXViewListDoubleClickInView(ImageItemView *cell)
{
    reports.push_back("double " + name(cell));
}

void RecordingOwner::VRXViewListRightMouseDownClick(ImageItemView *cell, QMouseEvent *)
{
    reports.push_back("right cell " + name(cell));
}

void RecordingOwner::reloadViewListData(ImageItemView *cell, const QVariant &record)
{
    // A cell that already has a picture keeps it, so an image set by a test beforehand is not
    // replaced.
    if (picture && cell->imageNormal().isNull())
        cell->setImageNormal(picture(record));
}

void RecordingOwner::setOtherTemplateViewListUnSelect(VRXViewList *)
{
    reports.push_back("unselect");
}

dragdrop::DragResult FakeDragSession::exec(QWidget *, QMimeData *data, const QPixmap &picture, QPoint hot,
                                           Qt::DropActions)
{
    ++starts;
    // Copied out now because the data is gone once this returns.
    formats = data->formats();
    pictureSize = picture.size();
    hotSpot = hot;
    // The hook runs while the data still exists, and may still change endPoint, which is read only
    // for the result.
    if (during)
        during();
    // The session owns the data it is handed, so the caller must not delete it again.
    delete data;
    return {endPoint, Qt::CopyAction};
}

QString writeDescriptor(const std::string &folder, const Entries &entries, const QString &name)
{
    QString text = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n");
    // Escaping keeps the XML well formed: a value "a&b" is written as "a&amp;b".
    for (const auto &[key, value] : entries)
        text += QStringLiteral("  <key>%1</key><string>%2</string>\n").arg(key.toHtmlEscaped(), value.toHtmlEscaped());
    text += QStringLiteral("</dict>\n</plist>\n");
    const QString path = QString::fromStdString(folder) + QLatin1Char('/') + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text.toUtf8());
    return path;
}

QString writeImage(const std::string &folder, const QString &name, QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    image.save(QString::fromStdString(folder) + QLatin1Char('/') + name);
    // The bare name, not the path, so that it can serve as an entry of a descriptor in the same
    // folder.
    return name;
}

QVariantList records(int count, int first)
{
    QVariantList list;
    // records(3, 5) gives r5, r6, r7; a count of 0 gives an empty list.
    for (int i = 0; i < count; ++i)
        list.append(QStringLiteral("r%1").arg(first + i));
    return list;
}

Entries cellRect10()
{
    return {{"fameImageRect", "{{10, 10}, {90, 80}}"}};
}

Grid::Grid(const Entries &entries, QRect frame)
{
    window.setGeometry(100, 100, 800, 600);
    info = std::make_shared<VRXViewListInfo>();
    info->initInfo(writeDescriptor(dir.path(), entries));
    // The window owns the list and deletes it; owner is declared before window, so it is destroyed
    // after both.
    list = new VRXViewList(frame, &window);
    list->setViewID(QStringLiteral("TransitionTableView"));
    list->setViewListInfo(info);
    list->setDelegate(&owner);
    list->setMainDelegate(&owner);
    list->setTemplateDelegate(&owner);
    list->setDragSession(session);
    list->setPoofEffect(poof);
    list->setAnimatesFrames(false);
    window.show();
}

Grid::~Grid()
{
    // The list reports nothing while it goes.
    list->setDelegate(nullptr);
    list->setMainDelegate(nullptr);
    list->setTemplateDelegate(nullptr);
}

std::string Grid::order() const
{
    std::string text;
    for (ImageItemView *c : list->imageArray())
        text += (text.empty() ? "" : " ") + c->nodeInfo().toString().toStdString();
    return text;
}

std::vector<int> Grid::xs() const
{
    std::vector<int> out;
    for (ImageItemView *c : list->imageArray())
        out.push_back(c->geometry().x());
    return out;
}

void Grid::putInState(ImageItemView *cell, bool select, bool hover)
{
    if (select)
        list->setSeleteView(cell);
    if (hover)
        enter(cell);
}

void mouse(QWidget *widget, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held)
{
    const QPointF global = widget->mapToGlobal(at);
    // A move is caused by no button; the ones kept down during it are in held.
    const Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : button;
    QMouseEvent event(type, at, widget->window()->mapFromGlobal(global), global, changed, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void mouseExactly(QWidget *widget, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held)
{
    const QPointF global = widget->mapToGlobal(at);
    const Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : button;
    QMouseEvent event(type, at, widget->window()->mapFromGlobal(global), global, changed, held, Qt::NoModifier);
    // QWidget::event is protected but QObject::event is public, so the cast allows the virtual
    // call. Event filters and propagation to the parent are bypassed.
    static_cast<QObject *>(widget)->event(&event);
}

void click(QWidget *widget, QPointF at, Qt::MouseButton button)
{
    mouse(widget, QEvent::MouseButtonPress, at, button, button);
    // The released button no longer counts as held.
    mouse(widget, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

void doubleClick(QWidget *widget, QPointF at)
{
    // The widget gets press, release, double-click, release, the sequence Qt gives for a real
    // double click.
    click(widget, at);
    mouse(widget, QEvent::MouseButtonDblClick, at);
    mouse(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

void enter(QWidget *widget)
{
    // The centre: (45, 40) in a 90 x 80 cell.
    const QPointF inside(widget->width() / 2.0, widget->height() / 2.0);
    QEnterEvent event(inside, inside, widget->mapToGlobal(inside));
    QApplication::sendEvent(widget, &event);
}

void leave(QWidget *widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

bool eventually(const std::function<bool()> &check)
{
    return testsupport::WaitUntil(testsupport::kHangMs, [&] {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        // Outside an event loop's run, objects going later are not deleted by itself.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Checked last, so that it sees the effects of this round's events and deletions.
        return check();
    });
}

}  // namespace gridtest
