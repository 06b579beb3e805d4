/*
 * Runs the main window from construction to quit. The constructor only builds the components;
 * awakeFromNib then names them, loads settings and skin, and wires the panels and menus, so it has
 * to run before the window is shown. The product name and play state are static, shared by every
 * controller. Quitting the application leads back to applicationShouldTerminate, which saves the
 * settings.
 */
#include "MainFormController.h"

#include "CommonClass.h"
#include "KstMainWindow.h"
#include "ProductInfo.h"
#include "UIAction.h"
#include "VRXCustomComponent.h"
#include "VRXWindow.h"

#include <QApplication>
#include <QMenu>
#include <QScreen>

MainFormController::MainFormController(QObject *parent)
    : QObject(parent), w_(std::make_unique<KstMainWindow>(KstMainWindow::build()))
{
}

MainFormController::~MainFormController()
{
    disconnectEditPanelHooks();
    // A further controller may have put its own player in the static pointer, so it is cleared
    // only when it still points to this one, before that player is destroyed.
    if (videoAction2_ == ownVideoAction_.get())
        videoAction2_ = nullptr;
    ownVideoAction_.reset();
    // The struct holds plain pointers and frees nothing itself; deleting the window takes its
    // components along.
    delete w_->window;
}

// Nothing is cached: each call makes another controller without a parent, which the caller has to
// delete.
MainFormController *MainFormController::getInstance()
{
    auto *controller = new MainFormController;
    controller->awakeFromNib();
    return controller;
}

VRXWindow *MainFormController::window() const
{
    return w_->window;
}

void MainFormController::awakeFromNib()
{
    registerAllComponent();                                                 // 1
    UIAction::readInfoFromXml(0);                                           // 2
    // The window's place until the skin form gives it one.
    QRect content(0, 0, kDefaultWidth, kDefaultHeight);
    // Without a primary screen the rectangle stays at the origin.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        content.moveCenter(screen->availableGeometry().center());
    w_->window->setContentGeometry(content);
    loadSkinXml();                                                          // 3
    loadProfileWindow();                                                    // 4
    initPlayerSlider();                                                     // 5
    const std::shared_ptr<ProductInfo> info = CommonClass::readProductInfo(); // 7
    // Set before setMainItem, which builds the menu texts from it; without product information the
    // name is empty and "About " stands alone.
    kProductName = info ? info->textOf(info->productName()) : QString();
    w_->window->setWindowTitle(kProductName);
    wireFileTree();
    wireEditPanels();
    isPlaying = 3;                                                          // 8
    setApplicationEnable(false);
    refreshCurrentWindowButton();
    w_->txtfldOutputPath->setText(UIAction::kDefOutputPath);                // 9
    w_->cmbZoom->setDelegate(this);                                         // 10
    w_->cmbZoom->reloadData();
    w_->cmbZoom->selectItemAtIndex(0);
    setMainItem();                                                          // 11
    setupPropertiesTable();                                                 // 12
    connectEditPanelHooks();
    w_->btMainPhoto->setToolTip(QStringLiteral("SnapShot"));                // 13
    observeSkinChanges();                                                   // 14
    observeNotifications();                                                 // 14, 16
    keepTrimHandleImages();                                                 // 15
    startUpdateChecker();                                                   // 17
    wireMenus();
    wireOptions();
    wireProfiles();
    // Every quit, whichever way it comes, writes the settings first.
    if (qApp)
        connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { applicationShouldTerminate(); });
}

void MainFormController::setMainItem()
{
    w_->productMenu->setTitle(kProductName);
    w_->aboutMenuItem->setText(QStringLiteral("About ") + kProductName);
    w_->hideMenuItem->setText(QStringLiteral("Hide ") + kProductName);
    w_->quitMenuItem->setText(QStringLiteral("Quit ") + kProductName);
    // Read once during start-up, so mainAppPath has to be set before awakeFromNib; an empty but
    // non-null string would still show the item.
    w_->backMenuItem->setVisible(!mainAppPath.isNull());
}

void MainFormController::applicationDidFinishLaunching()
{
    w_->window->show();
    w_->window->raise();
    w_->window->activateWindow();
}

bool MainFormController::applicationShouldTerminate()
{
    // The result is true whatever becomes of the save, so it can't hold up quitting.
    UIAction::saveInfoToXml(0);
    return true;
}
