/*
 * Draws a table in the skin's look by replacing two of Qt's painters: an item delegate for the
 * cells and a header view for the column titles. Both keep a pointer back to the table and read
 * its current looks at each paint, so a look setter stores its values and asks for a repaint. The
 * table paints its background image first and then lets Qt draw the cells over it.
 */
#include "VRXTableView.h"

#include "VRXLook.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Row height while the skin gives none.
constexpr int kRowHeight = 22;

// Paints the rows with the table's row looks.
class RowPainter : public QStyledItemDelegate {
public:
    explicit RowPainter(VRXTableView *table) : QStyledItemDelegate(table), table_(table) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const VRXTableView::RowLook &look = table_->rowLook();
        const bool selected = option.state & QStyle::State_Selected;
        // option.rect is one cell, so in a row of three columns the image is stretched three
        // times, once into each cell.
        const QImage &image = selected ? look.highlightImage : look.normalImage;
        // Without an image an unselected cell fills nothing, and the table's background stays
        // visible behind its text.
        if (!image.isNull())
            vrxlook::drawImageStretched(*painter, image, option.rect);
        else if (selected)
            painter->fillRect(option.rect, vrxlook::selection());
        QColor color = selected ? look.highlightColor : look.normalColor;
        if (!color.isValid())
            color = selected ? QColor(Qt::white) : vrxlook::text();
        // One painter serves cell after cell; without the restore below, this font and pen would
        // carry over into the next one.
        painter->save();
        painter->setFont((selected ? look.highlightFont : look.normalFont).value_or(option.font));
        painter->setPen(color);
        painter->drawText(option.rect.adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    }

private:
    VRXTableView *table_;
};

// Paints the header sections with the table's skinned cells.
class SkinnedHeader : public QHeaderView {
public:
    explicit SkinnedHeader(VRXTableView *table) : QHeaderView(Qt::Horizontal, table), table_(table) {}

protected:
    void paintSection(QPainter *painter, const QRect &rect, int section) const override
    {
        if (const VRXTableHeaderCell *cell = table_->headerCell(section)) {
            cell->paint(*painter, rect, font());
            return;
        }
        // headerTitle() finds no cell for this section either and so returns the model's title;
        // the null images give the plain header.
        VRXTableHeaderCell(table_->headerTitle(section), {}, {}).paint(*painter, rect, font());
    }

private:
    VRXTableView *table_;
};

}  // namespace

VRXTableView::VRXTableView(QWidget *parent) : QTableView(parent), VRXComponent(this)
{
    setHorizontalHeader(new SkinnedHeader(this));
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    setShowGrid(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // The view does not take ownership of a delegate; as its QObject parent, the table deletes it.
    setItemDelegate(new RowPainter(this));
    setFrameShape(QFrame::NoFrame);
    QPalette p = palette();
    p.setColor(QPalette::Base, vrxlook::fieldBackground());
    p.setColor(QPalette::Text, vrxlook::text());
    setPalette(p);
}

void VRXTableView::setBackgroundImage(const QImage &image)
{
    backgroundImage_ = image;
    // An image covers the whole viewport in paintEvent(), so the automatic fill is needed only
    // without one.
    viewport()->setAutoFillBackground(image.isNull());
    viewport()->update();
}

void VRXTableView::setNormalTextFont(const std::optional<QFont> &normal, const std::optional<QFont> &highlight)
{
    rowLook_.normalFont = normal;
    rowLook_.highlightFont = highlight;
    viewport()->update();
}

void VRXTableView::setHighlightImage(const QImage &highlight, const QImage &unHighlight)
{
    rowLook_.highlightImage = highlight;
    rowLook_.normalImage = unHighlight;
    viewport()->update();
}

void VRXTableView::setHighlightTextColor(const QColor &highlight, const QColor &normal)
{
    rowLook_.highlightColor = highlight;
    rowLook_.normalColor = normal;
    viewport()->update();
}

void VRXTableView::setHeaderHeight(int height)
{
    // Hiding leaves the earlier fixed height alone; a later positive height replaces it and shows
    // the header again.
    if (height <= 0) {
        horizontalHeader()->hide();
        return;
    }
    horizontalHeader()->setFixedHeight(height);
    horizontalHeader()->show();
}

int VRXTableView::headerHeight() const
{
    // isHidden() tells of an explicit hide, so the header of a table not yet on screen still
    // reports its height.
    return horizontalHeader()->isHidden() ? 0 : horizontalHeader()->height();
}

int VRXTableView::columnCount() const
{
    return model() ? model()->columnCount(rootIndex()) : 0;
}

QString VRXTableView::headerTitle(int column) const
{
    // A cell's title wins over the model's even when it is empty.
    if (const VRXTableHeaderCell *cell = headerCell(column))
        return cell->title();
    return model() ? model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
}

void VRXTableView::setHeaderCell(int column, const VRXTableHeaderCell &cell)
{
    headerCells_[column] = cell;
    horizontalHeader()->viewport()->update();
}

const VRXTableHeaderCell *VRXTableView::headerCell(int column) const
{
    // The pointer leads into the map: it stays valid while other columns are set, and setting the
    // same column changes the cell behind it.
    const auto it = headerCells_.find(column);
    return it == headerCells_.end() ? nullptr : &it->second;
}

void VRXTableView::paintEvent(QPaintEvent *event)
{
    if (!backgroundImage_.isNull()) {
        // This painter must end before the base class opens its own on the same viewport, hence
        // the inner block.
        QPainter painter(viewport());
        vrxlook::drawImageStretched(painter, backgroundImage_, viewport()->rect());
    }
    QTableView::paintEvent(event);
}
