// MainController: opening a project file. The load checks the whole file
// before anything is cleared; the rebuild 0.1 s later makes a new engine
// project and refills lists, rows, export target and mute from the file.
// The rebuild finds what it must know of the media files first: each path
// once, from the probes the project kept of unchanged files or from probes
// on worker threads, while the backdrop and the progress sheet show and the
// window keeps answering; the rows are then built in slices between which
// the window answers and the sheet moves on. Main thread.
#include "MainController.h"

#include "AlertPanel.h"
#include "CutDeskInfo.h"
#include "EventSlices.h"
#include "ImageInfo.h"
#include "MainFormAction.h"
#include "MediaFactsBatch.h"
#include "MediaImportRules.h"
#include "MediaProbeCache.h"
#include "PlayVideo.h"
#include "ProjectRows.h"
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
#include "VideoInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPalette>
#include <QScopeGuard>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// The pause between the load's clear and the rebuild.
constexpr int kRebuildDelayMs = 100;
// The backdrop's darkening of the window during a rebuild (of 255).
constexpr int kBackdropAlpha = 110;
// Files named one by one in an alert; the rest are counted.
constexpr int kNamedFilesMax = 40;

void projectAlert(const QString &text)
{
    AlertPanel::Alert alert;
    alert.messageText = QStringLiteral("Information:");
    alert.informativeText = text;
    alert.buttons = {QStringLiteral("OK")};
    alert.style = AlertPanel::Style::Warning;
    AlertPanel::run(alert);
}

// The refusal of a file that is no sound project, with what is damaged in
// it when the reading could say.
void brokenProjectAlert(const QString &damage = {})
{
    const QString broken = QStringLiteral("Project error! The project has been broken!");
    projectAlert(damage.isEmpty() ? broken : broken + QStringLiteral("\n\n") + damage);
}

// One line per file, "name  (path)", at most kNamedFilesMax of them.
QString fileLines(const QStringList &paths, const std::function<QString(const QString &)> &note = {})
{
    QStringList lines;
    for (const QString &path : paths) {
        if (lines.size() == kNamedFilesMax) {
            lines << QStringLiteral("... and %1 more").arg(paths.size() - kNamedFilesMax);
            break;
        }
        QString line = QStringLiteral("%1  (%2)").arg(QFileInfo(path).fileName(), QDir::toNativeSeparators(path));
        if (note)
            line += note(path);
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

// The refusal of a sound project whose clips' files are not where it left
// them: every such file by name and old path, and the project called intact.
void missingFilesAlert(const QStringList &paths)
{
    const QString lead = paths.size() == 1
                             ? QStringLiteral("The project cannot be opened: this media file of its timeline is "
                                              "missing.")
                             : QStringLiteral("The project cannot be opened: these %1 media files of its timeline "
                                              "are missing.")
                                   .arg(paths.size());
    projectAlert(lead + QStringLiteral("\n\n") + fileLines(paths, [](const QString &path) {
                     const MediaFileStamp stamp = MediaFileStamp::of(path);
                     return stamp.exists && !stamp.regular ? QStringLiteral(" - not a regular file") : QString();
                 }) + QStringLiteral("\n\nThe project file itself is intact. Put the files back where they were "
                                     "and open the project again."));
}

// What a rebuilt project could not use: the files that did not decode
// (their list entries left out, their clips kept on the rows), and clips
// whose file decoded but that the engine refused (it takes
// projectrows::kEngineLineItems on a line), counted on each row (`refused`,
// by row id). One alert for all.
void leftOutAlert(const QStringList &undecoded, bool undecodedClipsKept, const CutDeskInfo &project,
                  const QHash<QString, int> &refused)
{
    AlertPanel::Alert alert;
    QStringList notes;
    if (!undecoded.isEmpty()) {
        QStringList names;
        for (const QString &path : undecoded.mid(0, kNamedFilesMax))
            names << QFileInfo(path).fileName();
        alert.messageText = mediaimport::decodeFailedText(names);
        notes << fileLines(undecoded);
        if (undecodedClipsKept)
            notes << QStringLiteral("Their clips stay on the timeline and in the project, but are left out of the "
                                    "preview and the export until the files can be decoded.");
    } else {
        alert.messageText = QStringLiteral("Information:");
    }
    int refusedClips = 0;
    QStringList perRow;
    for (const projectrows::Row &row : projectrows::rowsOf(project)) {
        const int n = refused.value(row.id);
        if (n < 1)
            continue;
        refusedClips += n;
        const size_t count = row.records->size();
        perRow << QStringLiteral("The %1: %2 of its %3 %4%5.")
                      .arg(row.name)
                      .arg(n)
                      .arg(count)
                      .arg(row.items)
                      .arg(count > size_t(projectrows::kEngineLineItems)
                               ? QStringLiteral(" (the engine takes %1 on a row)").arg(projectrows::kEngineLineItems)
                               : QString());
    }
    if (refusedClips > 0)
        notes << QStringLiteral("%1 clips of the timeline could not be added to the preview and the export: the "
                                "engine refused them. They stay on the timeline and in the project.\n")
                         .arg(refusedClips) +
                     perRow.join(QLatin1Char('\n'));
    alert.informativeText = notes.join(QStringLiteral("\n\n"));
    alert.buttons = {QStringLiteral("OK")};
    AlertPanel::run(alert);
}

// What a project file holds as the opener sees it.
struct CheckedProject {
    std::shared_ptr<CutDeskInfo> project;  // null: the file is broken
    QString damage;                        // what is broken in it, when known
    QStringList missing;  // clip files of the rows not on disk (or no regular file), each once
};

// Reads the project and checks every clip of the video, overlay and audio
// rows (captions and the media lists are not checked: the lists re-import
// what is left). A record without a clip or a file name is damage; a file
// that is not where the project says is reported by name.
CheckedProject checkProject(const QString &path, std::shared_ptr<CutDeskInfo> project = nullptr)
{
    CheckedProject checked;
    if (!project)
        project = openProjectFile(path, &checked.damage);
    if (!project)
        return checked;
    // Rows far longer than any this editor saves: refused before anything
    // else is done with them.
    checked.damage = projectrows::beyondBound(*project);
    if (!checked.damage.isEmpty())
        return checked;
    QSet<QString> seen;
    for (const CutDeskInfo::Records *row :
         {&project->videoAViewsInfo, &project->videoBViewsInfo, &project->audioViewsInfo}) {
        for (const auto &record : *row) {
            const std::shared_ptr<VideoInfo> clip = record ? record->videoInfo() : nullptr;
            if (!clip || clip->videoPath.isEmpty())
                return checked;
            if (seen.contains(clip->videoPath))
                continue;
            seen.insert(clip->videoPath);
            if (!MediaFileStamp::of(clip->videoPath).regular)
                checked.missing << clip->videoPath;
        }
    }
    checked.project = std::move(project);
    return checked;
}

// The alert for a project that cannot open; false when it can.
bool refuse(const CheckedProject &checked)
{
    if (!checked.project) {
        brokenProjectAlert(checked.damage);
        return true;
    }
    if (!checked.missing.isEmpty()) {
        missingFilesAlert(checked.missing);
        return true;
    }
    return false;
}

}  // namespace

// The project the load read, kept for the rebuild while its file stays as
// it was then (a long project takes a noticeable time to read).
struct MainController::LoadedProject {
    QString path;
    MediaFileStamp stamp;
    std::shared_ptr<CutDeskInfo> project;
};

void MainController::showBackdrop()
{
    // The skin gives the backdrop no picture: a dark wash over the window's
    // content says that it is busy and takes the clicks meant for it.
    w_.backView1->setAutoFillBackground(true);
    QPalette wash = w_.backView1->palette();
    wash.setColor(QPalette::Window, QColor(0, 0, 0, kBackdropAlpha));
    w_.backView1->setPalette(wash);
    w_.backView1->show();
    w_.backView1->raise();
}

bool MainController::getCutDeskInfo(const QString &path)
{
    // The sheet of a rebuild keeps the window's commands away; nothing else
    // may start another load meanwhile.
    if (isRebuildingProject_)
        return false;
    videosButtonClick();
    const MediaFileStamp stamp = MediaFileStamp::of(path);
    const CheckedProject checked = checkProject(path);
    if (!checked.project || !checked.missing.isEmpty()) {
        w_.backView1->hide();
        refuse(checked);
        return false;
    }
    loadedProject_ = std::make_shared<LoadedProject>(LoadedProject{path, stamp, checked.project});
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
    if (isRebuildingProject_)
        return;
    isRebuildingProject_ = true;
    const auto rebuilt = qScopeGuard([this] { isRebuildingProject_ = false; });

    showBackdrop();
    initEffectViewList({});
    const bool storyboardShown = isStoryboardInFront();
    w_.audioCheckView->setVisible(!storyboardShown);
    w_.audioCheckView2->hide();
    if (storyboardShown)
        reloadTransitionListView({});

    // The load's reading serves when the file is unchanged since; the clip
    // files are checked again all the same.
    std::shared_ptr<CutDeskInfo> read;
    if (const std::shared_ptr<LoadedProject> loaded = std::exchange(loadedProject_, nullptr);
        loaded && loaded->path == path && loaded->stamp.regular &&
        MediaFileStamp::of(path).sameFileAs(loaded->stamp))
        read = loaded->project;
    const CheckedProject checked = checkProject(path, read);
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
    timeAxisAction_->setProbeCache(probeCache());
    initVideoAction();

    // A file or a clip that changed since the load's check: the editor
    // stays empty and unnamed, so no later save writes this empty project
    // over the file.
    const auto abandon = [this] {
        projectName_.clear();
        isAddProject_ = false;
        w_.backView1->hide();
    };
    if (!checked.project || !checked.missing.isEmpty()) {
        abandon();
        refuse(checked);
        return;
    }
    const std::shared_ptr<CutDeskInfo> project = checked.project;
    timeAxisAction_->setkClosePlayVideo(1);

    // What the lists and the engine need of every file, each path once:
    // kept by the project for unchanged files, else probed on the workers.
    MediaFactsBatch facts(*probeCache(), thumbnailFolder_);
    for (const auto &entry : project->videoData)
        if (entry) {
            facts.want(entry->videoPath, mediaimport::kVideo, true);
            if (entry->fileInfo)
                facts.offer(entry->videoPath, *entry->fileInfo);
        }
    for (const auto &entry : project->imageData)
        if (entry) {
            facts.want(entry->path, mediaimport::kPicture, false);
            facts.offerPicture(entry->path, *entry);
        }
    for (const auto &entry : project->audioData)
        if (entry) {
            facts.want(entry->videoPath, mediaimport::kAudio, false);
            if (entry->fileInfo)
                facts.offer(entry->videoPath, *entry->fileInfo);
        }
    for (const auto &[records, kind] : {std::pair{&project->videoAViewsInfo, int(mediaimport::kVideo)},
                                        std::pair{&project->videoBViewsInfo, int(mediaimport::kVideo)},
                                        std::pair{&project->audioViewsInfo, int(mediaimport::kAudio)}})
        for (const auto &record : *records) {
            const std::shared_ptr<VideoInfo> clip = record->videoInfo();
            // Pictures reach the engine with their stored size, unprobed.
            if (record->type == VRXtimeAxisDataInfo::kPicture)
                continue;
            facts.want(clip->videoPath, kind, false);
            if (clip->fileInfo)
                facts.offer(clip->videoPath, *clip->fileInfo);
        }
    // The sheet's steps: the probes, then every item of the rows.
    const int probeSteps = facts.wanted();
    int rowSteps = 0;
    for (const projectrows::Row &row : projectrows::rowsOf(*project))
        rowSteps += int(row.records->size());
    beginProgress(probeSteps + rowSteps, QStringLiteral("Opening the project\u2026"));
    // The application is quitting: leave an unnamed editor.
    const auto quitting = [this, &abandon] {
        endProgress();
        timeAxisAction_->setkClosePlayVideo(0);
        abandon();
    };
    if (!facts.run([this, probeSteps](int done, int total) {
            w_.progressBar->setValue(total > 0 ? int(qint64(done) * probeSteps / total) : probeSteps);
        })) {
        quitting();
        return;
    }

    // The lists: each entry made anew from what was found; the archived
    // entries give only their paths and bookmarks.
    const auto reimport = [this, &facts](int kind, const auto &entries, auto path, auto bookmark) {
        selectedButtonIndex_ = kind;
        for (const auto &entry : entries)
            if (entry)
                importOne((*entry).*path, (*entry).*bookmark, facts, false);
        showFilledBackground(mediaList(kind));
    };
    reimport(mediaimport::kVideo, project->videoData, &VideoInfo::videoPath, &VideoInfo::videoPathBM);
    reimport(mediaimport::kPicture, project->imageData, &ImageInfo::path, &ImageInfo::pathBM);
    reimport(mediaimport::kAudio, project->audioData, &VideoInfo::videoPath, &VideoInfo::videoPathBM);

    // The rows. Every transition is marked as not yet in the engine; the
    // re-timing at the end puts them there. The clips' engine ids belong to
    // the engine project they were saved from: none is in the new one yet.
    // Clips that are not in the engine, by their file.
    QStringList clipsLeftOut;
    QSet<QString> leftOutSet;
    const QStringList undecoded = facts.failures();
    const QSet<QString> undecodedSet(undecoded.begin(), undecoded.end());
    // Between items the window answers and the sheet moves on.
    EventSlices slices;
    int rowStepsDone = 0;
    bool stopped = false;
    const auto between = [&](size_t) {
        w_.progressBar->setValue(probeSteps + ++rowStepsDone);
        stopped = !slices.pause();
        return !stopped;
    };
    refusedInRebuild_.clear();
    if (timeParentView_) {
        // The history starts after the rebuild: its additions are no steps.
        const VRXtimeParentView::UndoPause noUndo(timeParentView_);
        // The rows, under the backdrop, are drawn once they are built: the
        // window's redraws between slices leave their thousands of items be.
        timeParentView_->setUpdatesEnabled(false);
        const auto drawRows = qScopeGuard([this] { timeParentView_->setUpdatesEnabled(true); });
        QHash<QString, QString> thumbnails;  // the new video list's, by path
        for (const auto &entry : videosData_)
            if (entry && !thumbnails.contains(entry->videoPath))
                thumbnails.insert(entry->videoPath, entry->imageName);
        const auto addClips = [&](const CutDeskInfo::Records &records, const QString &rowID, bool newThumbnails) {
            VRXtimeAxisView *row = stopped ? nullptr : timeParentView_->getTimeViewByID(rowID);
            if (!row)
                return;
            for (const auto &record : records) {
                record->transitionInstanceID = 0;
                record->videoInfo()->itemId = 0;
                // The row keeps a transition within its clip; a file's longer
                // one (no editor saves it) would pack clips out of order, and
                // each addition would then reorder the whole row.
                record->transitionTimeLen = std::min(record->transitionTimeLen, record->currTimeLen);
            }
            // One batch per row: laid out once, not once per clip.
            row->addItems(records, between);
            for (const auto &record : records) {
                const std::shared_ptr<VideoInfo> clip = record->videoInfo();
                if (clip->itemId < 1 && undecodedSet.contains(clip->videoPath) &&
                    !leftOutSet.contains(clip->videoPath)) {
                    leftOutSet.insert(clip->videoPath);
                    clipsLeftOut << clip->videoPath;
                }
                // The clip keeps its file's probe too, for the next opening.
                if (clip->itemId >= 1 && clip->fileInfo && record->type != VRXtimeAxisDataInfo::kPicture)
                    if (const std::optional<ProbedMedia> probed = probeCache()->find(clip->videoPath))
                        MediaProbeCache::storeInto(*clip->fileInfo, *probed);
                const auto thumbnail = thumbnails.constFind(clip->videoPath);
                if (newThumbnails && thumbnail != thumbnails.constEnd()) {
                    clip->imageName = *thumbnail;
                    if (clip->fileInfo)
                        clip->fileInfo->imageName = *thumbnail;
                }
            }
        };
        addClips(project->videoAViewsInfo, QStringLiteral("AxisVideo"), true);
        addClips(project->videoBViewsInfo, QStringLiteral("AxisVideoB"), true);
        addClips(project->audioViewsInfo, QStringLiteral("AxisAudio"), false);
        // Captions the engine refused stay on their row, counted as clips are.
        if (VRXtimeAxisView *row = stopped ? nullptr : timeParentView_->getTimeViewByID(QStringLiteral("AxisText")))
            row->addItems(project->textViewsInfo, between);
    }
    if (stopped) {
        quitting();
        return;
    }
    endProgress();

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

    // What could not be used, once, after the project is up.
    if (!undecoded.isEmpty() || !refusedInRebuild_.isEmpty())
        leftOutAlert(undecoded, !clipsLeftOut.isEmpty(), *project, std::exchange(refusedInRebuild_, {}));
}
