// MainController: the storyboard's answers. The storyboard shows the main
// row ("AxisVideo") cell by cell; its selection, reorders, drops and
// deletions change the row, and the row's reports carry them to the engine.
// The main row's own order is the storyboard's order. Main thread.
#include "MainController.h"

#include "EffectView.h"
#include "MediaImportRules.h"
#include "PictureLoad.h"
#include "PlayVideo.h"
#include "TimeAxisPayload.h"
#include "TransitionItemView.h"
#include "TransitionListView.h"
#include "VideoInfo.h"
#include "VRXButton.h"
#include "VRXScrollView.h"
#include "VRXtimeAxisDataInfo.h"
#include "VRXtimeAxisView.h"
#include "VRXtimeImageView.h"
#include "VRXtimeParentView.h"
#include "VRXViewList.h"

#include <QFileInfo>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Turns actions on the storyboard into changes of the main row and then brings the cells back in
// line with it. A click stops playback, makes the cell's item current and sets up the panels for
// whichever slot of the cell is selected. Drops, reorders and deletions change the row or an
// item's record, and the cells are then rebuilt or refreshed from timeRowData(kMainRow). Cell and
// row indexes are the same numbers, plus one extra index equal to the item count for the place
// after the last clip. While isAddItemViewToTransitionListView_ is set, the click answer skips its
// preview.
const QString kMainRow = QStringLiteral("AxisVideo");
const QString kStoryboardType = QStringLiteral("TransitionListView");
// A transition dropped on the storyboard starts with this length (seconds).
constexpr float kDroppedTransitionLength = 3.0f;

}  // namespace

// Rebuilds the cells from the given items. If the scroll view shows another document by then, the
// storyboard is put back; otherwise its document is left alone.
void MainController::reloadTransitionListView(const QList<VRXtimeImageView *> &itemViews)
{
    if (!transitionListView_)
        return;
    transitionListView_->initTransitionItemView(itemViews);
    if (w_.videoTransitionScrollView->documentView() != transitionListView_)
        w_.videoTransitionScrollView->setDocumentView(transitionListView_);
}

// Searches the records that initTemplateView() put into transitionData_. The first match wins, and
// an unknown ID gives null, so callers test the result.
std::shared_ptr<TransitionInfo> MainController::getTransitionInfo(int effectID) const
{
    for (const auto &transition : transitionData_)
        if (transition && transition->effectID == effectID)
            return transition;
    return nullptr;
}

// Fills a cell's two slots: the clip's thumbnail and the picture of the transition stored on that
// clip. The view ID check keeps out cells of any other list.
void MainController::reloadTransitionItemView(TransitionItemView *cell, VRXtimeImageView *node)
{
    TransitionListView *storyboard = cell ? cell->storyboard() : nullptr;
    if (!storyboard || storyboard->viewID() != kStoryboardType)
        return;
    const std::shared_ptr<VRXtimeAxisDataInfo> record = node ? node->getViewDataInfo() : nullptr;
    // A cell without a record gets the two placeholder pictures.
    if (!record) {
        cell->videoView()->setImageNormal(applicationImage(QStringLiteral("a2.png")));
        cell->transitionView()->setImageNormal(applicationImage(QStringLiteral("a1.png")));
        return;
    }
    const std::shared_ptr<VideoInfo> clip = record->videoInfo();
    if (!clip)
        return;
    clip->timeAxisDataInfo = record;
    // Every repaint asks again: the picture is read once, at thumbnail size.
    const QImage thumbnail = pictureload::cachedFitting(clip->imageName, mediaimport::kThumbnailBox);
    // When the picture cannot be read, the cell keeps what it shows, its transition slot included.
    if (thumbnail.isNull())
        return;
    cell->setTitle(QString());
    cell->videoView()->setImageNormal(thumbnail);
    cell->videoView()->setToolTip(QFileInfo(clip->imageName).fileName());
    // IDs start at 1, so 0 means no transition. An ID that the catalogue lacks ends the same way,
    // with a3.png in the slot.
    const std::shared_ptr<TransitionInfo> transition =
        record->transitionID < 1 ? nullptr : getTransitionInfo(record->transitionID);
    cell->transitionView()->setImageNormal(transition && !transition->image.isNull()
                                               ? transition->image
                                               : applicationImage(QStringLiteral("a3.png")));
}

void MainController::transitionItemViewClick(TransitionListView *storyboard, TransitionItemView *cell)
{
    Q_UNUSED(storyboard);
    if (isPreviewVideo_ || !cell)
        return;
    stopButtonClick();
    w_.cutButton1->hide();
    w_.undoButton->hide();
    w_.recoverButton->hide();
    VRXtimeImageView *item = cell->nodeInfo();
    // Set before the null test, so a click on a cell without an item also clears the previous
    // current item.
    setCurrentTimeItemView(item);
    if (!item)
        return;
    dataInfo_ = item->getViewDataInfo();
    const std::shared_ptr<VideoInfo> clip = dataInfo_ ? dataInfo_->videoInfo() : nullptr;
    if (!clip)
        return;
    const int type = dataInfo_->type;
    gotoEditModel();
    initVideoInfo(clip);
    const auto showEditingTabs = [this] {
        w_.cutButton1->hide();
        w_.undoButton->hide();
        w_.recoverButton->hide();
        w_.settingCropButton->show();
        w_.settingEffectButton->show();
        w_.transitionButton->show();
        w_.settingsButton->show();
    };
    // Which tabs are open decides the preview code further down: 7 for crop, 9 for effects, and
    // crop wins if both are checked.
    const bool cropOpen = w_.settingCropButton->isChecked(), effectsOpen = w_.settingEffectButton->isChecked();
    EffectView *slot = cell->selectView();
    if (slot && slot->viewID() == TransitionItemView::kVideoViewID) {
        selecteListView_ = 0;
        if (type == VRXtimeAxisDataInfo::kVideo) {
            initAudioInfo(clip->audioInfo);
        } else {
            w_.settingAudioButton->setEnabled(false);
        }
        selectDataType_ = type;
        if (!isAddItemViewToTransitionListView_) {
            // An enabled stop button means the player is still active: it only seeks to the clip's
            // start and is paused again if it was running. Otherwise play followed by pause puts
            // one picture on the screen.
            if (w_.stopButton->isEnabled() && videoAction_) {
                videoAction_->setCurrentTime(double(dataInfo_->currStartTime));
                if (w_.pauseButton->isHidden())
                    videoAction_->pauseVideo();
            } else {
                // The code has to be in place before playButtonClick() runs.
                selecteListView_ = cropOpen ? 7 : effectsOpen ? 9 : 0;
                playButtonClick();
                pauseButtonClick();
            }
            if (!cropOpen && !effectsOpen) {
                selecteListView_ = 0;
                settingsButtonClick();
            }
        }
        showEditingTabs();
    } else if (slot && slot->viewID() == TransitionItemView::kTransitionViewID) {
        // A value of 11 means the transition panel is already open, so it is not entered again.
        // The code then becomes 10, unless an open crop or effects tab replaces it with 7 or 9
        // before the preview.
        if (selecteListView_ != 11)
            gotoTransitionMode();
        selecteListView_ = 10;
        if (type == VRXtimeAxisDataInfo::kVideo)
            initAudioInfo(clip->audioInfo);
        else
            w_.settingAudioButton->setEnabled(false);
        selectDataType_ = type;
        showEditingTabs();
        if (!isAddItemViewToTransitionListView_) {
            if (cropOpen || effectsOpen)
                selecteListView_ = cropOpen ? 7 : 9;
            playButtonClick();
            pauseButtonClick();
        }
    }
}

// Takes a drop on a cell, and the format of the data decides the rest: a transition is written
// onto the clip's record, while a clip is added to the row and the cells are rebuilt.
void MainController::updateTransitionItemView(TransitionItemView *cell, const QMimeData *data)
{
    w_.cutButton1->hide();
    w_.undoButton->hide();
    w_.recoverButton->hide();
    stopButtonClick();
    VRXtimeAxisView *row = timeParentView_ ? timeParentView_->getVideoTimeView() : nullptr;
    if (!cell || !data || !transitionListView_ || !row)
        return;
    const int index = transitionListView_->getViewIndex(cell);
    const int count = int(row->getSubView().size());
    // An index equal to the count is allowed: with three clips, 0 to 2 are clips and 3 is the
    // place after them.
    if (index < 0 || index > count)
        return;
    VRXtimeImageView *item = cell->nodeInfo();
    setCurrentTimeItemView(item);
    dataInfo_ = item ? item->getViewDataInfo() : nullptr;
    // Restored on every return below, so that later clicks preview again.
    QScopedValueRollback<bool> dropping(isAddItemViewToTransitionListView_, true);

    if (data->hasFormat(TransitionItemView::kTransitionType)) {
        const timeaxis::Payload payload = timeaxis::readPayload(data, {TransitionItemView::kTransitionType});
        // A transition belongs to a clip, so it cannot be dropped on the empty place at the end.
        if (!payload.record || !item)
            return;
        {
            // With isAddProject_ set, selectItemView_andDataInfo() returns at once. The scope ends
            // here because timeAxisViewDataChanged() also ignores reports while the flag is set,
            // and the new transition needs them.
            QScopedValueRollback<bool> quiet(isAddProject_, true);
            transitionListView_->setSeleteView(cell);
        }
        selecteListView_ = 10;
        if (transitionTableView_)
            transitionTableView_->setSeleteView(nullptr);
        const std::shared_ptr<VRXtimeAxisDataInfo> record = item->getDataInfo();
        if (!record)
            return;
        // A transition leads into the next clip: the last one takes none.
        if (index >= count - 1)
            return;
        // Its undo gives back the transition the clip had before.
        VRXtimeAxisView::EditStart edit(row);
        // The engine's old transition goes while the record still holds its instance ID, which is
        // overwritten below.
        if (record->transitionInstanceID > 0 && timeAxisAction_) {
            stopButtonClick();
            timeAxisAction_->deleteTranition(record);
        }
        record->transitionID = payload.record->transitionID;
        // Instance 0 makes retimeMainRow() work out the start and add the transition to the
        // engine. A clip starting at 10 s and 8 s long gets its 3 s transition at 10 + 8 - 3 = 15
        // s, and the next clip starts there too.
        record->transitionInstanceID = 0;
        record->transitionTimeLen = kDroppedTransitionLength;
        if (const auto transition = getTransitionInfo(payload.record->transitionID))
            item->setTranferImage(transition->image);
        row->addTranOfView(item);
    } else if (data->hasFormat(TransitionItemView::kVideoType)) {
        const timeaxis::Payload payload = timeaxis::readPayload(data, {TransitionItemView::kVideoType});
        if (!payload.record)
            return;
        // A drop on a clip's cell uses that cell's index; a drop on a cell without an item
        // appends.
        const int at = item ? index : count;
        // A cell at y 400 and 120 high ends at 520. In a scroll view 450 high, the scroll bar is
        // then set to 200.
        const QRect dropFrame = cell->geometry();  // the rebuild takes the cell away
        row->addItemView(payload.record, at);
        reloadTransitionListView(timeRowData(kMainRow));
        transitionListView_->setSeleteViewByIndex(at);
        // A drop low in the storyboard scrolls it so the new cell shows.
        if (dropFrame.bottom() + 1 > w_.videoTransitionScrollView->height())
            if (QWidget *viewport = transitionListView_->parentWidget())
                if (auto *area = qobject_cast<QScrollArea *>(viewport->parentWidget()))
                    area->verticalScrollBar()->setValue(dropFrame.y() / 2);
    }
}

// Moves one clip rather than swapping two. An index2 equal to the count means the end of the row.
void MainController::exchangeTransitionItemView(TransitionListView *storyboard, int index1, int index2)
{
    Q_UNUSED(storyboard);
    if (isPreviewVideo_)
        return;
    stopButtonClick();
    VRXtimeAxisView *row = timeParentView_ ? timeParentView_->getVideoTimeView() : nullptr;
    const int count = row ? int(row->getSubView().size()) : 0;
    if (!row || index1 < 0 || index1 >= count || index2 < 0 || index2 > count || index1 == index2)
        return;
    // Before the clip that was at index2: one place less when moving right.
    const int to = index1 < index2 ? index2 - 1 : index2;
    // With four clips, dragging 0 to 3 gives place 2, and dragging 3 to 1 gives place 1. Dragging
    // 0 to 1 gives 0 again, so the order stays as it is.
    if (to != index1)
        row->model().moveInOrder(index1, to);
    // The cells are filled from the row's views, so the row is refreshed before its list is read.
    row->refreshVideoSubView();
    const QList<VRXtimeImageView *> items = timeRowData(kMainRow);
    if (transitionListView_) {
        transitionListView_->reflectData(items);
        transitionListView_->setSeleteViewByIndex(to);
    }
    w_.cutButton1->hide();
    w_.undoButton->hide();
    w_.recoverButton->hide();
}

// Deletes what the selected slot stands for: the whole clip, or only the transition on it.
void MainController::transitionDeleteSeleteView(TransitionItemView *cell)
{
    if (isPreviewVideo_ || !cell)
        return;
    w_.cutButton1->hide();
    w_.undoButton->hide();
    w_.recoverButton->hide();
    stopButtonClick();
    VRXtimeAxisView *row = timeParentView_ ? timeParentView_->getVideoTimeView() : nullptr;
    EffectView *slot = cell->selectView();
    // A guarded pointer, since the item may be destroyed by the calls below; it is tested again
    // before its last use.
    QPointer<VRXtimeImageView> item = cell->nodeInfo();
    if (!row || !slot || !item)
        return;
    if (slot->viewID() == TransitionItemView::kVideoViewID) {
        // The controller lets go of the clip's records before the row removes the item.
        dataInfo_ = nullptr;
        audioInfo_ = nullptr;
        videoInfo_ = nullptr;
        row->removeView(item);
        setCurrentTimeItemView(nullptr);
        const QList<VRXtimeImageView *> items = timeRowData(kMainRow);
        reloadTransitionListView(items);
        selectDataType_ = -1;
        setCurrentTimeItemView(row->getSeleteView());
        if (items.isEmpty()) {
            returnToEmptyTimeline();
        } else if (transitionListView_) {
            // If the row's selection is not among the items, indexOf() gives -1 and the first cell
            // is selected.
            const int at = items.indexOf(row->getSeleteView());
            transitionListView_->setSeleteViewByIndex(at < 0 ? 0 : at);
        }
    } else if (slot->viewID() == TransitionItemView::kTransitionViewID) {
        const std::shared_ptr<VRXtimeAxisDataInfo> record = item->getDataInfo();
        if (!record)
            return;
        if (const auto clip = record->videoInfo())
            clip->timeAxisDataInfo = record;
        // Only an instance ID above 0 stands for a transition in the engine. The deletion needs
        // that ID, so the record is cleared last.
        if (timeAxisAction_ && record->transitionInstanceID > 0)
            timeAxisAction_->deleteTranition(record);
        // The row keeps the transition for its undo before it goes.
        row->deleteTranOfView(item);
        record->transitionInstanceID = 0;
        record->transitionID = 0;
        record->transitionTimeLen = 0;
        arrangementChanged();
        if (!item)
            return;
        cell->update();
        if (transitionListView_)
            transitionListView_->setSeleteViewByTimeItemView(timeRowData(kMainRow).contains(item) ? item.data()
                                                                                                  : nullptr);
    }
}

// Accepts each clip's cell and the place after the last one, so an empty row still takes a drop at
// index 0.
bool MainController::transitionItemViewCanAcceptDrap(TransitionItemView *cell)
{
    if (!cell || !transitionListView_)
        return false;
    const int index = transitionListView_->getViewIndex(cell);
    return index >= 0 && index <= timeRowData(kMainRow).size();
}

void MainController::initTransitionListViewPB(QMimeData *data, TransitionItemView *cell)
{
    Q_UNUSED(cell);
    stopButtonClick();
    // The format name alone marks the drag. Its data is empty and does not say which cell is
    // moved.
    if (data)
        data->setData(kStoryboardType, QByteArray());
}
