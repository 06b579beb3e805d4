// MainController: the timeline. The container is made in timeScrollView at
// set-up and wired 0.5 s later (zoom step, delegate, undo stack, skin
// folder); its answers put placed items into the engine and open the panels
// of the item placed or selected. Main thread.
#include "MainController.h"

#include "AlertPanel.h"
#include "ImageItemView.h"
#include "PlayVideo.h"
#include "TableItemView.h"
#include "TableView.h"
#include "TextInfo.h"
#include "UIAction.h"
#include "VRXButton.h"
#include "VRXCustomSlider.h"
#include "VRXScrollView.h"
#include "VRXTextField.h"
#include "VRXViewList.h"
#include "VRXtimeAxisDataInfo.h"
#include "VRXtimeAxisView.h"
#include "VRXtimeImageView.h"
#include "VRXtimeParentView.h"
#include "VideoInfo.h"

#include <QScrollArea>

#include <utility>

namespace {

// The zoom slider's range and start value; the set-up's step is the start.
constexpr double kZoomMinimum = 23.0, kZoomMaximum = 127.0, kZoomStart = 80.0;

// The timeline's images in the skin (the style folder is always this one).
const QString kComponentFolder = QStringLiteral("/classical/form/component/");
const QString kBackgroundImage = QStringLiteral("VRXTimeAxis_Bg.png");

// The engine line of a clip on each clip row.
int lineOfRow(const QString &rowId)
{
    if (rowId == QLatin1String("AxisVideo"))
        return 0;
    if (rowId == QLatin1String("AxisVideoB"))
        return 1;
    if (rowId == QLatin1String("AxisAudio"))
        return 2;
    return -1;
}

}  // namespace

void MainController::makeTimeParentView()
{
    // The container is the scroll view's document, as tall as what it shows.
    timeParentView_ = new VRXtimeParentView;
    timeParentView_->setObjectName(QStringLiteral("VRXtimeParentView"));
    timeParentView_->setAccessibleName(timeParentView_->objectName());
    timeParentView_->setAccessibleDescription(timeParentView_->objectName());
    timeParentView_->resize(w_.timeScrollView->size());
    w_.timeScrollView->setDocumentView(timeParentView_);
    if (QWidget *viewport = timeParentView_->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(viewport->parentWidget())) {
            area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            // The timeline is as tall as the area above its scroll bar: the
            // bar keeps its place, so no row ends up under it.
            area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            timeParentView_->setConScrollV(area);
        }
    timeParentView_->setBgImage(QImage(UIAction::skinPath + kComponentFolder + kBackgroundImage));
}

void MainController::initTimeAxis()
{
    // The zoom slider's range and start; the first move applies the slider's
    // own step (150 - value), the set-up gives 80 with the slider at 80.
    w_.timerSlider->setMaxValue(kZoomMaximum);
    w_.timerSlider->setMinValue(kZoomMinimum);
    w_.timerSlider->setDoubleValue(kZoomStart);
    w_.timerSlider->update();
    timeAxisStep_ = int(kZoomStart);
    if (timeParentView_) {
        // The scroll view has its final frame now: the rows share its height.
        if (QWidget *viewport = timeParentView_->parentWidget())
            timeParentView_->resize(timeParentView_->width(), viewport->height());
        timeParentView_->setSetp(timeAxisStep_);
        timeParentView_->setDelegte(this);
        timeParentView_->setUndoManager(w_.window->undoManager());
        timeParentView_->setSkinPath(UIAction::skinPath + kComponentFolder);
        timeParentView_->setSetp(timeAxisStep_);
    }
    timeAxisReady_ = true;
    if (!pendingRebuildPath_.isEmpty())
        openCutDeskInfo(std::exchange(pendingRebuildPath_, QString()));
}

// ---- Answers ----

void MainController::addItemViewFinish(VRXtimeImageView *view, const QString &viewID)
{
    const std::shared_ptr<VRXtimeAxisDataInfo> record = view ? view->getViewDataInfo() : nullptr;
    if (!record)
        return;
    isAddVideoToTimeAxis_ = true;
    // The open panel's preview code; the tabs' selected state belongs to
    // the editing loop, so no tab counts as open here yet.
    selecteListView_ = w_.settingCropButton->isChecked()     ? 7
                       : w_.settingEffectButton->isChecked() ? 9
                       : w_.transitionButton->isChecked()    ? 11
                                                              : 0;
    if (selecteListView_ == 11 && transitionTableView_)
        transitionTableView_->setSeleteView(nullptr);
    if (!isAddProject_)
        stopButtonClick();
    setCurrentTimeItemView(view);
    dataInfo_ = record;
    selectDataType_ = record->type;

    int result = 0;
    std::shared_ptr<VideoInfo> clip;
    const int line = lineOfRow(viewID);
    if (line >= 0) {
        clip = record->videoInfo();
        if (clip && timeAxisAction_) {
            clip->timeAxisDataInfo = record;
            clip->timeAxisLine = line;
            result = timeAxisAction_->addMediaToTimeAxis(clip);
        }
        videoInfo_ = clip;
    } else if (viewID == QLatin1String("AxisText")) {
        const std::shared_ptr<TextInfo> caption = record->textInfo();
        if (caption && timeAxisAction_) {
            caption->timeAxisDataInfo = record;
            caption->instanceID = 0;
            result = timeAxisAction_->addSubTitleItem(caption);
        }
        textInfo_ = caption;
    }

    if (result > 0 && !isAddProject_) {
        gotoEditModel();
        switch (record->type) {
        case VRXtimeAxisDataInfo::kVideo:
            initAudioInfo(clip->audioInfo);
            initVideoInfo(clip);
            if (videoTableView_)
                videoTableView_->setSeleteView(nullptr);
            break;
        case VRXtimeAxisDataInfo::kPicture:
            initVideoInfo(clip);
            w_.settingAudioButton->setEnabled(false);
            isAddVideoToTimeAxis_ = false;
            if (imageTableView_)
                imageTableView_->setSeleteView(nullptr);
            break;
        case VRXtimeAxisDataInfo::kAudio:
            initAudioInfo(clip->audioInfo);
            w_.settingCropButton->hide();
            w_.settingEffectButton->hide();
            w_.transitionButton->hide();
            w_.settingsButton->show();
            isAddVideoToTimeAxis_ = false;
            if (audioTableView_)
                audioTableView_->setSeleteView(nullptr);
            break;
        case VRXtimeAxisDataInfo::kText:
            initTextInfo(textInfo_);
            selectCaptionStyle(textInfo_);
            w_.settingCropButton->hide();
            w_.settingEffectButton->hide();
            w_.cutButton1->hide();
            w_.transitionButton->hide();
            w_.settingsButton->show();
            break;
        default:
            break;
        }
    } else if (result <= 0 && isAddProject_ && (line >= 0 || viewID == QLatin1String("AxisText"))) {
        // A project's clip or caption that the engine refused stays on its
        // row, so the project keeps it; the rebuild counts it (the engine
        // takes so many items a line), or names its file when that did not
        // decode (a clip's 0).
        if (result < 0 || line < 0)
            ++refusedInRebuild_[viewID];
        videoInfo_ = nullptr;
        textInfo_ = nullptr;
        setCurrentTimeItemView(nullptr);
    } else if (result <= 0) {
        // The engine refused the item (for a clip: its file did not probe).
        AlertPanel::run({QStringLiteral("error"), QStringLiteral("Please try again!"), {QStringLiteral("OK")},
                         AlertPanel::Style::Warning});
        videoInfo_ = nullptr;
        if (VRXtimeAxisView *row = timeParentView_ ? timeParentView_->getTimeViewByID(viewID) : nullptr)
            row->removeView(view);
        setCurrentTimeItemView(nullptr);
    }
    isAddVideoToTimeAxis_ = false;
}

void MainController::selectItemView_andDataInfo(VRXtimeImageView *view, std::shared_ptr<VRXtimeAxisDataInfo> record)
{
    if (isAddProject_ || isAddVideoToTimeAxis_ || !w_.timeAxisButton->isChecked() || !record)
        return;
    stopButtonClick();
    if (isPreviewVideo_)
        return;
    gotoEditModel();
    setCurrentTimeItemView(view);
    dataInfo_ = record;
    const std::shared_ptr<VideoInfo> clip = record->videoInfo();
    const bool cropOpen = w_.settingCropButton->isChecked();
    const bool effectsOpen = w_.settingEffectButton->isChecked();
    const bool transitionOpen = w_.transitionButton->isChecked();
    switch (record->type) {
    case VRXtimeAxisDataInfo::kVideo:
    case VRXtimeAxisDataInfo::kPicture: {
        if (!clip)
            return;
        const bool video = record->type == VRXtimeAxisDataInfo::kVideo;
        const bool onOverlay = clip->timeAxisLine == 1;
        if (video)
            initAudioInfo(clip->audioInfo);
        else
            w_.settingAudioButton->setEnabled(false);
        initVideoInfo(clip);
        // The open tab's preview plays at once: crop 7, effects 9, and for
        // a clip the transition 11.
        selecteListView_ = cropOpen ? 7 : effectsOpen ? 9 : (video && transitionOpen) ? 11 : 0;
        if (selecteListView_ == 11 && transitionTableView_)
            transitionTableView_->setSeleteView(nullptr);
        if (selecteListView_ != 0)
            playButtonClick();
        w_.settingCropButton->show();
        w_.settingEffectButton->show();
        w_.cutButton1->show();
        w_.transitionButton->setHidden(onOverlay);
        w_.settingsButton->show();
        if (cropOpen || effectsOpen || (video && transitionOpen && !onOverlay))
            return;
        selecteListView_ = 0;
        selectDataType_ = record->type;
        settingsButtonClick();
        pauseButtonClick();
        break;
    }
    case VRXtimeAxisDataInfo::kAudio:
        if (!clip)
            return;
        selecteListView_ = 0;
        videoInfo_ = clip;
        initAudioInfo(clip->audioInfo);
        selectDataType_ = VRXtimeAxisDataInfo::kAudio;
        settingsButtonClick();
        w_.settingCropButton->hide();
        w_.settingEffectButton->hide();
        w_.transitionButton->hide();
        w_.settingsButton->show();
        w_.cutButton1->show();
        pauseButtonClick();
        break;
    case VRXtimeAxisDataInfo::kText:
        selecteListView_ = 0;
        textInfo_ = record->textInfo();
        initTextInfo(textInfo_);
        selectCaptionStyle(textInfo_);
        w_.settingCropButton->hide();
        w_.settingEffectButton->hide();
        w_.cutButton1->hide();
        w_.transitionButton->hide();
        w_.settingsButton->show();
        selectDataType_ = VRXtimeAxisDataInfo::kText;
        settingsButtonClick();
        pauseButtonClick();
        break;
    default:
        break;
    }
}

// ---- Re-timing, transitions and the playhead ----

QList<VRXtimeImageView *> MainController::timeRowData(const QString &rowId) const
{
    QList<VRXtimeImageView *> views;
    if (VRXtimeAxisView *row = timeParentView_ ? timeParentView_->getTimeViewByID(rowId) : nullptr)
        for (VRXtimeImageView *view : row->getSubView())
            views.append(view);
    return views;
}

void MainController::arrangementChanged()
{
    if (!isAddProject_)
        isProjectSaved_ = false;
}

void MainController::retimeMainRow(VRXtimeAxisView *row)
{
    // Each clip follows the previous one, or starts at that one's transition
    // when it has one; times in single precision as the records hold them.
    std::shared_ptr<VRXtimeAxisDataInfo> previous;
    for (VRXtimeImageView *view : row->getSubView()) {
        const std::shared_ptr<VRXtimeAxisDataInfo> record = view->getViewDataInfo();
        const std::shared_ptr<VideoInfo> clip = record ? record->videoInfo() : nullptr;
        if (!clip)
            continue;
        clip->timeAxisDataInfo = record;
        if (previous) {
            if (previous->transitionID > 0 && previous->transitionInstanceID >= 0)
                record->currStartTime = previous->transitionStartTime;
            else
                record->currStartTime = previous->currStartTime + previous->currTimeLen;
        }
        timeAxisAction_->setMediaTime(clip);
        if (record->transitionID > 0) {
            if (record->transitionInstanceID > 0) {
                timeAxisAction_->setTranition(record);
            } else {
                record->transitionStartTime = record->currStartTime + record->currTimeLen - record->transitionTimeLen;
                if (timeAxisAction_->addTranition(record) > 0) {
                    setTransitionComponentHidden(false);
                    const int seconds = int(record->transitionTimeLen);
                    w_.transitionSlider->setDoubleValue(seconds);
                    w_.transitionValue->setText(QStringLiteral("%1 S").arg(seconds));
                }
            }
        }
        previous = record;
    }
}

void MainController::timeAxisViewDataChanged(VRXtimeAxisView *row)
{
    if (isAddProject_ || isAddVideoToTimeAxis_ || !row || !timeAxisAction_)
        return;
    stopButtonClick();
    const QString id = row->viewID();
    if (id == QLatin1String("AxisVideo")) {
        retimeMainRow(row);
    } else if (id == QLatin1String("AxisVideoB") || id == QLatin1String("AxisAudio")) {
        for (VRXtimeImageView *view : row->getSubView()) {
            const auto record = view->getViewDataInfo();
            if (const auto clip = record ? record->videoInfo() : nullptr) {
                clip->timeAxisDataInfo = record;
                timeAxisAction_->setMediaTime(clip);
            }
        }
    } else if (id == QLatin1String("AxisText")) {
        for (VRXtimeImageView *view : row->getSubView()) {
            const auto record = view->getViewDataInfo();
            if (const auto caption = record ? record->textInfo() : nullptr) {
                caption->timeAxisDataInfo = record;
                timeAxisAction_->setSubTitleTime(caption);
            }
        }
    } else {
        return;
    }
    arrangementChanged();
    playButtonClick();
    pauseButtonClick();
}

void MainController::timeAxisViewDidAddTransition(VRXtimeImageView *view)
{
    playerDisable_ = true;
    timeAxisViewDataChanged(timeParentView_ ? timeParentView_->getVideoTimeView() : nullptr);
    playerDisable_ = false;
    if (transitionTableView_)
        transitionTableView_->setSeleteView(nullptr);
    if (!view || !timeParentView_)
        return;
    timeParentView_->selectItemView(view, false);
    selectItemView_andDataInfo(view, view->getViewDataInfo());
}

void MainController::timeAxisViewWillDeleteTransfer(VRXtimeImageView *view)
{
    if (isAddProject_ || isAddVideoToTimeAxis_ || !view || !timeAxisAction_)
        return;
    const std::shared_ptr<VRXtimeAxisDataInfo> record = view->getDataInfo();
    if (!record || record->transitionInstanceID <= 0)
        return;
    stopButtonClick();
    timeAxisAction_->deleteTranition(record);
    arrangementChanged();
}

void MainController::changeTimeEvent(float seconds)
{
    Q_UNUSED(seconds);
    if (isAddProject_ || isAddVideoToTimeAxis_ || isPlayTableViewItemMedia_ || !timeAxisAction_ || !videoAction_)
        return;
    if (timeAxisItemCount() <= 0)
        return;
    if (!w_.stopButton->isEnabled()) {
        // Nothing plays: one picture at the playhead.
        playButtonClick();
        pauseButtonClick();
        return;
    }
    videoAction_->setCurrentTime(double(timeParentView_ ? timeParentView_->getCurrTime() : seconds));
    if (w_.pauseButton->isHidden())
        videoAction_->pauseVideo();
}

int MainController::timeAxisItemCount() const
{
    return timeAxisAction_ ? timeAxisAction_->getTimelineAllItemCount() : 0;
}

void MainController::selectCaptionStyle(const std::shared_ptr<TextInfo> &caption)
{
    // The first style of the caption's template; none when the catalogue
    // has no such template. Selected without a report: the caption keeps
    // its own settings.
    if (!TextTableView2_ || !caption)
        return;
    const QList<ImageItemView *> &cells = TextTableView2_->imageArray();
    for (int i = 0; i < cells.size(); ++i) {
        const auto style = cells[i]->nodeInfo().value<std::shared_ptr<TextInfo>>();
        if (style && style->effectID == caption->effectID) {
            TextTableView2_->reloadSelectView(i);
            break;
        }
    }
    w_.textScrollView2->update();
    TextTableView2_->update();
}
