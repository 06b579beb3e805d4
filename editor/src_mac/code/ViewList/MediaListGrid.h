#pragma once
// The media list's layout rules, without a widget: where each cell goes and
// how the list's size follows appends and deletions, in normal mode (the
// list grows downwards) and in expand-width mode (it grows to the right).
// `node` is the cell rectangle of the descriptor: its origin gives the
// horizontal gap x and the vertical gap y, its size the cell size w × h.
// Coordinates are the list's, top left, y downwards. Any thread.
#include <QRectF>
#include <QSizeF>

namespace medialistgrid {

// Columns of a list `width` wide: (int)((int)width / (2·x + w)), at least 1.
int columns(double width, const QRectF &node);

// Cell `index` in a grid of `columns`: the first column one gap from the
// left edge, then a pitch of two gaps and a cell; rows one gap apart.
QRectF cellFrame(int index, int columns, const QRectF &node);

// The width an expand-width list takes before it lays out `cellCount` cells,
// from its bounds' width.
double expandedWidth(double width, int cellCount, const QRectF &node);

// The list's sizes at creation, to which it falls back when it shrinks.
struct RestingSize {
    int width = 0;
    int height = 0;
};

// The list's size after appending a cell to a list of `cellCount` cells
// (the "Add Files" cell included) whose frame size is `frame`.
QSizeF sizeAfterAppend(const QSizeF &frame, int cellCount, const QRectF &node, bool expandWidth,
                       RestingSize resting);

// The list's size after a deletion left `cellCount` cells, from its bounds'
// width and its frame size.
QSizeF sizeAfterDelete(double boundsWidth, const QSizeF &frame, int cellCount, const QRectF &node,
                       bool expandWidth, RestingSize resting);

}  // namespace medialistgrid
