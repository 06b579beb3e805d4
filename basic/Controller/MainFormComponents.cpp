// MainFormController: the main window's component names and their
// registration in the form "winKstMain", in the order the other parts of
// the editor expect. A component is registered under the name it bears
// then, so naming comes first.
#include "MainFormController.h"

#include "KstMainWindow.h"
#include "UIAction.h"
#include "VRXComponent.h"

#include <QMenu>
#include <QWidget>

namespace {

// The outlets named "winKstMain." + outlet, in this order (the window takes
// the form's name itself).
const char *const kNamedOutlets[] = {
    "window", "background", "btAddFile", "btDisplayEffect", "labOutputPath", "txtfldOutputPath",
    "cbMergefile", "btStartConvert", "btOpenOutputPath", "btOpenSetting", "btSetOutputPath", "btProfile",
    "imgvProfile", "labProfile", "sldBrightness", "sldConstrast", "sldSaturation", "cbHorizontalFlip",
    "cbVerticalFlip", "cmbZoom", "btVerticalFlip", "btHorizontalFlip", "btRotate", "rbtSpecialEffect",
    "labEffect", "labBrightness", "labConstrast", "labSaturation", "labSpecialEffect", "labZoom",
    "btEffectReset", "btSpecialEffectReset", "txfldCropTop", "txfldCropBottom", "txfldCropLeft",
    "txfldCropRight", "stpCropTop", "stpCropBottom", "stpCropLeft", "stpCropRight", "labCrop", "btCropReset",
    "btTrimLeft", "btTrimRight", "txfldTrimStart", "txfldTrimEnd", "txfldTrimEncoding", "stpTrimStart",
    "stpTrimEnd", "labStartTime", "labEndTime", "labEncodingTime", "labTrim", "btStartTimeOK",
    "btEndTimeOK", "btTrimReset", "btMoveStartButton", "btMoveEndButton", "btPlayAtStartTime",
    "btOpenHelp", "btOpenAbout", "btOpenDrawer", "propertiesView", "labProperties", "btMainPlay",
    "btMainPause", "btMainPhoto", "btMainStop", "btOpenPhotoFolder", "imgvPlayer", "playProgressSlider",
    "imgvCroper", "imgvPlayerBackground", "nodeTreeView", "btClearAll", "btRemove", "tblvProperties",
    "helpMenu", "otlvMain",
};

// The 40 outlets registered in the form, in order.
const char *const kRegisteredOutlets[] = {
    "window", "otlvMain", "txtfldOutputPath", "cbVerticalFlip", "cbHorizontalFlip", "btVerticalFlip",
    "btHorizontalFlip", "btMainPlay", "btMainPause", "btMainPhoto", "btMainStop", "sldSaturation",
    "sldConstrast", "sldBrightness", "cmbZoom", "txfldCropTop", "txfldCropBottom", "txfldCropLeft",
    "txfldCropRight", "stpCropTop", "stpCropBottom", "stpCropLeft", "stpCropRight", "rbtSpecialEffect",
    "btTrimLeft", "btTrimRight", "playProgressSlider", "tblvProperties", "txfldTrimStart", "txfldTrimEnd",
    "btDisplayEffect", "txfldTrimEncoding", "stpTrimStart", "stpTrimEnd", "cbMergefile", "helpMenu",
    "btProfile", "imgvPlayer", "imgvPlayerBackground", "imgvCroper",
};

// Outlets the names above leave out, named "winKstMain." + outlet for
// assistive technology and tests; none is registered.
const char *const kOtherOutlets[] = {
    "tblvDrawer", "menuBar", "productMenu", "aboutMenuItem", "hideMenuItem", "quitMenuItem",
    "backMenuItem", "updateMenuItem", "optionMenuItem", "helpMenuItem", "supportMenuItem",
};

QString componentName(const char *outlet)
{
    if (qstrcmp(outlet, "window") == 0)
        return MainFormController::kFormName;
    return MainFormController::kFormName + QLatin1Char('.') + QLatin1String(outlet);
}

void nameComponent(QObject *object, const QString &name)
{
    if (!object)
        return;
    if (VRXComponent *component = vrxComponent(object)) {
        component->setName(name);
        return;
    }
    // Plain Qt menus and menu bars.
    object->setObjectName(name);
    if (auto *widget = qobject_cast<QWidget *>(object))
        widget->setAccessibleDescription(name);
    if (auto *menu = qobject_cast<QMenu *>(object)) {
        menu->menuAction()->setObjectName(name);
        menu->setAccessibleName(name);
    }
}

}  // namespace

void MainFormController::registerAllComponent()
{
    for (const char *outlet : kNamedOutlets)
        nameComponent(w_->outlet(QString::fromLatin1(outlet)), componentName(outlet));
    for (const char *outlet : kOtherOutlets)
        nameComponent(w_->outlet(QString::fromLatin1(outlet)), componentName(outlet));
    for (const char *outlet : kRegisteredOutlets)
        UIAction::registerComponent(kFormName, w_->outlet(QString::fromLatin1(outlet)));
}

QStringList MainFormController::componentNames()
{
    QStringList names;
    for (const char *outlet : kNamedOutlets)
        names << componentName(outlet);
    return names;
}

QStringList MainFormController::registeredNames()
{
    QStringList names;
    for (const char *outlet : kRegisteredOutlets)
        names << componentName(outlet);
    return names;
}
