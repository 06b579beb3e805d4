/*
 * Paints a background under a line edit that is itself transparent, then lets Qt draw the text.
 * The text colour comes from the cell once its values are in use, else from setTextColor(), else
 * from the default look. It reaches Qt through the palette, which paintEvent() brings up to date
 * because the cell does not tell the field of changes.
 */
#include "VRXTextField.h"

#include "VRXLook.h"

#include <QPainter>

namespace {
// Inner margin of the text beside the field's ends.
constexpr int kFieldTextMargin = 4;
}  // namespace

VRXTextField::VRXTextField(QWidget *parent, bool withSkinnedCell) : QLineEdit(parent), VRXComponent(this)
{
    if (withSkinnedCell)
        cell_ = std::make_unique<VRXTextFielcCell>();
    setFrame(false);
    setTextMargins(kFieldTextMargin, 0, kFieldTextMargin, 0);
    QPalette p = palette();
    // An opaque base would let the line edit paint over the background drawn in paintEvent().
    p.setColor(QPalette::Base, Qt::transparent);
    p.setColor(QPalette::Highlight, vrxlook::selection());
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::PlaceholderText, vrxlook::textDisabled());
    setPalette(p);
    applyTextColor();
}

void VRXTextField::setTextColor(const QColor &color)
{
    textColor_ = color;
    applyTextColor();
}

QColor VRXTextField::textColor() const
{
    if (cell_ && cell_->isUseInstanceValue() && cell_->titleColor().isValid())
        return cell_->titleColor();
    return textColor_.isValid() ? textColor_ : vrxlook::text();
}

void VRXTextField::applyTextColor()
{
    QPalette p = palette();
    p.setColor(QPalette::Text, textColor());
    // The call above sets the colour for every group, so the disabled one must come after it.
    p.setColor(QPalette::Disabled, QPalette::Text, vrxlook::textDisabled());
    setPalette(p);
}

void VRXTextField::setDrawsBackground(bool draws)
{
    drawsBackground_ = draws;
    update();
}

void VRXTextField::paintEvent(QPaintEvent *e)
{
    // The cell's colour may have changed since it was last drawn.
    if (palette().color(QPalette::Text) != textColor())
        applyTextColor();
    if (drawsBackground_) {
        QPainter painter(this);
        if (!cell_ || !cell_->drawBackground(painter, rect())) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(hasFocus() ? vrxlook::accent() : vrxlook::border());
            painter.setBrush(isEnabled() ? vrxlook::fieldBackground() : vrxlook::face(vrxlook::Face::Disabled));
            // The half-pixel inset centres the one-pixel border on whole pixels and keeps it
            // inside the widget.
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        }
    }
    QLineEdit::paintEvent(e);
}
