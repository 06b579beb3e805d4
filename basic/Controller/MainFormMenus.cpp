// MainFormController: the menu commands and the buttons that share them
// (About, help, support, update check, options, back to the launcher, hide
// and quit).
#include "MainFormController.h"

#include "AboutFormController.h"
#include "CommonClass.h"
#include "KstMainWindow.h"
#include "ProductInfo.h"
#include "SuiteContract.h"
#include "UIAction.h"
#include "UpdateCheck.h"
#include "VRXCustomComponent.h"
#include "VRXWindow.h"

#include <QApplication>

namespace {

// Opens a page of the product information record ("address#from=linkID",
// or the address alone) with the desktop's handler for addresses.
bool openProductPage(const QByteArray &(ProductInfo::*field)() const)
{
    const std::shared_ptr<ProductInfo> info = CommonClass::readProductInfo();
    return info && info->openPage((info.get()->*field)());
}

}  // namespace

void MainFormController::wireMenus()
{
    KstMainWindow &w = *w_;
    connect(w.aboutMenuItem, &QAction::triggered, this, &MainFormController::showAboutWindowModal);
    connect(w.btOpenAbout, &QAbstractButton::clicked, this, &MainFormController::showAboutWindowModal);
    connect(w.helpMenuItem, &QAction::triggered, this, &MainFormController::openHelpPage);
    connect(w.btOpenHelp, &QAbstractButton::clicked, this, &MainFormController::openHelpPage);
    connect(w.supportMenuItem, &QAction::triggered, this, &MainFormController::openSupportPage);
    connect(w.updateMenuItem, &QAction::triggered, this, &MainFormController::checkForUpdate);
    connect(w.backMenuItem, &QAction::triggered, this, &MainFormController::backToMainPage);
    connect(w.hideMenuItem, &QAction::triggered, w.window, &QWidget::showMinimized);
    connect(w.quitMenuItem, &QAction::triggered, this, &MainFormController::terminate);
}

void MainFormController::startUpdateChecker()
{
    const std::shared_ptr<ProductInfo> info = CommonClass::readProductInfo();
    updater_ = new updatecheck::UpdateChecker(info ? info->textOf(info->productVersion()) : QString(),
                                              kProductName,
                                              updatecheck::feedAddress(UIAction::resourceFolder()), this);
    updater_->setPageOpener(&UIAction::openOnePage);
    if (UIAction::isAutoUpdates)
        updater_->checkInBackground();
}

void MainFormController::showAboutWindowModal()
{
    if (!aboutFormController_)
        aboutFormController_ = new AboutFormController(this);
    aboutFormController_->showWindowModal(sender());
}

bool MainFormController::openHelpPage()
{
    return openProductPage(&ProductInfo::helpURL);
}

bool MainFormController::openSupportPage()
{
    return openProductPage(&ProductInfo::supportURL);
}

void MainFormController::checkForUpdate()
{
    if (updater_)
        updater_->checkForUpdates();
}

void MainFormController::backToMainPage()
{
    // Only the launcher's own executable is ever started (LaunchArguments).
    if (mainAppPath.isNull())
        return;
    SuiteContract::backToMainPage(mainAppPath, [this] { terminate(); }, this);
}

void MainFormController::terminate()
{
    // The settings are written on the way out (aboutToQuit).
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}
