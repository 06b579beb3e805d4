#pragma once
// A group of radio cells, one of which is chosen (NSMatrix of radio cells).
// Each cell is a button with an attributed title; skinning re-makes every
// cell's title with the skin's font and colour, keeping the cell's own
// alignment. Choosing a cell by mouse, Space or the accessibility "Press"
// emits the group's action(index). Cells lie one below the other (or side
// by side), sharing the group's size. Main thread only.
#include "VRXButtonBase.h"

#include <QButtonGroup>
#include <QWidget>

class VRXRadioCell : public VRXButtonBase {
    Q_OBJECT
public:
    explicit VRXRadioCell(const QString &title, QWidget *parent = nullptr);

    VRXKind componentKind() const override { return VRXKind::RadioCell; }
    QAccessible::Role accessibleRole() const override { return QAccessible::RadioButton; }
    // The cell's own alignment of its title.
    Qt::Alignment alignment() const { return attributedTitle().attributes.alignment; }

    static constexpr int kMarkSize = 14;

protected:
    void paintEvent(QPaintEvent *event) override;
};

class VRXRadioGroup : public QWidget, public VRXComponent, public VRXAccessibleSource {
    Q_OBJECT
public:
    explicit VRXRadioGroup(QWidget *parent = nullptr);
    VRXRadioGroup(const QStringList &titles, QWidget *parent = nullptr);

    VRXKind componentKind() const override { return VRXKind::RadioGroup; }

    VRXRadioCell *addCell(const QString &title);
    int numberOfCells() const { return int(cells_.size()); }
    // The cell at an index, null outside the group.
    VRXRadioCell *cellAtIndex(int index) const;
    const QList<VRXRadioCell *> &cells() const { return cells_; }

    // The chosen cell's index, -1 when none.
    int selectedIndex() const;
    // Chooses a cell without emitting action(); -1 or an index outside the
    // group chooses none.
    void selectCellAtIndex(int index);

    void setOrientation(Qt::Orientation orientation);

    QAccessible::Role accessibleRole() const override { return QAccessible::Grouping; }
    QStringList accessibleActionNames() const override { return {}; }

signals:
    // The user chose the cell at `index`.
    void action(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutCells();

    QList<VRXRadioCell *> cells_;
    QButtonGroup group_;
    Qt::Orientation orientation_ = Qt::Vertical;
};
