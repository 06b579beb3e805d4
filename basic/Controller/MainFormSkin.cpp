// MainFormController: the skin of the main window (applied at start-up and
// again after a skin change), the merge check box's white title, the
// profile button, the trim handles' images and the drawer button's images.
#include "MainFormController.h"

#include "KstMainWindow.h"
#include "LoadSkinAction.h"
#include "NotificationCenter.h"
#include "StdFolders.h"
#include "UIAction.h"
#include "UISkinAction.h"
#include "VRXCustomComponent.h"
#include "VRXProfileButton.h"
#include "VRXTrimBotton.h"
#include "VRXWindow.h"

void MainFormController::loadSkinXml()
{
    LoadSkinAction::loadSkinXml(UIAction::resourceFolder() + QStringLiteral("/skin"));
    LoadSkinAction::loadFormXmlInfo(w_->window);
    VRXAttributedString title{QStringLiteral("Merge into one file"), {}};
    title.attributes.color = Qt::white;
    w_->cbMergefile->setAttributedTitle(title);
}

void MainFormController::loadProfileWindow()
{
    VRXProfileButton *button = w_->btProfile;
    button->setProfilePath(QStringLiteral("%1/profile/").arg(UIAction::resourceFolder()),
                           QStringLiteral("%1/%2/").arg(UISkinAction::skinPath, UISkinAction::skinStylePath),
                           stdfolders::applicationDataFolder());
    button->setProfileDelegate(this);
    button->setIsShowTitle(true);
    button->setBezelStyle(2);
    button->setBordered(false);
    button->setButtonType(5);
    button->setSelProfileByName(UIAction::kProfileName);
}

void MainFormController::keepTrimHandleImages()
{
    for (VRXTrimBotton *handle : {w_->btTrimLeft, w_->btTrimRight}) {
        const QImage image = handle->currentImage();
        handle->setNormalImage(image);
        handle->setMoveImage(image);
    }
}

void MainFormController::observeSkinChanges()
{
    notifications::NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("skinDidChange"), [this](const notifications::Notification &) { skinDidChange(); });
}

void MainFormController::skinDidChange()
{
    LoadSkinAction::loadFormXmlInfo(w_->window);
    drawerShowDisplay();
    w_->btProfile->update();
}

void MainFormController::drawerShowDisplay()
{
    const QStringList names = drawerImageNames(drawerIsShow);
    VRXButton *button = w_->btOpenDrawer;
    const QImage normal = UISkinAction::getFormImageByComponentName(names[0]);
    button->setImage(normal);
    button->setNormalImage(normal);
    button->setAlternateImage(UISkinAction::getFormImageByComponentName(names[1]));
    button->setMoveImage(UISkinAction::getFormImageByComponentName(names[2]));
}
