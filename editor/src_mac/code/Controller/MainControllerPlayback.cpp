// MainController: the list tabs, what the play button plays (selecteListView
// and selectedButtonIndex), the transport over the playback controller
// (PlayVideoAction), its position reports, the preview volume and the
// timeline's zoom.
#include "MainController.h"

#include "MainFormAction.h"

#include "VRXtimeParentView.h"

#include "ImageItemView.h"
#include "MediaImportRules.h"
#include "PlayVideo.h"
#include "TableItemView.h"
#include "TableView.h"
#include "TextInfo.h"
#include "VRXButton.h"
#include "VRXCustomSlider.h"
#include "VRXPlainWidgets.h"
#include "VRXScrollView.h"
#include "VRXTextField.h"
#include "VRXVideoView.h"
#include "VRXViewList.h"
#include "VRXtimeAxisDataInfo.h"
#include "VideoInfo.h"

#include <QPainter>

namespace {

// The zoom step is the slider's maximum less its value plus this.
constexpr double kZoomStepOffset = 23.0;
// Codes of selecteListView that play the current timeline item or caption.
bool playsCurrentItem(int code)
{
    // Code 7 is left out because playButtonClick plays it as a crop in its own branch; a code in
    // neither group falls through to the cell selected in a list.
    return code == 0 || code == 5 || code == 9 || code == 10 || code == 11;
}

}  // namespace

// Also run by openCutDeskInfo after it has reset videoAction_: the new controller starts without a
// delegate, slider or views, so each must be handed over again here.
void MainController::initVideoAction()
{
    videoAction_ = std::make_unique<PlayVideoAction>();
    videoAction_->setDelegate(this);
    videoAction_->setPlaySlider(w_.playProgress);
    videoAction_->setVideoView(w_.videoView);
    videoAction_->setEffectView(w_.cropVideoView);
    videoAction_->setLableTime(w_.timeLabel);
}

// ---- List tabs ----

void MainController::showListTab(int kind)
{
    // Stop comes before the codes change: stopButtonClick reads selecteListView_, and with code 7
    // still in it the crop view gets its thumbnail back as the tab is left.
    stopButtonClick();
    w_.templateScrollView->hide();
    w_.scrollView->show();
    selectedButtonIndex_ = kind;
    selecteListView_ = kind;
    putMediaListInFront(kind);
    // The form's panels follow the tab; the tab alone shows selected.
    if (kind == mediaimport::kVideo)
        MainFormAction::videosButtonClick();
    else if (kind == mediaimport::kPicture)
        MainFormAction::imagesButtonClick();
    else
        MainFormAction::audioButtonClick();
    if (kind == mediaimport::kPicture)
        w_.playButton->setEnabled(false);
    // Runs the selection handler for the cell the list already has selected, so the preview
    // matches the new tab; with no cell it is blanked and play is disabled.
    didSelectTableView(mediaList(kind));
}

void MainController::videosButtonClick()
{
    showListTab(mediaimport::kVideo);
}

void MainController::imagesButtonClick()
{
    showListTab(mediaimport::kPicture);
}

void MainController::audioButtonClick()
{
    showListTab(mediaimport::kAudio);
}

void MainController::textsButtonClick()
{
    stopButtonClick();
    w_.scrollView->hide();
    w_.templateScrollView->show();
    selectedButtonIndex_ = VRXtimeAxisDataInfo::kText;
    selecteListView_ = VRXtimeAxisDataInfo::kText;
    if (TextTableView_ && w_.templateScrollView->documentView() != TextTableView_) {
        // The template area holds only the caption list; whatever it held goes.
        TextTableView_->setParent(nullptr);
        w_.templateScrollView->setDocumentView(TextTableView_);
        TextTableView_->setBackViewColor(Qt::black);
        // Qt hides a widget when setParent is called on it, so the list has to be shown again once
        // it is docked.
        TextTableView_->show();
    }
    MainFormAction::textsButtonClick();
    didSelectTableView(TextTableView_);
}

// Clears the timeline's selection first, then shows the list's selected cell. A null list, another
// kind of widget or a list without a selected cell passes both casts and ends at the bottom, with
// an empty picture and play disabled.
void MainController::didSelectTableView(QWidget *list)
{
    setCurrentTimeItemView(nullptr);
    if (timeParentView_)
        timeParentView_->unSelectAllItem();
    if (auto *media = qobject_cast<TableView *>(list)) {
        if (TableItemView *cell = media->getSeleteView()) {
            selectTableListItem(cell, cell->nodeInfo());
            return;
        }
    } else if (auto *grid = qobject_cast<VRXViewList *>(list)) {
        if (ImageItemView *cell = grid->getSeleteView()) {
            // A template cell is shown as the media lists show theirs.
            stopPlayVideo();
            // Of the grids only the transitions can be played from their cell; for the others play
            // is disabled and the picture cleared.
            if (grid->viewID() == QLatin1String("TransitionTableView")) {
                if (const auto transition = cell->nodeInfo().value<std::shared_ptr<TransitionInfo>>())
                    w_.videoView->setImage(transition->image);
                // Enabled even if the cell holds no transition: playTransitionVideo looks again
                // and then starts nothing.
                w_.playButton->setEnabled(true);
                return;
            }
            w_.playButton->setEnabled(false);
            w_.videoView->setImage(QImage());
            return;
        }
    }
    w_.playButton->setEnabled(false);
    w_.videoView->setImage(QImage());
}

// Null means that nothing is selected on the timeline: it also sends the playhead to 0 and hides
// the five item buttons.
void MainController::setCurrentTimeItemView(QWidget *itemView)
{
    currentTimeItemView_ = itemView;
    if (!itemView)
        setPlayheadTime(0);
    const bool show = itemView != nullptr;
    // The delete button's state stands for all five. With an item given, show is true; if the
    // button is not hidden both sides are false and equal, and nothing is touched. Showing or
    // hiding one of the others elsewhere is therefore not corrected here.
    if (w_.deleteItemViewButton->isHidden() == !show)
        return;
    for (QWidget *control : {static_cast<QWidget *>(w_.deleteItemViewButton), static_cast<QWidget *>(w_.settingCropButton),
                             static_cast<QWidget *>(w_.settingEffectButton), static_cast<QWidget *>(w_.settingsButton),
                             static_cast<QWidget *>(w_.cutButton1)})
        control->setVisible(show);
}

void MainController::setPlayheadTime(float seconds)
{
    playheadTime_ = seconds;
    if (timeParentView_)
        timeParentView_->setCurrTime(seconds);
}

// ---- Transport ----

void MainController::showPlayingState()
{
    // Stays true through a pause, since pauseButtonClick leaves it alone; that is what lets
    // stopButtonClick end a paused playback.
    isPlayVideo_ = true;
    w_.playButton->hide();
    w_.pauseButton->show();
    w_.stopButton->setEnabled(true);
}

// Picks what to play in a fixed order: the whole timeline in preview mode, then the current item
// or caption, then the crop, then the selected list cell. The controller's 0 means started; the
// initial -1 keeps the buttons as they are if nothing ran.
void MainController::playButtonClick()
{
    if (isAddProject_ || playerDisable_ || !videoAction_)
        return;
    w_.playButton->setEnabled(true);
    w_.videoView->setImage(QImage());
    int result = -1;
    if (isPreviewVideo_) {
        result = videoAction_->previewTimeAxis();
    } else if (playsCurrentItem(selecteListView_)) {
        // One of the three is enough to go on; the branches below decide which is played.
        if (!videoInfo_ && !currentTimeItemView_ && !textInfo_)
            return;
        if (dataInfo_ && dataInfo_->type == VRXtimeAxisDataInfo::kText) {
            // Captions are tested first, so a clip still held in videoInfo_ does not take their
            // place.
            result = videoAction_->previewSingleText(textInfo_);
        } else if (videoInfo_ && videoInfo_->timeAxisLine == 1) {
            result = videoAction_->previewTimeAxis2(videoInfo_);
        } else {
            videoAction_->setVideoView(w_.videoView);
            result = videoAction_->previewSingleMedia(videoInfo_);
        }
        if (result != 0)
            return;
        // A transition is previewed from one second before it begins: a start of 12.5 seeks to
        // 11.5. The seek follows the successful start, and playVideoCurrentTime ignores code 10,
        // so the timeline's playhead stays where it was.
        if (selecteListView_ == 10 && dataInfo_)
            videoAction_->setCurrentTime(double(dataInfo_->transitionStartTime - 1.0f));
    } else if (selecteListView_ == 7) {
        if (!videoInfo_ || !currentTimeItemView_)
            return;
        result = videoAction_->playCropVideo(videoInfo_);
    } else {
        switch (selectedButtonIndex_) {
        case mediaimport::kVideo:
            playVideo();
            break;
        case mediaimport::kAudio:
            playAudio();
            break;
        case VRXtimeAxisDataInfo::kTransition:
            playTransitionVideo();
            break;
        default:
            break;
        }
        // The three list methods call showPlayingState themselves, so the result check below is
        // not for them.
        return;
    }
    if (result == 0)
        showPlayingState();
}

void MainController::playVideo()
{
    TableItemView *cell = videoTableView_ ? videoTableView_->getSeleteView() : nullptr;
    const auto clip = cell ? std::dynamic_pointer_cast<VideoInfo>(cell->nodeInfo()) : nullptr;
    if (!clip || !videoAction_ || videoAction_->playVideo(clip) != 0)
        return;
    // Set only after a successful start. It makes playVideoCurrentTime drop the position reports,
    // which count within the list's clip and not along the timeline; stopPlayVideo clears it.
    isPlayTableViewItemMedia_ = true;
    showPlayingState();
}

void MainController::playAudio()
{
    TableItemView *cell = audioTableView_ ? audioTableView_->getSeleteView() : nullptr;
    const auto clip = cell ? std::dynamic_pointer_cast<VideoInfo>(cell->nodeInfo()) : nullptr;
    // Audio is started by its path alone, while playVideo hands over the whole clip.
    if (!clip || !videoAction_ || videoAction_->playAudio(clip->videoPath) != 0)
        return;
    isPlayTableViewItemMedia_ = true;
    showPlayingState();
}

void MainController::playTransitionVideo()
{
    ImageItemView *cell = transitionTableView_ ? transitionTableView_->getSeleteView() : nullptr;
    // The cell's value gives a null pointer when it holds something other than a transition, and
    // the test below then leaves the transport unchanged.
    const auto transition = cell ? cell->nodeInfo().value<std::shared_ptr<TransitionInfo>>() : nullptr;
    if (!transition || !videoAction_ || videoAction_->playVideoFile(transition->videoPath) != 0)
        return;
    isPlayTableViewItemMedia_ = true;
    showPlayingState();
}

void MainController::pauseButtonClick()
{
    if (playerDisable_ || !videoAction_)
        return;
    videoAction_->pauseVideo();
    w_.pauseButton->hide();
    w_.playButton->show();
}

// Asks the controller, not isPlayVideo_, whether something is both playing and paused; otherwise
// it does nothing and never starts a new playback.
void MainController::resumePausedPreview()
{
    if (playerDisable_ || !videoAction_ || !videoAction_->isPlayVideo() || !videoAction_->isPause())
        return;
    videoAction_->resumeVideo();
    showPlayingState();
}

// The user's stop, ignored while a project is being cleared or rebuilt. getCutDeskInfo switches
// tabs before it sets isAddProject_, so that a running playback still ends here.
void MainController::stopButtonClick()
{
    if (isAddProject_ || !isPlayVideo_ || playerDisable_)
        return;
    stopPlayVideo();
    // Only a timeline preview rewinds the playhead; after a single item it stays where it is.
    if (isPreviewVideo_)
        setPlayheadTime(0);
    if (selecteListView_ == 7 && videoInfo_)
        showCropThumbnail();
}

void MainController::showCropThumbnail()
{
    // The crop view is a plain view: the thumbnail, fitted and centred on
    // black, becomes its background.
    QWidget *view = w_.cropVideoView;
    const QImage thumbnail(videoInfo_->imageName);
    // At least 1 by 1, because a view without a size would give a null image that cannot be
    // painted on.
    QImage face(view->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    face.fill(Qt::black);
    if (!thumbnail.isNull()) {
        const QImage fitted = thumbnail.scaled(face.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPainter painter(&face);
        // A square 100 by 100 thumbnail in a 320 by 180 view becomes 180 by 180 and is drawn at x
        // 70, y 0.
        painter.drawImage((face.width() - fitted.width()) / 2, (face.height() - fitted.height()) / 2, fitted);
    }
    QPalette palette = view->palette();
    palette.setBrush(QPalette::Window, QBrush(face));
    view->setPalette(palette);
    // Without this Qt does not paint a child widget's Window brush, and the picture would not
    // appear.
    view->setAutoFillBackground(true);
    view->update();
}

// Stops without the guards of stopButtonClick and leaves the playhead alone. The controller is
// told every time; the buttons change only if playback was on.
void MainController::stopPlayVideo()
{
    if (videoAction_)
        videoAction_->stopPlay();
    isPlayTableViewItemMedia_ = false;
    if (w_.stopButton->isEnabled() && isPlayVideo_) {
        isPlayVideo_ = false;
        w_.playButton->show();
        w_.playButton->setEnabled(true);
        w_.pauseButton->hide();
        w_.stopButton->setEnabled(false);
    }
}

// Moves the playhead for the codes whose position belongs on the timeline.
void MainController::playVideoCurrentTime(double seconds)
{
    if (isPlayTableViewItemMedia_)
        return;
    const int code = selecteListView_;
    if (code == 0 || code == 5 || code == 7 || code == 9 || code == 11)
        setPlayheadTime(float(seconds));
}

void MainController::refleshVolume()
{
    const int volume = w_.volumeSlider->intValue();
    // A value above 100 is ignored, not cut down: the controller keeps the volume it had.
    if (volume <= 100 && videoAction_)
        videoAction_->setVolume(volume);
}

// ---- Zoom ----

void MainController::slideChange()
{
    // The step shrinks as the slider rises: with a maximum of 50, a value of 30 gives 43 and a
    // value of 50 gives 23.
    timeAxisStep_ = int(w_.timerSlider->maxValue() - w_.timerSlider->doubleValue() + kZoomStepOffset);
    if (timeParentView_)
        timeParentView_->setSetp(timeAxisStep_);
    // Zooming with an item selected puts the playhead at that item's start, wherever it stood
    // before.
    if (currentTimeItemView_ && dataInfo_)
        setPlayheadTime(dataInfo_->currStartTime);
}

void MainController::zoomOutButtonClick()
{
    isProjectSaved_ = false;
    // The cast drops the fraction, so the slider lands on whole values: 12.6 becomes 11. One less
    // on the slider makes the step larger.
    w_.timerSlider->setDoubleValue(int(w_.timerSlider->doubleValue() - 1.0));
    slideChange();
}

void MainController::zoomInButtonClick()
{
    isProjectSaved_ = false;
    // Likewise whole: 12.6 becomes 13, and the step gets smaller.
    w_.timerSlider->setDoubleValue(int(w_.timerSlider->doubleValue() + 1.0));
    slideChange();
}
