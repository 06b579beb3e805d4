// MainController: the property panels showing the stored settings of the
// timeline item that was selected or dropped, the crop aspect list and the
// clip's effects.
#include "MainController.h"

#include "ComboboxItemInfo.h"
#include "MediaValueObjects.h"
#include "PlayVideo.h"
#include "UIAction.h"
#include "UIRegistries.h"
#include "VRXButton.h"
#include "VRXCombobox.h"
#include "VRXCustomSlider.h"
#include "VRXRadioGroup.h"
#include "VRXTextField.h"
#include "VRXViewList.h"
#include "VRXtimeAxisDataInfo.h"
#include "VideoInfo.h"

#include <algorithm>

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

namespace {

// The crop aspect list in display order: the label and the value stored in
// the clip's crop aspect (the index shown and the value differ).
struct AspectRow {
    const char *label;
    int value;
};
constexpr AspectRow kAspectRows[] = {{"Original", 0}, {"Full", 3}, {"16:9", 1}, {"4:3", 2}};

// A clip holds at most this many effects.
constexpr std::size_t kMostEffects = 4;

void showAdjustment(VRXCustomSlider *slider, VRXTextField *text, int value, bool percent)
{
    slider->setIntValue(value);
    text->setText(percent ? QStringLiteral("%1%").arg(value) : QString::number(value));
}

}  // namespace

void MainController::initVideoInfo(const std::shared_ptr<VideoInfo> &clip)
{
    videoInfo_ = clip;
    if (!clip)
        return;
    w_.transitionButton->setHidden(clip->timeAxisLine == 1 || isPreviewVideo_);
    if (effectViewList_)
        effectViewList_->initItemView(listRecords(clip->effectData));
    showAdjustment(w_.levelSlider, w_.levelValue, clip->levelValue, true);
    showAdjustment(w_.brightnessSlider, w_.brightnessValue, clip->brightnessValue, true);
    showAdjustment(w_.hueSlider, w_.hueValue, clip->hueValue, false);
    showAdjustment(w_.saturationSlider, w_.saturationValue, clip->saturationValue, true);

    int aspectIndex = -1;
    if (const InfoTablePtr table = UIAction::getComponentInfoTablebyComponentName(kAspectTable); table && clip->cropInfo)
        aspectIndex = table->getInfoIndex(QString::number(clip->cropInfo->aspect));
    w_.aspectCombobox->selectItemAtIndex(std::max(aspectIndex, 0));

    if (!dataInfo_ || dataInfo_->transitionInstanceID < 1) {
        setTransitionComponentHidden(true);
    } else {
        setTransitionComponentHidden(false);
        w_.transitionSlider->setDoubleValue(dataInfo_->transitionTimeLen);
        w_.transitionValue->setText(QStringLiteral("%1 S").arg(int(dataInfo_->transitionTimeLen)));
    }
}

void MainController::setTransitionComponentHidden(bool hidden)
{
    w_.transitionSlider->setHidden(hidden);
    w_.transitionLabel->setHidden(hidden);
    w_.transitionValue->setHidden(hidden);
}

void MainController::refreshComboBox()
{
    auto table = std::make_shared<InfoTable>();
    for (const AspectRow &row : kAspectRows)
        table->addInfo(std::make_shared<ComboboxItemInfo>(QString::fromLatin1(row.label), row.value));
    UIInfoDB::getInstance().addTable(kAspectTable, nullptr);
    UIInfoDB::getInstance().addTable(kAspectTable, table);
    reloadComboboxData();
}

void MainController::reloadComboboxData()
{
    if (auto *box = qobject_cast<VRXCombobox *>(UIComponentDB::getInstance().getComponent(kFormName, kAspectTable)))
        box->reloadData();
}

void MainController::addEffectButtonClick()
{
    const std::shared_ptr<EffectInfo> chosen = currentEffectInfo_.lock();
    if (!chosen || !videoInfo_ || videoInfo_->effectData.size() >= kMostEffects || !timeAxisAction_)
        return;
    const std::shared_ptr<EffectInfo> effect = chosen->copy();
    // The bridge refuses a template the clip has already and stores the
    // engine's instance id in the copy.
    if (timeAxisAction_->addEffect(videoInfo_, effect) <= 0)
        return;
    videoInfo_->effectData.push_back(effect);
    if (effectViewList_)
        effectViewList_->addItemView(QVariantList{QVariant::fromValue(effect)}, 0);
}
