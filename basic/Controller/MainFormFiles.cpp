// MainFormController: the file tree and its buttons (add, remove, clear),
// the edit controls' enabling, the checks before a conversion with their
// alerts, the output folder buttons and the side drawer.
#include "MainFormController.h"

#include "AlertPanel.h"
#include "ConverterFormController.h"
#include "EditPanelHooks.h"
#include "KstMainWindow.h"
#include "MainFormAction.h"
#include "OutlineViewController.h"
#include "SettingFormController.h"
#include "UIAction.h"
#include "VRXCustomComponent.h"
#include "VRXWindow.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QPointer>
#include <QScreen>
#include <QSignalBlocker>

#include <algorithm>

namespace {

void alert(const QString &message)
{
    AlertPanel::run({message, QString(), {QStringLiteral("OK")}});
}

}  // namespace

// Extensions are lower case and without a dot, since addFile puts "*." before each. They only
// filter its dialog; addFiles does not compare its files with this list. The list is built on the
// first call and the reference stays valid afterwards.
const QStringList &MainFormController::inputExtensions()
{
    static const QStringList extensions = {
        "mts", "ape", "tp",  "tod", "aif", "aac", "ac3",  "mpg", "mkv",  "mod", "aiff", "ts",  "pvr", "webm", "flac",
        "trp", "m4v", "amv", "mp2", "3gp", "wmv", "mov",  "wav", "mka",  "f4v", "mp3",  "3g2", "rm",  "m2ts", "vob",
        "mxf", "ogv", "mp4", "ra",  "m4a", "wma", "ogg",  "mpeg", "dv",  "asf", "rmvb", "flv", "amr", "avi"};
    return extensions;
}

void MainFormController::wireFileTree()
{
    KstMainWindow &w = *w_;
    outlineController_ = std::make_unique<OutlineViewController>();
    outlineController_->setDelegate(this);
    w.otlvMain->setColumns(OutlineViewController::treeColumns());
    // The tree gets a bare pointer while this object keeps the ownership, so the outline
    // controller has to live as long as the tree asks it for rows.
    w.otlvMain->setDataSource(outlineController_.get());
    connect(w.btAddFile, &QAbstractButton::clicked, this, &MainFormController::addFile);
    connect(w.btRemove, &QAbstractButton::clicked, this, &MainFormController::removeOneFile);
    connect(w.btClearAll, &QAbstractButton::clicked, this, &MainFormController::clearAll);
    connect(w.btStartConvert, &QAbstractButton::clicked, this, &MainFormController::startConvert);
    connect(w.btOpenSetting, &QAbstractButton::clicked, this, &MainFormController::showSettingWindowModal);
    connect(w.btOpenDrawer, &QAbstractButton::clicked, this, &MainFormController::openTableDrawer);
    connect(w.btOpenOutputPath, &QAbstractButton::clicked, this, [this] {
        // A refused text has already shown its alert, so nothing is opened then. If the field was
        // left before the click, its text has been dealt with and the folder now in force is
        // opened.
        if (takeTypedOutputFolder())
            UIAction::openOutputPath(UIAction::kDefOutputPath);
    });
    connect(w.txtfldOutputPath, &QLineEdit::editingFinished, this, [this] { takeTypedOutputFolder(); });
    connect(w.btOpenPhotoFolder, &QAbstractButton::clicked, this,
            [this] { UIAction::openOutputPath(UIAction::photoOutputPath); });
    connect(w.btSetOutputPath, &QAbstractButton::clicked, this, &MainFormController::browse);
    connect(w.btMainPlay, &QAbstractButton::clicked, this, &MainFormController::startPlayInMainWindow);
    connect(w.btMainPause, &QAbstractButton::clicked, this, &MainFormController::pausePlayInMainWindow);
    connect(w.btMainStop, &QAbstractButton::clicked, this, &MainFormController::stopPlayInMainWindow);
    connect(w.btMainPhoto, &QAbstractButton::clicked, this, &MainFormController::takeFilePhoto);
}

bool MainFormController::ifHaveFile() const
{
    return w_->otlvMain->numberOfRows() > 0;
}

// Looks at the flag kept in each node and not at the tree's selected row, so a highlighted row
// alone is not enough for startConvert. The first flagged node ends the search.
bool MainFormController::ifSelectFile() const
{
    const NodeInfoPtr root = OutlineViewController::rootNode();
    if (!root)
        return false;
    for (const NodeInfoPtr &node : root->getChildNode())
        if (node && node->getIsSelected())
            return true;
    return false;
}

// Starts in the folder of the last added files, which addFiles keeps in inputPath. Cancelling
// leaves the tree and that folder as they were.
void MainFormController::addFile()
{
    QFileDialog panel(w_->window);
    panel.setObjectName(QStringLiteral("winKstMain.addFilePanel"));
    panel.setFileMode(QFileDialog::ExistingFiles);
    panel.setDirectory(inputPath);
    QStringList patterns;
    for (const QString &extension : inputExtensions())
        patterns << QStringLiteral("*.") + extension;
    panel.setNameFilter(QStringLiteral("Media (%1)").arg(patterns.join(QLatin1Char(' '))));
    panel.setWindowModality(Qt::WindowModal);
    if (panel.exec() != QDialog::Accepted)
        return;
    addFiles(panel.selectedUrls());
}

void MainFormController::addFiles(const QList<QUrl> &files)
{
    VRXSampleOutlineView *tree = w_->otlvMain;
    // Row count and selection are noted before anything is added, because step 2 needs the file
    // whose edits the panels still show.
    const int rowsBefore = tree->numberOfRows();
    const int selectedBefore = tree->selectedRow();
    MainFormAction action;
    action.setDelegate(this);
    action.addFile(files);                                                  // 1
    const NodeInfoPtr root = OutlineViewController::rootNode();              // 2
    // Those edits are saved before step 4 moves the selection. With two rows and row 1 selected,
    // adding three files saves node 1 and then selects row 4. The bounds also cover -1, which
    // stands for no selection.
    if (root && selectedBefore >= 0 && selectedBefore < rowsBefore &&
        selectedBefore < int(root->getChildNode().size()))
        UIAction::saveEditToNodeInfoFile(root->getChildNode()[size_t(selectedBefore)]);
    // The rows are counted only after this reload, which brings the new nodes into the tree.
    tree->reloadData();                                                     // 3
    const int rows = tree->numberOfRows();
    // With the tree still empty, the input folder, the drawer and the controls stay as they are.
    if (rows == 0)
        return;
    tree->selectRow(rows - 1);                                              // 4
    if (!files.isEmpty())                                                   // 5
        inputPath = QFileInfo(files.first().toLocalFile()).path();
    // The drawer opens from the second file on. If it is already open, fitWindowToDrawer returns
    // early and the window is not widened again.
    if (rows >= 2)                                                          // 6
        setDrawerOpen(true);
    UIAction::refreshEditWindow();                                          // 7
    EditPanelHooks::shared().reload();
    setApplicationEnable(true);
}

// Three cases: the only file goes through clearAll, which also disables the controls; the last of
// several hands the selection to the row above; any other file is replaced in its row by the next
// one. Without a selected row nothing is removed.
void MainFormController::removeOneFile()
{
    VRXSampleOutlineView *tree = w_->otlvMain;
    const int rows = tree->numberOfRows();
    if (rows == 0)
        return;
    if (rows == 1) {
        clearAll();
        return;
    }
    const int r = tree->selectedRow();
    const NodeInfoPtr root = OutlineViewController::rootNode();
    if (r < 0 || !root)
        return;
    // The row above is selected while row r still exists, so the selection change works on a
    // complete tree. With three rows and r = 2, row 1 is selected, child 2 removed and row 1
    // selected again after the reload. Row r - 1 exists because there are at least two rows here.
    if (r == rows - 1) {
        tree->selectRow(r - 1);
        root->removeChildNode(r);
        tree->reloadData();
        // Reloading drops the selection; it stays on the row just chosen
        // without a second selection change.
        const QSignalBlocker quiet(tree->selectionModel());
        tree->selectRow(r - 1);
        return;
    }
    // Row r now shows the next file: it is selected without a selection
    // change of its own, and the one change below fills the panels from it
    // and starts its preview (once).
    root->removeChildNode(r);
    tree->reloadDataKeepingSelection();
    outlineViewSelectChange(tree);
}

// The order matters: the preview stops before its file goes, state 3 then replaces the 2 that
// stopping has set, and the controls are reset last, when no node is left for the reset to write
// into.
void MainFormController::clearAll()
{
    stopPlayInMainWindow();
    MainFormAction action;
    action.clearAllFile(w_->otlvMain);
    isPlaying = 3;
    refreshCurrentWindowButton();
    setApplicationEnable(false);
}

// Enabling only switches the controls on. Disabling also puts them back to their starting values,
// so it belongs after the files are gone.
void MainFormController::setApplicationEnable(bool enable)
{
    KstMainWindow &w = *w_;
    QWidget *const controls[] = {w.sldBrightness,   w.sldConstrast,   w.sldSaturation,  w.stpCropTop,
                                 w.stpCropBottom,   w.stpCropLeft,    w.stpCropRight,   w.txfldCropTop,
                                 w.txfldCropBottom, w.txfldCropLeft,  w.txfldCropRight, w.stpTrimStart,
                                 w.stpTrimEnd,      w.txfldTrimStart, w.txfldTrimEnd,   w.btStartTimeOK,
                                 w.btEndTimeOK,     w.rbtSpecialEffect, w.cmbZoom};
    for (QWidget *control : controls)
        control->setEnabled(enable);
    w.btTrimLeft->setVisible(enable);
    w.btTrimRight->setVisible(enable);
    if (enable)
        return;
    resetEditPanels();
    // The zero times are written after resetEditPanels, so that nothing in that reset can replace
    // them.
    const QString zero = UIAction::timeFormatBySecond(0);
    w.txfldTrimStart->setText(zero);
    w.txfldTrimEnd->setText(zero);
    w.txfldTrimEncoding->setText(zero);
    if (w.cmbZoom->count() > 0)
        w.cmbZoom->setCurrentIndex(0);
    w.rbtSpecialEffect->selectCellAtIndex(0);
    // Last, so that the properties rows are refreshed once the controls have their final values.
    refreshRowsWithoutAFile();
}

// The checks run from the most basic to the most specific, and a failed one returns before the
// preview is stopped or anything is saved.
void MainFormController::startConvert()
{
    if (!ifHaveFile()) {
        alert(QStringLiteral("Please add files !"));
        return;
    }
    if (!ifSelectFile()) {
        alert(QStringLiteral("Please select files !"));
        return;
    }
    // A refused folder has shown its own alert, so no second one is needed.
    if (!takeTypedOutputFolder())
        return;
    stopPlayInMainWindow();
    w_->playProgressSlider->setValue(0);
    if (!converterFormController_)
        converterFormController_ = new ConverterFormController(this);
    // The panels may hold edits the node does not have yet; without this save the conversion would
    // miss them.
    if (const NodeInfoPtr node = selectedNode())
        saveEditToNodeInfoFile(node);
    // After this action has returned: the window runs its own modal loop.
    QPointer<ConverterFormController> converter(converterFormController_);
    // Two guards cover the delay: Qt drops the queued call if this object is destroyed first, and
    // the QPointer turns null if only the converter is.
    QMetaObject::invokeMethod(
        this, [converter] { if (converter) converter->showWindowModal(); }, Qt::QueuedConnection);
}

// Needs a file in the tree but, unlike startConvert, not a flagged one. The settings form is made
// on first use and then kept.
void MainFormController::showSettingWindowModal()
{
    if (!ifHaveFile()) {
        alert(QStringLiteral("Please add files !"));
        return;
    }
    if (!settingFormController_)
        settingFormController_ = new SettingFormController(this);
    settingFormController_->showWindowModal();
}

// True means the folder in force can be used, either because nothing was typed or because the
// typed path was taken. False means the text was refused, the user told, and the previous folder
// put back.
bool MainFormController::takeTypedOutputFolder()
{
    VRXTextField *field = w_->txtfldOutputPath;
    if (!field->isModified())
        return true;
    // Cleared before the alert can open: the alert takes the focus from the field, which can
    // signal the end of editing again, and that second call must find nothing to do.
    field->setModified(false);
    QString path = field->text().trimmed();
    // Only the user's own home is expanded: "~/Movies" becomes the home path followed by
    // "/Movies". A form such as "~name/x" stays as typed and fails the test for a full path.
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    const QFileInfo info(path);
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || (info.exists() && !info.isDir())) {
        AlertPanel::run({QStringLiteral("The output folder stays %1").arg(UIAction::kDefOutputPath),
                         QStringLiteral("\"%1\" is not the full path of a folder.").arg(field->text()),
                         {QStringLiteral("OK")}});
        // Comes after the alert, whose text quotes what was typed.
        field->setText(UIAction::kDefOutputPath);
        return false;
    }
    // A folder that does not exist yet is made when something is written there.
    UIAction::kDefOutputPath = QDir::cleanPath(path);
    // Shows the cleaned form, so a typed "/a/b/../c/" reads "/a/c".
    field->setText(UIAction::kDefOutputPath);
    return true;
}

void MainFormController::browse()
{
    // The result does not matter here: after a refusal the previous folder is in force again and
    // browsing can go on.
    takeTypedOutputFolder();
    UIAction::creatOutputDirectory(UIAction::kDefOutputPath);
    const QString folder = QFileDialog::getExistingDirectory(w_->window, QString(), QString());
    if (folder.isEmpty())
        return;
    w_->txtfldOutputPath->setText(folder);
    UIAction::kDefOutputPath = folder;
}

void MainFormController::openTableDrawer()
{
    setDrawerOpen(!drawerIsShow);
}

// Can be called again with the same state without resizing anything, because fitWindowToDrawer
// compares with the drawer's own visibility and not with drawerIsShow.
void MainFormController::setDrawerOpen(bool open)
{
    fitWindowToDrawer(open);
    drawerIsShow = open;
    drawerShowDisplay();
}

void MainFormController::fitWindowToDrawer(bool open)
{
    // The drawer lies beside the form, outside its right edge: the window
    // widens by the drawer's width while it is open, so the drawer covers no
    // control (its own button included). An open drawer marks a widened window.
    QWidget *drawer = w_->tblvDrawer;
    VRXWindow *window = w_->window;
    // isHidden is used because isVisible is also false for a drawer whose window is not on screen
    // yet, and the window would then be widened twice.
    const bool widened = !drawer->isHidden();
    if (open == widened)
        return;
    QRect content = window->contentGeometry();
    // The width without the drawer is worked out first, so opening and closing undo each other: a
    // form of 900 with a drawer of 300 goes to 1200 and back to 900.
    const int formWidth = content.width() - (widened ? drawer->width() : 0);
    content.setWidth(formWidth + (open ? drawer->width() : 0));
    // A drawer that would leave the screen moves the window left, never past
    // the screen's left edge.
    if (const QScreen *screen = window->screen()) {
        const QRect area = screen->availableGeometry();
        const int overflow = content.right() - area.right();
        // Moves by the overflow or by the room on the left, whichever is less. With an overflow of
        // 100 and the window 250 from the left edge it moves 100; only 40 from the edge, it moves
        // 40 and the rest stays outside.
        if (overflow > 0)
            content.translate(-std::min(overflow, std::max(0, content.left() - area.left())), 0);
    }
    window->setContentGeometry(content);
    // Placed where the form ends and centred in height: a drawer of 500 in a content of 600 sits
    // at 50. One taller than the content starts at 0.
    if (open)
        drawer->move(formWidth, std::max(0, (content.height() - drawer->height()) / 2));
    // Visibility changes together with the width because the next call reads it as the sign of a
    // widened window.
    drawer->setVisible(open);
}

QStringList MainFormController::drawerImageNames(bool open)
{
    // Normal, alternate (pressed) and hover images of the drawer button.
    if (open)
        return {QStringLiteral("left"), QStringLiteral("left-down"), QStringLiteral("left-move")};
    return {QStringLiteral("right"), QStringLiteral("right-down"), QStringLiteral("rigth-move")};
}

// The first index of the table is the state set by the callers: 0 playing, 1 paused, 2 stopped, 3
// no file. In state 1, for example, play, stop and snapshot are enabled and pause is not. Null
// buttons are skipped.
void MainFormController::setButtonStatue(int state, QWidget *play, QWidget *pause, QWidget *stop, QWidget *photo,
                                         QWidget *playerBackground)
{
    // play, pause, stop, snapshot by the player state; other states change nothing.
    static const bool kEnabled[4][4] = {
        {false, true, true, true}, {true, false, true, true}, {true, false, false, false}, {false, false, false, false}};
    if (state < 0 || state > 3)
        return;
    QWidget *const buttons[] = {play, pause, stop, photo};
    for (int i = 0; i < 4; ++i)
        if (buttons[i])
            buttons[i]->setEnabled(kEnabled[state][i]);
    // Only state 3 hides the background here; for a plain stop, stopPlayInMainWindow hides it
    // itself.
    if (state == 3 && playerBackground)
        playerBackground->hide();
}

// Has to follow each change of isPlaying, since the buttons do not watch it.
void MainFormController::refreshCurrentWindowButton()
{
    setButtonStatue(isPlaying, w_->btMainPlay, w_->btMainPause, w_->btMainStop, w_->btMainPhoto,
                    w_->imgvPlayerBackground);
}

// The slider's maximum is set before playing starts. The buttons go to the playing state even if
// there is no selected node or no preview controller; only the call to play is left out then.
void MainFormController::startPlayInMainWindow()
{
    if (!ifHaveFile())
        return;
    UIAction::setProgressMaxValue(w_->playProgressSlider);
    w_->imgvPlayerBackground->show();
    isPlaying = 0;
    refreshCurrentWindowButton();
    const NodeInfoPtr node = selectedNode();
    if (node && videoAction2_)
        videoAction2_->playEffectVideo(*node);
}

void MainFormController::pausePlayInMainWindow()
{
    isPlaying = 1;
    refreshCurrentWindowButton();
    if (videoAction2_)
        videoAction2_->pauseVideo();
}

// Leaves the background showing, for outlineViewSelectChange, which starts the next file at once.
void MainFormController::stopPlayVideo()
{
    isPlaying = 2;
    refreshCurrentWindowButton();
    if (videoAction2_)
        videoAction2_->stopPlay();
}

void MainFormController::stopPlayInMainWindow()
{
    stopPlayVideo();
    w_->imgvPlayerBackground->hide();
}

// The old file stops first, then the panels are filled from the new one, and only then does it
// play, so playing starts with the settings of the file now selected.
void MainFormController::outlineViewSelectChange(VRXSampleOutlineView *)
{
    stopPlayVideo();
    refreshCurrentWindowButton();
    UIAction::outlineViewSelectionDidChange();
    startPlayInMainWindow();
}
