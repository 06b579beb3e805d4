#pragma once
// The roles of the storyboard's two delegates, both the editor's main
// controller: what the storyboard (TransitionListView) reports, with the
// factory of its cells, and what its cells (TransitionItemView) report and
// ask. Every report has a no-op default; the cells' drop permission has none:
// a cell asks it of every delegate it has, and answers NO without one.
// Called on the main thread from inside the storyboard's own operations and
// event handlers: a delegate may rebuild the storyboard while it handles a
// report (the cells it had are then deleted later, never at once).
class QMimeData;
class QMouseEvent;
class QWidget;
class TransitionItemView;
class TransitionListView;
class VRXtimeImageView;

class TransitionListViewDelegate {
public:
    virtual ~TransitionListViewDelegate() = default;

    // A cell became selected.
    virtual void transitionItemViewClick(TransitionListView *storyboard, TransitionItemView *cell) {}
    // A cell dragged within the storyboard was dropped on another clip
    // position: the dragged cell's index and the drop index.
    virtual void exchangeTransitionItemView(TransitionListView *storyboard, int index1, int index2) {}
    // A drag of a cell starts: declare the storyboard's own type on `data`
    // (without data: an empty payload).
    virtual void initTransitionListViewPB(QMimeData *data, TransitionItemView *cell) {}
    // The cell's selected slot is to be deleted (its clip or its transition).
    virtual void transitionDeleteSeleteView(TransitionItemView *cell) {}
    // A right press on the storyboard, or on a cell (`view`).
    virtual void transitionViewRightMouseDownClick(QWidget *view, QMouseEvent *event) {}
    // A new cell for the storyboard to take over, asked before each cell is
    // made; null (the default) makes the storyboard make a plain one.
    virtual TransitionItemView *initTransitionItemView() { return nullptr; }
};

class TransitionItemViewDelegate {
public:
    virtual ~TransitionItemViewDelegate() = default;

    // At every redraw of a cell, over its background: the owner gives the
    // slots their pictures. `node` is null for an empty cell.
    virtual void reloadTransitionItemView(TransitionItemView *cell, VRXtimeImageView *node) {}
    // Whether a drag over one of the cell's slots may be dropped there.
    virtual bool transitionItemViewCanAcceptDrap(TransitionItemView *cell) = 0;
    // A drop on one of the cell's slots was taken: insert the clip or attach
    // the transition the drag carries.
    virtual void updateTransitionItemView(TransitionItemView *cell, const QMimeData *data) {}
    // A right press on the cell.
    virtual void transitionViewRightMouseDownClick(QWidget *view, QMouseEvent *event) {}
};
