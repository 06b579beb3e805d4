/*
 * Builds radio cells that draw their own mark and lets a QButtonGroup keep the choice exclusive. A
 * cell's id in that group equals its position in cells_, so the checked id serves as the selected
 * index and the clicked id as the argument of action(). Adding a cell, resizing and changing the
 * orientation all lead to layoutCells(), which divides the widget among the cells.
 */
#include "VRXRadioGroup.h"

#include "VRXLook.h"

#include <QPainter>

VRXRadioCell::VRXRadioCell(const QString &title, QWidget *parent) : VRXButtonBase(parent)
{
    setCheckable(true);
    // A click chooses without the keyboard's focus ring; Tab still reaches it.
    setFocusPolicy(Qt::TabFocus);
    setTitleAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTitle(title);
    setName(title);
}

void VRXRadioCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The circle is 13 across, centred vertically, with half-pixel offsets for a crisp outline; in
    // a cell 20 high it starts at y 3.5.
    const QRectF mark(2.5, (height() - kMarkSize) / 2.0 + 0.5, kMarkSize - 1, kMarkSize - 1);
    const State state = visualState();
    const bool on = isChecked();
    painter.setPen(on && isEnabled() ? vrxlook::accent() : vrxlook::border());
    painter.setBrush(state == State::Hover || state == State::Pressed ? vrxlook::face(vrxlook::Face::Hover)
                                                                      : vrxlook::fieldBackground());
    painter.drawEllipse(mark);
    if (on) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(isEnabled() ? vrxlook::accent() : vrxlook::textDisabled());
        // Insetting by 3.5 on each side leaves a dot 6 across inside the 13 pixel circle.
        painter.drawEllipse(mark.adjusted(3.5, 3.5, -3.5, -3.5));
    }
    if (hasFocus()) {
        painter.setPen(QPen(vrxlook::accent(), 1));
        painter.setBrush(Qt::NoBrush);
        // The focus ring reaches x 17, clear of the title area, which starts at 22.
        painter.drawEllipse(mark.adjusted(-1.5, -1.5, 1.5, 1.5));
    }
    drawTitle(painter, QRectF(rect()).adjusted(kMarkSize + 8, 0, 0, 0));
}

VRXRadioGroup::VRXRadioGroup(QWidget *parent) : QWidget(parent), VRXComponent(this)
{
    group_.setExclusive(true);
    // idClicked follows clicks but not setChecked(), which is why selecting from code emits no
    // action().
    connect(&group_, &QButtonGroup::idClicked, this, &VRXRadioGroup::action);
}

VRXRadioGroup::VRXRadioGroup(const QStringList &titles, QWidget *parent) : VRXRadioGroup(parent)
{
    for (const QString &title : titles)
        addCell(title);
}

VRXRadioCell *VRXRadioGroup::addCell(const QString &title)
{
    // The group widget is the cell's parent and deletes it; cells_ and the returned pointer do not
    // own it.
    auto *cell = new VRXRadioCell(title, this);
    // The id is taken before the cell is appended, so the first cell gets 0. Ids must keep
    // matching positions in cells_.
    group_.addButton(cell, int(cells_.size()));
    cells_.push_back(cell);
    // A child added to a parent that is already visible stays hidden until it is shown.
    cell->show();
    layoutCells();
    return cell;
}

VRXRadioCell *VRXRadioGroup::cellAtIndex(int index) const
{
    return index >= 0 && index < cells_.size() ? cells_[index] : nullptr;
}

int VRXRadioGroup::selectedIndex() const
{
    return group_.checkedId();
}

void VRXRadioGroup::selectCellAtIndex(int index)
{
    if (VRXRadioCell *cell = cellAtIndex(index)) {
        // The exclusive group unchecks the previously chosen cell by itself.
        cell->setChecked(true);
        return;
    }
    // An exclusive group keeps one cell checked: let go of it for a moment.
    group_.setExclusive(false);
    for (VRXRadioCell *cell : cells_)
        cell->setChecked(false);
    group_.setExclusive(true);
}

void VRXRadioGroup::setOrientation(Qt::Orientation orientation)
{
    orientation_ = orientation;
    layoutCells();
}

void VRXRadioGroup::resizeEvent(QResizeEvent *)
{
    layoutCells();
}

void VRXRadioGroup::layoutCells()
{
    const int count = int(cells_.size());
    if (count == 0)
        return;
    for (int i = 0; i < count; ++i) {
        if (orientation_ == Qt::Vertical) {
            // Each edge is computed from the full height, so neighbours share it and rounding
            // leaves no gap: 100 pixels for three cells gives edges 0, 33, 66 and 100.
            const int top = height() * i / count, bottom = height() * (i + 1) / count;
            cells_[i]->setGeometry(0, top, width(), bottom - top);
        } else {
            const int left = width() * i / count, right = width() * (i + 1) / count;
            cells_[i]->setGeometry(left, 0, right - left, height());
        }
    }
}
