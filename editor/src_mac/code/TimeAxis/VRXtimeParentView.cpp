/*
 * Builds the timeline's four item rows, ruler and playhead, and passes events between them and the
 * delegate. setSkinPath is the step that creates the children; before it has run there is no
 * playhead and many methods return at once. Positions and times are tied by zoom_.timeRat, the
 * seconds per point, and the playhead's time is read at the middle of its needle. Changes of
 * items, play mode or zoom lead to setTimeLineArea, which works out the playhead's range again.
 * currentView_ can outlast its place in a row, so most code asks currentInRow instead.
 */
#include "VRXtimeParentView.h"

#include "TimeAxisGeometry.h"
#include "TimeAxisUndo.h"
#include "TimeAxisUndoStack.h"
#include "VRXTimeLineView.h"
#include "VRXtimeAxisDelegate.h"
#include "VRXtimeAxisView.h"
#include "VRXtimeImageView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include "TimeAxisPayload.h"

using timeaxis::flipped;

using timeaxis::kTransitionType;

namespace {

constexpr double kMaxScrollMargin = 300;  // points the playhead stays left of the right edge after a zoom
constexpr double kLabelPointSize = 9;
const QString kNeedleImage = QStringLiteral("VRXTimeAxis_Line.png");

// One set of images serves all timelines in the process, so loading a skin in one of them replaces
// the images for the others too.
TimeAxisItemImages &images()
{
    static TimeAxisItemImages shared;
    return shared;
}

// The position of a row in subViewArr by its name, or -1.
int rowIndex(const QString &name)
{
    // Slot 0 must stay the row that getVideoTimeView returns, and searches through subViewArr_
    // visit the rows in this order. initAxis uses the result as an index without a check, so each
    // row name in the settings has to appear here.
    static const QStringList order{"AxisVideo", "AxisVideoB", "AxisText", "AxisAudio"};
    return int(order.indexOf(name));
}

}  // namespace

VRXtimeParentView::VRXtimeParentView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("VRXtimeParentView"));
    setAccessibleName(objectName());
    setAccessibleDescription(objectName());
}

VRXtimeParentView::~VRXtimeParentView() = default;

const TimeAxisItemImages &VRXtimeParentView::itemImages()
{
    return images();
}

// The delegate is only stored here. Rows get theirs when initAxis builds them, so set it before
// the skin.
void VRXtimeParentView::setDelegte(VRXtimeAxisDelegate *delegate)
{
    timeDelegte_ = delegate;
}

void VRXtimeParentView::setUndoManager(QUndoStack *stack)
{
    auto registrar = std::make_unique<TimeAxisUndoStack>(stack);
    // undoRegistrar_ is the pointer in use and undoStack_ the owner. The raw pointer is taken
    // before the move empties the local one.
    undoRegistrar_ = registrar.get();
    undoStack_ = std::move(registrar);
}

QUndoStack *VRXtimeParentView::undoManager() const
{
    return undoRegistrar_ ? undoRegistrar_->undoStack() : nullptr;
}

// The caller keeps ownership of this registrar. An own one made by setUndoManager is dropped,
// unless it is the very one passed in.
void VRXtimeParentView::setUndoRegistrar(TimeAxisUndoRegistrar *registrar)
{
    undoRegistrar_ = registrar;
    if (registrar != undoStack_.get())
        undoStack_.reset();
}

// Pauses are counted so that they can nest: with two alive the count is 2, and it returns to 0
// only when both are gone.
VRXtimeParentView::UndoPause::UndoPause(VRXtimeParentView *view) : view_(view)
{
    if (view_)
        ++view_->undoPauses_;
}

VRXtimeParentView::UndoPause::~UndoPause()
{
    if (view_)
        --view_->undoPauses_;
}

void VRXtimeParentView::setDragSession(dragdrop::DragSession *session)
{
    // Kept for rows that initAxis builds later, and handed to the present ones below.
    dragSession_ = session;
    for (VRXtimeAxisView *row : subViewArr_)
        if (row)
            row->setDragSession(session);
}

void VRXtimeParentView::setPoofEffect(dragdrop::PoofEffect *poof)
{
    poof_ = poof;
    for (VRXtimeAxisView *row : subViewArr_)
        if (row)
            row->setPoofEffect(poof);
}

double VRXtimeParentView::visibleHeight() const
{
    return conScrollV_ ? conScrollV_->viewport()->height() : height();
}

double VRXtimeParentView::viewWidth() const
{
    // This is the width of the whole scroll area, while visibleHeight measures the viewport alone.
    return conScrollV_ ? conScrollV_->width() : 0;
}

// ---- skin ---------------------------------------------------------------------

void VRXtimeParentView::setSkinPath(const QString &folder)
{
    if (folder == skinPath_)
        return;
    // The items and their undo actions must go while the old rows still exist, because initAxis
    // deletes those rows. On the first call the path is empty and there is nothing to clear.
    if (!skinPath_.isEmpty())
        clearAllDataView();
    skinPath_ = folder;
    // The order matters: initAxis takes the row frames and types from the settings, and
    // initTimeLineView needs the sliderRec_ that initAxis sets.
    settings_.load(folder, visibleHeight());
    loadImages();
    initAxis();
    initTimeLineView();
    setTimeLineArea();
    update();
}

void VRXtimeParentView::loadImages()
{
    // Folder and name are joined as they are, so skinPath_ has to end in a separator. A file that
    // cannot be read gives a null image.
    auto load = [&](const char *name) { return QImage(QStringLiteral("%1%2").arg(skinPath_, QLatin1String(name))); };
    TimeAxisItemImages &shared = images();
    shared.leftBtn = load("VRXTimeAxis_btnLeft.png");
    shared.leftBtnEnd = load("VRXTimeAxis_btnLeftEnd.png");
    shared.rightBtn = load("VRXTimeAxis_btnRight.png");
    shared.rightBtnEnd = load("VRXTimeAxis_btnRightEnd.png");
    shared.itemBg = load("VRXTimeAxis_itemBg.png");
    bgImage_ = QImage(skinPath_ + TimeAxisSettings::backgroundImageName(visibleHeight()));
}

void VRXtimeParentView::setBgImage(const QImage &image)
{
    bgImage_ = image;
    update();
}

void VRXtimeParentView::initAxis()
{
    for (VRXtimeAxisView *row : subViewArr_)
        delete row;
    // The array holds plain pointers, so it is cleared at once after the deletes.
    subViewArr_.fill(nullptr);
    delete timeLineView_;
    timeLineView_ = nullptr;
    currentView_ = nullptr;

    const TimeAxisSettings::RowFrames frames = settings_.rowFrames(QRectF(0, 0, width(), height()));
    const QStringList &names = TimeAxisSettings::rowNames();
    // Entry 0 is the ruler strip and gets no row. Building from the last entry down puts the
    // earlier rows on top, since Qt stacks later siblings above older ones.
    for (int i = int(names.size()) - 1; i >= 1; --i) {
        auto *row = new VRXtimeAxisView(this);
        row->setScroolView(conScrollV_);
        row->setDelegte(timeDelegte_);
        row->setParentView(this);
        row->setDragSession(dragSession_);
        row->setPoofEffect(poof_);
        QStringList types{settings_.axispbTypeArr.value(i)};
        // Only this row takes transitions in addition to its own type.
        if (names[i] == QLatin1String("AxisVideo"))
            types << kTransitionType;
        row->setPbTypeArr(types);
        row->setViewID(names[i]);
        row->setFrame(frames.frames[size_t(i)], height());
        // The rows start at the present zoom, whenever the skin is set.
        row->setTimeRat(zoom_.timeRat);
        row->show();
        subViewArr_[size_t(rowIndex(names[i]))] = row;
    }
    sliderRec_ = frames.frames[0];
}

void VRXtimeParentView::initTimeLineView()
{
    const QImage needle(skinPath_ + kNeedleImage);
    // Half the needle's width is the offset between its left edge and the time it marks. For a
    // needle 20 points wide it is 10, and time 0 then means a frame x of -10.
    sliderHarwidth_ = needle.width() * 0.5;
    CurrSrollWidth_ = 10;
    timeLineView_ = new VRXTimeLineView(this);
    // Frames count y from the bottom, so this y lines the needle up with the top edge.
    timeLineView_->setFrame(QRectF(0, height() - needle.height(), needle.width(), needle.height()), height());
    // The grip is the top part of the needle, as tall as the ruler, in the needle's own
    // coordinates.
    timeLineView_->setGrip(
        QRectF(0, needle.height() - sliderRec_.height(), needle.width(), sliderRec_.height()));
    timeLineView_->setImage(needle);
    timeLineView_->raise();
    timeLineView_->show();
}

void VRXtimeParentView::layOutChildren()
{
    if (!timeLineView_)
        return;
    const TimeAxisSettings::RowFrames frames = settings_.rowFrames(QRectF(0, 0, width(), height()));
    for (int i = 1; i < 5; ++i)
        if (VRXtimeAxisView *row = subViewArr_[size_t(rowIndex(TimeAxisSettings::rowNames()[i]))])
            row->setFrame(frames.frames[size_t(i)], height());
    sliderRec_ = frames.frames[0];
    QRectF f = timeLineView_->frame();
    // The playhead keeps its x on a resize; only its height position follows the new top edge.
    f.moveTop(height() - f.height());
    timeLineView_->setFrame(f, height());
}

// The point is compared with geometry(), so it must be in Qt's widget coordinates with y
// downwards, unlike the points given to mouseDown.
VRXtimeAxisView *VRXtimeParentView::rowAt(const QPointF &point) const
{
    for (VRXtimeAxisView *row : subViewArr_)
        if (row && row->isVisible() && QRectF(row->geometry()).contains(point))
            return row;
    return nullptr;
}

void VRXtimeParentView::resizeEvent(QResizeEvent *)
{
    layOutChildren();
}

// ---- zoom and time -------------------------------------------------------------

void VRXtimeParentView::setSetp(int step)
{
    // The playhead is later put back from currtime_, because its old x stands for another time at
    // the new scale: 5 seconds lie at x 100 with timeRat 0.05 and at x 50 with 0.1.
    zoom_.setStep(step);
    resize(int(std::ceil(zoom_.timelineWidth(viewWidth()))), height());
    for (VRXtimeAxisView *row : subViewArr_)
        if (row)
            row->setTimeRat(zoom_.timeRat);
    setTimeLineArea();
    setCurrArea();
    if (timeDelegte_)
        timeDelegte_->changeTimeEvent(currtime_);
    update();
}

float VRXtimeParentView::playheadTime() const
{
    if (!timeLineView_)
        return 0;
    // With the frame at x 90, a half width of 10 and timeRat 0.05 this gives 5 seconds.
    return float((timeLineView_->model().x() + sliderHarwidth_) * zoom_.timeRat);
}

void VRXtimeParentView::setCurrTime(float seconds)
{
    // A time set from outside is ignored during a drag, so it cannot pull the playhead away from
    // the mouse.
    if (!timeLineView_ || timeLineView_->model().isDraged != 0)
        return;
    timeLineView_->moveUnchecked(seconds / zoom_.timeRat - sliderHarwidth_);
}

void VRXtimeParentView::setPlayMode(int mode)
{
    playMode_ = mode;
    for (VRXtimeAxisView *row : subViewArr_)
        if (row)
            row->setSubEnable(mode != 1);
    // Passing the current view through currentInRow drops one that no row holds any more, and it
    // also refreshes whether the playhead can be used.
    setCurrentView(currentInRow());
    setTimeLineArea();
}

// x is where the middle of the needle goes. A redraw is asked for only when setFrameX returns
// true.
void VRXtimeParentView::setSliderPoint(double x)
{
    if (timeLineView_ && timeLineView_->setFrameX(x - sliderHarwidth_))
        timeLineView_->update();
}

void VRXtimeParentView::vrxchangeFrameEvent()
{
    currtime_ = playheadTime();
    if (timeDelegte_)
        timeDelegte_->changeTimeEvent(currtime_);
}

void VRXtimeParentView::setTimeLineArea()
{
    if (!timeLineView_)
        return;
    const double h = sliderHarwidth_;
    // Stays empty when no row holds the current view, and rangeFor then has to work without one.
    std::optional<PlayheadModel::Item> current;
    if (VRXtimeImageView *view = currentInRow())
        current = PlayheadModel::Item{view->frameX(), view->frameWidth()};
    std::vector<PlayheadModel::Item> items;
    for (VRXtimeAxisView *row : subViewArr_)
        if (row)
            for (TimeItemModel *item : row->model().stack)
                items.push_back({item->frameX(), item->frameWidth()});
    const PlayheadModel::Range range =
        PlayheadModel::rangeFor(current, playMode_, items, h, zoom_.timeRat, viewWidth());
    // A frame x of -h puts the middle of the needle on time 0.
    if (range.moveToStart)
        timeLineView_->setFrameX(-h);
    timeLineView_->setRange(range.minValue, range.maxValue);
    enablePlayhead();
}

void VRXtimeParentView::setCurrArea()
{
    // Written as a negation so that NaN is caught as well as zero and negative values; the
    // position below is a division by it.
    if (!(zoom_.timeRat > 0))
        zoom_.timeRat = 1;
    if (!timeLineView_)
        return;
    setSliderPoint(currtime_ / zoom_.timeRat);
    if (!conScrollV_)
        return;
    QScrollBar *bar = conScrollV_->horizontalScrollBar();
    const double p = timeLineView_->model().x();
    const double vx = bar->value(), vw = conScrollV_->viewport()->width();
    if (vx > p)
        bar->setValue(int(std::floor(p)));
    // Room to keep right of the playhead. CurrSrollWidth_ is a width divided by timeRat, so this
    // product gives points again, at most 300 with the needle's width added.
    const double m = std::min(double(CurrSrollWidth_ * zoom_.timeRat) + 2 * sliderHarwidth_, kMaxScrollMargin);
    // The value is read again because the step above may have scrolled. With p 900, a view 500
    // wide and m 120 the bar goes to 520, which leaves the playhead 120 points from the right
    // edge.
    if (p > bar->value() + vw - m)
        bar->setValue(int(std::ceil(p - vw + m)));
}

void VRXtimeParentView::autoscroll(const QPointF &point)
{
    if (!conScrollV_)
        return;
    const QPointF p = flipped(point, height());
    // Zero margins scroll just as far as needed to bring the point into view.
    conScrollV_->ensureVisible(int(p.x()), int(p.y()), 0, 0);
}

// ---- commands -------------------------------------------------------------------

void VRXtimeParentView::setTrim(int)
{
    VRXtimeImageView *current = currentInRow();
    // The guard turns null if the trim deletes the row. With no current item it is null from the
    // start, and the report below still goes out, so the delegate must accept a null row.
    QPointer<VRXtimeAxisView> row = rowOf(current);
    // The row is given the cut position in points, not in seconds.
    if (current && row && timeLineView_)
        row->trimAxisView(float(timeLineView_->model().x() + sliderHarwidth_));
    timeAxisViewDataChanged(row);
}

bool VRXtimeParentView::deleteCurrentView()
{
    if (VRXtimeImageView *current = currentInRow())
        if (VRXtimeAxisView *row = rowOf(current))
            row->removeView(current);
    // The range may have rested on the removed item, so it is worked out again; the result is true
    // even when nothing was current.
    setTimeLineArea();
    return true;
}

void VRXtimeParentView::clearAllDataView()
{
    for (VRXtimeAxisView *row : subViewArr_)
        if (row)
            row->removeAllView();
    // This follows the removal so that undo actions registered while the rows are emptied are
    // dropped too.
    removeAllundoAction();
    setCurrentView(nullptr);
    setTimeLineArea();
    setCurrTime(0);
}

void VRXtimeParentView::removeAllundoAction()
{
    if (undoRegistrar_)
        undoRegistrar_->removeAllActions();
}

// ---- queries ----------------------------------------------------------------------

VRXtimeAxisView *VRXtimeParentView::getTimeViewByID(const QString &id) const
{
    // An empty name must not match a row whose own ID is empty.
    if (id.isEmpty())
        return nullptr;
    for (VRXtimeAxisView *row : subViewArr_)
        if (row && row->viewID() == id)
            return row;
    return nullptr;
}

VRXtimeAxisView *VRXtimeParentView::getVideoTimeView() const
{
    return subViewArr_[0];
}

VRXtimeImageView *VRXtimeParentView::getCurrentView() const
{
    return currentInRow();
}

// Goes by row order and not by time: an item in the main row is found before an earlier one in
// another row. The cast requires that each stack holds VRXtimeImageView objects only.
VRXtimeImageView *VRXtimeParentView::getFirstView() const
{
    for (VRXtimeAxisView *row : subViewArr_)
        if (row && !row->model().stack.empty())
            return static_cast<VRXtimeImageView *>(row->model().stack.front());
    return nullptr;
}

bool VRXtimeParentView::isHaveFiles() const
{
    return getFirstView() != nullptr;
}

// Gives null for a view that was taken out of its row but is kept alive by undo registrations.
VRXtimeAxisView *VRXtimeParentView::rowOf(const VRXtimeImageView *view) const
{
    if (!view)
        return nullptr;
    for (VRXtimeAxisView *row : subViewArr_)
        if (row && row->model().holds(view))
            return row;
    return nullptr;
}

// Filters currentView_ through rowOf, so that commands do not act on an item that has left the
// timeline.
VRXtimeImageView *VRXtimeParentView::currentInRow() const
{
    auto *view = static_cast<VRXtimeImageView *>(currentView_.data());
    return rowOf(view) ? view : nullptr;
}

// ---- selection -------------------------------------------------------------------

void VRXtimeParentView::selectItemView(VRXtimeImageView *view, bool needCallDelegate)
{
    VRXtimeAxisView *row = rowOf(view);
    if (!row)
        return;
    // Set before the row is told, so that whatever the row calls back already finds the new
    // current view.
    setCurrentView(view);
    row->setSeleteView(view, needCallDelegate);
}

void VRXtimeParentView::unSelectAllItem()
{
    setCurrentView(nullptr);
    for (VRXtimeAxisView *row : subViewArr_)
        if (row)
            row->unSelectAllItemView();
}

// Clears the marks in the other rows but leaves currentView_ as it is, unlike unSelectAllItem.
void VRXtimeParentView::setOtherVRXtimeAxisViewUnSelect(VRXtimeAxisView *row)
{
    for (VRXtimeAxisView *other : subViewArr_)
        if (other && other != row)
            other->unSelectAllItemView();
}

// Moves the selection to the first other row that has items, or clears the current view if there
// is none. If a row holds the current item afterwards, the playhead goes to its left edge.
void VRXtimeParentView::setOtherVRXtimeAxisViewSelect(VRXtimeAxisView *row)
{
    VRXtimeAxisView *next = nullptr;
    for (VRXtimeAxisView *other : subViewArr_)
        if (other && other != row && !other->model().stack.empty()) {
            next = other;
            break;
        }
    if (next) {
        next->getSortArr(false);
        next->setSeleteView(next->getSubView().front());
    } else {
        setCurrentView(nullptr);
    }
    if (VRXtimeImageView *current = currentInRow())
        setSliderPoint(current->frameX());
}

void VRXtimeParentView::setCurrentView(VRXtimeImageView *view)
{
    // Whether the playhead can be used depends on this pointer, so the two are updated together.
    currentView_ = view;
    enablePlayhead();
}

void VRXtimeParentView::enablePlayhead()
{
    // With no current item the playhead still goes wherever the timeline has
    // something (its range is then the whole timeline).
    if (timeLineView_)
        timeLineView_->model().isEnable = currentView_ != nullptr || playMode_ == 1 || isHaveFiles();
}

void VRXtimeParentView::selectItem(VRXtimeImageView *, double x, double width)
{
    setSliderPoint(x);
    // Divided by timeRat here and multiplied by it in setCurrArea: a width of 100 at 0.05 is
    // stored as 2000 and read as 100 at the same zoom.
    CurrSrollWidth_ = float(width / zoom_.timeRat);
}

// ---- reports ---------------------------------------------------------------------

void VRXtimeParentView::VRXtimeImageViewClick(VRXtimeImageView *view, VRXtimeImageView *)
{
    // The click makes the view current only if the delegate answers the selection call; the range
    // is refreshed in either case.
    if (timeDelegte_ && timeDelegte_->answersSelectItemView() && view) {
        setCurrentView(view);
        // getViewDataInfo first writes the item's times and transition into the record, so the
        // delegate sees its present state.
        timeDelegte_->selectItemView_andDataInfo(view, view->getViewDataInfo());
    }
    setTimeLineArea();
}

void VRXtimeParentView::timeAxisViewDataChanged(VRXtimeAxisView *row)
{
    // The delegate goes first, so the range below takes in changes it makes to the items.
    if (timeDelegte_)
        timeDelegte_->timeAxisViewDataChanged(row);
    setTimeLineArea();
}

void VRXtimeParentView::timeAxisViewDidDelItem(VRXtimeAxisView *row)
{
    if (timeDelegte_)
        timeDelegte_->timeAxisViewDidDelItem(row);
}

void VRXtimeParentView::VRXDeleteTimeImageViewClick(VRXtimeAxisView *row, std::shared_ptr<VRXtimeAxisDataInfo> record)
{
    if (timeDelegte_)
        timeDelegte_->VRXDeleteTimeImageViewClick(row, std::move(record));
}

void VRXtimeParentView::addItemViewFinish(VRXtimeImageView *view, const QString &viewID)
{
    if (timeDelegte_)
        timeDelegte_->addItemViewFinish(view, viewID);
}

void VRXtimeParentView::timeAxisView(VRXtimeAxisView *, VRXtimeImageView *view)
{
    if (timeDelegte_)
        timeDelegte_->timeAxisViewDidAddTransition(view);
}

// ---- pointer and drawing -----------------------------------------------------------

void VRXtimeParentView::mouseDown(const QPointF &point)
{
    if (!timeLineView_ || !timeLineView_->model().isEnable)
        return;
    // The playhead moves for a press at any x, but the new time is reported only when x lies in
    // the range less the end margin.
    setSliderPoint(point.x());
    const PlayheadModel &playhead = timeLineView_->model();
    const double x = point.x() - sliderHarwidth_;
    if (x >= playhead.minValue && x < playhead.maxValue - PlayheadModel::kEndMargin)
        vrxchangeFrameEvent();
    // Key presses after the click then go to the main row.
    if (VRXtimeAxisView *main = getVideoTimeView())
        main->setFocus(Qt::MouseFocusReason);
}

void VRXtimeParentView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        mouseDown(flipped(event->position(), height()));
}

void VRXtimeParentView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // A release that reaches the background, with whichever button, takes away the move markers of
    // the rows.
    for (VRXtimeAxisView *row : subViewArr_)
        if (row)
            row->hideMoveView();
}

void VRXtimeParentView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!bgImage_.isNull())
        painter.drawImage(QRectF(0, 0, width(), height()), bgImage_);
    drawRuler(painter);
}

void VRXtimeParentView::drawRuler(QPainter &painter)
{
    // The ruler has no frame until initAxis has run, so there is nothing to draw.
    if (sliderRec_.isNull())
        return;
    const double H = height();
    const double top = sliderRec_.y() + sliderRec_.height();
    const int W = int(std::lround(width()));
    const double rulerH = sliderRec_.height();
    painter.setPen(QPen(settings_.lineColor, 1));
    QFont font = painter.font();
    font.setPointSizeF(kLabelPointSize);
    painter.setFont(font);
    // The height is cut to a whole number before the flip for the base line; the ticks use the
    // exact value.
    const double qtTop = H - double(int(top));
    painter.drawLine(QPointF(0, qtTop), QPointF(W, qtTop));
    // The loop stops short of the right edge: with a width of 100 and a spacing of 10 it draws
    // ticks 0 to 9 and none at x 100.
    for (int i = 0; double(W) / zoom_.pixeRat > i; ++i) {
        const double x = i * double(zoom_.pixeRat);
        // Ticks hang down from the ruler's top edge, as long as their index asks for.
        painter.drawLine(QPointF(x, H - top), QPointF(x, H - top + TimeAxisZoom::tickLength(i)));
        const QString label = zoom_.labelForTick(i);
        // The box is 200 points wide whatever the spacing, so a label is not limited to the gap
        // before the next tick.
        if (!label.isEmpty())
            painter.drawText(QRectF(x, H - top, 200, rulerH), Qt::AlignLeft | Qt::AlignBottom, label);
    }
}
