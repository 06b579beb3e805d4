// MainController: opening a project file. The load checks the whole file
// before anything is cleared; the rebuild 0.1 s later makes a new engine
// project and refills lists, rows, export target and mute from the file.
// Main thread.
#include "MainController.h"

#include "AlertPanel.h"
#include "CutDeskInfo.h"
#include "MainFormAction.h"
#include "MediaImportRules.h"
#include "PlayVideo.h"
#include "TableItemView.h"
#include "TableView.h"
#include "VRXButton.h"
#include "VRXCheckBox.h"
#include "VRXPlainWidgets.h"
#include "VRXVideoView.h"
#include "VRXtimeAxisDataInfo.h"
#include "VRXtimeAxisView.h"
#include "VRXtimeImageView.h"
#include "VRXtimeParentView.h"

#include <QFileInfo>
#include <QTimer>

namespace {

// The pause between the load's clear and the rebuild.
constexpr int kRebuildDelayMs = 100;

void brokenProjectAlert()
{
    AlertPanel::Alert alert;
    alert.messageText = QStringLiteral("Information:");
    alert.informativeText = QStringLiteral("Project error! The project has been broken!");
    alert.buttons = {QStringLiteral("OK")};
    alert.style = AlertPanel::Style::Warning;
    AlertPanel::run(alert);
}

// Every clip of the video, overlay and audio rows is on disk (captions and
// the media lists are not checked: the lists re-import what is left).
bool clipsExist(const CutDeskInfo &project)
{
    for (const CutDeskInfo::Records *row :
         {&project.videoAViewsInfo, &project.videoBViewsInfo, &project.audioViewsInfo}) {
        for (const auto &record : *row) {
            const std::shared_ptr<VideoInfo> clip = record ? record->videoInfo() : nullptr;
            if (!clip || clip->videoPath.isEmpty() || !QFileInfo(clip->videoPath).isFile())
                return false;
        }
    }
    return true;
}

// The project in the file when it is sound; null otherwise.
std::shared_ptr<CutDeskInfo> readSoundProject(const QString &path)
{
    std::shared_ptr<CutDeskInfo> project = openProjectFile(path);
    return project && clipsExist(*project) ? project : nullptr;
}

}  // namespace

bool MainController::getCutDeskInfo(const QString &path)
{
    videosButtonClick();
    if (!readSoundProject(path)) {
        w_.backView1->hide();
        brokenProjectAlert();
        return false;
    }
    isAddProject_ = true;
    imagesData_.clear();
    videosData_.clear();
    audioData_.clear();
    for (TableView *list : {videoTableView_, imageTableView_, audioTableView_})
        if (list)
            list->deleteAllView();
    if (timeParentView_)
        timeParentView_->clearAllDataView();
    w_.playButton->setEnabled(false);
    isAddProject_ = false;
    // A project handed over at start is loaded before the timeline's wiring:
    // its rows are rebuilt once the timeline is ready (initTimeAxis).
    if (timeAxisReady_)
        QTimer::singleShot(kRebuildDelayMs, this, [this, path] { openCutDeskInfo(path); });
    else
        pendingRebuildPath_ = path;
    return true;
}

void MainController::openCutDeskInfo(const QString &path)
{
    w_.backView1->show();
    initEffectViewList({});
    const bool storyboardShown = isStoryboardInFront();
    w_.audioCheckView->setVisible(!storyboardShown);
    w_.audioCheckView2->hide();
    if (storyboardShown)
        reloadTransitionListView({});

    const std::shared_ptr<CutDeskInfo> project = readSoundProject(path);
    isAddProject_ = true;
    currentTimeItemView_ = nullptr;
    dataInfo_.reset();
    videoInfo_.reset();
    textInfo_.reset();
    audioInfo_.reset();

    // Releasing the bridge destroys the engine's whole project; the new
    // one gets the preview's size before any item is added, as at start.
    videoAction_.reset();
    timeAxisAction_.reset();
    timeAxisAction_ = std::make_unique<PlayVideo>();
    timeAxisAction_->setvideoViewSize(w_.videoView->width(), w_.videoView->height());
    initVideoAction();

    if (!project) {
        // A file changed since the load's check: the editor stays empty and
        // unnamed, so no later save writes this empty project over it.
        projectName_.clear();
        isAddProject_ = false;
        w_.backView1->hide();
        brokenProjectAlert();
        return;
    }
    timeAxisAction_->setkClosePlayVideo(1);

    // The lists: the files are probed again and get new entries; the
    // archived entries give only their paths and bookmarks.
    const auto reimport = [this](int kind, const auto &entries, auto path, auto bookmark) {
        QStringList paths;
        QList<QByteArray> bookmarks;
        for (const auto &entry : entries)
            if (entry) {
                paths << (*entry).*path;
                bookmarks << (*entry).*bookmark;
            }
        selectedButtonIndex_ = kind;
        addFileToViewByData(paths, bookmarks);
        showFilledBackground(mediaList(kind));
    };
    reimport(mediaimport::kVideo, project->videoData, &VideoInfo::videoPath, &VideoInfo::videoPathBM);
    reimport(mediaimport::kPicture, project->imageData, &ImageInfo::path, &ImageInfo::pathBM);
    reimport(mediaimport::kAudio, project->audioData, &VideoInfo::videoPath, &VideoInfo::videoPathBM);

    // The rows. Every transition is marked as not yet in the engine; the
    // re-timing at the end puts them there.
    if (timeParentView_) {
        const auto addClips = [this](const CutDeskInfo::Records &records, const QString &rowID) {
            VRXtimeAxisView *row = timeParentView_->getTimeViewByID(rowID);
            for (const auto &record : records) {
                if (!record || !row)
                    continue;
                record->transitionInstanceID = 0;
                row->addItem(record);
                const std::shared_ptr<VideoInfo> clip = record->videoInfo();
                if (!clip)
                    continue;
                for (const auto &entry : videosData_)
                    if (entry && entry->videoPath == clip->videoPath) {
                        clip->imageName = entry->imageName;
                        if (clip->fileInfo)
                            clip->fileInfo->imageName = entry->imageName;
                        break;
                    }
            }
        };
        addClips(project->videoAViewsInfo, QStringLiteral("AxisVideo"));
        addClips(project->videoBViewsInfo, QStringLiteral("AxisVideoB"));
        for (const auto &[records, rowID] : {std::pair{&project->audioViewsInfo, QStringLiteral("AxisAudio")},
                                             std::pair{&project->textViewsInfo, QStringLiteral("AxisText")}})
            if (VRXtimeAxisView *row = timeParentView_->getTimeViewByID(rowID))
                for (const auto &record : *records)
                    if (record)
                        row->addItem(record);
    }

    if (!project->saveInfo.empty() && project->saveInfo.front() && settingForm_)
        settingForm_->setSaveInfo(project->saveInfo.front());
    timeAxisAction_->setTimeLineMute(project->muteAudio ? 1 : 0);
    projectName_ = path;
    w_.saveButton->show();
    if (MainFormAction::isSelected(w_.previewButton))
        editModeButtonClick();
    w_.audioCheckView->setVisible(!storyboardShown);
    w_.audioCheckView2->hide();
    if (storyboardShown)
        reloadTransitionListView(mainRowItems());
    w_.backView1->hide();
    if (timeParentView_)
        timeParentView_->removeAllundoAction();
    selectedButtonIndex_ = mediaimport::kVideo;
    selecteListView_ = mediaimport::kVideo;
    timeAxisAction_->setkClosePlayVideo(0);
    isAddProject_ = false;

    // One re-timing of the main row with the player held back: the saved
    // transitions reach the engine now, and nothing counts as changed.
    if (timeParentView_) {
        const bool wasDisabled = playerDisable_;
        const bool wasSaved = isProjectSaved_;
        playerDisable_ = true;
        timeAxisViewDataChanged(timeParentView_->getTimeViewByID(QStringLiteral("AxisVideo")));
        playerDisable_ = wasDisabled;
        isProjectSaved_ = wasSaved;
    }

    if (!storyboardShown) {
        const bool muted = timeAxisAction_->getTimeLineMute() != 0;
        w_.audioCheckView->setVisible(!muted);
        w_.audioCheckView2->setVisible(muted);
    }
    VRXtimeImageView *current = timeParentView_ ? timeParentView_->getCurrentView() : nullptr;
    currentTimeItemView_ = current;
    if (!current) {
        for (QWidget *button : {static_cast<QWidget *>(w_.cutButton1), static_cast<QWidget *>(w_.undoButton),
                                static_cast<QWidget *>(w_.recoverButton), static_cast<QWidget *>(w_.settingCropButton),
                                static_cast<QWidget *>(w_.settingEffectButton),
                                static_cast<QWidget *>(w_.deleteItemViewButton),
                                static_cast<QWidget *>(w_.transitionButton), static_cast<QWidget *>(w_.settingsButton)})
            if (button)
                button->hide();
        if (timeParentView_)
            timeParentView_->setCurrTime(0);
    } else {
        selectItemView_andDataInfo(current, current->getViewDataInfo());
    }
}
