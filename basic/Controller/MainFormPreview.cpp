// MainFormController: the player (made at start-up over the player and crop
// views), its end, snapshots, the crop read-back from the preview, the trim
// handles' times with their delayed seek, and the zoom choice.
#include "MainFormController.h"

#include "ComboboxItemInfo.h"
#include "CropAction.h"
#include "EditPanelHooks.h"
#include "HiddenWindowPause.h"
#include "KstMainWindow.h"
#include "NotificationCenter.h"
#include "PlayVideo.h"
#include "UIAction.h"
#include "UIRegistries.h"
#include "VRXCustomComponent.h"
#include "VRXWindow.h"

#include <QPointer>
#include <QSettings>
#include <QTimer>

// Needs the window's slider and both views to exist already, since they are handed over here.
// ownVideoAction_ owns the player while videoAction2_ is a plain pointer to the same object, so
// videoAction2_ is null until this has run, and the other methods test it before use.
void MainFormController::initPlayerSlider()
{
    ownVideoAction_ = std::make_unique<PlayVideoAction>();
    videoAction2_ = ownVideoAction_.get();
    ownVideoAction_->setDelegate(this);
    ownVideoAction_->setPlaySlider(w_->playProgressSlider);
    ownVideoAction_->setVideoView(w_->imgvPlayer);
    ownVideoAction_->setEffectView(w_->imgvCroper);

    // Single-shot, so one timeout gives one seek; seekSoon() starts it again for each new
    // position.
    setTimeTimer_ = new QTimer(this);
    setTimeTimer_->setSingleShot(true);
    setTimeTimer_->setInterval(kSeekDelayMs);
    connect(setTimeTimer_, &QTimer::timeout, this, &MainFormController::setTime);

    // The preview starts over at its end: it waits while nobody can see it.
    new HiddenWindowPause(w_->window, {
        [this] { return isPlaying == 0 && videoAction2_ && videoAction2_->isPlaying(); },
        [this] { pausePlayInMainWindow(); },
        [this] {
            // The number in isPlaying runs against its name: with 0 the preview may be paused,
            // with 1 it may be started again. The second test asks the player itself, so a preview
            // that has ended is not started by the window coming back.
            if (isPlaying == 1 && videoAction2_ && videoAction2_->isPlaying())
                startPlayInMainWindow();
        },
    }, this);
}

void MainFormController::observeNotifications()
{
    auto &center = notifications::NotificationCenter::defaultCenter();
    center.addObserver(this, PlayVideo::kReadCropInfo, [this](const notifications::Notification &) { readCropInfo(); });
    // The trim notifications carry the position in whole seconds as their object; an object that
    // does not convert to a number arrives as 0.
    center.addObserver(this, QStringLiteral("StartTimeChange"), [this](const notifications::Notification &n) {
        startTimeChange(n.object().toInt());
    });
    center.addObserver(this, QStringLiteral("EndTimeChange"), [this](const notifications::Notification &n) {
        endTimeChange(n.object().toInt());
    });
}

// The tree's row number serves directly as the index among the root's children, which holds only
// while the tree has a single level. Gives null when there is no root, when nothing is selected (a
// negative row) or when the row lies past the last file, so callers must test the result.
NodeInfoPtr MainFormController::selectedNode() const
{
    const int row = w_->otlvMain->selectedRow();
    const NodeInfoPtr root = OutlineViewController::rootNode();
    if (!root || row < 0 || row >= static_cast<int>(root->getChildNode().size()))
        return nullptr;
    return root->getChildNode()[row];
}

void MainFormController::playVideoEnd()
{
    stopPlayInMainWindow();
}

// The return value is takePhoto()'s own answer, or false without a player; how the snapshot ended
// arrives in the callback and goes on through photoTaken().
bool MainFormController::takeFilePhoto()
{
    if (!videoAction2_)
        return false;
    UIAction::creatOutputDirectory(UIAction::photoOutputPath);
    int index = UIAction::kImageIndex;
    const QString path = UIAction::nextPhotoPath(UIAction::photoOutputPath, index, UIAction::photoOutputFormat);
    using Result = PlayVideoAction::PhotoResult;
    // The callback may run after the controller is gone. The QPointer turns null then, and the
    // callback leaves before it touches the counter or emits.
    const QPointer<MainFormController> self(this);
    return videoAction2_->takePhoto(
        path, UIAction::photoTypeForFormat(UIAction::photoOutputFormat), [self, index, path](Result result) {
            if (!self)
                return;
            if (result == Result::Written) {
                // The number moves on only once a picture is written: after snapshot 7 the counter
                // becomes 8 and is saved for the next start, while a failure leaves 7 to be used
                // again.
                UIAction::kImageIndex = index + 1;
                QSettings defaults;
                defaults.setValue(QStringLiteral("imageIndex"), UIAction::kImageIndex);
                defaults.sync();
            }
            // As before, a failed snapshot shows nothing and uses no number;
            // the log keeps why.
            if (result == Result::NoPicture)
                qWarning("The snapshot %s was not taken: no picture of the file could be decoded for it",
                         qUtf8Printable(path));
            else if (result == Result::NotWritten)
                qWarning("The snapshot %s could not be written", qUtf8Printable(path));
            emit self->photoTaken(result == Result::Written);
        });
}

// cropInfo() must come first: the panel and the rows are refreshed after it, and would otherwise
// show the crop from before the drag.
void MainFormController::readCropInfo()
{
    const NodeInfoPtr node = selectedNode();
    if (!node || !videoAction2_)
        return;
    videoAction2_->cropInfo(*node);
    // The dragged rectangle shows in the crop panel and the crop rows.
    CropAction().setStepperAndText();
    using Row = EditPanelHooks::Row;
    for (Row row : {Row::CropLeft, Row::CropRight, Row::CropBottom, Row::CropTop})
        EditPanelHooks::shared().row(row);
    EditPanelHooks::shared().reload();
}

void MainFormController::startTimeChange(int seconds)
{
    trimTimeChange(seconds, true);
}

void MainFormController::endTimeChange(int seconds)
{
    trimTimeChange(seconds, false);
}

// Both trim handles end here; start picks which time is stored and which drawer row is refreshed.
// Without a file nothing happens, but with a file and no selected node or trim settings only the
// storing is skipped, and the seek and refreshes still run.
void MainFormController::trimTimeChange(int seconds, bool start)
{
    if (!ifHaveFile())
        return;
    const NodeInfoPtr node = selectedNode();
    if (node && node->trimSettingInfo()) {
        if (start)
            node->trimSettingInfo()->setStartTime(seconds);
        else
            node->trimSettingInfo()->setEndTime(seconds);
    }
    // A drag sends a burst: only its last position is sought.
    seekSoon(seconds);
    // The drawer's row and the tree's trimmed length show the new point at once.
    EditPanelHooks::shared().row(start ? EditPanelHooks::Row::StartTime : EditPanelHooks::Row::EndTime);
    EditPanelHooks::shared().reload();
    // The trimmed length is worked out from the node each time the row asks for it, so storing the
    // new time and reloading this one row is enough.
    w_->otlvMain->reloadRow(w_->otlvMain->selectedRow());
}

// Starting a running QTimer begins its interval anew. Positions 12, 13 and 15 arriving within the
// delay overwrite each other in newTime, and a single seek to 15 follows.
void MainFormController::seekSoon(int seconds)
{
    newTime = seconds;
    setTimeTimer_->start();
}

void MainFormController::setTime()
{
    EditPanelHooks::shared().seek(newTime);
}

// The notification's content is not used; the choice is read from the zoom box. The box's object
// name is also its table's name, and the selected index is looked up in that table, so both must
// keep the same order.
void MainFormController::comboBoxSelectionDidChange(const notifications::Notification &)
{
    const InfoTablePtr table = UIInfoDB::getInstance().getTable(w_->cmbZoom->objectName());
    const auto item = table ? std::dynamic_pointer_cast<ComboboxItemInfo>(
                                  table->getInfoByIndex(w_->cmbZoom->indexOfSelectedItem()))
                            : nullptr;
    const NodeInfoPtr node = selectedNode();
    // The value comes as an untyped pointer, so the Int check has to stand before the cast below;
    // an entry of another type or without a value changes nothing.
    if (!item || !node || !node->cropSettingInfo() || item->valueType() != ComboboxItemInfo::Int ||
        !item->getValue())
        return;
    node->cropSettingInfo()->setZoom(*static_cast<const int *>(item->getValue()));
    EditPanelHooks::shared().row(EditPanelHooks::Row::Zoom);
    EditPanelHooks::shared().reload();
    // The player comes last because it reads the node, which must already hold the new zoom.
    if (videoAction2_)
        videoAction2_->updateMediaData(*node);
}
