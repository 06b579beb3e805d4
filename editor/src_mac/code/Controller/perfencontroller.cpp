/*
 * Runs the preferences window, which edits the default output folder, the default input folder and
 * the automatic update switch. The first showWindowModal builds, names and skins the window; every
 * showing refills the controls from UIAction and attaches the window to the main window as a
 * sheet. Edits live only in the controls until OK copies them to UIAction and saves them, while
 * Cancel just hides the window. Both Browse buttons share one routine, whose folder chooser can be
 * replaced.
 */
#include "perfencontroller.h"

#include "LoadSkinAction.h"
#include "NotificationCenter.h"
#include "UIAction.h"
#include "VRXCheckBox.h"
#include "LayoutHelpers.h"
#include "VRXImageView.h"
#include "VRXTextButton.h"
#include "VRXTextField.h"
#include "VRXWindow.h"

#include <QDir>
#include <QFileDialog>

namespace {

const QString kSkinDidChange = QStringLiteral("skinDidChange");
constexpr QRect kContent{0, 0, 480, 200};

// One chooser shared by all controllers, created at first use. While it is empty, the dialog on
// screen is used.
perfencontroller::FolderChooser &folderChooser()
{
    static perfencontroller::FolderChooser chooser;
    return chooser;
}

// The chooser on screen: folders only, may create them, modal to the sheet.
void chooseFolderOnScreen(const QString &folder, QWidget *sheet, std::function<void(const QString &)> done)
{
    auto *dialog = new QFileDialog(sheet);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setDirectory(folder);
    dialog->setWindowModality(Qt::WindowModal);
    // open() returns at once, so the choice arrives later through this signal. Cancelling the
    // dialog does not emit it, and done is then never called. The dialog deletes itself when it
    // closes.
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [done](const QString &chosen) { done(chosen); });
    dialog->open();
}

VRXTextButton *textButton(QWidget *parent, const QRect &frame, const QString &title)
{
    auto *b = new VRXTextButton(title, parent);
    b->setGeometry(frame);
    return b;
}

}  // namespace

PreferenceWindow PreferenceWindow::load()
{
    PreferenceWindow w;
    w.currPrewin = new VRXWindow;
    w.currPrewin->setWindowTitle(QStringLiteral("Preferences"));
    // Moved down by the height of the title bar, which leaves room for the bar above the content.
    w.currPrewin->setContentGeometry(kContent.translated(0, VRXWindow::kDefaultTitleBarHeight));
    QWidget *content = w.currPrewin->contentView();
    // Created first so that the controls made after it lie above it.
    w.bgimageView = layout::placed<VRXImageView>(content, kContent);
    w.outPutPathLab = layout::label(content, QRect(16, 20, 120, 22), QStringLiteral("Output folder:"));
    w.outPutPathText = layout::placed<VRXTextField>(content, QRect(140, 20, 250, 22));
    w.outPutPathBtn = textButton(content, QRect(396, 20, 70, 22), QStringLiteral("Browse..."));
    w.downPathlab = layout::label(content, QRect(16, 56, 120, 22), QStringLiteral("Input folder:"));
    w.downPathText = layout::placed<VRXTextField>(content, QRect(140, 56, 250, 22));
    w.downPathBtn = textButton(content, QRect(396, 56, 70, 22), QStringLiteral("Browse..."));
    w.autoCheckBox = new VRXCheckBox(QStringLiteral("Check for updates automatically"), content);
    w.autoCheckBox->setGeometry(16, 96, 300, 22);
    w.okButton = textButton(content, QRect(300, 156, 80, 26), QStringLiteral("OK"));
    w.cancelButton = textButton(content, QRect(388, 156, 80, 26), QStringLiteral("Cancel"));
    return w;
}

perfencontroller::perfencontroller(QObject *parent) : QObject(parent) {}

perfencontroller::~perfencontroller()
{
    // The sheet lives in the main window while shown there, and may be gone
    // with it already.
    delete sheet_.data();
}

void perfencontroller::setFolderChooser(FolderChooser chooser)
{
    folderChooser() = std::move(chooser);
}

void perfencontroller::awakeFromNib()
{
    // The names have to be set before the skin is loaded, because the skin refers to the controls
    // by name.
    registerAllComponent();
    LoadSkinAction::loadFormXmlInfo(w_.currPrewin);
    skinIsChange_ = false;
    notifications::NotificationCenter::defaultCenter().addObserver(this, kSkinDidChange,
                                                                   [this](const auto &) { skinDidChange(); });
    // Connected where the window is built and not at each showing; otherwise one click would run
    // its slot several times.
    connect(w_.okButton, &QAbstractButton::clicked, this, &perfencontroller::oKBtnClick);
    connect(w_.cancelButton, &QAbstractButton::clicked, this, &perfencontroller::cancelBtnClick);
    connect(w_.outPutPathBtn, &QAbstractButton::clicked, this, &perfencontroller::outPutPathBtnClick);
    connect(w_.downPathBtn, &QAbstractButton::clicked, this, &perfencontroller::downPathBtnClick);
}

void perfencontroller::registerAllComponent()
{
    w_.currPrewin->setName(kFormName);
    w_.outPutPathLab->setName(QStringLiteral("winCurrPrewin.outPutPathLab"));
    w_.outPutPathText->setName(QStringLiteral("winCurrPrewin.outPutPathText"));
    w_.outPutPathBtn->setName(QStringLiteral("winCurrPrewin.outPutPathBtn"));
    w_.downPathlab->setName(QStringLiteral("winCurrPrewin.downPathlab"));
    w_.downPathText->setName(QStringLiteral("winCurrPrewin.downPathText"));
    // The skin knows this button by a name that ends in a blank.
    w_.downPathBtn->setName(QStringLiteral("winCurrPrewin.downPathBtn "));
    w_.bgimageView->setName(QStringLiteral("winCurrPrewin.bgimageView"));
    w_.okButton->setName(QStringLiteral("winCurrPrewin.okButton"));
    w_.cancelButton->setName(QStringLiteral("winCurrPrewin.cancelButton"));
    w_.autoCheckBox->setName(QStringLiteral("winCurrPrewin.autoCheckBox"));
    UIAction::registerComponent(kFormName, w_.currPrewin);
}

void perfencontroller::showWindowModal(QWidget *mainWindow)
{
    // The window is built only when it is first needed and is then reused. sheet_ watches it for
    // the destructor, since the main window becomes its parent and may delete it first.
    if (!w_.currPrewin) {
        w_ = PreferenceWindow::load();
        sheet_ = w_.currPrewin;
        awakeFromNib();
    }
    // A skin change is applied here, at the next showing. awakeFromNib clears the flag after
    // loading the skin, so the first showing does not load it twice.
    if (skinIsChange_) {
        LoadSkinAction::loadFormXmlInfo(w_.currPrewin);
        skinIsChange_ = false;
    }
    // Refilled at every showing, which discards whatever was typed before an earlier Cancel.
    w_.outPutPathText->setText(UIAction::kDefOutputPath);
    w_.downPathText->setText(UIAction::kDefInputPath);
    w_.autoCheckBox->setChecked(UIAction::isAutoUpdates);
    // A sheet: a dialog of the main window, modal to it alone.
    w_.currPrewin->setParent(mainWindow, w_.currPrewin->windowFlags() | Qt::Dialog);
    // Qt applies a change of modality only to a hidden window. setParent has just hidden this one,
    // so the modality is set here and show() has to follow.
    w_.currPrewin->setWindowModality(Qt::WindowModal);
    // Without a main window the sheet keeps its position.
    if (mainWindow) {
        QRect frame = w_.currPrewin->geometry();
        frame.moveCenter(mainWindow->geometry().center());
        w_.currPrewin->move(frame.topLeft());
    }
    w_.currPrewin->show();
    w_.currPrewin->raise();
}

// Lets the user pick a folder for one field, starting from the folder the field names. That folder
// is created first if it is missing, so that the chooser can open in it, and it stays even if the
// user cancels.
void perfencontroller::broswer(VRXTextField *field)
{
    const QString folder = field->text();
    if (!folder.isEmpty() && !QDir(folder).exists())
        QDir().mkpath(folder);
    // The answer may come after this method has returned, so the field is watched and not assumed
    // to be still there. An empty answer leaves its text as it was.
    QPointer<VRXTextField> target(field);
    auto done = [target](const QString &chosen) {
        if (target && !chosen.isEmpty())
            target->setText(chosen);
    };
    if (folderChooser())
        folderChooser()(folder, w_.currPrewin, done);
    else
        chooseFolderOnScreen(folder, w_.currPrewin, done);
}

void perfencontroller::outPutPathBtnClick()
{
    broswer(w_.outPutPathText);
}

void perfencontroller::downPathBtnClick()
{
    broswer(w_.downPathText);
}

void perfencontroller::oKBtnClick()
{
    // An output folder left empty (or blank) means the default one: exports
    // would otherwise aim at the file system's root.
    const QString output = w_.outPutPathText->text();
    // Trimming only serves the test for blank text: "   " gives the default folder, while any
    // other text is stored exactly as typed. The input folder has no such fallback and may be
    // stored empty.
    UIAction::setKDefOutputPath(output.trimmed().isEmpty() ? UIAction::defaultOutputPath() : output);
    UIAction::setKDefInputPath(w_.downPathText->text());
    UIAction::isAutoUpdates = w_.autoCheckBox->isChecked();
    // Comes after all three values have been set, so that the save sees the new ones.
    UIAction::saveInfoToXml(0);
    closePre();
}

void perfencontroller::cancelBtnClick()
{
    // Nothing has to be undone, because the edits never left the controls.
    closePre();
}

void perfencontroller::closePre()
{
    // Hides the window without deleting it, so that the next showing can reuse it with its names,
    // skin and connections.
    if (w_.currPrewin)
        w_.currPrewin->hide();
}
