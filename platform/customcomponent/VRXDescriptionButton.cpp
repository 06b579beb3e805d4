/*
 * Paints a title line above a word-wrapped description on a plain face. The title's text and
 * attributes come from the base class, while the description's text, font and colour are held
 * here. An unset description font or colour is worked out at each read, so it follows later
 * changes to the widget's font or enabled state. The description's setters store a value and
 * request a repaint.
 */
#include "VRXDescriptionButton.h"

#include "VRXLook.h"

#include <QPainter>

namespace {
// Inner margin of the texts.
constexpr int kMargin = 8;
}  // namespace

VRXDescriptionButton::VRXDescriptionButton(QWidget *parent) : VRXButtonBase(parent) {}

VRXDescriptionButton::VRXDescriptionButton(const QString &title, const QString &description, QWidget *parent)
    : VRXButtonBase(parent), description_(description)
{
    setTitle(title);
}

void VRXDescriptionButton::setDescription(const QString &description)
{
    description_ = description;
    update();
}

void VRXDescriptionButton::setTitleFont(const QFont &font)
{
    // Edits a copy of the whole attributed title and hands it back, so the text and the colour
    // survive a change of font.
    VRXAttributedString title = attributedTitle();
    title.attributes.font = font;
    title.attributes.alignment = Qt::AlignLeft | Qt::AlignTop;
    setAttributedTitle(title);
}

void VRXDescriptionButton::setTitleColor(const QColor &color)
{
    VRXAttributedString title = attributedTitle();
    title.attributes.color = color;
    title.attributes.alignment = Qt::AlignLeft | Qt::AlignTop;
    setAttributedTitle(title);
}

void VRXDescriptionButton::setDescriptionFont(const QFont &font)
{
    descriptionFont_ = font;
    update();
}

void VRXDescriptionButton::setDescriptionColor(const QColor &color)
{
    descriptionColor_ = color;
    update();
}

QFont VRXDescriptionButton::descriptionFont() const
{
    if (descriptionFont_)
        return *descriptionFont_;
    QFont f = font();
    // A font sized in pixels reports a point size of -1, so it is used unscaled; a 10 point font
    // gives 9 points here.
    if (f.pointSizeF() > 2)
        f.setPointSizeF(f.pointSizeF() * 0.9);
    return f;
}

// The disabled colour wins even over a colour set by the caller; an invalid colour means none was
// set.
QColor VRXDescriptionButton::descriptionColor() const
{
    if (!isEnabled())
        return vrxlook::textDisabled();
    return descriptionColor_.isValid() ? descriptionColor_ : vrxlook::textDisabled().lighter(125);
}

void VRXDescriptionButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawPlainFace(painter);
    // With a height of 48 and a title height of 16, the inner area is 40 high from y 4, and the
    // description gets 22 pixels from y 22.
    const QRectF inner = QRectF(rect()).adjusted(kMargin, kMargin / 2.0, -kMargin, -kMargin / 2.0);
    const qreal titleHeight = QFontMetricsF(titleFont()).height();
    painter.save();
    painter.setFont(titleFont());
    painter.setPen(titleColor());
    painter.drawText(QRectF(inner.left(), inner.top(), inner.width(), titleHeight),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    painter.setFont(descriptionFont());
    painter.setPen(descriptionColor());
    painter.drawText(QRectF(inner.left(), inner.top() + titleHeight + 2, inner.width(),
                            inner.height() - titleHeight - 2),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, description_);
    painter.restore();
}
