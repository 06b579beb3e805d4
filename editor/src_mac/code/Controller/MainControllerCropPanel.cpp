// MainController: the crop panel (flips, rotation, aspect, reset) and the
// four settings-kind tabs (picture, sound, crop, effects) with the effects
// panel's remove commands.
#include "MainController.h"

#include "InfoTable.h"
#include "MainFormAction.h"
#include "MediaValueObjects.h"
#include "PlayVideo.h"
#include "UIAction.h"
#include "VRXButton.h"
#include "VRXCombobox.h"
#include "VRXViewList.h"
#include "VRXtimeImageView.h"
#include "VRXtimeParentView.h"
#include "VideoInfo.h"

// Shared last step of the flip and turn commands. The caller must have checked videoInfo_ and
// written the new flipx, flipy or degrees first, because the bridge is handed the whole clip and
// not the change. The project counts as changed even when there is no bridge to tell.
void MainController::pushRotation()
{
    projectChanged();
    if (timeAxisAction_)
        timeAxisAction_->rotateMediaData(videoInfo_);
}

void MainController::cropHorizontalButtonClick()
{
    if (!videoInfo_ || !videoInfo_->cropInfo)
        return;
    // Toggles between 0 and 1; a non-zero value of any size counts as flipped and goes back to 0.
    videoInfo_->cropInfo->flipx = videoInfo_->cropInfo->flipx ? 0 : 1;
    pushRotation();
}

void MainController::cropVerticalButtonClick()
{
    if (!videoInfo_ || !videoInfo_->cropInfo)
        return;
    videoInfo_->cropInfo->flipy = videoInfo_->cropInfo->flipy ? 0 : 1;
    pushRotation();
}

void MainController::clockwiseButtonClick()
{
    if (!videoInfo_ || !videoInfo_->cropInfo)
        return;
    int &degrees = videoInfo_->cropInfo->degrees;
    degrees += 90;
    // Keeps the angle in 0 to 359: from 270 the turn gives 360, which becomes 0. A stored angle
    // below -90 is still negative after the turn and also restarts at 0.
    if (degrees >= 360 || degrees < 0)
        degrees = 0;
    pushRotation();
}

void MainController::counterclockwiseButtonClick()
{
    if (!videoInfo_ || !videoInfo_->cropInfo)
        return;
    int &degrees = videoInfo_->cropInfo->degrees;
    degrees -= 90;
    // From 0 the turn gives -90, which is the same position as 270.
    if (degrees < 0)
        degrees = 270;
    // Reached only when the stored angle was 450 or more; such a value restarts at 0.
    if (degrees >= 360)
        degrees = 0;
    pushRotation();
}

// Writes the aspect picked in the list to the clip and passes it to the engine. Reports from other
// comboboxes are ignored.
void MainController::virtualComboBoxSelectionDidChange(QObject *box)
{
    if (box != w_.aspectCombobox || !videoInfo_ || !videoInfo_->cropInfo)
        return;
    const InfoTablePtr table = UIAction::getComponentInfoTablebyComponentName(kAspectTable);
    const int index = w_.aspectCombobox->indexOfSelectedItem();
    if (!table || index < 0 || index >= table->getCount())
        return;
    // The row's value is stored, not its index, since the two differ: "16:9" is shown at index 2
    // but has the value 1.
    const int aspect = table->getInfoByIndex(index)->valueText().toInt();
    if (aspect == videoInfo_->cropInfo->aspect)
        return;  // showing a clip's own aspect is no edit
    videoInfo_->cropInfo->aspect = aspect;
    if (timeAxisAction_)
        timeAxisAction_->setMdediaAjust(videoInfo_);
    projectChanged();
}

void MainController::cropResetButtonClick()
{
    if (!videoInfo_ || !videoInfo_->cropInfo)
        return;
    CropInfo &crop = *videoInfo_->cropInfo;
    crop.flipx = crop.flipy = 0;
    crop.x = crop.y = 0;
    // The crop rectangle goes back to the full frame of the source, or to 0 by 0 when the clip has
    // no file information.
    crop.w = videoInfo_->fileInfo ? videoInfo_->fileInfo->frameWidth : 0;
    crop.h = videoInfo_->fileInfo ? videoInfo_->fileInfo->frameHeight : 0;
    crop.aspect = 0;
    crop.degrees = 0;
    // The aspect value can serve as an index only because "Original" is both value 0 and row 0;
    // "Full", for example, has value 3 at row 1. The clip's aspect is already 0 here, so a
    // selection report would find nothing to change.
    w_.aspectCombobox->selectItemAtIndex(crop.aspect);
    projectChanged();
    if (!timeAxisAction_)
        return;
    // Angle and flips, rectangle and aspect reach the engine through three separate calls, all
    // made after every crop field has its reset value.
    timeAxisAction_->rotateMediaData(videoInfo_);
    timeAxisAction_->setCropMediaRect(videoInfo_);
    timeAxisAction_->setMdediaAjust(videoInfo_);
}

void MainController::removeEffectButtonClick()
{
    // With no cell selected there is nothing to delete, so the project is not marked as changed.
    if (!videoInfo_ || !effectViewList_ || !effectViewList_->getSeleteView())
        return;
    // The list reports the deletion: the engine and effectData follow there.
    effectViewList_->deleteSeleteView();
    projectChanged();
}

void MainController::removeAllEffectButtonClick()
{
    if (!videoInfo_)
        return;
    if (timeAxisAction_)
        timeAxisAction_->deleteAllEffect(videoInfo_);
    if (effectViewList_)
        effectViewList_->deleteAllView();
    // Cleared last, so the bridge and the list both do their part while the clip still holds its
    // effects.
    videoInfo_->effectData.clear();
    projectChanged();
}

void MainController::settingVideoButtonClick() { MainFormAction::settingVideoButtonClick(); }

void MainController::settingAudioButtonClick() { MainFormAction::settingAudioButtonClick(); }

namespace {

// The current item, or the timeline's first one when none is current.
void selectCurrentOrFirst(VRXtimeParentView *timeline, QWidget *current)
{
    if (!timeline)
        return;
    // The cast gives null both for no current widget and for one that is not a timeline item;
    // either way the first item is taken, and an empty timeline selects nothing.
    auto *item = qobject_cast<VRXtimeImageView *>(current);
    if (!item)
        item = timeline->getFirstView();
    if (item)
        timeline->selectItemView(item, false);
}

}  // namespace

void MainController::settingCropButtonClick()
{
    // A click on the tab that is already open must not stop and restart playback.
    if (w_.settingCropButton->isChecked())
        return;
    stopButtonClick();
    selectCurrentOrFirst(timeParentView_, currentTimeItemView_);
    // No media list is in front now: with -1, initTableViewPB puts nothing on the pasteboard and
    // importKindOf names no list unless the kind is taken from the path.
    selectedButtonIndex_ = -1;
    // settingEffectButtonClick compares with this 7 to tell that the crop panel is being left, so
    // the two must change together.
    selecteListView_ = 7;
    MainFormAction::settingCropButtonClick();
    playButtonClick();
}

void MainController::settingEffectButtonClick()
{
    if (w_.settingEffectButton->isChecked())
        return;
    const bool overlay = videoInfo_ && videoInfo_->timeAxisLine == 1;
    if ((isPlayTableViewItemMedia_ || overlay) && selecteListView_ == 7)
        stopButtonClick();
    selectCurrentOrFirst(timeParentView_, currentTimeItemView_);
    // Playback starts while this is 0; the effect panel's own value 9 is written only afterwards.
    // Moving either assignment would change the state playButtonClick runs in.
    selecteListView_ = 0;
    playButtonClick();
    selectedButtonIndex_ = -1;
    selecteListView_ = 9;
    MainFormAction::settingEffectButtonClick();
}
