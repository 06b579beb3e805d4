// MainController: media import into the three lists, with the progress
// sheet and the alert of a file that does not decode.
#include "MainController.h"

#include "AlertPanel.h"
#include "MainFormAction.h"
#include "MediaImportRules.h"
#include "MediaImporter.h"
#include "PlayVideo.h"
#include "VRXPlainWidgets.h"
#include "VRXWindow.h"

#include <QFileInfo>

#include <utility>

void MainController::beginProgress(int steps)
{
    w_.progressBar->setRange(0, std::max(steps, 1));
    w_.progressBar->setValue(0);
    // A sheet: a dialog of the main window, modal to it alone, hanging
    // from the top of its content and centred across it.
    QWidget *panel = w_.progressPanel;
    if (panel->parentWidget() != w_.window)
        panel->setParent(w_.window, panel->windowFlags() | Qt::Dialog);
    panel->setWindowModality(Qt::WindowModal);
    const QRect main = w_.window->geometry();
    QRect frame = panel->geometry();
    frame.moveCenter(main.center());
    frame.moveTop(main.top() + VRXWindow::kDefaultTitleBarHeight);
    panel->move(frame.topLeft());
    panel->show();
    panel->raise();
}

void MainController::advanceProgress()
{
    w_.progressBar->setValue(std::min(w_.progressBar->value() + 1, w_.progressBar->maximum()));
}

void MainController::endProgress()
{
    w_.progressPanel->hide();
}

void MainController::addFileToView(const QStringList &paths)
{
    importChosen(paths, selectedButtonIndex_);
}

void MainController::importChosen(const QStringList &paths, int kind)
{
    // The list being filled, for this import only.
    const int shownKind = std::exchange(selectedButtonIndex_, kind);
    beginProgress(int(paths.size()));
    for (const QString &path : paths) {
        advanceProgress();
        if (QFileInfo(path).isDir()) {
            for (const QString &entry : mediaimport::folderEntries(path, kind))
                addObjectToArray(entry, {});
        } else {
            addObjectToArray(path, {});
        }
    }
    endProgress();
    selectedButtonIndex_ = shownKind;
}

void MainController::openFilesInto(int kind)
{
    const QStringList chosen =
        MainFormAction::openFiles(w_.window, mediaimport::typesOf(kind), mediaimport::pathKeyOf(kind));
    if (chosen.isEmpty())
        return;
    // Each command fills its own list, whichever list is shown.
    importChosen(chosen, kind);
    isProjectSaved_ = false;
}

void MainController::addVideoFile()
{
    openFilesInto(mediaimport::kVideo);
}

void MainController::addAudioFile()
{
    openFilesInto(mediaimport::kAudio);
}

void MainController::addImageFile()
{
    openFilesInto(mediaimport::kPicture);
}

void MainController::addFileToViewByData(const QStringList &paths, const QList<QByteArray> &bookmarks)
{
    beginProgress(int(paths.size()));
    for (qsizetype i = 0; i < paths.size(); ++i) {
        advanceProgress();
        addObjectToArray(paths[i], i < bookmarks.size() ? bookmarks[i] : QByteArray());
    }
    endProgress();
}

void MainController::addTableItemViewByPb(const QStringList &paths, const QString &viewID)
{
    (void)viewID;  // the list views give themselves their background
    stopButtonClick();
    isCheckPathExtension_ = true;
    QStringList existing, unsupported;
    for (const QString &path : paths) {
        if (!QFileInfo::exists(path))
            continue;
        existing << path;
        if (mediaimport::kindOfPath(path) == mediaimport::kNoKind && !QFileInfo(path).isDir())
            unsupported << QFileInfo(path).fileName();
    }
    const size_t before = videosData_.size() + imagesData_.size() + audioData_.size();
    addFileToViewByData(existing, QList<QByteArray>(existing.size()));
    isCheckPathExtension_ = false;
    // Files of a type no list takes are named, not dropped without a word.
    if (!unsupported.isEmpty())
        AlertPanel::run({mediaimport::unsupportedTypesText(unsupported), QString(), {QStringLiteral("OK")}});
    // The lists are part of the project: dropped files are unsaved work, as
    // files chosen in the open panel are, so quitting asks first.
    if (videosData_.size() + imagesData_.size() + audioData_.size() != before)
        projectChanged();
}

void MainController::addObjectToArray(const QString &path, const QByteArray &bookmark)
{
    const int kind = isCheckPathExtension_ ? mediaimport::kindOfPath(path) : selectedButtonIndex_;
    MediaImporter::Probe probe;
    if (timeAxisAction_)
        probe = MediaImporter::engineProbe(*timeAxisAction_);
    MediaImporter importer(videosData_, imagesData_, audioData_, std::move(probe), thumbnailFolder_);
    switch (importer.importFile(path, bookmark, kind)) {
    case MediaImporter::Result::Added:
        emit mediaAdded(kind);
        break;
    case MediaImporter::Result::DecodeFailed: {
        AlertPanel::Alert alert;
        alert.messageText = mediaimport::decodeFailedText(QFileInfo(path).fileName());
        alert.informativeText = QString();
        alert.buttons = {QStringLiteral("OK")};
        AlertPanel::run(alert);
        break;
    }
    case MediaImporter::Result::NotForAList:
    case MediaImporter::Result::Duplicate:
        break;
    }
}
