/*
 * Writes descriptor files and pictures for a test, records what the views tell their delegates,
 * and sends synthesized mouse and drag events. Events go through QApplication::sendEvent, which
 * returns after the handlers have run, so a test can read `reports` straight after sending one.
 * The delegates build each line with name(), which relies on what the test put into `nodes` or
 * `storyboard` beforehand. When a view starts a drag, the fake session stores the drag's data and
 * runs the test's script in place of a system drag.
 */
#include "MediaListFixture.h"

#include "CheckView.h"
#include "ItemTextField.h"
#include "TableItemView.h"
#include "TableView.h"
#include "TransitionItemView.h"
#include "TransitionListView.h"

#include <QDragEnterEvent>
#include <QFile>
#include <QPainter>
#include <QXmlStreamWriter>

#include <gtest/gtest.h>

namespace medialisttest {

// QVariantMap is sorted by key, so the entries come out in key order, not in the order the test
// lists them. A failed ASSERT leaves only this function; the calling test goes on.
void writePlist(const std::string &path, const QVariantMap &entries)
{
    QByteArray text;
    QXmlStreamWriter xml(&text);
    xml.writeStartDocument();
    xml.writeStartElement("plist");
    xml.writeAttribute("version", "1.0");
    xml.writeStartElement("dict");
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        xml.writeTextElement("key", it.key());
        // The variant's type picks the element: 14 becomes <integer>14</integer>, while "12"
        // becomes <string>12</string>, which lets a test check how a reader treats a number given
        // as text. Types not listed here are written through toString().
        switch (it.value().typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
            xml.writeTextElement("integer", QString::number(it.value().toLongLong()));
            break;
        case QMetaType::Bool:
            // A property list holds a boolean as an empty element named for its value, without
            // text.
            xml.writeEmptyElement(it.value().toBool() ? "true" : "false");
            break;
        default:
            xml.writeTextElement("string", it.value().toString());
        }
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path;
    file.write(text);
}

QImage plainImage(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32);
    // A QImage made from a size and format starts with undefined pixels, so the fill is needed.
    image.fill(colour);
    return image;
}

QImage numberedPicture(int n, QSize size, int hue)
{
    QImage image(size, QImage::Format_ARGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, size.width(), size.height());
    // The remainder keeps both hues in the 0 to 359 that fromHsv accepts: a hue of 350 ends the
    // gradient at 30.
    g.setColorAt(0, QColor::fromHsv(hue % 360, 160, 200));
    g.setColorAt(1, QColor::fromHsv((hue + 40) % 360, 200, 90));
    p.fillRect(image.rect(), g);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(size.height() / 2);
    p.setFont(f);
    p.drawText(image.rect(), Qt::AlignCenter, QString::number(n));
    return image;
}

void writeImage(const std::string &path, QSize size, QColor colour)
{
    // QImage::save takes the format from the file name's suffix, so `path` has to end in .png for
    // a PNG.
    ASSERT_TRUE(plainImage(size, colour).save(QString::fromStdString(path))) << path;
}

QColor pixelOf(QWidget *widget, QPoint at)
{
    // The point is looked up in image pixels, which match widget coordinates at a device pixel
    // ratio of 1.
    return widget->grab().toImage().pixelColor(at);
}

// ---- media list delegate ----------------------------------------------------

std::string RecordingTableDelegate::name(QWidget *view) const
{
    // The code names a cell by its node, not by its title: the node's index in `nodes`, "node"
    // when it is not listed there, "add" when the cell has none. Null and other widgets give "?".
    if (auto *list = qobject_cast<TableView *>(view))
        return list->viewID().toStdString();
    auto *cell = qobject_cast<TableItemView *>(view);
    if (!cell)
        return "?";
    // Null entries are skipped; otherwise one would match a cell without a node and hide its
    // "add".
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i] && nodes[i] == cell->nodeInfo())
            return std::to_string(i);
    return cell->nodeInfo() ? "node" : "add";
}

void RecordingTableDelegate::tableViewDeleteSeleteView(TableItemView *cell)
{
    reports.push_back("tableViewDeleteSeleteView " + name(cell));
}

void RecordingTableDelegate::tableViewRightMouseDownClick(QWidget *view, QMouseEvent *)
{
    reports.push_back("tableViewRightMouseDownClick " + name(view));
}

void RecordingTableDelegate::initTableViewPB(QMimeData *data, TableItemView *cell)
{
    reports.push_back("initTableViewPB " + name(cell));
    if (!dragFormat.isEmpty())
        data->setData(dragFormat, QByteArray());
}

void RecordingTableDelegate::addTableItemViewByPb(const QStringList &paths, TableView *list)
{
    reports.push_back("addTableItemViewByPb " + name(list));
    // Each drop replaces the paths, so only the last one's can be read.
    droppedPaths = paths;
}

void RecordingTableDelegate::selectViewChanged(TableView *, TableItemView *cell)
{
    reports.push_back("selectViewChanged " + name(cell));
}

void RecordingTableDelegate::doubleClickInView(TableView *list)
{
    reports.push_back("doubleClickInView " + name(list));
}

void RecordingTableDelegate::selectTableListItem(TableItemView *cell, const TableNode &)
{
    reports.push_back("selectTableListItem " + name(cell));
}

void RecordingTableDelegate::reloadTableListData(TableItemView *cell, const TableNode &node)
{
    // Off by default, so expected report lists need not count redraws.
    if (recordRedraws)
        reports.push_back("reloadTableListData " + name(cell));
    // There is no break: a node listed twice is handled at each of its indices, where the first
    // thumbnail stays and the last title wins.
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (!node || nodes[i] != node)
            continue;
        // A cell that already has a picture keeps it. `thumbnails` and `titles` may be shorter
        // than `nodes`; the nodes past their end get nothing.
        if (i < thumbnails.size() && cell->tableImageView().isNull())
            cell->setTableImageView(thumbnails[i]);
        if (i < titles.size() && cell->textField1()) {
            cell->textField1()->setText(titles[i]);
            cell->setToolTip(titles[i]);
        }
    }
}

void RecordingTableDelegate::tableItemViewAddButtonClick(TableItemView *cell)
{
    reports.push_back("tableItemViewAddButtonClick " + name(cell));
}

void RecordingTableDelegate::tableItemViewButtonClick(TableItemView *cell, const TableNode &, int buttonIndex)
{
    reports.push_back("tableItemViewButtonClick " + name(cell) + " " + std::to_string(buttonIndex));
}

void RecordingTableDelegate::preButtonClick(TableItemView *cell)
{
    reports.push_back("preButtonClick " + name(cell));
}

void RecordingTableDelegate::nextButtonClick(TableItemView *cell)
{
    reports.push_back("nextButtonClick " + name(cell));
}

// ---- storyboard delegate ------------------------------------------------------

std::string RecordingStoryboardDelegate::name(TransitionItemView *cell) const
{
    // Without a storyboard, the index is -1 as for a cell it does not know, and both read "cell
    // ?".
    const int index = storyboard ? storyboard->getViewIndex(cell) : -1;
    return index < 0 ? "cell ?" : "cell " + std::to_string(index);
}

void RecordingStoryboardDelegate::transitionItemViewClick(TransitionListView *, TransitionItemView *cell)
{
    reports.push_back("transitionItemViewClick " + name(cell));
}

void RecordingStoryboardDelegate::exchangeTransitionItemView(TransitionListView *, int index1, int index2)
{
    reports.push_back("exchangeTransitionItemView " + std::to_string(index1) + " " + std::to_string(index2));
}

void RecordingStoryboardDelegate::initTransitionListViewPB(QMimeData *data, TransitionItemView *cell)
{
    reports.push_back("initTransitionListViewPB " + name(cell));
    data->setData(QStringLiteral("TransitionListView"), QByteArray());
}

void RecordingStoryboardDelegate::transitionDeleteSeleteView(TransitionItemView *cell)
{
    reports.push_back("transitionDeleteSeleteView " + name(cell));
}

void RecordingStoryboardDelegate::transitionViewRightMouseDownClick(QWidget *view, QMouseEvent *)
{
    auto *cell = qobject_cast<TransitionItemView *>(view);
    // A view that is no cell is reported by its object name, so a test has to set one to recognise
    // it.
    reports.push_back("transitionViewRightMouseDownClick " + (cell ? name(cell) : view->objectName().toStdString()));
}

void RecordingStoryboardDelegate::reloadTransitionItemView(TransitionItemView *cell, VRXtimeImageView *node)
{
    if (onReload)
        onReload(cell, node);
}

bool RecordingStoryboardDelegate::transitionItemViewCanAcceptDrap(TransitionItemView *cell)
{
    const int index = storyboard ? storyboard->getViewIndex(cell) : -1;
    // The limit is inclusive: with acceptUpTo at 2, cells 0, 1 and 2 accept. A cell outside the
    // storyboard has index -1 and is refused.
    return index >= 0 && index <= acceptUpTo;
}

void RecordingStoryboardDelegate::updateTransitionItemView(TransitionItemView *cell, const QMimeData *data)
{
    // The report comes before onUpdate, because a rebuild there can remove the cell that name()
    // looks up.
    reports.push_back("updateTransitionItemView " + name(cell) + " " + data->formats().join(',').toStdString());
    if (onUpdate)
        onUpdate();
}

// ---- drag session ---------------------------------------------------------------

dragdrop::DragResult FakeDragSession::exec(QWidget *source, QMimeData *taken, const QPixmap &shown, QPoint spot,
                                           Qt::DropActions)
{
    ++starts;
    // The session owns the data from here, which frees the previous drag's. It stays readable
    // after the drag, and the script's raw pointer stays valid while it runs.
    data.reset(taken);
    picture = shown;
    hotSpot = spot;
    dragdrop::DragResult result;
    // Without a script the drag ends just inside the source's top left corner, in global
    // coordinates.
    result.endPoint = script ? script(source, taken) : source->mapToGlobal(QPoint(1, 1));
    return result;
}

// ---- events -------------------------------------------------------------------------

void mouse(QWidget *widget, QEvent::Type type, QPointF at, Qt::MouseButton button)
{
    // Qt's `buttons` is the state after the event: a press includes its button, a release of the
    // sole button leaves none. A move has no button of its own, only the held one.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, widget->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A full click on one widget, which must survive its own press handler to receive the release.
void press(QWidget *widget, QPointF at, Qt::MouseButton button)
{
    mouse(widget, QEvent::MouseButtonPress, at, button);
    mouse(widget, QEvent::MouseButtonRelease, at, button);
}

// Sends the move alone, with the left button held; the press before it and the release after it
// are the test's to send.
void dragTo(QWidget *widget, QPointF at)
{
    mouse(widget, QEvent::MouseMove, at, Qt::LeftButton);
}

namespace {

DragAnswer send(QWidget *widget, QDropEvent &event)
{
    QApplication::sendEvent(widget, &event);
    // Both values are read after delivery, since the handlers leave their answer in the event.
    return {event.isAccepted(), event.dropAction()};
}

}  // namespace

DragAnswer dragEnter(QWidget *widget, QPointF at, const QMimeData &data)
{
    // Enter and move events take whole points, so (10.6, 4.2) arrives as (11, 4); a drop keeps its
    // fractions.
    QDragEnterEvent event(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    return send(widget, event);
}

DragAnswer dragMove(QWidget *widget, QPointF at, const QMimeData &data)
{
    QDragMoveEvent event(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    return send(widget, event);
}

DragAnswer drop(QWidget *widget, QPointF at, const QMimeData &data)
{
    QDropEvent event(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    return send(widget, event);
}

std::unique_ptr<QMimeData> typeOnly(const QString &format)
{
    auto data = std::make_unique<QMimeData>();
    // The format is listed even with an empty payload, so a view that checks only hasFormat() sees
    // it.
    data->setData(format, QByteArray());
    return data;
}

}  // namespace medialisttest
