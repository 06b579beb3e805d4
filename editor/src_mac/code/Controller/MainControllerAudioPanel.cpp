// MainController: the sound panel of the open clip (volume, fade in and fade
// out with their on/off radio rows, reset).
#include "MainController.h"

#include "MediaValueObjects.h"
#include "PlayVideo.h"
#include "VRXCustomSlider.h"
#include "VRXRadioGroup.h"
#include "VRXTextField.h"
#include "VideoInfo.h"

// Copies the sound controls into the open clip's record and passes that record to the bridge. The
// slider handlers update their labels even with no clip loaded, then stop if audioInfo_ is null.
// Both fades share setFade, and the radio handlers adjust the slider before calling it. Reset runs
// the other way, from the record to the controls.
void MainController::refleshAudioVolume()
{
    const int volume = w_.audioVolumeSlider->intValue();
    // A value above 100 is dropped whole: label, record and bridge keep the previous volume.
    if (volume > 100)
        return;
    w_.volumeValue->setText(QStringLiteral("%1%").arg(volume));
    if (!audioInfo_)
        return;
    projectChanged();
    audioInfo_->volumeValue = volume;
    // The bridge reads the clip's own sound settings, the same object.
    if (timeAxisAction_ && videoInfo_)
        timeAxisAction_->setMdediaAudio(videoInfo_);
}

void MainController::setFade(bool fadeIn)
{
    VRXCustomSlider *slider = fadeIn ? w_.fadeInSlider : w_.fadeOutSlider;
    VRXRadioGroup *radio = fadeIn ? w_.fadeInRadio : w_.fadeOutRadio;
    const int seconds = slider->intValue();
    (fadeIn ? w_.fadeInValue : w_.fadeOutValue)->setText(QStringLiteral("%1.sec").arg(seconds));
    const int row = radio->selectedIndex();
    // Row 0, or a negative index for no selection, locks the slider; either is stored as 0 below.
    slider->setEnabled(row > 0);
    if (!audioInfo_)
        return;
    projectChanged();
    (fadeIn ? audioInfo_->fadeInValue : audioInfo_->fadeOutValue) = seconds;
    if (timeAxisAction_ && videoInfo_)
        timeAxisAction_->setMdediaAudio(videoInfo_);
    (fadeIn ? audioInfo_->fadeInRadio : audioInfo_->fadeOutRadio) = std::max(row, 0);
}

void MainController::refleshFadeIn() { setFade(true); }

void MainController::refleshFadeOut() { setFade(false); }

void MainController::fadeInRadioClick()
{
    // The slider is zeroed before setFade reads it. With 3 seconds set, choosing row 0 shows
    // "0.sec" and stores 0.
    if (w_.fadeInRadio->selectedIndex() <= 0)
        w_.fadeInSlider->setIntValue(0);
    refleshFadeIn();
}

void MainController::fadeOutRadioClick()
{
    if (w_.fadeOutRadio->selectedIndex() <= 0)
        w_.fadeOutSlider->setIntValue(0);
    refleshFadeOut();
}

void MainController::resetAudioButtonClick()
{
    if (!audioInfo_)
        return;
    audioInfo_->volumeValue = 100;
    audioInfo_->fadeInValue = 0;
    audioInfo_->fadeInRadio = 0;
    audioInfo_->fadeOutValue = 0;
    audioInfo_->fadeOutRadio = 0;
    initAudioInfo(audioInfo_);  // the controls follow the record
    projectChanged();
    if (timeAxisAction_ && videoInfo_)
        timeAxisAction_->setMdediaAudio(videoInfo_);
}
