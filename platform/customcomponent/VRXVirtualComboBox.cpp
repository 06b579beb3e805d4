/*
 * Shows one label of a named table and opens a list to pick another. reloadData() fetches the
 * labels, and selections made by the list, the keys or a caller pass through changeSelection(),
 * which alone reports them. The look is held as plain fields: those of the box are used in
 * paintEvent(), those of the list are handed over each time openList() runs. An index of -1 stands
 * for no selection.
 */
#include "VRXVirtualComboBox.h"

#include "NotificationCenter.h"
#include "UIRegistries.h"
#include "VRXComboList.h"
#include "VRXInputGate.h"
#include "VRXLook.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {
// Button width of a box the skin gives none.
constexpr int kPlainButtonWidth = 20;
// Inner margin of the label.
constexpr int kComboTextMargin = 6;
}  // namespace

VRXVirtualComboBox::VRXVirtualComboBox(QWidget *parent) : QWidget(parent), VRXComponent(this)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
}

VRXVirtualComboBox::~VRXVirtualComboBox() = default;

void VRXVirtualComboBox::reloadData()
{
    labels_ = UIInfoDB::getInstance().labelsOfTable(getName());
    // With item 4 selected, a reload that leaves three labels clears the selection instead of
    // moving it to the last one. An index still in range stays and is not reported, even if its
    // label is now another.
    if (selected_ >= labels_.size())
        changeSelection(-1);
    update();
}

QString VRXVirtualComboBox::itemLabelAtIndex(int index) const
{
    return index >= 0 && index < labels_.size() ? labels_[index] : QString();
}

void VRXVirtualComboBox::selectItemAtIndex(int index)
{
    // An index out of range clears the selection.
    changeSelection(index >= 0 && index < labels_.size() ? index : -1);
}

void VRXVirtualComboBox::changeSelection(int index)
{
    // Choosing the selected item again reports nothing.
    if (index == selected_)
        return;
    selected_ = index;
    update();
    // The new index is stored before anyone is told, so a receiver that asks the box sees the new
    // selection. The delegate comes first, then the notification's observers, then the Qt signal.
    const notifications::Notification note(kVirtualComboBoxSelectionDidChange, this);
    if (VRXVirtualComboBoxDelegate *d = delegate_.get())
        d->virtualComboBoxSelectionDidChange(note);
    notifications::NotificationCenter::defaultCenter().postNotificationImmediately(note);
    emit selectionDidChange(selected_);
}

void VRXVirtualComboBox::setBackgroundImage(const QImage &image)
{
    backgroundImage_ = image;
    update();
}

void VRXVirtualComboBox::setRoundLeft(int round)
{
    // A negative width would put the slices outside the image, so it counts as none.
    roundLeft_ = std::max(0, round);
    update();
}

void VRXVirtualComboBox::setRoundRight(int round)
{
    roundRight_ = std::max(0, round);
    update();
}

void VRXVirtualComboBox::setTextColor(const QColor &color)
{
    textColor_ = color;
    update();
}

void VRXVirtualComboBox::setEveryItemHeight(int height)
{
    // Only the list uses this height, so the box needs no repaint; the next opening picks it up.
    itemHeight_ = std::max(1, height);
}

void VRXVirtualComboBox::setItemTextColor(const QColor &color)
{
    itemTextColor_ = color;
}

void VRXVirtualComboBox::setButtonNormalImage(const QImage &normal, const QImage &move, const QImage &down)
{
    buttonNormal_ = normal;
    buttonMove_ = move;
    buttonDown_ = down;
    update();
}

void VRXVirtualComboBox::setItemSelectColor(const QColor &color)
{
    itemSelectColor_ = color;
}

void VRXVirtualComboBox::setItemBackgroundColor(const QColor &color)
{
    itemBackgroundColor_ = color;
}

void VRXVirtualComboBox::takeLookOf(const VRXVirtualComboBox &model)
{
    // Copies the look alone: labels, selection and the number of visible rows stay this box's own.
    backgroundImage_ = model.backgroundImage_;
    buttonNormal_ = model.buttonNormal_;
    buttonMove_ = model.buttonMove_;
    buttonDown_ = model.buttonDown_;
    roundLeft_ = model.roundLeft_;
    roundRight_ = model.roundRight_;
    itemHeight_ = model.itemHeight_;
    textColor_ = model.textColor_;
    itemTextColor_ = model.itemTextColor_;
    itemSelectColor_ = model.itemSelectColor_;
    itemBackgroundColor_ = model.itemBackgroundColor_;
    setFont(model.font());
    update();
}

void VRXVirtualComboBox::openList(bool byPress)
{
    if (!VRXInputGate::accepts(this))
        return;
    // The list is made at the first opening and reused afterwards.
    if (!list_)
        list_ = new VRXComboList(this);
    // Filled anew at each opening, so item colours, height and font set since the last one take
    // effect.
    VRXComboList::Look look;
    look.rowHeight = itemHeight_;
    look.visibleRows = visibleRows_;
    look.text = itemTextColor_;
    look.selected = itemSelectColor_;
    look.background = itemBackgroundColor_;
    look.font = font();
    const QRect anchor(mapToGlobal(QPoint(0, 0)), size());
    // The list keeps the callback while it is up; the guarded pointer turns a late choice into
    // nothing if the box has been deleted.
    QPointer<VRXVirtualComboBox> self(this);
    list_->popUp(
        labels_, selected_, look, anchor,
        [self](int row) {
            if (self)
                self->selectItemAtIndex(row);
        },
        byPress);
}

bool VRXVirtualComboBox::isPopUpVisible() const
{
    return list_ && list_->isVisible();
}

VRXVirtualComboBox::State VRXVirtualComboBox::visualState() const
{
    // The order decides: a disabled box never looks pressed or hovered, and an open list outranks
    // the mouse.
    if (!isEnabled())
        return State::Disabled;
    if (isPopUpVisible())
        return State::Pressed;
    return hovered_ ? State::Hover : State::Normal;
}

QImage VRXVirtualComboBox::currentButtonImage() const
{
    switch (visualState()) {
    case State::Pressed:
        // A missing pressed or hover image falls back to the normal one; if that is null too,
        // paintEvent() draws an arrow.
        return !buttonDown_.isNull() ? buttonDown_ : buttonNormal_;
    case State::Hover:
        return !buttonMove_.isNull() ? buttonMove_ : buttonNormal_;
    default:
        return buttonNormal_;
    }
}

int VRXVirtualComboBox::buttonWidth() const
{
    // The image's right end doubles as the button's width. The limit keeps the body from getting a
    // negative width: a box 15 wide without a skin is all button.
    return std::min(width(), roundRight_ > 0 ? roundRight_ : kPlainButtonWidth);
}

void VRXVirtualComboBox::addAccessibleState(QAccessible::State &state) const
{
    state.expandable = true;
    state.expanded = isPopUpVisible();
    state.collapsed = !isPopUpVisible();
    state.hasPopup = true;
}

void VRXVirtualComboBox::doAccessibleAction(const QString &)
{
    // The name is not looked at: each action opens the list.
    popUp();
}

void VRXVirtualComboBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int button = buttonWidth();
    // A box 120 wide with a right round of 24 has a body from 0 to 96 and the button in the
    // remaining 24.
    const QRectF body(0, 0, width() - button, height());
    const QRectF buttonRect(width() - button, 0, button, height());
    const QImage buttonImage = currentButtonImage();
    const bool enabled = isEnabled();
    if (backgroundImage_.isNull()) {
        vrxlook::Face face = vrxlook::Face::Normal;
        if (visualState() == State::Hover)
            face = vrxlook::Face::Hover;
        else if (visualState() == State::Disabled)
            face = vrxlook::Face::Disabled;
        vrxlook::drawFace(painter, rect(), face);
    } else {
        painter.setOpacity(enabled ? 1.0 : vrxlook::kDisabledOpacity);
        // The right end is 0 because that part of the box belongs to the button image.
        vrxlook::drawThreeSlice(painter, backgroundImage_, body, roundLeft_, 0);
    }
    if (buttonImage.isNull()) {
        // The arrow takes its colour from the box's state, so the dimming set for the background
        // must not apply as well.
        painter.setOpacity(1.0);
        vrxlook::drawArrow(painter, buttonRect, Qt::DownArrow, vrxlook::textFor(this));
    } else {
        painter.setOpacity(enabled ? 1.0 : vrxlook::kDisabledOpacity);
        vrxlook::drawImageStretched(painter, buttonImage, buttonRect);
    }
    painter.setOpacity(1.0);
    // The focus ring follows the plain face's outline, so a skinned box goes without it.
    if (hasFocus() && enabled && backgroundImage_.isNull()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(vrxlook::accent());
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), vrxlook::kRadius, vrxlook::kRadius);
    }
    painter.setPen(!enabled ? vrxlook::textDisabled() : textColor_.isValid() ? textColor_ : vrxlook::text());
    // The label starts after the image's left end, but at least 6 pixels in, and stops 2 pixels
    // before the button.
    painter.drawText(body.adjusted(std::max(kComboTextMargin, roundLeft_), 0, -2, 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, stringValue());
}

bool VRXVirtualComboBox::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::Enter:
    case QEvent::HoverEnter:
        hovered_ = true;
        update();
        break;
    case QEvent::Leave:
    case QEvent::HoverLeave:
        hovered_ = false;
        update();
        break;
    case QEvent::EnabledChange:
        update();
        break;
    default:
        break;
    }
    // The base class still gets every event; the cases above only note the hover and ask for a
    // repaint.
    return QWidget::event(e);
}

void VRXVirtualComboBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The list takes the mouse: the box shows itself pressed while it is up.
    openList(true);
    update();
}

void VRXVirtualComboBox::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        if (!labels_.isEmpty())
            selectItemAtIndex(selected_ < 0 ? 0 : std::max(0, selected_ - 1));
        break;
    case Qt::Key_Down:
        if (event->modifiers() & Qt::AltModifier)
            popUp();
        else if (!labels_.isEmpty())
            selectItemAtIndex(std::min(int(labels_.size()) - 1, selected_ + 1));
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        popUp();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}
