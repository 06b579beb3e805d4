#pragma once
// The role of a media list's delegate, the editor's main controller: what a
// list (TableView) and its cells (TableItemView) report, each with a no-op
// default; the list and its cells send to the same delegate. Nothing the
// list does depends on whether the delegate takes a report. Called on the
// main thread from inside the list's own operations and event handlers: a
// delegate may change the list again while it handles a report.
#include "KeyedArchive.h"

#include <QStringList>

class QMimeData;
class QMouseEvent;
class QWidget;
class TableItemView;
class TableView;

// A list entry's object, supplied by the owner and kept by its cell (a
// VideoInfo, AudioInfo or ImageInfo in the editor). The list never looks
// inside, except that "ImageTableView" drags the picture of an ImageInfo.
using TableNode = keyedarchive::ArchivablePtr;

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;

    // ---- from the list ----
    // A cell was taken out of the list (it is released 0.1 s later).
    virtual void tableViewDeleteSeleteView(TableItemView *cell) {}
    // A right press on the list or on one of its cells (`view`); a press on a
    // cell is reported once with the list and once with the cell.
    virtual void tableViewRightMouseDownClick(QWidget *view, QMouseEvent *event) {}
    // A drag out starts: declare the list's own type on `data` and write the
    // payload. The list writes nothing itself.
    virtual void initTableViewPB(QMimeData *data, TableItemView *cell) {}
    // Files were dropped on the list: their local paths, never empty.
    virtual void addTableItemViewByPb(const QStringList &paths, TableView *list) {}
    // A cell became the selected one.
    virtual void selectViewChanged(TableView *list, TableItemView *cell) {}
    // A cell was double-clicked.
    virtual void doubleClickInView(TableView *list) {}

    // ---- from a cell ----
    // At the start of every left press on a cell, before the selection
    // changes; `node` is null for the "Add Files" cell.
    virtual void selectTableListItem(TableItemView *cell, const TableNode &node) {}
    // At every redraw of a cell, before its thumbnail is drawn: the owner
    // sets the thumbnail and the title here.
    virtual void reloadTableListData(TableItemView *cell, const TableNode &node) {}
    // The "Add Files" cell's button was pressed.
    virtual void tableItemViewAddButtonClick(TableItemView *cell) {}
    // Custom button 1, 2 or 3 of a cell was pressed.
    virtual void tableItemViewButtonClick(TableItemView *cell, const TableNode &node, int buttonIndex) {}
    // The "Move up" / "Move down" button of a cell was pressed (the list
    // itself moves nothing).
    virtual void preButtonClick(TableItemView *cell) {}
    virtual void nextButtonClick(TableItemView *cell) {}
};
