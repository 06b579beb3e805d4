// MainController: the project commands of the File menu (save, save as,
// open), a project handed over at launch, and the checked write behind
// them. Main thread.
#include "MainController.h"

#include "AlertPanel.h"
#include "CommonClass.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// One answerer for the whole program, made on first use. While it is empty openProjectClick shows
// the real panel.
MainController::OpenPanelAnswerer &openPanelAnswerer()
{
    static MainController::OpenPanelAnswerer answerer;
    return answerer;
}

void informationAlert(const QString &text, const QStringList &buttons = {QStringLiteral("OK")})
{
    AlertPanel::Alert alert;
    alert.messageText = QStringLiteral("Information:");
    alert.informativeText = text;
    alert.buttons = buttons;
    alert.style = AlertPanel::Style::Warning;
    AlertPanel::run(alert);
}

// Qt's own single-file open panel over the main window, named for
// assistive technology; "" when cancelled.
QString runOpenPanel(const QStringList &types, QWidget *parent)
{
    QFileDialog dialog(parent);
    CommonClass::prepareOpenPanel(dialog, types);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setObjectName(MainController::kFormName + QStringLiteral(".openProjectPanel"));
    dialog.setAccessibleDescription(dialog.objectName());
    // The list is tested as well, since constFirst must not be called on an empty one.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

}  // namespace

void MainController::setOpenPanelAnswerer(OpenPanelAnswerer answerer)
{
    openPanelAnswerer() = std::move(answerer);
}

bool MainController::saveProjectAs(const QString &path)
{
    // A failed write changes nothing: the name stays, the changes stay
    // unsaved (so a quit asks again) and the user is told which file.
    const QString previous = projectName_;
    // saveCutDeskInfo takes no path, so the new name has to be in place before the write and is
    // put back if it fails.
    projectName_ = path;
    if (saveCutDeskInfo())
        return true;
    projectName_ = previous;
    isProjectSaved_ = false;
    informationAlert(QStringLiteral("The project could not be saved to \"%1\".").arg(QDir::toNativeSeparators(path)));
    return false;
}

void MainController::saveClick()
{
    if (projectName_.isEmpty()) {
        saveThroughPanel();
        return;
    }
    saveProjectAs(projectName_);
}

void MainController::saveAsClick()
{
    QString path = runSavePanel();
    if (path.isEmpty())
        return;
    // Only the part after the last dot counts: "film.v2" has the suffix "v2" and gets the
    // extension added.
    if (QFileInfo(path).suffix() != kProjectExtension)
        path += QLatin1Char('.') + kProjectExtension;
    // Asked after the extension is added, so that the question concerns the file that would really
    // be written. The project's own name asks too, even if its file is gone from the disk.
    if (path == projectName_ || QFileInfo::exists(path)) {
        AlertPanel::Alert alert;
        alert.messageText = QStringLiteral("Information:");
        alert.informativeText = QStringLiteral("Project with the same name alredy exists. Replace it?");
        alert.buttons = {QStringLiteral("OK"), QStringLiteral("Cancel")};
        alert.style = AlertPanel::Style::Warning;
        // Any answer but 0, the place of OK in the list, leaves the file untouched.
        if (AlertPanel::run(alert) != 0)
            return;
    }
    saveProjectAs(path);
}

void MainController::openProjectClick()
{
    const QStringList types = {kProjectExtension, QStringLiteral("qxproj"), QStringLiteral("qxProj")};
    const QString path = openPanelAnswerer() ? openPanelAnswerer()(types) : runOpenPanel(types, w_.window);
    if (path.isEmpty())
        return;
    // Opening the current project again would throw away its unsaved changes, so it is only
    // reported.
    if (path == projectName_) {
        informationAlert(QStringLiteral("Project has been opened"));
        return;
    }
    // Must come before getCutDeskInfo, which empties the lists and the timeline.
    if (!offerToSaveBeforeOpening())
        return;
    getCutDeskInfo(path);
}

// True means that the open may go on. A save that fails or is cancelled counts as a no, so the
// edits stay in the editor.
bool MainController::offerToSaveBeforeOpening()
{
    if (isProjectSaved_)
        return true;
    switch (askToSave()) {
    case SaveAnswer::Save:
        return projectName_.isEmpty() ? saveThroughPanel() : saveProjectAs(projectName_);
    case SaveAnswer::DontSave:
        return true;
    case SaveAnswer::Cancel:
        break;
    }
    return false;
}

// Takes the first path only, and none when a project path came with the launch arguments. The test
// is for null, so an empty but non-null path also refuses.
bool MainController::application_openFiles(const QStringList &paths)
{
    if (paths.isEmpty() || !arguments_.userInfoPath.isNull())
        return false;
    return application_openFile(paths.constFirst());
}

bool MainController::application_openFile(const QString &path)
{
    if (offerToSaveBeforeOpening())
        getCutDeskInfo(path);
    // True says that the request was dealt with, not that the project opened: it is also returned
    // when the user cancels or the load refuses the file.
    return true;
}
