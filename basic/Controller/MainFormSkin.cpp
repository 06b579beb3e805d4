// MainFormController: the main window's skin, applied at start-up and again
// after a skin change. The form "winKstMain" of the skin table read from the
// bundle's "skin" folder lays out and paints the window's direct controls;
// the views inside the scroll views, the side drawer and the menus are placed
// here; also the merge check box's white title, the profile button, the trim
// handles' images and the drawer button's images by name from the form's
// own image files.
#include "MainFormController.h"

#include "DarkPalette.h"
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

#include <QMenuBar>

namespace {

// The labels' and check boxes' visible texts, by outlet.
const std::pair<const char *, const char *> kTexts[] = {
    {"labOutputPath", "Output folder:"}, {"labProfile", "Profile:"},     {"labEffect", "Colour"},
    {"labBrightness", "Brightness"},     {"labConstrast", "Contrast"},    {"labSaturation", "Saturation"},
    {"labSpecialEffect", "Special Effect"}, {"labZoom", "Zoom:"},         {"labCrop", "Crop"},
    {"labStartTime", "Start:"},          {"labEndTime", "End:"},          {"labEncodingTime", "Length:"},
    {"labTrim", "Trim"},                 {"labProperties", "Properties"},
};
const std::pair<const char *, const char *> kCheckTexts[] = {
    {"cbHorizontalFlip", "Horizontal"},
    {"cbVerticalFlip", "Vertical"},
};

}  // namespace

void MainFormController::loadSkinXml()
{
    LoadSkinAction::loadSkinXml(UIAction::resourceFolder() + QStringLiteral("/skin"));
    applyMainForm();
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
    // A stored name that names no profile (the first start's empty one)
    // would leave new files without output settings.
    UIAction::kProfileName = startProfileName(*button, UIAction::kProfileName);
    button->setSelProfileByName(UIAction::kProfileName);
}

void MainFormController::placeInnerViews()
{
    KstMainWindow &w = *w_;
    for (const auto &[outlet, text] : kTexts) {
        auto *label = static_cast<VRXTextField *>(w.outlet(QLatin1String(outlet)));
        label->setText(QLatin1String(text));
        label->setReadOnly(true);
        label->setFocusPolicy(Qt::NoFocus);
        label->setDrawsBackground(false);
    }
    for (const auto &[outlet, text] : kCheckTexts)
        static_cast<VRXCheckBox *>(w.outlet(QLatin1String(outlet)))->setText(QLatin1String(text));
    // The profile button is no skinned kind: it takes the form's frame, its
    // combo-box images and its title's colour and font here.
    if (const SkinFormInfoPtr form = UISkinAction::currentForm(kFormName))
        if (const SkinComponentInfoPtr entry = form->getComponentInfoByComponentName(w.btProfile->objectName())) {
            w.btProfile->setGeometry(LoadSkinAction::frameOf(entry->componentRect()));
            w.btProfile->setSkinImages(LoadSkinAction::getFormImageByInfo(entry, LoadSkinAction::kNormal),
                                       LoadSkinAction::getFormImageByInfo(entry, LoadSkinAction::kComboButtonHover),
                                       LoadSkinAction::getFormImageByInfo(entry, LoadSkinAction::kComboButtonPressed));
            if (entry->fontColor())
                w.btProfile->setTitleColor(*entry->fontColor());
            if (entry->textFont())
                w.btProfile->setFont(*entry->textFont());
        }
    // The menus sit in the title bar, after its close button.
    constexpr int kMenuLeft = 30;
    w.menuBar->setAttribute(Qt::WA_TranslucentBackground);
    w.menuBar->setStyleSheet(QStringLiteral("QMenuBar { background: transparent; color: #C8CBD0; }"));
    constexpr int kMenuWidth = 240;
    w.menuBar->setGeometry(kMenuLeft, 0, kMenuWidth, VRXWindow::kDefaultTitleBarHeight);
    applyDarkPalette(w.otlvMain);
    applyDarkPalette(w.tblvProperties);
    applyDarkPalette(w.tblvDrawer);
    // The tree and the properties table fill their scroll views.
    if (w.nodeTreeView->documentView() != w.otlvMain)
        w.nodeTreeView->setDocumentView(w.otlvMain);
    if (w.propertiesView->documentView() != w.tblvProperties)
        w.propertiesView->setDocumentView(w.tblvProperties);
    constexpr int kMargin = 8, kTitleHeight = 20;
    w.labProperties->setGeometry(kMargin, kMargin, KstMainWindow::kDrawerWidth - 2 * kMargin, kTitleHeight);
    w.propertiesView->setGeometry(kMargin, 2 * kMargin + kTitleHeight, KstMainWindow::kDrawerWidth - 2 * kMargin,
                                  KstMainWindow::kDrawerHeight - 3 * kMargin - kTitleHeight);
    w.tblvDrawer->setAutoFillBackground(true);
    if (drawerIsShow)
        fitWindowToDrawer(true);  // beside the right edge of the new frame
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

void MainFormController::applyMainForm()
{
    // The form sizes the window without the drawer; it opens again after.
    fitWindowToDrawer(false);
    // A skin without the form leaves the window as built.
    if (UISkinAction::currentForm(kFormName))
        LoadSkinAction::loadFormXmlInfo(w_->window);
    placeInnerViews();
    drawerShowDisplay();
}

void MainFormController::skinDidChange()
{
    applyMainForm();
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
