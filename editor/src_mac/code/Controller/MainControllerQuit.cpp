// MainController: quitting and closing with the save prompt, and the
// project write.
#include "MainController.h"

#include "AlertPanel.h"
#include "CommonClass.h"
#include "CutDeskInfo.h"
#include "PlayVideo.h"
#include "StdFolders.h"
#include "UIAction.h"
#include "VRXButton.h"
#include "VRXWindow.h"
#include "VRXtimeAxisView.h"
#include "VRXtimeParentView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QThread>

namespace {

// The handler sits in a function-local static, so it is built at first use and shared by every
// controller; an empty one means that none is set.
MainController::SavePanelAnswerer &savePanelAnswerer()
{
    static MainController::SavePanelAnswerer answerer;
    return answerer;
}

// The pause after the playback controller is released on closing.
constexpr unsigned long kReleasePauseUs = 500;

}  // namespace

// Replaces the save dialog for the whole process: runSavePanel() calls the given function in place
// of QFileDialog. Passing an empty function brings the dialog back.
void MainController::setSavePanelAnswerer(SavePanelAnswerer answerer)
{
    savePanelAnswerer() = std::move(answerer);
}

void MainController::terminate()
{
    // quitting_ is tested first, so a second call during a quit neither asks again nor emits
    // willTerminate() twice.
    if (quitting_ || !applicationShouldTerminate())
        return;
    // Set before quit(), because eventFilter() lets close events through untouched once this flag
    // is true; otherwise a close event sent while quitting would bring the prompt up again.
    quitting_ = true;
    emit willTerminate();
    QCoreApplication::quit();
}

// Quits with no prompt and no way to refuse. Unsaved changes go to a recovery copy instead, and a
// failed copy is logged but does not hold up the quit. If a quit is already under way, just quit()
// is repeated.
void MainController::terminateWithoutAsking()
{
    if (!quitting_) {
        quitting_ = true;
        stopPlayVideo();
        if (!isProjectSaved_) {
            const QString copy = saveRecoveryCopy();
            if (copy.isEmpty())
                qWarning("Ending without asking: the unsaved changes could not be kept");
            else
                qWarning("Ending without asking: the unsaved changes are kept in %s", qPrintable(copy));
        }
        releaseVideoAction();
        emit willTerminate();
    }
    QCoreApplication::quit();
}

void MainController::hideApplication()
{
    w_.window->showMinimized();
}

MainController::SaveAnswer MainController::askToSave()
{
    AlertPanel::Alert alert;
    alert.messageText = QStringLiteral("Information:");
    alert.informativeText = QStringLiteral("Do you want to save changes to the project ?");
    alert.buttons = {QStringLiteral("OK"), QStringLiteral("NO"), QStringLiteral("Cancel")};
    alert.style = AlertPanel::Style::Warning;
    // The result is the position of the pressed button in the list above, so the cases must follow
    // any change in the order of the buttons.
    switch (AlertPanel::run(alert)) {
    case 0: return SaveAnswer::Save;
    case 1: return SaveAnswer::DontSave;
    default: return SaveAnswer::Cancel;  // "Cancel", or closed without an answer
    }
}

// Returns the chosen path, or an empty string when the panel was dismissed; saveThroughPanel()
// takes empty as a cancelled save.
QString MainController::runSavePanel() const
{
    if (savePanelAnswerer())
        return savePanelAnswerer()(UIAction::kDefOutputPath);
    // Qt's own panel, named for assistive technology; its default suffix
    // makes "name" "name.QXProj".
    QFileDialog dialog(w_.window);
    CommonClass::prepareSavePanel(dialog, QStringLiteral("*.") + kProjectExtension, QString());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setObjectName(kFormName + QStringLiteral(".saveProjectPanel"));
    dialog.setAccessibleDescription(dialog.objectName());
    dialog.setDirectory(UIAction::kDefOutputPath);
    dialog.selectFile(QString());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

bool MainController::saveThroughPanel()
{
    QString path = runSavePanel();
    if (path.isEmpty())
        return false;
    // A path from the answerer has not passed through the dialog's default suffix, so the
    // extension is checked here as well. Only the last suffix counts: "trip.v2" becomes
    // "trip.v2.QXProj", while "trip.QXProj" stays as it is.
    if (QFileInfo(path).suffix() != kProjectExtension)
        path += QLatin1Char('.') + kProjectExtension;
    return saveProjectAs(path);
}

// Gathers the editor's state into the project record for both the normal save and the recovery
// copy. It changes nothing in the controller, and parts that do not exist yet are skipped, so it
// also works before the set-up is complete.
void MainController::collectProject(CutDeskInfo &project) const
{
    project.fileName = projectName_;
    project.imageData = imagesData_;
    project.videoData = videosData_;
    project.audioData = audioData_;
    if (settingForm_ && settingForm_->saveInfo())
        project.saveInfo.push_back(settingForm_->saveInfo());
    // The rows' records in row order (none before the timeline is set up).
    const auto rowData = [this](const QString &id) {
        VRXtimeAxisView *row = timeParentView_ ? timeParentView_->getTimeViewByID(id) : nullptr;
        return row ? row->getViewData() : CutDeskInfo::Records();
    };
    project.videoAViewsInfo = rowData(QStringLiteral("AxisVideo"));
    project.videoBViewsInfo = rowData(QStringLiteral("AxisVideoB"));
    project.textViewsInfo = rowData(QStringLiteral("AxisText"));
    project.audioViewsInfo = rowData(QStringLiteral("AxisAudio"));
    if (timeAxisAction_)
        project.muteAudio = timeAxisAction_->getTimeLineMute() ? 1 : 0;
}

// Writes to the project's current path without asking for one, and returns false if there is none.
// The project counts as saved only after the write has succeeded, so a failed write still leads to
// the prompt on quitting.
bool MainController::saveCutDeskInfo()
{
    if (projectName_.isEmpty())
        return false;
    CutDeskInfo project;
    collectProject(project);
    if (!saveProjectFile(project, projectName_))
        return false;
    isProjectSaved_ = true;
    return true;
}

// Writes the current state to a new file in the "Recovered" folder and returns its path, or an
// empty string on failure. projectName_ and isProjectSaved_ stay untouched, since the user's own
// file has not been written.
QString MainController::saveRecoveryCopy()
{
    const QString folder = stdfolders::applicationDataFolder() + QStringLiteral("/Recovered");
    if (!QDir().mkpath(folder))
        return {};
    const QString name = projectName_.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(projectName_).completeBaseName();
    const QString stem = QStringLiteral("%1/%2 %3")
                             .arg(folder, name, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss")));
    // A name taken by anything, a link that leads nowhere included, is
    // passed by; the copy is a file of our own, never written through a
    // link that stands in its place meanwhile.
    const auto taken = [](const QString &name) {
        const QFileInfo entry(name);
        // exists() follows a link and is false for one whose target is gone, so isSymLink() is
        // needed to catch that case.
        return entry.exists() || entry.isSymLink();
    };
    QString path = stem + QLatin1Char('.') + kProjectExtension;
    // Counting starts at 2 because the plain name is the first: if "Trip <time>.QXProj" is taken,
    // "Trip <time> 2.QXProj" is tried, then 3, until a name is free.
    for (int n = 2; taken(path); ++n)
        path = QStringLiteral("%1 %2.%3").arg(stem).arg(n).arg(kProjectExtension);
    CutDeskInfo project;
    collectProject(project);
    return saveProjectFile(project, path, LinkAtPath::Replace) ? path : QString();
}

// Every path that quits lets the playback controller go before the engine
// bridge and the window: it plays into the window's views.
void MainController::releaseVideoAction()
{
    isPlayVideo_ = false;
    videoAction_.reset();
}

// Decides whether a quit may go on, for terminate() and for the session manager. A yes has a side
// effect: the playback controller is released. After a refusal it is still there, though playback
// has been stopped.
bool MainController::applicationShouldTerminate()
{
    stopPlayVideo();
    if (isProjectSaved_) {
        releaseVideoAction();
        return true;
    }
    switch (askToSave()) {
    case SaveAnswer::Save:
        // A dismissed panel and a failed write both refuse the quit, so the changes stay in the
        // open editor.
        if (!saveThroughPanel())
            return false;
        releaseVideoAction();
        return true;
    case SaveAnswer::DontSave:
        isProjectSaved_ = false;
        releaseVideoAction();
        return true;
    case SaveAnswer::Cancel:
        return false;
    }
    return false;
}

// Runs from eventFilter() when the main window is asked to close. Closing the window ends the
// application, so a yes leads straight into terminate().
bool MainController::windowShouldClose()
{
    stopPlayVideo();
    if (!isProjectSaved_) {
        switch (askToSave()) {
        case SaveAnswer::Save:
            if (!saveThroughPanel())
                return false;
            break;
        case SaveAnswer::DontSave:
            // Saved as far as the quit that follows is concerned.
            isProjectSaved_ = true;
            break;
        case SaveAnswer::Cancel:
            return false;
        }
    }
    releaseVideoAction();
    QThread::usleep(kReleasePauseUs);
    // terminate() goes through applicationShouldTerminate() once more. After "NO" the flag set
    // above keeps it from asking the same question twice, and releasing the playback controller
    // again finds nothing left to do.
    terminate();
    return true;
}

void MainController::closeMainWindow()
{
    // Takes the same way as the window's close button: close() sends a close event, which
    // eventFilter() hands to windowShouldClose().
    w_.window->close();
}

bool MainController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == w_.window && event->type() == QEvent::Close && !quitting_) {
        if (!windowShouldClose())
            event->ignore();
        // A refused close is swallowed here, so the window never sees the event. An accepted one
        // returns false and goes on to the window for its normal handling.
        return !event->isAccepted();
    }
    return QObject::eventFilter(watched, event);
}
