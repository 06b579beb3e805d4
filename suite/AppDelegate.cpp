// The launcher's set-up, its window's components and the slide shows.
#include "AppDelegate.h"

#include "LoadSkinAction.h"

#include "SuiteValues.h"
#include "UIAction.h"
#include "UpdateCheck.h"
#include "VRXCheckBox.h"
#include "VRXCustomComponent.h"
#include "VRXImageSlideView.h"
#include "VRXURLButton.h"
#include "VRXWindow.h"

#include "ProductInfo.h"
#include "CommonClass.h"
#include "StdFolders.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

// Without a given path the target of /proc/self/exe is used, which on Linux names the running
// executable. The window is loaded before connectActions() runs, because that connects its buttons
// and menu items.
AppDelegate::AppDelegate(const QString &executablePath, QObject *parent)
    : QObject(parent),
      executablePath_(executablePath.isEmpty() ? QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))
                                               : executablePath),
      w_(LauncherWindow::load())
{
    connectActions();
}

AppDelegate::~AppDelegate()
{
    delete w_.window;
}

void AppDelegate::connectActions()
{
    // Menu commands run after the menu (or the assistive technology that
    // pressed the item) is done: the About window runs a modal loop.
    const auto queued = Qt::QueuedConnection;
    connect(w_.btOpenSample, &QAbstractButton::clicked, this, &AppDelegate::openSampleMode);
    connect(w_.btOpenAdvance, &QAbstractButton::clicked, this, &AppDelegate::openAdvancedMode);
    connect(w_.aboutMenuItem, &QAction::triggered, this, &AppDelegate::openAboutForm, queued);
    connect(w_.updateMenuItem, &QAction::triggered, this, &AppDelegate::chekcForUpdate, queued);
    connect(w_.hideMenuItem, &QAction::triggered, this, &AppDelegate::hideApplication, queued);
    connect(w_.quitMenuItem, &QAction::triggered, this, &AppDelegate::terminate, queued);
    connect(w_.helpMenuItem, &QAction::triggered, this, &AppDelegate::openHomePage, queued);
}

// Sets the launcher up in a fixed order. The components are named first, then UIAction reads its
// information and the skins, and the skin is applied. The slide views are filled before one of
// them starts to play. The update checker is made last, so a check at start begins after the
// window's own set-up.
void AppDelegate::awakeFromNib()
{
    registerAllComponent();                                                      // 1
    UIAction::readInfoFromXml(0);                                                // 2
    UIAction::loadSkinXml();                                                     // 3
    applySkin();
    w_.window->setWindowTitle(QStringLiteral(""));                               // 4
    SuiteValues::userInfoPath = stdfolders::cachesFolder() + QStringLiteral("/user.plist");  // 5
    // The editions are found before automatic opening, which starts only
    // one of them (9).
    SuiteValues::basicBundleName = getBundelNameByType(kBasic);
    SuiteValues::proBundleName = getBundelNameByType(kPro);
    // A null name stands for an edition that was not found and disables its button. An empty name
    // that is not null would still enable it.
    w_.btOpenSample->setEnabled(!SuiteValues::basicBundleName.isNull());
    w_.btOpenAdvance->setEnabled(!SuiteValues::proBundleName.isNull());
    openAutomatically();                                                         // 6
    setMainItem();                                                               // 7
    w_.btOpenAdvance->setDelegate(this);                                         // 8
    w_.btOpenSample->setDelegate(this);
    // The sample button counts as entered from the start. Its move image has to be set here, since
    // mouseDidEntered() below changes only the other button's image.
    w_.btOpenSample->setImage(w_.btOpenSample->getMoveImage());
    fillImageSlider(w_.imgvBasic, QStringLiteral("Basic%1"));                    // 10
    fillImageSlider(w_.imgvPro, QStringLiteral("Pro%1"));
    mouseDidEntered(w_.btOpenSample);                                            // 11
    // The version the update checker compares is the product's own.      // 12
    const std::shared_ptr<ProductInfo> info = CommonClass::readProductInfo();
    // Without product information the version text is null, for which compareVersions() gives
    // nothing. Even a check whose feed reads well then ends as failed: only logged for a
    // background check, shown in an alert for one on demand.
    updater_ = new updatecheck::UpdateChecker(info ? info->textOf(info->productVersion()) : QString(),
                                              UIAction::kProductName,
                                              updatecheck::feedAddress(UIAction::resourceFolder()), this);
    updater_->setPageOpener(&UIAction::openOnePage);
    // The setting decides only about the check at start; the checker itself is made either way.
    if (UIAction::isAutoUpdates)
        updater_->checkInBackground();
}

void AppDelegate::applySkin()
{
    // Without a form the window keeps its layout's size, centred.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        // Set before the form is loaded, so that a frame from the form can still replace it. The
        // centre is that of the available area, which leaves out space the desktop reserves, such
        // as panels.
        QRect content = LauncherWindow::kContent;
        content.moveCenter(screen->availableGeometry().center());
        w_.window->setContentGeometry(content);
    }
    // The form "winMain": frame, title bar, background, the open buttons'
    // normal, hover and pressed images and the check box.
    LoadSkinAction::loadFormXmlInfo(w_.window);
    // The skin's button images carry no text: the editions' titles are
    // drawn over them.
    w_.btOpenSample->setImagePosition(VRXButtonBase::ImageOverlaps);
    w_.btOpenAdvance->setImagePosition(VRXButtonBase::ImageOverlaps);
}

void AppDelegate::registerAllComponent()
{
    w_.window->setName(kFormName);
    w_.btOpenSample->setName(QStringLiteral("winMain.btOpenSample"));
    w_.btOpenAdvance->setName(QStringLiteral("winMain.btOpenAdvance"));
    w_.imgvBackground->setName(QStringLiteral("winMain.imgvBackground"));
    w_.cbRemeber->setName(QStringLiteral("winMain.cbRemeber"));
    w_.imgvPro->setName(QStringLiteral("winMain.imgvPro"));
    w_.imgvBasic->setName(QStringLiteral("winMain.imgvBasic"));
    // The menus and their items are named too, for assistive technology.
    w_.menuBar->setObjectName(QStringLiteral("winMain.menuBar"));
    w_.menuBar->setAccessibleDescription(w_.menuBar->objectName());
    for (auto [menu, name] : {std::pair{w_.productMenu, "winMain.productMenu"}, std::pair{w_.helpMenu, "winMain.helpMenu"}}) {
        menu->setObjectName(QString::fromLatin1(name));
        menu->setAccessibleDescription(menu->objectName());
        // The action that stands for the menu in the menu bar is an object of its own, so it is
        // given the menu's name as well.
        menu->menuAction()->setObjectName(menu->objectName());
    }
    w_.aboutMenuItem->setName(QStringLiteral("winMain.aboutMenuItem"));
    w_.updateMenuItem->setName(QStringLiteral("winMain.updateMenuItem"));
    w_.hideMenuItem->setName(QStringLiteral("winMain.hideMenuItem"));
    w_.quitMenuItem->setName(QStringLiteral("winMain.quitMenuItem"));
    w_.helpMenuItem->setName(QStringLiteral("winMain.helpMenuItem"));
    UIComponentDB &registry = UIComponentDB::getInstance();
    // Only these four enter the registry; the check box, the slide views and the menu items are
    // named but not registered here. The casts give the braced list the single element type it
    // needs.
    for (QObject *component : {static_cast<QObject *>(w_.window), static_cast<QObject *>(w_.btOpenSample),
                               static_cast<QObject *>(w_.btOpenAdvance), static_cast<QObject *>(w_.imgvBackground)})
        registry.registerComponent(kFormName, component);
}

void AppDelegate::setMainItem()
{
    w_.productMenu->setTitle(UIAction::kProductName);
    w_.aboutMenuItem->setText(QStringLiteral("About ") + UIAction::kProductName);
    w_.hideMenuItem->setText(QStringLiteral("Hide ") + UIAction::kProductName);
    w_.quitMenuItem->setText(QStringLiteral("Quit ") + UIAction::kProductName);
}

void AppDelegate::applicationDidFinishLaunching()
{
    w_.window->show();
    w_.window->raise();
    w_.window->activateWindow();
}

// Takes images numbered from 1 until one is missing: with Basic1, Basic2 and Basic4 present the
// view gets two images, and Basic4 is not reached. If number 1 is missing, the view is given an
// empty list.
void AppDelegate::fillImageSlider(VRXImageSlideView *view, const QString &nameFormat)
{
    QList<QImage> images;
    for (int n = 1;; ++n) {
        const QImage image = UIAction::getFormImageByComponentName(nameFormat.arg(n));
        if (image.isNull())
            break;
        images << image;
    }
    view->setImageList(images);
}

// Brings up the slides of the entered button's edition and puts the other button back to its
// normal image. Only btOpenAdvance selects the pro slides; any other pointer counts as the sample
// button. The entered button's own image is left alone.
void AppDelegate::mouseDidEntered(VRXOpenButton *button)
{
    const bool pro = button == w_.btOpenAdvance;
    VRXOpenButton *other = pro ? w_.btOpenSample : w_.btOpenAdvance;
    other->setImage(other->getNormalImage());
    VRXImageSlideView *shown = pro ? w_.imgvPro : w_.imgvBasic;
    VRXImageSlideView *hidden = pro ? w_.imgvBasic : w_.imgvPro;
    hidden->hide();
    // Stopped as well as hidden, so that its slide show does not go on unseen beside the one
    // shown.
    hidden->stopAnimation();
    shown->show();
    shown->startAnimation();
}
