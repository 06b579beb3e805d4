// MainController: removing items. A row's removal reaches the engine, the
// delete button removes the selected timeline item or storyboard cell, and
// the list menu's "Remove" / "Remove All" empty the media list in front.
// After the last timeline item the controller returns to its empty state.
// Main thread.
#include "MainController.h"

#include "MediaImportRules.h"
#include "PlayVideo.h"
#include "TableItemView.h"
#include "TableView.h"
#include "TransitionItemView.h"
#include "TransitionListView.h"
#include "VRXButton.h"
#include "VRXtimeAxisDataInfo.h"
#include "VRXtimeAxisView.h"
#include "VRXtimeImageView.h"
#include "VRXtimeParentView.h"
#include "VideoInfo.h"

#include <QUndoStack>

// Drops the records behind the property panels, brings the video list to the front and hides the
// buttons that act on timeline items. The playhead stays where it is; a caller that wants it at 0
// moves it itself.
void MainController::returnToEmptyTimeline()
{
    setCurrentTimeItemView(nullptr);
    dataInfo_ = nullptr;
    videoInfo_ = nullptr;
    textInfo_ = nullptr;
    audioInfo_ = nullptr;
    videosButtonClick();
    // The casts give the braced list one element type; without them a list of different widget
    // pointers would not compile.
    for (QWidget *control :
         {static_cast<QWidget *>(w_.settingCropButton), static_cast<QWidget *>(w_.settingEffectButton),
          static_cast<QWidget *>(w_.deleteItemViewButton), static_cast<QWidget *>(w_.cutButton1),
          static_cast<QWidget *>(w_.transitionButton), static_cast<QWidget *>(w_.settingsButton),
          static_cast<QWidget *>(w_.previewButton), static_cast<QWidget *>(w_.editModeButton)})
        control->hide();
}

// Takes a removed row item out of the engine, by a call that depends on the row. Nothing is passed
// on while a project or a video is being added, as the two flags tell.
void MainController::VRXDeleteTimeImageViewClick(VRXtimeAxisView *row, std::shared_ptr<VRXtimeAxisDataInfo> record)
{
    if (isAddProject_ || isAddVideoToTimeAxis_ || !row || !record || !timeAxisAction_)
        return;
    // Read before the engine deletes anything, which is why the test at the end uses count - 1:
    // with one item left, 1 - 1 = 0 leads to the empty state.
    const int count = timeAxisItemCount();
    stopButtonClick();
    const QString id = row->viewID();
    // Sound items are also stored as VideoInfo, so the audio row shares this branch with both
    // video rows.
    if (id == QLatin1String("AxisVideo") || id == QLatin1String("AxisVideoB") || id == QLatin1String("AxisAudio")) {
        if (const std::shared_ptr<VideoInfo> clip = record->videoInfo())
            timeAxisAction_->deleteMediaFromTimeAxis(clip->itemId);
        // A transition goes with its item, on the main video row only; an instance id of 0 or less
        // means there is none in the engine.
        if (id == QLatin1String("AxisVideo") && record->transitionInstanceID > 0)
            timeAxisAction_->deleteTranition(record);
    } else if (id == QLatin1String("AxisText")) {
        if (const auto caption = record->textInfo())
            timeAxisAction_->deleteSubTitleItem(caption);
    }
    arrangementChanged();
    if (count - 1 <= 0)
        returnToEmptyTimeline();
}

void MainController::timeAxisViewDidDelItem(VRXtimeAxisView *row)
{
    // The flag must surround the whole data change: timeAxisViewDataChanged runs with the player
    // disabled, and an exit before the reset would leave it so.
    playerDisable_ = true;
    timeAxisViewDataChanged(row);
    playerDisable_ = false;
    stopButtonClick();
}

void MainController::deleteItemViewButtonClick()
{
    // The removal reports back into this controller; a delete asked for
    // while one runs (from inside those reports) is ignored.
    if (isDeletingItemView_)
        return;
    isDeletingItemView_ = true;
    const int count = timeAxisItemCount();
    stopButtonClick();
    // The timeline and the storyboard each delete their own selection; undo and redo are offered
    // only in the timeline.
    if (w_.timeAxisButton->isChecked()) {
        if (timeParentView_)
            timeParentView_->deleteCurrentView();
        w_.undoButton->show();
        w_.recoverButton->show();
    } else {
        w_.undoButton->hide();
        w_.recoverButton->hide();
        if (transitionListView_)
            transitionListView_->transitionDeleteSeleteView();
    }
    // The count dates from before the removal, so 1 means the last item. The playhead is reset
    // here because returnToEmptyTimeline leaves it alone.
    if (count - 1 <= 0) {
        returnToEmptyTimeline();
        setPlayheadTime(0);
    }
    // The storyboard has no cut button, and its delete button stays only while the main video row
    // has items.
    if (w_.videoTransitionButton->isChecked()) {
        w_.cutButton1->hide();
        if (timeRowData(QStringLiteral("AxisVideo")).isEmpty())
            w_.deleteItemViewButton->hide();
    }
    // An early return added above would have to reset this flag too, or every later delete click
    // would be ignored.
    isDeletingItemView_ = false;
}

// Removes the selected entry of the media list in front; with another panel in front the command
// does nothing.
void MainController::deleteItemViewClick()
{
    switch (selecteListView_) {
    case mediaimport::kVideo:
    case mediaimport::kPicture:
    case mediaimport::kAudio:
        if (TableView *list = mediaList(selecteListView_)) {
            list->deleteSeleteView();
            isProjectSaved_ = false;
        }
        break;
    default:
        break;
    }
}

void MainController::deleteAllItemViewClick()
{
    // Playback stops before the panel is looked at, so also when no list gets emptied.
    stopButtonClick();
    TableView *list = nullptr;
    switch (selecteListView_) {
    case mediaimport::kVideo:
    case mediaimport::kPicture:
    case mediaimport::kAudio:
        list = mediaList(selecteListView_);
        break;
    default:
        return;
    }
    if (!list)
        return;
    list->deleteAllView();
    if (list->defaultInfo())
        list->setBgImage(list->defaultInfo()->bgImage);
    list->update();
    // The list view and the vector behind it are emptied separately. Imports are checked against
    // these vectors, so entries left here would still count as present.
    if (selecteListView_ == mediaimport::kVideo)
        videosData_.clear();
    else if (selecteListView_ == mediaimport::kPicture)
        imagesData_.clear();
    else
        audioData_.clear();
    isProjectSaved_ = false;
}

void MainController::undoButtonClick()
{
    QUndoStack *stack = w_.window->undoManager();
    // Checked before playback is stopped, so a click with nothing to undo does not interrupt it.
    if (!stack || !stack->canUndo())
        return;
    stopButtonClick();
    stack->undo();
    arrangementChanged();
}

void MainController::recoverButtonClick()
{
    QUndoStack *stack = w_.window->undoManager();
    // Same order as in undoButtonClick: playback goes on when there is nothing to redo.
    if (!stack || !stack->canRedo())
        return;
    stopButtonClick();
    stack->redo();
    arrangementChanged();
}
