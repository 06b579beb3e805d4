// A timeline row's transitions as its undo keeps them: the main row's
// transitions captured before an edit and given back by the undo step, and
// the re-pack that limits them to their neighbours.
#include "VRXtimeAxisView.h"

#include "VRXtimeAxisDataInfo.h"
#include "VRXtimeAxisDelegate.h"
#include "VRXtimeImageView.h"
#include "VRXtimeParentView.h"

#include <cmath>
#include "TimeAxisGeometry.h"

using timeaxis::kNoTransition;

namespace {
// Shorter than this, a transition is none.
// Lengths closer than this are the same (seconds).
constexpr float kSameLength = 0.001f;
}  // namespace

VRXtimeAxisView *VRXtimeAxisView::mainRow() const
{
    if (parentView_)
        return container()->getVideoTimeView();
    return model_.isMainRow() ? const_cast<VRXtimeAxisView *>(this) : nullptr;
}

TimeAxisTransitions VRXtimeAxisView::transitionsNow() const
{
    TimeAxisTransitions transitions;
    for (TimeItemModel *item : model_.subViewArr) {
        VRXtimeImageView *view = viewOf(item);
        const std::shared_ptr<VRXtimeAxisDataInfo> record = view->getDataInfo();
        TimeAxisTransition t;
        t.view = view;
        if (record && view->transferLen >= kNoTransition && record->transitionID > 0) {
            t.transitionID = record->transitionID;
            t.length = view->transferLen;
            t.image = view->tranferImage;
        }
        transitions.push_back(std::move(t));
    }
    return transitions;
}

std::shared_ptr<const TimeAxisTransitions> VRXtimeAxisView::mainRowTransitions() const
{
    const VRXtimeAxisView *main = mainRow();
    return main ? std::make_shared<const TimeAxisTransitions>(main->transitionsNow()) : nullptr;
}

std::shared_ptr<const TimeAxisTransitions> VRXtimeAxisView::mainRowTransitionsBeforeEdit() const
{
    const VRXtimeAxisView *main = mainRow();
    if (main && main->transitionsBeforeEdit_)
        return main->transitionsBeforeEdit_;
    return mainRowTransitions();
}

bool VRXtimeAxisView::restoreMainRowTransitions(const TimeAxisTransitions &transitions)
{
    VRXtimeAxisView *main = mainRow();
    if (!main)
        return false;
    if (main != this)
        return main->restoreMainRowTransitions(transitions);
    bool changed = false;
    for (const TimeAxisTransition &t : transitions) {
        QPointer<VRXtimeImageView> view = t.view;
        if (!view || !holds(view))
            continue;
        const std::shared_ptr<VRXtimeAxisDataInfo> record = view->getDataInfo();
        if (!record)
            continue;
        const bool has = view->transferLen >= kNoTransition && record->transitionID > 0;
        const int id = has ? record->transitionID : 0;
        const float length = has ? view->transferLen : 0.0f;
        if (id == t.transitionID && std::abs(length - t.length) < kSameLength)
            continue;
        changed = true;
        // The engine's instance of the transition it has now goes first.
        if (record->transitionInstanceID > 0 && timeDelegte_ && timeDelegte_->answersTimeAxisViewWillDeleteTransfer())
            timeDelegte_->timeAxisViewWillDeleteTransfer(view);
        if (!view || !holds(view))
            continue;
        record->transitionID = t.transitionID;
        record->transitionTimeLen = t.length;
        record->transitionInstanceID = 0;  // the delegate adds it to the engine anew
        view->setTranferImage(t.image);
        view->setTransferLen(t.length);
    }
    if (!changed)
        return false;
    // The clips follow their transitions again; nothing is limited here:
    // the state given back was a packed one.
    model_.order(false);
    syncItems();
    update();
    if (parentView_)
        container()->timeAxisViewDataChanged(this);
    return true;
}

void VRXtimeAxisView::repackMainRow(const std::optional<QRectF> &frame)
{
    model_.repack(frame);
    // What the re-pack dropped leaves the engine too (a record without a
    // transition forgets its engine id when it is next read).
    for (TimeItemModel *item : model_.subViewArr) {
        QPointer<VRXtimeImageView> view = viewOf(item);
        const std::shared_ptr<VRXtimeAxisDataInfo> record = view->getDataInfo();
        if (!record || view->transferLen >= kNoTransition || record->transitionInstanceID <= 0)
            continue;
        if (timeDelegte_ && timeDelegte_->answersTimeAxisViewWillDeleteTransfer())
            timeDelegte_->timeAxisViewWillDeleteTransfer(view);
        if (view && holds(view)) {
            record->transitionInstanceID = 0;
            record->transitionID = 0;
            record->transitionTimeLen = 0;
        }
    }
}

VRXtimeAxisView::EditStart::EditStart(VRXtimeAxisView *row, std::shared_ptr<const TimeAxisTransitions> before)
    : main_(row ? row->mainRow() : nullptr)
{
    // Edits that become no undo step need no snapshot.
    if (main_ && main_->parentView_ && !main_->container()->recordsUndo())
        main_ = nullptr;
    if (!main_)
        return;
    if (main_->editDepth_++ == 0)
        main_->transitionsBeforeEdit_ =
            before ? std::move(before) : std::make_shared<const TimeAxisTransitions>(main_->transitionsNow());
}

VRXtimeAxisView::EditStart::~EditStart()
{
    if (main_ && --main_->editDepth_ == 0)
        main_->transitionsBeforeEdit_.reset();
}
