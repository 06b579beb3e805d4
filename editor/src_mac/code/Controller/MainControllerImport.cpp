// MainController: media import into the three lists, with the progress
// sheet and the alert of a file that does not decode. The files are probed
// (pictures read) on worker threads, each path once, while the sheet shows
// the progress; the entries are then made in order on the main thread.
#include "MainController.h"

#include "AlertPanel.h"
#include "MainFormAction.h"
#include "MediaFactsBatch.h"
#include "MediaImportRules.h"
#include "MediaImporter.h"
#include "MediaProbeCache.h"
#include "PlayVideo.h"
#include "VRXPlainWidgets.h"
#include "VRXWindow.h"

#include <QFileInfo>

#include <utility>

void MainController::beginProgress(int steps, const QString &title)
{
    w_.progressPanel->setWindowTitle(title);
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

void MainController::endProgress()
{
    w_.progressPanel->hide();
}

const std::shared_ptr<MediaProbeCache> &MainController::probeCache()
{
    if (!probeCache_)
        probeCache_ = std::make_shared<MediaProbeCache>();
    return probeCache_;
}

void MainController::setProgress(int done, int total)
{
    // The sheet's range is the number of items; the jobs behind them may
    // be fewer (files known already) or merged (one path named twice).
    const int steps = w_.progressBar->maximum();
    w_.progressBar->setValue(total > 0 ? int(qint64(done) * steps / total) : steps);
}

void MainController::addFileToView(const QStringList &paths)
{
    importChosen(paths, selectedButtonIndex_);
}

void MainController::importChosen(const QStringList &paths, int kind)
{
    // The list being filled, for this import only.
    const int shownKind = std::exchange(selectedButtonIndex_, kind);
    QStringList files;
    for (const QString &path : paths) {
        if (QFileInfo(path).isDir())
            files << mediaimport::folderEntries(path, kind);
        else
            files << path;
    }
    importFiles(files, QList<QByteArray>(files.size()));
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
    importFiles(paths, bookmarks);
}

int MainController::importKindOf(const QString &path) const
{
    return isCheckPathExtension_ ? mediaimport::kindOfPath(path) : selectedButtonIndex_;
}

void MainController::importFiles(const QStringList &paths, const QList<QByteArray> &bookmarks)
{
    beginProgress(int(paths.size()), QStringLiteral("Importing media files\u2026"));
    // What each new file holds is found first, every file at once on the
    // workers, while the sheet moves; then the entries are made in order.
    MediaFactsBatch facts(*probeCache(), thumbnailFolder_);
    {
        const MediaImporter lists(videosData_, imagesData_, audioData_, {}, thumbnailFolder_);
        for (const QString &path : paths) {
            const int kind = importKindOf(path);
            if (kind > 0 && !mediaimport::typesOf(kind).isEmpty() && !lists.holds(path, kind))
                facts.want(path, kind, kind == mediaimport::kVideo);
        }
    }
    if (!facts.run([this](int done, int total) { setProgress(done, total); })) {
        endProgress();  // the application is quitting
        return;
    }
    for (qsizetype i = 0; i < paths.size(); ++i)
        importOne(paths[i], i < bookmarks.size() ? bookmarks[i] : QByteArray(), facts);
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
    addFileToViewByData({path}, {bookmark});
}

void MainController::importOne(const QString &path, const QByteArray &bookmark, const MediaFactsBatch &facts,
                               bool alert)
{
    const int kind = importKindOf(path);
    MediaImporter importer(videosData_, imagesData_, audioData_, facts.probe(), thumbnailFolder_);
    importer.setPictureReader(facts.pictureReader());
    switch (importer.importFile(path, bookmark, kind)) {
    case MediaImporter::Result::Added:
        emit mediaAdded(kind);
        break;
    case MediaImporter::Result::DecodeFailed:
        if (alert) {
            // A file of a type no list takes (a WebP typed into the picture
            // panel) is not a broken file of a known type: it is named as
            // unsupported, as a dropped one is.
            const QString name = QFileInfo(path).fileName();
            AlertPanel::Alert decodeFailed;
            decodeFailed.messageText = mediaimport::kindOfPath(path) == mediaimport::kNoKind
                                           ? mediaimport::unsupportedTypesText({name})
                                           : mediaimport::decodeFailedText(name);
            decodeFailed.informativeText = QString();
            decodeFailed.buttons = {QStringLiteral("OK")};
            AlertPanel::run(decodeFailed);
        }
        break;
    case MediaImporter::Result::NotForAList:
    case MediaImporter::Result::Duplicate:
        break;
    }
}
