// MainController: the mode state. Edit mode and preview mode, the timeline
// view and the storyboard view, the transition mode with its tab, the
// settings tab, the split command and the timeline's mute. Each handler
// decides what the play button plays (selecteListView) and which editing
// controls are visible. Main thread.
#include "MainController.h"

#include "MainFormAction.h"
#include "MediaImportRules.h"
#include "PlayVideo.h"
#include "TableItemView.h"
#include "TableView.h"
#include "TransitionItemView.h"
#include "TransitionListView.h"
#include "VRXButton.h"
#include "VRXCheckBox.h"
#include "VRXCustomSlider.h"
#include "VRXPlainWidgets.h"
#include "VRXScrollView.h"
#include "VRXTextField.h"
#include "VRXViewList.h"
#include "VRXWindow.h"
#include "VRXtimeAxisDataInfo.h"
#include "VRXtimeAxisView.h"
#include "VRXtimeImageView.h"
#include "VRXtimeParentView.h"
#include "VideoInfo.h"

#include <QRegion>

namespace {

// This value of selecteListView_ is set by gotoTransitionMode and tells transitionButtonClick that
// transition mode was the last thing chosen.
constexpr int kTransitionModeCode = 11;
// The selecteListView_ value that settingsButtonClick tests before stopping and that
// cutButton1Click leaves in place.
constexpr int kCropPanelCode = 7;
// The timeAxisLine of a clip on the overlay row. Such a clip gets no transition button in the
// storyboard and doesn't start playing on entering transition mode.
constexpr int kOverlayLine = 1;

bool selected(const QObject *button)
{
    return MainFormAction::isSelected(button);
}

// The preview-mode backdrop lies over the whole window; it lets the pointer
// through to the controls preview mode keeps in use (transport, mode
// buttons, export, mute, zoom), which it would otherwise cover.
void letPreviewControlsThrough(QWidget *backdrop, std::initializer_list<QWidget *> controls)
{
    // Starts with the whole backdrop and cuts out each control's rectangle. The position goes
    // through window coordinates because control and backdrop need not share a parent: a control
    // at (100, 500) in the window, under a backdrop placed at (0, 20), leaves a hole at (100,
    // 480). The holes are computed once and don't follow a later resize.
    QRegion covered(backdrop->rect());
    for (QWidget *control : controls)
        if (control && control->parentWidget())
            covered -= QRect(backdrop->mapFrom(backdrop->window(), control->mapTo(backdrop->window(), QPoint(0, 0))),
                             control->size());
    backdrop->setMask(covered);
}

// Sets the visibility of several widgets at once. There is no null test, so the widgets passed
// must exist.
void setShown(std::initializer_list<QWidget *> widgets, bool shown)
{
    for (QWidget *widget : widgets)
        widget->setVisible(shown);
}

}  // namespace

// The button's selected state is itself the record of which view is in front, so handlers must
// update it before calling code that asks here.
bool MainController::isStoryboardInFront() const
{
    return selected(w_.videoTransitionButton);
}

void MainController::showDeleteItemViewButton()
{
    // A drag over it may have left it pressed-looking.
    w_.deleteItemViewButton->setDown(false);
    w_.deleteItemViewButton->show();
}

// Counts as 0 while there is no timeline action, which callers handle like an empty timeline.
int MainController::engineItemCount() const
{
    return timeAxisAction_ ? timeAxisAction_->getTimelineAllItemCount() : 0;
}

// Copies the main row's views in their order. The index in this list is used as the storyboard
// cell's index, so both must keep the same order.
QList<VRXtimeImageView *> MainController::mainRowItems() const
{
    QList<VRXtimeImageView *> items;
    if (VRXtimeAxisView *row = timeParentView_ ? timeParentView_->getVideoTimeView() : nullptr)
        for (VRXtimeImageView *view : row->getSubView())
            items.append(view);
    return items;
}

// ---- Edit mode and preview mode ----

void MainController::gotoEditModel()
{
    // The old preview flag is needed here and again for the stop below, so it is cleared after
    // both.
    if (isPreviewVideo_)
        selecteListView_ = 0;
    if (timeParentView_)
        timeParentView_->setPlayMode(0);
    setShown({w_.previewButton, w_.editModeButton}, true);
    MainFormAction::setSelected(w_.previewButton, false);
    MainFormAction::setSelected(w_.editModeButton, true);
    if (isPlayTableViewItemMedia_ || isPreviewVideo_)
        stopButtonClick();
    isPreviewVideo_ = false;

    w_.backView1->hide();
    w_.backView1->clearMask();  // a project load covers the whole window again
    setShown({w_.undoButton, w_.recoverButton}, true);
    showDeleteItemViewButton();
    const bool storyboard = isStoryboardInFront();
    // Splitting needs an item and the timeline in front: with 0 items, or with 3 items in the
    // storyboard, the button stays hidden.
    w_.cutButton1->setVisible(engineItemCount() >= 1 && !storyboard);
    setShown({w_.settingsButton, w_.saveButton, w_.timeAxisButton, w_.videoTransitionButton}, true);
    // Takes back the undo buttons shown a few lines above, since the storyboard doesn't offer
    // them.
    if (storyboard)
        setShown({w_.cutButton1, w_.undoButton, w_.recoverButton}, false);
    // A first choice by open tab; the type of the selected clip can overrule it in the switch
    // below.
    setShown({w_.transitionButton, w_.settingCropButton, w_.settingEffectButton},
             selectedButtonIndex_ != mediaimport::kAudio);

    // Without a selected clip the choice made by tab stands.
    if (!dataInfo_)
        return;
    switch (dataInfo_->type) {
    case VRXtimeAxisDataInfo::kVideo:
    case VRXtimeAxisDataInfo::kPicture:
        setShown({w_.settingCropButton, w_.settingEffectButton}, true);
        if (storyboard) {
            w_.cutButton1->hide();
            // Hidden for a clip on the overlay line; when videoInfo_ is null the button is shown.
            w_.transitionButton->setVisible(!videoInfo_ || videoInfo_->timeAxisLine != kOverlayLine);
        } else {
            setShown({w_.cutButton1, w_.transitionButton}, true);
        }
        w_.settingsButton->show();
        break;
    case VRXtimeAxisDataInfo::kAudio:
        w_.cutButton1->show();
        setShown({w_.settingCropButton, w_.settingEffectButton, w_.transitionButton}, false);
        w_.settingsButton->show();
        break;
    case VRXtimeAxisDataInfo::kText:
        setShown({w_.settingCropButton, w_.settingEffectButton, w_.cutButton1, w_.transitionButton}, false);
        w_.settingsButton->show();
        break;
    default:
        break;
    }
}

// Leaves preview mode and then restores a selection, because previewing deselects the timeline.
// The item comes from currentTimeItemView_ or, failing that, from the view in front.
void MainController::editModeButtonClick()
{
    if (selected(w_.editModeButton))
        return;
    gotoEditModel();
    if (transitionListView_)
        transitionListView_->setIsEnable(true);

    // In the storyboard the selected cell, or else the first, names the item by index: cell 2
    // stands for the third view of the main row. The range test covers a storyboard holding more
    // cells than the row has views.
    if (!currentTimeItemView_) {
        if (isStoryboardInFront()) {
            if (transitionListView_ && transitionListView_->getItemViewCount() > 0) {
                TransitionItemView *cell = transitionListView_->getSeleteView();
                if (!cell)
                    cell = transitionListView_->getViewAtIndex(0);
                const int index = cell ? transitionListView_->getViewIndex(cell) : -1;
                const QList<VRXtimeImageView *> items = mainRowItems();
                if (index >= 0 && index < items.size())
                    setCurrentTimeItemView(items[index]);
            }
        } else if (timeParentView_) {
            setCurrentTimeItemView(timeParentView_->getFirstView());
        }
    }
    auto *current = qobject_cast<VRXtimeImageView *>(currentTimeItemView_.data());
    // Nothing is left to edit, so the selection is cleared, the playhead goes to 0 and playing is
    // disabled.
    if (!current) {
        setCurrentTimeItemView(nullptr);
        if (timeParentView_)
            timeParentView_->unSelectAllItem();
        setPlayheadTime(0);
        w_.playButton->setEnabled(false);
        return;
    }
    // The storyboard marks the matching cell and returns without moving the playhead.
    if (isStoryboardInFront()) {
        if (transitionListView_)
            transitionListView_->setSeleteViewByTimeItemView(current);
        return;
    }
    if (timeParentView_)
        timeParentView_->selectItemView(current, true);
    // The playhead jumps to the start of the selected clip, so the picture shown belongs to what
    // is being edited.
    if (const auto record = current->getViewDataInfo())
        setPlayheadTime(record->currStartTime);
}

// Enters preview mode: remembers the selection, deselects everything, stops what is playing, lays
// the backdrop over the window and starts playing the timeline.
void MainController::previewButtonClick()
{
    selecteListView_ = 0;
    // Read before unSelectAllItem below, so that editModeButtonClick can return to this item
    // afterwards.
    if (timeParentView_)
        setCurrentTimeItemView(timeParentView_->getCurrentView());
    if (timeParentView_) {
        timeParentView_->setPlayMode(1);
        timeParentView_->unSelectAllItem();
    }
    MainFormAction::setSelected(w_.previewButton, true);
    MainFormAction::setSelected(w_.editModeButton, false);
    for (TableView *list : {videoTableView_, imageTableView_, audioTableView_})
        if (list && list->isVisible())
            list->setSeleteView(nullptr);
    if (transitionTableView_ && transitionTableView_->isVisible())
        transitionTableView_->setSeleteView(nullptr);
    if (transitionListView_)
        transitionListView_->setIsEnable(false);

    // Stops the earlier playback before isPreviewVideo_ is set, so the stop still runs under the
    // old mode.
    stopButtonClick();
    letPreviewControlsThrough(w_.backView1,
                              {w_.playButton, w_.pauseButton, w_.stopButton, w_.playProgress, w_.volumeButton,
                               w_.volumeSlider, w_.previewButton, w_.editModeButton, w_.saveButton,
                               w_.audioCheckView, w_.audioCheckView2, w_.zoomInButton, w_.zoomOutButton,
                               w_.timerSlider});
    w_.backView1->show();
    isPreviewVideo_ = true;
    setShown({w_.undoButton, w_.recoverButton, w_.settingCropButton, w_.settingEffectButton, w_.deleteItemViewButton,
              w_.cutButton1, w_.transitionButton, w_.settingsButton},
             false);
    w_.saveButton->show();
    // Set again right before playButtonClick, so playing starts from 0 whatever the list and stop
    // calls above did to it.
    selecteListView_ = 0;
    playButtonClick();
    w_.backView1->show();
    // The view can't be switched during a preview; gotoEditModel shows both buttons again.
    setShown({w_.timeAxisButton, w_.videoTransitionButton}, false);
}

// ---- Timeline view and storyboard view ----

void MainController::videoTransitionButtonClick()
{
    // The selected state comes first because isStoryboardInFront reads it.
    MainFormAction::setSelected(w_.videoTransitionButton, true);
    MainFormAction::setSelected(w_.timeAxisButton, false);
    setShown({w_.timeScrollView, w_.audioCheckView, w_.audioCheckView2, w_.cutButton1, w_.undoButton,
              w_.recoverButton},
             false);
    // The text and audio tabs stay disabled until timeAxisButtonClick enables them again.
    w_.textsButton->setEnabled(false);
    w_.audioButton->setEnabled(false);
    w_.videoTransitionScrollView->show();

    // The cells are rebuilt from the main row before one is selected, so that index and cell
    // belong together.
    reloadTransitionListView(mainRowItems());
    const QList<VRXtimeImageView *> items = mainRowItems();
    if (!items.isEmpty()) {
        // The index is -1 when nothing is selected or the selected item is on another row; the
        // first cell is then taken.
        const int index = int(items.indexOf(qobject_cast<VRXtimeImageView *>(currentTimeItemView_.data())));
        if (transitionListView_)
            transitionListView_->setSeleteViewByIndex(index < 0 ? 0 : index);
        return;
    }
    // With an empty main row there is no cell to select, so playback stops, the videos tab opens
    // and the clip controls are hidden.
    stopButtonClick();
    w_.deleteItemViewButton->hide();
    videosButtonClick();
    setShown({w_.settingCropButton, w_.settingEffectButton, w_.settingsButton}, false);
}

// Brings the timeline back in front, then restores the undo, split and mute controls and the
// selection. An empty timeline returns early with the editing controls hidden.
void MainController::timeAxisButtonClick()
{
    selecteListView_ = 0;
    const int count = engineItemCount();
    MainFormAction::setSelected(w_.videoTransitionButton, false);
    MainFormAction::setSelected(w_.timeAxisButton, true);
    w_.textsButton->setEnabled(true);
    w_.audioButton->setEnabled(true);
    w_.timeScrollView->show();
    w_.videoTransitionScrollView->hide();
    if (timeParentView_)
        timeParentView_->update();
    // The window's undo state as its first responder has it now.
    w_.window->firstResponder();
    if (w_.window->isCanRedo() || w_.window->isCanUndo())
        setShown({w_.undoButton, w_.recoverButton}, true);

    if (count < 1) {
        w_.audioCheckView->show();
        setShown({w_.audioCheckView2, w_.cutButton1, w_.deleteItemViewButton}, false);
        // With no clip to play, the play button follows the open media tab.
        selecteListView_ = selectedButtonIndex_;
        return;
    }
    setShown({w_.undoButton, w_.recoverButton, w_.cutButton1}, true);
    const bool muted = timeAxisAction_ && timeAxisAction_->getTimeLineMute() != 0;
    // Just one of the two boxes is visible: audioCheckView while sound is on, audioCheckView2
    // while it is muted.
    w_.audioCheckView->setVisible(!muted);
    w_.audioCheckView2->setVisible(muted);

    auto *current = qobject_cast<VRXtimeImageView *>(currentTimeItemView_.data());
    if (timeParentView_) {
        // A selection that is still alive is kept and the playhead moves to its start; otherwise
        // the first view is selected.
        if (current) {
            timeParentView_->selectItemView(current);
            if (const auto record = current->getViewDataInfo())
                setPlayheadTime(record->currStartTime);
        } else if (VRXtimeImageView *first = timeParentView_->getFirstView()) {
            timeParentView_->selectItemView(first, true);
        }
    }
    showDeleteItemViewButton();
    // The selected item isn't on the main row, which is empty, so the selection is read afresh
    // from the timeline's current view.
    if (mainRowItems().isEmpty() && currentTimeItemView_ && timeParentView_) {
        VRXtimeImageView *selectedView = timeParentView_->getCurrentView();
        setCurrentTimeItemView(selectedView);
        if (selectedView)
            timeParentView_->selectItemView(selectedView);
    }
}

// ---- Transition mode, settings tab ----

void MainController::gotoTransitionMode()
{
    w_.scrollView->hide();
    // The length controls make sense for a clip that has a transition, which means an instance ID
    // of 1 or more.
    if (!currentTimeItemView_ || !dataInfo_ || dataInfo_->transitionInstanceID < 1)
        setTransitionComponentHidden(true);
    if (transitionTableView_)
        transitionTableView_->setSeleteView(nullptr);
    // The cast drops any fraction, so slider and text show whole seconds: 2.7 would read "2 S".
    const int seconds = dataInfo_ ? int(dataInfo_->transitionTimeLen) : 0;
    w_.transitionSlider->setDoubleValue(seconds);
    w_.transitionValue->setText(QStringLiteral("%1 S").arg(seconds));
    selecteListView_ = kTransitionModeCode;
    selectedButtonIndex_ = VRXtimeAxisDataInfo::kTransition;
    if (transitionTableView_)
        transitionTableView_->setBackViewColor(Qt::black);
    // The qualified call runs the base class's tab switch; an unqualified one would come back
    // through transitionButtonClick here.
    MainFormAction::transitionButtonClick();
}

// Opens the transition tab and, when a clip is selected, either plays or just disables the play
// button. Clicking the tab that is already open does nothing.
void MainController::transitionButtonClick()
{
    if (selected(w_.transitionButton))
        return;
    const bool onOverlay = videoInfo_ && videoInfo_->timeAxisLine == kOverlayLine;
    // Worked out before gotoTransitionMode overwrites selecteListView_. An overlay clip with code
    // 0 gives false, so playback stops; with code 11 it gives true even while a list item plays.
    const bool play = (!isPlayTableViewItemMedia_ && !onOverlay) || selecteListView_ == kTransitionModeCode;
    if (!play)
        stopButtonClick();
    if (transitionTableView_)
        transitionTableView_->update();
    gotoTransitionMode();
    if (currentTimeItemView_) {
        if (play) {
            playButtonClick();
        } else {
            w_.playButton->setEnabled(false);
            if (timeParentView_)
                timeParentView_->unSelectAllItem();
        }
        if (transitionTableView_)
            transitionTableView_->setSeleteView(nullptr);
    } else {
        didSelectTableView(transitionTableView_);
    }
}

// Selects the current clip, or the first if there is none, starts playing from code 0 and opens
// the settings tab for the selected data type.
void MainController::settingsButtonClick()
{
    const bool onOverlay = videoInfo_ && videoInfo_->timeAxisLine == kOverlayLine;
    // Tests the old code, so it must come before selecteListView_ is set to 0 below.
    if ((isPlayTableViewItemMedia_ || onOverlay) && selecteListView_ == kCropPanelCode)
        stopButtonClick();
    if (timeParentView_) {
        auto *current = qobject_cast<VRXtimeImageView *>(currentTimeItemView_.data());
        if (VRXtimeImageView *view = current ? current : timeParentView_->getFirstView())
            timeParentView_->selectItemView(view);
    }
    selecteListView_ = 0;
    playButtonClick();
    MainFormAction::settingsButtonClick(selectDataType_);
}

// ---- Split and mute ----

void MainController::cutButton1Click()
{
    // The current data info is cleared and the trim flag set before playButtonClick, so that call
    // already finds both in place.
    if (videoAction_)
        videoAction_->setCurrentDataInfo(nullptr);
    if (timeParentView_)
        timeParentView_->setTrim(1);
    // The crop panel's code survives a split; other codes fall back to 0.
    if (selecteListView_ != kCropPanelCode)
        selecteListView_ = 0;
    playButtonClick();
}

// The clicked box tells the direction: audioCheckView mutes and audioCheckView2 unmutes. Another
// sender is ignored, so the project isn't marked as changed for it.
void MainController::timelineAudioCheckViewClick(QObject *sender)
{
    const bool mute = sender == w_.audioCheckView;
    if (!mute && sender != w_.audioCheckView2)
        return;
    w_.audioCheckView->setVisible(!mute);
    w_.audioCheckView2->setVisible(mute);
    if (timeAxisAction_)
        timeAxisAction_->setTimeLineMute(mute ? 1 : 0);
    // The mute is saved with the project.
    isProjectSaved_ = false;
}
