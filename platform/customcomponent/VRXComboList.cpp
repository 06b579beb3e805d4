/*
 * Shows a scrolling list of labels in a popup window and reports the chosen row through a
 * callback. popUp() takes in the labels, look and callback, sizes and places the window, then
 * shows it; mouse, keys and assistive technology all choose through pick(). firstRow_ is the label
 * at the top, and painting, hit testing and rowRect() count from it with the same row height and
 * one-pixel border, so a change to that geometry must be made in each of them.
 */
#include "VRXComboList.h"

#include "VRXComboListAccessible.h"
#include "VRXLook.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

namespace {
// Room above and below a label in its row.
constexpr int kRowPadding = 4;
}  // namespace

VRXComboList::VRXComboList(QWidget *owner) : QWidget(owner, Qt::Popup)
{
    vrxcombolist::installAccessibility();
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setObjectName(QStringLiteral("comboList"));
}

QRect VRXComboList::rowRect(int row) const
{
    // The 2 is the border, one pixel at the top and one at the bottom. With rows 22 high and
    // firstRow_ 3, row 5 starts at y = 1 + 2 * 22 = 45; a negative row falls below firstRow_ and
    // gives an empty rectangle.
    const int visible = std::max(1, (height() - 2) / look_.rowHeight);
    if (row < firstRow_ || row >= firstRow_ + visible || row >= labels_.size())
        return {};
    return QRect(1, 1 + (row - firstRow_) * look_.rowHeight, width() - 2, look_.rowHeight);
}

void VRXComboList::popUp(const QStringList &labels, int current, const Look &look, const QRect &anchor,
                         std::function<void(int)> picked, bool byPress)
{
    labels_ = labels;
    look_ = look;
    // Besides keeping labels whole, this floor keeps the row height above zero, and the row
    // calculations divide by it.
    look_.rowHeight = std::max(look_.rowHeight, readableRowHeight(look_.font));
    highlighted_ = current;
    firstRow_ = 0;
    picked_ = std::move(picked);
    openingPress_ = byPress;
    if (QWidget *owner = parentWidget())
        setAccessibleName(owner->accessibleName().isEmpty() ? owner->objectName() : owner->accessibleName());
    // An empty list still gets one blank row. With 30 labels, 12 visible rows and a row height of
    // 22, the window is 12 * 22 + 2 = 266 high.
    const int rows = std::clamp(int(labels_.size()), 1, std::max(1, look_.visibleRows));
    const int widest = QFontMetrics(look_.font).horizontalAdvance(labels_.isEmpty() ? QString() : *std::max_element(
        labels_.begin(), labels_.end(), [](const QString &a, const QString &b) { return a.size() < b.size(); }));
    // QRect::bottom() is the last line inside the rectangle, hence the + 1 to start right below
    // the box. The 16 makes room for the margins of 8 that paintEvent() leaves on either side of a
    // label.
    QRect frame(anchor.left(), anchor.bottom() + 1, std::max({anchor.width(), 40, widest + 2 * kRowPadding + 16}),
                rows * look_.rowHeight + 2);
    // Where the screen ends below the box, the list opens above it.
    if (const QScreen *screen = QGuiApplication::screenAt(anchor.center())) {
        const QRect area = screen->availableGeometry();
        // The list moves above the box only if it fits there whole; otherwise it stays below.
        if (frame.bottom() > area.bottom() && anchor.top() - frame.height() >= area.top())
            frame.moveBottom(anchor.top() - 1);
        if (frame.right() > area.right())
            frame.moveRight(area.right());
    }
    setGeometry(frame);
    // Must follow setGeometry(), because the number of visible rows is worked out from the height.
    ensureVisible(current);
    show();
    raise();
    setFocus(Qt::PopupFocusReason);
}

int VRXComboList::readableRowHeight(const QFont &font)
{
    return QFontMetrics(font).height() + kRowPadding;
}

int VRXComboList::rowAt(const QPoint &pos) const
{
    if (!rect().contains(pos))
        return -1;
    // The inverse of rowRect(): with rows 22 high and firstRow_ 3, y = 50 gives 49 / 22 = 2, so
    // row 5. On the top border the division rounds -1 up to 0, which is the first shown row.
    const int row = firstRow_ + (pos.y() - 1) / look_.rowHeight;
    return row >= 0 && row < labels_.size() ? row : -1;
}

void VRXComboList::ensureVisible(int row)
{
    const int visible = std::max(1, (height() - 2) / look_.rowHeight);
    if (row < 0)
        return;
    // Scrolls no further than needed: with 12 rows visible from 0, row 15 sets firstRow_ to 4, so
    // that rows 4 to 15 show.
    if (row < firstRow_)
        firstRow_ = row;
    else if (row >= firstRow_ + visible)
        firstRow_ = row - visible + 1;
}

void VRXComboList::pick(int row)
{
    // The local copy outlives a callback that opens the list again and so replaces picked_. Hiding
    // comes first, so the callback runs with the list closed; row -1 closes it without a call.
    auto picked = picked_;
    hide();
    if (picked && row >= 0)
        picked(row);
}

void VRXComboList::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), look_.background.isValid() ? look_.background : vrxlook::fieldBackground());
    painter.setFont(look_.font);
    const int visible = std::max(1, (height() - 2) / look_.rowHeight);
    for (int i = 0; i < visible && firstRow_ + i < labels_.size(); ++i) {
        const int row = firstRow_ + i;
        const QRect r(1, 1 + i * look_.rowHeight, width() - 2, look_.rowHeight);
        if (row == highlighted_)
            painter.fillRect(r, look_.selected.isValid() ? look_.selected : vrxlook::selection());
        painter.setPen(look_.text.isValid() ? look_.text : vrxlook::text());
        painter.drawText(r.adjusted(8, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         labels_[row]);
    }
    painter.setPen(vrxlook::border());
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void VRXComboList::mouseMoveEvent(QMouseEvent *event)
{
    const int row = rowAt(event->position().toPoint());
    if (row >= 0 && row != highlighted_) {
        highlighted_ = row;
        update();
    }
}

void VRXComboList::mouseReleaseEvent(QMouseEvent *event)
{
    // Cleared by the first release wherever it lands, so the opening click is forgiven once and a
    // later one outside closes the list.
    const bool opening = std::exchange(openingPress_, false);
    const int row = rowAt(event->position().toPoint());
    if (row >= 0)
        pick(row);
    else if (!rect().contains(event->position().toPoint()) && !opening)
        hide();
    // The release of the click that opened the list (over the box) keeps it
    // open for the next click.
}

void VRXComboList::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int step = event->key() == Qt::Key_Up ? -1 : 1;
        if (!labels_.isEmpty()) {
            // The ends do not wrap. With nothing highlighted (-1), Down gives 0, and Up gives -2,
            // which is clamped to 0 as well.
            highlighted_ = std::clamp(highlighted_ + step, 0, int(labels_.size()) - 1);
            ensureVisible(highlighted_);
            update();
        }
        break;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        pick(highlighted_);
        break;
    case Qt::Key_Escape:
        hide();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void VRXComboList::wheelEvent(QWheelEvent *event)
{
    const int visible = std::max(1, (height() - 2) / look_.rowHeight);
    // The furthest firstRow_ that still fills the window: 30 labels with 12 visible give 18, and a
    // list that fits gives 0. Scrolling leaves the highlight on its row, even out of view.
    const int last = std::max(0, int(labels_.size()) - visible);
    firstRow_ = std::clamp(firstRow_ + (event->angleDelta().y() > 0 ? -1 : 1), 0, last);
    update();
}
