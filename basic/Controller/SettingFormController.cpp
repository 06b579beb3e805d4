/*
 * Runs the settings dialog from its first construction to its closing. The first showing builds,
 * names, registers, skins and connects the window; later ones reuse it and skin it again only if
 * the skin changed in between. OK, Cancel and the close box all end in a Close event on the
 * window, which the event filter turns into quitting the modal loop.
 */
#include "SettingFormController.h"

#include "LoadSkinAction.h"
#include "ModalRun.h"
#include "NotificationCenter.h"
#include "SettingFormAction.h"
#include "UIRegistries.h"
#include "UISkinAction.h"
#include "VRXCustomComponent.h"
#include "VRXWindow.h"

#include <QEvent>
#include <QEventLoop>
#include <QPointer>

SettingFormController::SettingFormController(QObject *parent) : QObject(parent) {}

SettingFormController::~SettingFormController()
{
    // The observer's lambda captures this, so it has to be gone before the object is.
    notifications::NotificationCenter::defaultCenter().removeObserver(this);
    if (loop_)
        loop_->quit();
    delete w_.winSet;
}

void SettingFormController::showWindowModal(QObject *)
{
    // A second call while the dialog runs would start a nested modal run on the same window and
    // loop pointer.
    if (loop_)
        return;  // already showing
    if (!isLayoutLoaded()) {
        w_ = SettingWindow::load();
        awakeFromNib();
    }
    // On the first showing awakeFromNib has already skinned the window and cleared the flag, so
    // the work is not done twice.
    if (skinIsChange_) {
        skinWindow();
        skinIsChange_ = false;
    }
    SettingFormAction().refreshSettingComboBox();
    runApplicationModal(this, w_.winSet, loop_);
}

void SettingFormController::settingOk()
{
    // The values are stored before the close, which ends the modal run and lets showWindowModal
    // return to its caller.
    SettingFormAction().settingFinish();
    w_.winSet->close();
}

void SettingFormController::settingCancel()
{
    w_.winSet->close();
}

void SettingFormController::settingDefault()
{
    // Only the display changes; the file's settings stay as they were until settingOk.
    SettingFormAction().displayWithProfile(SettingFormAction::selectedProfile().get());
}

bool SettingFormController::windowShouldClose()
{
    if (loop_)
        loop_->quit();
    return true;
}

bool SettingFormController::eventFilter(QObject *watched, QEvent *event)
{
    // The order of the tests matters: windowShouldClose quits the loop, so it may run only for a
    // Close event of this window. Returning false passes the event on, and the window still
    // handles its own closing.
    if (watched == w_.winSet && event->type() == QEvent::Close && !windowShouldClose())
        event->ignore();
    return false;
}

// Runs once, after the layout is loaded, since each pass would add another observer and another
// set of button connections.
void SettingFormController::awakeFromNib()
{
    registerAllComponent();
    skinWindow();
    skinIsChange_ = false;
    notifications::NotificationCenter::defaultCenter().addObserver(this, VRXSkinDidChange,
                                                                   [this](const auto &) { skinDidChange(); });
    connect(w_.btOK, &QAbstractButton::clicked, this, &SettingFormController::settingOk);
    connect(w_.btCancel, &QAbstractButton::clicked, this, &SettingFormController::settingCancel);
    connect(w_.btDefault, &QAbstractButton::clicked, this, &SettingFormController::settingDefault);
    w_.winSet->installEventFilter(this);
}

QStringList SettingFormController::registeredNames()
{
    // The form's name comes first, then the boxes in the order registerAllComponent registers
    // them; the two lists have to be changed together.
    QStringList names{kFormName};
    for (const char *field : {"cmbAudioEncoder", "cmbAudioChannels", "cmbAudioBitrate", "cmbAudioSampleRate",
                              "cmbVideoResolution", "cmbVideoEncoder", "cmbVideoFrameRate", "cmbVideoBitrate"})
        names << kComponentPrefix + QLatin1String(field);
    return names;
}

void SettingFormController::registerAllComponent()
{
    // Names before registration: the registry keeps the name a component
    // bears when it is registered.
    w_.winSet->setName(kFormName);
    const std::pair<VRXComponent *, const char *> fields[] = {
        {w_.cmbVideoResolution, "cmbVideoResolution"},
        {w_.cmbVideoEncoder, "cmbVideoEncoder"},
        {w_.cmbVideoFrameRate, "cmbVideoFrameRate"},
        {w_.cmbVideoBitrate, "cmbVideoBitrate"},
        {w_.cmbAudioEncoder, "cmbAudioEncoder"},
        {w_.cmbAudioChannels, "cmbAudioChannels"},
        {w_.cmbAudioSampleRate, "cmbAudioSampleRate"},
        {w_.cmbAudioBitrate, "cmbAudioBitrate"},
        {w_.labVideo, "labVideo"},
        {w_.labVideoResolution, "labVideoResolution"},
        {w_.labVideoEncoder, "labVideoEncoder"},
        {w_.labVideoFrameRate, "labVideoFrameRate"},
        {w_.labVideoBitrate, "labVideoBitrate"},
        {w_.labAudio, "labAudio"},
        {w_.labAudioEncoder, "labAudioEncoder"},
        {w_.labAudioChannels, "labAudioChannels"},
        {w_.labAudioSampleRate, "labAudioSampleRate"},
        {w_.labAudioBitrate, "labAudioBitrate"},
        {w_.btOK, "btOK"},
        {w_.btCancel, "btCancel"},
        {w_.btDefault, "btDefault"},
        {w_.winSetBackground, "winSetBackground"},
    };
    // Gives names such as "winKstSet.btOK". Labels, buttons and the background are only named
    // here; the registry receives just the window and the eight combo boxes.
    for (const auto &[component, field] : fields)
        component->setName(kComponentPrefix + QLatin1String(field));
    UIComponentDB &registry = UIComponentDB::getInstance();
    registry.registerComponent(kFormName, w_.winSet);
    for (QObject *box : std::initializer_list<QObject *>{w_.cmbAudioEncoder, w_.cmbAudioChannels, w_.cmbAudioBitrate,
                                                          w_.cmbAudioSampleRate, w_.cmbVideoResolution,
                                                          w_.cmbVideoEncoder, w_.cmbVideoFrameRate,
                                                          w_.cmbVideoBitrate})
        registry.registerComponent(kFormName, box);
}

// The skin data is reloaded before the form is looked up, so the test sees the current skin.
void SettingFormController::skinWindow()
{
    // A skin without the form leaves the built layout as it is.
    UISkinAction::reloadSkinXml();
    if (UISkinAction::currentForm(kFormName))
        LoadSkinAction::loadFormXmlInfo(w_.winSet);
}
