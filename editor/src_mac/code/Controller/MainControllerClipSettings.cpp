// MainController: the property panels showing the stored settings of the
// timeline item that was selected or dropped.
#include "MainController.h"

#include "MediaValueObjects.h"
#include "VRXCustomSlider.h"
#include "VRXRadioGroup.h"
#include "VRXTextField.h"

namespace {

// One fade: its slider, its "%d.sec" text, its radio row, and the slider
// enabled only when a fade is chosen.
void showFade(VRXCustomSlider *slider, VRXTextField *text, VRXRadioGroup *radio, int value, int choice)
{
    slider->setIntValue(value);
    text->setText(QStringLiteral("%1.sec").arg(value));
    radio->selectCellAtIndex(choice);
    slider->setEnabled(choice != 0);
}

}  // namespace

void MainController::initAudioInfo(const std::shared_ptr<AudioInfo> &audio)
{
    audioInfo_ = audio;
    if (!audio)
        return;
    w_.audioVolumeSlider->setIntValue(audio->volumeValue);
    w_.volumeValue->setText(QStringLiteral("%1%").arg(audio->volumeValue));
    showFade(w_.fadeInSlider, w_.fadeInValue, w_.fadeInRadio, audio->fadeInValue, audio->fadeInRadio);
    showFade(w_.fadeOutSlider, w_.fadeOutValue, w_.fadeOutRadio, audio->fadeOutValue, audio->fadeOutRadio);
}
