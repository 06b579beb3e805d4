// MainController: the picture panel (contrast, brightness, hue, saturation
// and their reset) and the length of the transition after a main-row clip.
#include "MainController.h"

#include "PlayVideo.h"
#include "VRXCustomSlider.h"
#include "VRXTextField.h"
#include "VRXtimeAxisDataInfo.h"
#include "VRXtimeAxisView.h"
#include "VRXtimeImageView.h"
#include "VideoInfo.h"

namespace {

// Text for a value label: 25 reads "25%" with `percent` set and plain "25" without it.
QString adjustmentText(int value, bool percent)
{
    return percent ? QStringLiteral("%1%").arg(value) : QString::number(value);
}

}  // namespace

// One body serves the four sliders: the member pointer picks which field of the open clip takes
// the slider's value. The label follows the slider even with no clip open; the record, the project
// state and the engine are touched only when there is one.
void MainController::adjustPicture(VRXCustomSlider *slider, VRXTextField *label, int32_t VideoInfo::*field,
                                   bool percent)
{
    const int value = slider->intValue();
    label->setText(adjustmentText(value, percent));
    if (!videoInfo_)
        return;
    // Called while the field still holds its old value.
    projectChanged();
    (*videoInfo_).*field = value;
    if (timeAxisAction_)
        timeAxisAction_->setMdediaAjust(videoInfo_);
}

void MainController::refleshLevel() { adjustPicture(w_.levelSlider, w_.levelValue, &VideoInfo::levelValue, true); }

void MainController::refleshBrightness()
{
    adjustPicture(w_.brightnessSlider, w_.brightnessValue, &VideoInfo::brightnessValue, true);
}

// The hue is stored, shown and saved; the engine's adjustment has no hue.
void MainController::refleshHue() { adjustPicture(w_.hueSlider, w_.hueValue, &VideoInfo::hueValue, false); }

void MainController::refleshSaturation()
{
    adjustPicture(w_.saturationSlider, w_.saturationValue, &VideoInfo::saturationValue, true);
}

// Without an open clip nothing changes, not even the sliders. The engine is handed the record here
// in one call, after all three fields are 0.
void MainController::resetVideoButtonClick()
{
    if (!videoInfo_)
        return;
    videoInfo_->levelValue = 0;
    videoInfo_->brightnessValue = 0;
    videoInfo_->saturationValue = 0;
    for (auto [slider, label] : {std::pair{w_.levelSlider, w_.levelValue},
                                 std::pair{w_.brightnessSlider, w_.brightnessValue},
                                 std::pair{w_.saturationSlider, w_.saturationValue}}) {
        slider->setIntValue(0);
        label->setText(adjustmentText(0, true));
    }
    projectChanged();
    if (timeAxisAction_)
        timeAxisAction_->setMdediaAjust(videoInfo_);
}

// Shared by the slider's refresh and its finishing step. It updates the label, the tile and the
// record; marking the project changed and informing the engine are left to
// finishRefreshTransitionSlider().
void MainController::showTransitionLength()
{
    const int seconds = w_.transitionSlider->intValue();
    w_.transitionValue->setText(QStringLiteral("%1 S").arg(seconds));
    if (!dataInfo_)
        return;
    // The cast gives null for no current item or one of another class, and the tile is then
    // skipped.
    if (auto *item = qobject_cast<VRXtimeImageView *>(currentTimeItemView_.data()))
        item->setTransferLen(float(seconds));
    dataInfo_->transitionTimeLen = float(seconds);
}

void MainController::refleshTransitionSlider() { showTransitionLength(); }

void MainController::finishRefreshTransitionSlider()
{
    stopButtonClick();
    // Stores the length first, since the start computed below subtracts it.
    showTransitionLength();
    if (!dataInfo_)
        return;
    projectChanged();
    // The transition ends with its clip: start 10, length 8 and transition 3 give 10 + 8 - 3 = 15.
    dataInfo_->transitionStartTime = dataInfo_->currStartTime + dataInfo_->currTimeLen - dataInfo_->transitionTimeLen;
    if (timeAxisAction_)
        timeAxisAction_->setTranition(dataInfo_);
    // The row reports a data change, which re-times the main row.
    if (auto *item = qobject_cast<VRXtimeImageView *>(currentTimeItemView_.data()))
        if (VRXtimeAxisView *row = item->parentView())
            row->refreshVideoSubView();
}
