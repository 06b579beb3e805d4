/*
 * Carries the options dialog from its first build to its closing. The first showWindowModal()
 * loads the layout and has awakeFromNib() name, skin and connect it; later calls reuse that window
 * and skin it again only if a skin change was flagged. OK and Cancel close the window, and the
 * Close event caught by eventFilter() leads to windowShouldClose(), which quits the nested loop so
 * that showWindowModal() can return. loop_ also marks the dialog as showing, as chooser_ does for
 * the folder chooser.
 */
#include "OptionFormController.h"

#include "LoadSkinAction.h"
#include "ModalRun.h"
#include "NotificationCenter.h"
#include "OptionFormAction.h"
#include "UIAction.h"
#include "UIRegistries.h"
#include "UISkinAction.h"
#include "VRXCustomComponent.h"
#include "VRXWindow.h"

#include <QEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QTabWidget>

OptionFormController::OptionFormController(QObject *parent) : QObject(parent) {}

OptionFormController::~OptionFormController()
{
    // The registered callback captures this, so it has to go before the object does. Quitting the
    // loop then lets a pending modal run return, and deleting a window that was never loaded is a
    // harmless delete of null.
    notifications::NotificationCenter::defaultCenter().removeObserver(this);
    if (loop_)
        loop_->quit();
    delete w_.winOption;
}

void OptionFormController::showWindowModal(QObject *)
{
    if (loop_)
        return;  // already showing
    if (!isLayoutLoaded()) {
        w_ = OptionWindow::load();
        awakeFromNib();
    }
    // awakeFromNib() has just skinned a new window and cleared the flag, so the first showing does
    // not skin twice.
    if (skinIsChange_) {
        skinWindow();
        skinIsChange_ = false;
    }
    // Filled from the stored values at each showing, so a format, skin or folder left behind by a
    // cancelled visit does not reappear.
    OptionFormAction action;
    action.refreshOptionComboBox(w_.cmbPhotoFormat, UIAction::photoOutputFormat);
    action.refreshOptionComboBox(w_.cmbSkin, UISkinAction::skinStyle);
    action.displayPhotoOutputPath(w_);
    runApplicationModal(this, w_.winOption, loop_);
}

bool OptionFormController::windowShouldClose()
{
    // Rejecting the chooser makes it finish with code 0, so an open folder choice ends without
    // changing the field.
    if (chooser_)
        chooser_->reject();
    if (loop_)
        loop_->quit();
    return true;
}

bool OptionFormController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == w_.winOption && event->type() == QEvent::Close && !windowShouldClose())
        event->ignore();
    // False lets the window go on to handle the event itself; the filter only adds the end of the
    // modal run.
    return false;
}

// Must run once per window: a second run would connect every button twice. Registration goes first
// so that the lists and the skin meet components that already have their names.
void OptionFormController::awakeFromNib()
{
    registerAllComponent();
    OptionFormAction().refreshOptionComboBox(w_);
    skinWindow();
    skinIsChange_ = false;
    // The callback only sets a flag; the skinning itself waits for the next showWindowModal().
    notifications::NotificationCenter::defaultCenter().addObserver(this, VRXSkinDidChange,
                                                                   [this](const auto &) { skinDidChange(); });
    connect(w_.btOpenFile, &QAbstractButton::clicked, this, &OptionFormController::setPhotoOutputPath);
    connect(w_.btOK, &QAbstractButton::clicked, this, &OptionFormController::optionOk);
    connect(w_.btCancel, &QAbstractButton::clicked, this, &OptionFormController::optionCancel);
    connect(w_.btDefault, &QAbstractButton::clicked, this, &OptionFormController::optionDefault);
    w_.winOption->installEventFilter(this);
}

void OptionFormController::registerAllComponent()
{
    // Names before registration: the registry keeps the name a component
    // bears when it is registered.
    w_.winOption->setName(kFormName);
    const std::pair<VRXComponent *, const char *> fields[] = {
        {w_.background, "Background"},         {w_.cmbSkin, "cmbSkin"},
        {w_.cmbLanguage, "cmbLanguage"},       {w_.cmbPhotoFormat, "cmbPhotoFormat"},
        {w_.txfldphotoPath, "txfldphotoPath"}, {w_.btOpenFile, "btOpenFile"},
        {w_.btOK, "btOK"},                     {w_.btCancel, "btCancel"},
        {w_.btDefault, "btDefault"},           {w_.labSkin, "labSkin"},
        {w_.labLanguage, "labLanguage"},       {w_.labPhotoFormat, "labPhotoFormat"},
        {w_.labPhotoPath, "labPhotoPath"},
    };
    // Each field gets the form's name as prefix, so "cmbSkin" becomes "winOption.cmbSkin"; the
    // window alone bears the bare "winOption".
    for (const auto &[component, field] : fields)
        component->setName(kFormName + QLatin1Char('.') + QLatin1String(field));
    // The tab view is a plain Qt control: named for assistive technology.
    const QString tabName = kFormName + QStringLiteral(".tabView");
    w_.tabView->setObjectName(tabName);
    w_.tabView->setAccessibleName(tabName);
    w_.tabView->setAccessibleDescription(tabName);
    // Only the window, the three lists and the path field are registered. The list type is spelled
    // out because the pointers differ in type and need QObject as their common base.
    for (QObject *component : std::initializer_list<QObject *>{w_.winOption, w_.cmbSkin, w_.cmbLanguage,
                                                               w_.cmbPhotoFormat, w_.txfldphotoPath})
        UIComponentDB::getInstance().registerComponent(kFormName, component);
}

void OptionFormController::skinWindow()
{
    // A skin without the form leaves the built layout as it is.
    UISkinAction::reloadSkinXml();
    if (UISkinAction::currentForm(kFormName))
        LoadSkinAction::loadFormXmlInfo(w_.winOption);
}

void OptionFormController::setPhotoOutputPath()
{
    // Only one chooser at a time. It deletes itself on closing, which turns the QPointer chooser_
    // null and allows the next one.
    if (chooser_ || !w_.winOption)
        return;
    auto *chooser = new QFileDialog(w_.winOption, QStringLiteral("Choose the snapshot folder"),
                                    w_.txfldphotoPath->text());
    chooser->setObjectName(kFormName + QStringLiteral(".folderChooser"));
    chooser->setAccessibleDescription(chooser->objectName());
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    chooser->setWindowModality(Qt::WindowModal);
    chooser->setFileMode(QFileDialog::Directory);
    chooser->setOption(QFileDialog::ShowDirsOnly);
    chooser->setAcceptMode(QFileDialog::AcceptOpen);
    chooser_ = chooser;
    connect(chooser, &QFileDialog::finished, this, [this, chooser](int result) {
        const QStringList chosen = chooser->selectedFiles();
        setPhotoPathDidEnd(chosen.isEmpty() ? QString() : chosen.front(), result == QDialog::Accepted ? 1 : 0);
    });
    // open() returns at once; the choice arrives through the finished connection, which therefore
    // has to be made before.
    chooser->open();
}

void OptionFormController::setPhotoPathDidEnd(const QString &folder, int returnCode)
{
    if (returnCode == 1 && !folder.isEmpty())
        w_.txfldphotoPath->setText(folder);
}

// The fields are stored while the dialog is still open; close() then ends the modal run through
// the event filter.
void OptionFormController::optionOk()
{
    OptionFormAction().optionOkAction(w_);
    w_.winOption->close();
}

void OptionFormController::optionCancel()
{
    w_.winOption->close();
}

void OptionFormController::optionDefault()
{
    OptionFormAction().optionDefaultAction(w_);
}
