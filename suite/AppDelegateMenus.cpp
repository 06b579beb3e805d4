// The launcher's menu commands.
#include "AppDelegate.h"

#include "CommonClass.h"
#include "ProductInfo.h"
#include "UIAction.h"
#include "UpdateCheck.h"
#include "VRXWindow.h"

void AppDelegate::openAboutForm()
{
    // Built on first use and kept for later openings; as a child of the delegate it is deleted
    // with it.
    if (!aboutForm_) {
        aboutForm_ = new AboutFormController(this);
        aboutForm_->setDelegate(this);
    }
    // sender() is the object whose signal ran this slot, and null on a direct call.
    aboutForm_->showWindowModal(sender());
}

void AppDelegate::openHomePage()
{
    if (const std::shared_ptr<ProductInfo> info = CommonClass::readProductInfo())
        openHelpPage(*info);
}

bool AppDelegate::openHelpPage(const ProductInfo &info)
{
    const QString address = info.pageAddress(info.helpURL());
    // An empty address gives false without the desktop being asked.
    return !address.isEmpty() && UIAction::openOnePage(address.toUtf8().constData());
}

void AppDelegate::chekcForUpdate()
{
    if (updater_)
        updater_->checkForUpdates();
}

void AppDelegate::hideApplication()
{
    w_.window->showMinimized();
}
