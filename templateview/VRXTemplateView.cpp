/*
 * Turns the descriptor and the category records into three parallel lists, where one index stands
 * for one category's button, grid list and scroll area. The setters must run before initBackView,
 * which settles rectangles and colour, has initItemView and addItemView make the categories, and
 * selects the first. Selecting a button leads to selectedItemClick, which stacks the categories by
 * each button's expanded state and sets the current list and scroll area that the selection
 * getters read. A selection made in one list comes back through setOtherTemplateViewListUnSelect,
 * which clears the others.
 */
#include "VRXTemplateView.h"

#include "ButtonView.h"
#include "GridMetrics.h"
#include "ImageItemView.h"
#include "TScrollView.h"
#include "TemplateViewAccessibility.h"
#include "VRXViewList.h"
#include "VRXViewListInfo.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

using gridmetrics::pixelRect;
using gridmetrics::trunc32;

namespace {

// The cell rectangle of lists when the descriptor has none.
const QRectF kDefaultImageRect(10, 10, 120, 95);

}  // namespace

VRXTemplateView::VRXTemplateView(const QRect &frame, QWidget *parent) : QWidget(parent), orgRect_(frame)
{
    templateviewaccessibility::install();
    setObjectName(QStringLiteral("VRXTemplateView"));
    setGeometry(frame);
}

VRXTemplateView::~VRXTemplateView() = default;

void VRXTemplateView::setViewID(const QString &viewID)
{
    viewID_ = viewID;
    setObjectName(viewID);
    setAccessibleDescription(viewID);
}

// Repaints the browser alone; addItemView copies the colour into a list and its scroll area when
// it makes them.
void VRXTemplateView::setBackViewColor(const QColor &colour)
{
    backViewColor_ = colour;
    update();
}

VRXViewList *VRXTemplateView::scrollContentView() const
{
    return scrollContentView_.data();
}

TScrollView *VRXTemplateView::scrollView() const
{
    return scrollView_.data();
}

VRXViewList *VRXTemplateView::listOf(const QString &title) const
{
    // Titles act as keys: with two equal titles the first one is found.
    for (int i = 0; i < buttonViewData_.size(); ++i)
        if (buttonViewData_[i]->title() == title)
            return viewLists_[i];
    return nullptr;
}

TScrollView *VRXTemplateView::scrollViewOf(const QString &title) const
{
    for (int i = 0; i < buttonViewData_.size(); ++i)
        if (buttonViewData_[i]->title() == title)
            return scrollViews_[i];
    return nullptr;
}

void VRXTemplateView::initBackView()
{
    // A rectangle given earlier through setButtonRect or setImageRect is replaced here, by the
    // descriptor's or by the default.
    const VRXViewListInfo *info = viewListInfo_.get();
    if (info && !info->buttonViewFrame.isNull())
        buttonRect_ = VRXViewListInfo::rectOf(info->buttonViewFrame);
    else
        buttonRect_ = QRectF(0, 0, width(), kDefaultButtonHeight);
    if (info && !info->fameImageRect.isNull())
        imageRect_ = VRXViewListInfo::rectOf(info->fameImageRect);
    else
        imageRect_ = kDefaultImageRect;
    // Set before the categories are built, because addItemView hands the colour on.
    setBackViewColor(info ? info->templateBackColor : QColor());
    QStringList titles;
    for (const auto &category : std::as_const(dict_))
        titles.append(category.first);
    initItemView(titles);
    if (!buttonViewData_.isEmpty())
        setSeleteView(buttonViewData_.first());
}

void VRXTemplateView::initItemView(const QStringList &titles)
{
    // Built anew: the categories made before go with their lists.
    for (QWidget *old : std::as_const(buttonViewData_))
        old->deleteLater();
    // The lists are not deleted here: each belongs to its scroll area since setWidget and goes
    // with it. deleteLater keeps the old widgets alive until the event loop runs, so a rebuild
    // started from one of their own events does not destroy the sender.
    for (QWidget *old : std::as_const(scrollViews_))
        old->deleteLater();
    buttonViewData_.clear();
    viewLists_.clear();
    scrollViews_.clear();
    for (const QString &title : titles)
        addItemView(title);
}

void VRXTemplateView::addItemView(const QString &title)
{
    const double bx = buttonRect_.x(), by = buttonRect_.y(), bw = buttonRect_.width(), bh = buttonRect_.height();
    const int n = int(buttonViewData_.size());
    // A button pitch of 0 or less: one column.
    const int columns = gridmetrics::countFitting(orgRect_.width(), bw + bx);
    // Buttons fill rows from the left, with one gap before each column and row. With a button
    // rectangle of (10, 5, 100, 30) and two columns, the fourth button (n = 3) gets column 1 and
    // row 1, so x = 2 * 10 + 100 = 120 and y = 2 * 5 + 30 = 40. selectedItemClick later replaces
    // this grid by a single column.
    const int column = n % columns, row = n / columns;
    const double y = (row + 1.0) * by + row * bh;
    QRectF frame = orgRect_;
    if (y + bh > orgRect_.height()) {
        frame.setHeight(orgRect_.height() + bh);
        gridmetrics::setDocumentFrame(this, pixelRect(frame));
    }

    auto *button = new ButtonView(pixelRect(buttonRect_));
    button->setViewListInfo(viewListInfo_);
    button->setTitle(title);
    if (viewListInfo_) {
        button->setImageNormal(viewListInfo_->buttonViewImage);
        button->setImageMove(viewListInfo_->buttonViewMoveImage);
        button->setImageHighlight(viewListInfo_->buttonViewHightImage);
    }
    button->setGeometry(pixelRect(QRectF((column + 1.0) * bx + column * bw, y, bw, bh)));
    button->setAccessibleDescription(viewID_);
    buttonViewData_.append(button);

    QVariantList records;
    for (const auto &category : std::as_const(dict_))
        if (category.first == title) {
            records = category.second;
            break;
        }
    // The view id, main delegate, button flag and descriptor must be in place before initItemView,
    // since makeCell passes them to each cell as it is made.
    auto *list = new VRXViewList(pixelRect(frame));
    list->setViewID(viewID_);
    list->setMainDelegate(delegate_);
    list->setTemplateDelegate(this);
    list->setTitle(title);
    list->setIsShowButton(isShowAdvancedButton_);
    list->setViewListInfo(viewListInfo_);
    list->setBackViewColor(backViewColor_);
    list->setImageRect(imageRect_);
    list->initItemView(records);
    list->setDelegate(delegate_);
    viewLists_.append(list);

    auto *scroll = new TScrollView(pixelRect(frame), this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setAccessibleDescription(title);
    if (backViewColor_.isValid()) {
        QPalette palette = scroll->viewport()->palette();
        palette.setColor(QPalette::Window, backViewColor_);
        scroll->viewport()->setPalette(palette);
        scroll->viewport()->setAutoFillBackground(true);
    }
    // The scroll area takes ownership of the list here.
    scroll->setWidget(list);
    list->show();
    scroll->hide();
    scrollViews_.append(scroll);

    // The button gets its parent last, so it lies above its scroll area in the stacking order.
    // setParent leaves a widget hidden, hence the show.
    button->setParent(this);
    button->show();
}

void VRXTemplateView::setSeleteView(ButtonPoint *button)
{
    for (ButtonView *b : std::as_const(buttonViewData_))
        b->update();
    if (!button)
        return;
    button->setSelected(true);
    // The layout reads which categories are expanded; it does not change that state.
    selectedItemClick(button);
}

ButtonPoint *VRXTemplateView::getSeleteView() const
{
    for (QObject *child : children())
        if (auto *b = qobject_cast<ButtonPoint *>(child); b && b->selected())
            return b;
    return nullptr;
}

void VRXTemplateView::selectedItemClick(ButtonPoint *clicked)
{
    if (buttonViewData_.isEmpty())
        return;
    // `y` runs down the column in whole pixels. With a button rectangle of (10, 5, 100, 30) and a
    // first list 200 high, the first button is at 5, its scroll area at 35 and the second button
    // at 235; with the first category closed the second button is at 35.
    int y = trunc32(buttonRect_.y());
    for (int i = 0; i < buttonViewData_.size(); ++i) {
        ButtonView *button = buttonViewData_[i];
        button->setGeometry(pixelRect(QRectF(buttonRect_.x(), y, buttonRect_.width(), buttonRect_.height())));
        y = trunc32(y + buttonRect_.height());
        VRXViewList *list = viewLists_[i];
        TScrollView *scroll = scrollViews_[i];
        // Each pass overwrites the current list, so without a known clicked button the last
        // category stays current.
        scrollContentView_ = list;
        scrollView_ = scroll;
        if (button->expand()) {
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->show();
            list->show();
            // The bars go back to 0 before the geometry is set: list->x() is the list's offset
            // inside the viewport, negative while it is scrolled, and would push the scroll area
            // to the left.
            scroll->horizontalScrollBar()->setValue(0);
            scroll->verticalScrollBar()->setValue(0);
            // As tall as its list but only as wide as the original rectangle, so a wider list
            // scrolls sideways here while the whole height is laid out in the browser.
            scroll->setGeometry(pixelRect(QRectF(list->x(), y, orgRect_.width(), list->height())));
            y = trunc32(y + list->height());
        } else {
            scroll->hide();
            list->hide();
        }
    }
    const int index = int(buttonViewData_.indexOf(qobject_cast<ButtonView *>(clicked)));
    if (index >= 0) {
        scrollContentView_ = viewLists_[index];
        scrollView_ = scrollViews_[index];
        scrollView_->setFrameShape(QFrame::NoFrame);
    }
    // The browser grows with its content and falls back to its original rectangle when that is
    // enough: with an original height of 400, content of 520 gives 520 and content of 300 gives
    // 400.
    if (y > orgRect_.height()) {
        QRectF frame = orgRect_;
        frame.setHeight(y);
        gridmetrics::setDocumentFrame(this, pixelRect(frame));
    } else if (y < orgRect_.height()) {
        gridmetrics::setDocumentFrame(this, pixelRect(orgRect_));
    }
}

void VRXTemplateView::setSelectView(const QString &title, int index)
{
    for (ButtonView *button : std::as_const(buttonViewData_))
        if (button->title() == title) {
            setSeleteView(button);
            break;
        }
    // Read after the button was selected, because that selection makes the category's list the
    // current one.
    VRXViewList *list = scrollContentView_;
    // A category without templates has nothing to select.
    if (!list || list->count() == 0)
        return;
    if (index < 0 || index >= list->count())
        index = 0;
    ImageItemView *cell = list->imageArray()[index];
    list->setSeleteView(cell);
    // A cell whose bottom lies below the visible height is brought up by scrolling to half its
    // top. With a top of 600, a height of 95 and 400 visible, 695 exceeds 400 and the bar is set
    // to 300, which puts the cell at 300 to 395.
    if (cell && scrollView_ && cell->geometry().y() + cell->height() > scrollView_->height())
        scrollView_->verticalScrollBar()->setValue(trunc32(cell->geometry().y() * 0.5));
}

void VRXTemplateView::setOtherTemplateViewListUnSelect(VRXViewList *list)
{
    for (int i = 0; i < buttonViewData_.size(); ++i) {
        if (viewLists_[i] == list)
            continue;
        buttonViewData_[i]->setSelected(false);
        buttonViewData_[i]->update();
        // reloadSelectView clears the selection quietly. The list's setSeleteView would call back
        // into this method for its own list, and the lists would clear each other without end.
        viewLists_[i]->reloadSelectView(-1);
    }
}

void VRXTemplateView::itemViewClick(VRXViewList *list, ImageItemView *cell)
{
    for (VRXViewList *other : std::as_const(viewLists_)) {
        if (other == list)
            continue;
        // Unlike setOtherTemplateViewListUnSelect, this leaves the category buttons as they are.
        for (ImageItemView *c : other->imageArray())
            if (c != cell && c->selected()) {
                c->setSelected(false);
                c->update();
            }
    }
}

QString VRXTemplateView::selectType() const
{
    auto *button = qobject_cast<ButtonView *>(getSeleteView());
    return button ? button->title() : QString();
}

int VRXTemplateView::selectedImageItemViewIndex() const
{
    // The pointer is null before the first build and after the list is destroyed.
    return scrollContentView_ ? scrollContentView_->getSeleteViewIndex() : -1;
}

ImageItemView *VRXTemplateView::selectedImageItemView() const
{
    return scrollContentView_ ? scrollContentView_->getSeleteView() : nullptr;
}

void VRXTemplateView::paintEvent(QPaintEvent *)
{
    if (!backViewColor_.isValid())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), backViewColor_);
}

void VRXTemplateView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}
