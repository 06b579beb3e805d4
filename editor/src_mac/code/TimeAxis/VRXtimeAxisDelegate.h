#pragma once
// The role of the timeline's delegate, the editor's main controller: every
// report that the timeline container and its rows send, each with a no-op
// default. Where the timeline behaves differently depending on whether the
// delegate takes a report at all, answers…() says so (false by default).
// Called on the main thread, from inside the timeline's own operations: a
// delegate may change the timeline again while it handles a report (the
// editor removes an item the engine refused inside addItemViewFinish).
#include <QString>

#include <memory>

class VRXtimeAxisDataInfo;
class VRXtimeAxisView;
class VRXtimeImageView;

class VRXtimeAxisDelegate {
public:
    virtual ~VRXtimeAxisDelegate() = default;

    // An item was selected with report; its record refreshed from the view.
    // Sent, together with the container's taking the item as current, only
    // when answersSelectItemView().
    virtual void selectItemView_andDataInfo(VRXtimeImageView *view, std::shared_ptr<VRXtimeAxisDataInfo> record) {}
    virtual bool answersSelectItemView() const { return false; }

    // The items of a row changed times, order or transitions; `row` is null
    // after a split request without a current item.
    virtual void timeAxisViewDataChanged(VRXtimeAxisView *row) {}
    // An item left the row.
    virtual void timeAxisViewDidDelItem(VRXtimeAxisView *row) {}
    // An item is about to leave the row; its record refreshed from the view.
    virtual void VRXDeleteTimeImageViewClick(VRXtimeAxisView *row, std::shared_ptr<VRXtimeAxisDataInfo> record) {}
    // An item was added to the row with the view id `viewID`.
    virtual void addItemViewFinish(VRXtimeImageView *view, const QString &viewID) {}
    // A transition was dropped on the main row, on `view` or on no item (null).
    virtual void timeAxisViewDidAddTransition(VRXtimeImageView *view) {}
    // The transition at the end of `view` is about to be removed or replaced.
    // Sent by the row directly, only when answersTimeAxisViewWillDeleteTransfer().
    virtual void timeAxisViewWillDeleteTransfer(VRXtimeImageView *view) {}
    virtual bool answersTimeAxisViewWillDeleteTransfer() const { return false; }
    // The user placed the playhead, or the zoom changed: the time it shows, seconds.
    virtual void changeTimeEvent(float seconds) {}
};
