#pragma once
// The storyboard's layout rules, without a widget: the grid a rebuild makes
// for a number of clips, where each cell goes, the drop index under a point
// during a reorder drag, and the insertion marker. `cell` is the grid
// rectangle of the descriptor: its origin gives the horizontal gap gx and the
// vertical gap gy, its size the cell size w × h. Coordinates are the
// storyboard's, top left, y downwards. Any thread.
#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace storyboardgrid {

struct Grid {
    int columns = 1;
    int rows = 1;
    QSizeF size;  // the storyboard's new size
};

// The grid for `clips` clips in a storyboard whose frame at creation was
// `viewSize`: at least the visible grid, and always at least one cell more
// than there are clips (rows are added, and the height grows, for those the
// scroll-bar allowances would lose). `exactHeight`: the storyboard takes
// exactly the height of its rows.
Grid rebuild(const QSizeF &viewSize, const QRectF &cell, int clips, bool exactHeight);

// Cell `index` of a grid of `columns`: one gap from the edges, a pitch of one
// gap and a cell.
QRectF cellFrame(int index, int columns, const QRectF &cell);

// The drop index under `point` of a storyboard of size `bounds`: the nearest
// cell boundary of the point's row, counted row by row; -1 outside the
// storyboard or for a grid of no columns. `row` receives the row when the
// index is found.
int dropIndex(const QPointF &point, const QSizeF &bounds, const QRectF &cell, int *row);

// What the insertion marker needs of the storyboard.
struct MarkerState {
    int dropIndex = -1;
    int currentRow = 0;
    int columns = 1;
    int rows = 1;
    int cellCount = 0;       // cells in the grid
    double lastCellX = 0;    // x of cell cellCount − 1
};
// The rectangle the marker is drawn in.
QRectF markerRect(const MarkerState &state, const QRectF &cell);

}  // namespace storyboardgrid
