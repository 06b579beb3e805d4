/*
 * Turns a button's flags, images and title into what it paints. Events set the hover flag,
 * visualState() ranks the flags into one state, and currentImage() or drawPlainFace() picks the
 * look for that state, with the title drawn over it. The setters store a value and ask for a
 * repaint; the look is worked out afresh at each paint. Accessible actions go through click(), so
 * they end in the same signals as the mouse.
 */
#include "VRXButtonBase.h"

#include "VRXLook.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

VRXButtonBase::VRXButtonBase(QWidget *parent) : QAbstractButton(parent), VRXComponent(this)
{
    // Without tracking, moves arrive only while a mouse button is held, and event() would miss the
    // others when it checks the hover.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
}

void VRXButtonBase::setNormalImage(const QImage &image)
{
    normalImage_ = image;
    update();
}

void VRXButtonBase::setMoveImage(const QImage &image)
{
    moveImage_ = image;
    update();
}

void VRXButtonBase::setHighlightImage(const QImage &image)
{
    highlightImage_ = image;
    update();
}

void VRXButtonBase::setAlternateImage(const QImage &image)
{
    alternateImage_ = image;
    update();
}

void VRXButtonBase::setImage(const QImage &image)
{
    if (!takesImage())
        return;
    image_ = image;
    update();
}

void VRXButtonBase::setBordered(bool bordered)
{
    bordered_ = bordered;
    update();
}

void VRXButtonBase::setImagePosition(int position)
{
    imagePosition_ = position;
    update();
}

void VRXButtonBase::setAttributedTitle(const VRXAttributedString &title)
{
    // The attributes go in first, as setTitle() then refreshes the accessible name and repaints
    // for both.
    titleAttributes_ = title.attributes;
    setTitle(title.text);
}

VRXAttributedString VRXButtonBase::attributedTitle() const
{
    return {text(), titleAttributes_};
}

void VRXButtonBase::setTitleAlignment(Qt::Alignment alignment)
{
    titleAttributes_.alignment = alignment;
    update();
}

void VRXButtonBase::setTitle(const QString &title)
{
    setText(title);
    refreshAccessibleName();
    update();
}

// The first match wins, so the order is the rule: a checked button that is disabled shows
// Disabled, one held down shows Pressed, and one merely under the pointer stays Selected rather
// than Hover.
VRXButtonBase::State VRXButtonBase::visualState() const
{
    if (!isEnabled())
        return State::Disabled;
    if (isDown())
        return State::Pressed;
    if (isSelectedState())
        return State::Selected;
    if (hovered_)
        return State::Hover;
    return State::Normal;
}

QImage VRXButtonBase::currentImage() const
{
    // Returns the first image that is set, or a null one if none is. A pressed button with just a
    // move and a normal image skips the two null entries and shows the move image.
    auto first = [](std::initializer_list<const QImage *> images) {
        for (const QImage *image : images) {
            if (!image->isNull())
                return *image;
        }
        return QImage();
    };
    switch (visualState()) {
    case State::Pressed:
        return first({&highlightImage_, &alternateImage_, &moveImage_, &normalImage_, &image_});
    case State::Selected:
        return first({&alternateImage_, &highlightImage_, &normalImage_, &image_});
    case State::Hover:
        return first({&moveImage_, &normalImage_, &image_});
    case State::Normal:
    // A disabled button has no image of its own: it shares the normal one, which paintEvent()
    // draws at reduced opacity.
    case State::Disabled:
        break;
    }
    return first({&normalImage_, &image_});
}

void VRXButtonBase::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QImage image = currentImage();
    if (image.isNull()) {
        drawPlainFace(painter);
    } else {
        if (!isEnabled())
            painter.setOpacity(vrxlook::kDisabledOpacity);
        vrxlook::drawImageCentred(painter, image, rect());
        // Full opacity is restored before the title, because titleColor() already greys a disabled
        // title and it would otherwise be faded twice.
        painter.setOpacity(1.0);
    }
    // With no image to show, the title is drawn even for ImageOnly, so that the plain face still
    // says what the button is.
    if (imagePosition() != ImageOnly || image.isNull())
        drawTitle(painter, rect());
}

void VRXButtonBase::addAccessibleState(QAccessible::State &state) const
{
    state.pressed = isDown();
    state.checkable = isCheckable();
    state.checked = isChecked();
}

QStringList VRXButtonBase::accessibleActionNames() const
{
    QStringList names{QAccessibleActionInterface::pressAction()};
    if (isCheckable())
        names << QAccessibleActionInterface::toggleAction();
    return names;
}

void VRXButtonBase::doAccessibleAction(const QString &)
{
    // The name is not looked at: press and toggle are the same act here, since click() also flips
    // a checkable button. On a disabled button click() does nothing.
    click();
}

bool VRXButtonBase::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::Enter:
    case QEvent::HoverEnter:
        setHovered(true);
        break;
    case QEvent::Leave:
    case QEvent::HoverLeave:
        setHovered(false);
        break;
    case QEvent::MouseMove:
        // While a mouse button is held, moves keep coming after the pointer has left the widget,
        // so the position is tested instead of taking the event as a sign of hover.
        setHovered(rect().contains(static_cast<QMouseEvent *>(e)->position().toPoint()));
        break;
    case QEvent::EnabledChange:
        // visualState() ranks Disabled above Hover in any case, but isHovered() reads the flag
        // directly, so it is cleared here.
        if (!isEnabled())
            setHovered(false);
        break;
    default:
        break;
    }
    // The hover is only noted above; the base class must still get the event, as it handles
    // presses, keys and painting.
    return QAbstractButton::event(e);
}

void VRXButtonBase::setHovered(bool hovered)
{
    // Moves come in quick succession, and this keeps those that change nothing from causing a
    // repaint.
    if (hovered_ == hovered)
        return;
    hovered_ = hovered;
    update();
}

QFont VRXButtonBase::titleFont() const
{
    return titleAttributes_.font.value_or(font());
}

QColor VRXButtonBase::titleColor() const
{
    if (!isEnabled())
        return vrxlook::textDisabled();
    return titleAttributes_.color.isValid() ? titleAttributes_.color : vrxlook::text();
}

void VRXButtonBase::drawTitle(QPainter &painter, const QRectF &rect, Qt::Alignment horizontal) const
{
    if (text().isEmpty())
        return;
    Qt::Alignment alignment = titleAttributes_.alignment;
    // Swaps the horizontal part and keeps the vertical one: right and vertically centred
    // attributes with `horizontal` left become left and vertically centred.
    if (horizontal)
        alignment = (alignment & ~Qt::AlignHorizontal_Mask) | (horizontal & Qt::AlignHorizontal_Mask);
    painter.save();
    painter.setFont(titleFont());
    painter.setPen(titleColor());
    painter.drawText(rect, int(alignment | Qt::TextSingleLine), text());
    painter.restore();
}

void VRXButtonBase::drawPlainFace(QPainter &painter) const
{
    vrxlook::Face face = vrxlook::Face::Normal;
    switch (visualState()) {
    case State::Hover:
        face = vrxlook::Face::Hover;
        break;
    case State::Pressed:
        face = vrxlook::Face::Pressed;
        break;
    case State::Selected:
        face = vrxlook::Face::Selected;
        break;
    case State::Disabled:
        face = vrxlook::Face::Disabled;
        break;
    case State::Normal:
        break;
    }
    vrxlook::drawFace(painter, rect(), face);
    if (hasFocus()) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(vrxlook::accent(), 1.0));
        painter.setBrush(Qt::NoBrush);
        // The half pixel sets the one-pixel pen on whole pixels: centred at 1.5 it covers 1 to 2,
        // just inside the face's edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), vrxlook::kRadius - 1,
                                vrxlook::kRadius - 1);
        painter.restore();
    }
}
