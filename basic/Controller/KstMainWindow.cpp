/*
 * Creates the main window's widgets and menus in code and files each one under its outlet name as
 * well as in a struct member. Apart from the drawer's fixed size it gives no positions, and it
 * connects no signals. The sequence of the calls is part of the result: a parent must exist before
 * its children, and among siblings the later one is painted on top.
 */
#include "KstMainWindow.h"

#include "VRXCustomComponent.h"
#include "VRXProfileButton.h"
#include "VRXWindow.h"

#include <QMenu>
#include <QMenuBar>

namespace {

// Creates a component in `parent` and files it under its outlet name.
template <class T, class... Args>
T *make(KstMainWindow &w, const char *outlet, Args &&...args)
{
    // The arguments after the outlet name go straight to the component's constructor, so their
    // order follows that class: a button takes just its parent, a slider its orientation and then
    // its parent.
    T *component = new T(std::forward<Args>(args)...);
    // The name is written by hand next to the member it is assigned to. Keep the two equal and
    // give no name twice, as other code finds components by these names.
    w.outlets_.insert(QString::fromLatin1(outlet), component);
    return component;
}

// The menu is passed twice for two purposes: as the item's parent it owns the item, and
// addAction() makes it show the item, which does not transfer ownership.
VRXMenuItem *makeItem(KstMainWindow &w, const char *outlet, QMenu *menu, const QString &title)
{
    VRXMenuItem *item = make<VRXMenuItem>(w, outlet, title, menu);
    menu->addAction(item);
    return item;
}

}  // namespace

// The struct is returned by value but holds plain pointers, so a copy refers to the same widgets
// and does not duplicate them.
KstMainWindow KstMainWindow::build()
{
    KstMainWindow w;
    // The window is made without a parent, so nothing here will delete it; deleting it takes its
    // child widgets along.
    w.window = make<VRXWindow>(w, "window");
    QWidget *c = w.window->contentView();
    // Made first among the content view's children, so it lies behind the controls that follow.
    w.background = make<VRXImageView>(w, "background", c);
    w.btAddFile = make<VRXButton>(w, "btAddFile", c);
    w.btDisplayEffect = make<VRXButton>(w, "btDisplayEffect", c);
    w.labOutputPath = make<VRXTextField>(w, "labOutputPath", c);
    w.txtfldOutputPath = make<VRXTextField>(w, "txtfldOutputPath", c);
    // A VRXButton in spite of the prefix it shares with the check boxes cbHorizontalFlip and
    // cbVerticalFlip: a lookup that asks for a VRXCheckBox under this name finds nothing.
    w.cbMergefile = make<VRXButton>(w, "cbMergefile", c);
    w.btStartConvert = make<VRXButton>(w, "btStartConvert", c);
    w.btOpenOutputPath = make<VRXButton>(w, "btOpenOutputPath", c);
    w.btOpenSetting = make<VRXButton>(w, "btOpenSetting", c);
    w.btSetOutputPath = make<VRXButton>(w, "btSetOutputPath", c);
    // The edit panels look this up as a VRXProfileButton to select the file's profile by name;
    // with a plain VRXButton that step would be skipped.
    w.btProfile = make<VRXProfileButton>(w, "btProfile", c);
    w.imgvProfile = make<VRXImageView>(w, "imgvProfile", c);
    w.labProfile = make<VRXTextField>(w, "labProfile", c);
    // The three effect sliders get no range or value here. UIAction reads them by these names when
    // it saves the edits, so the spelling "sldConstrast" has to stay the same in both places.
    w.sldBrightness = make<VRXSlider>(w, "sldBrightness", Qt::Horizontal, c);
    w.sldConstrast = make<VRXSlider>(w, "sldConstrast", Qt::Horizontal, c);
    w.sldSaturation = make<VRXSlider>(w, "sldSaturation", Qt::Horizontal, c);
    w.cbHorizontalFlip = make<VRXCheckBox>(w, "cbHorizontalFlip", c);
    w.cbVerticalFlip = make<VRXCheckBox>(w, "cbVerticalFlip", c);
    w.cmbZoom = make<VRXCombobox>(w, "cmbZoom", c);
    w.btVerticalFlip = make<VRXButton>(w, "btVerticalFlip", c);
    w.btHorizontalFlip = make<VRXButton>(w, "btHorizontalFlip", c);
    w.btRotate = make<VRXButton>(w, "btRotate", c);
    // The order of the choices in this group must agree with the list of effect names in
    // refreshPropertiesSpecialEffect(), which turns the selected index into text.
    w.rbtSpecialEffect = make<VRXRadioGroup>(w, "rbtSpecialEffect", c);
    w.labEffect = make<VRXTextField>(w, "labEffect", c);
    w.labBrightness = make<VRXTextField>(w, "labBrightness", c);
    w.labConstrast = make<VRXTextField>(w, "labConstrast", c);
    w.labSaturation = make<VRXTextField>(w, "labSaturation", c);
    w.labSpecialEffect = make<VRXTextField>(w, "labSpecialEffect", c);
    w.labZoom = make<VRXTextField>(w, "labZoom", c);
    w.btEffectReset = make<VRXButton>(w, "btEffectReset", c);
    w.btSpecialEffectReset = make<VRXButton>(w, "btSpecialEffectReset", c);
    // The four margin fields are read by name when the crop is saved, and one that is not found
    // there counts as a margin of 0.
    w.txfldCropTop = make<VRXTextField>(w, "txfldCropTop", c);
    w.txfldCropBottom = make<VRXTextField>(w, "txfldCropBottom", c);
    w.txfldCropLeft = make<VRXTextField>(w, "txfldCropLeft", c);
    w.txfldCropRight = make<VRXTextField>(w, "txfldCropRight", c);
    w.stpCropTop = make<VRXStepper>(w, "stpCropTop", c);
    w.stpCropBottom = make<VRXStepper>(w, "stpCropBottom", c);
    w.stpCropLeft = make<VRXStepper>(w, "stpCropLeft", c);
    w.stpCropRight = make<VRXStepper>(w, "stpCropRight", c);
    w.labCrop = make<VRXTextField>(w, "labCrop", c);
    w.btCropReset = make<VRXButton>(w, "btCropReset", c);
    // Both trim handles start out alike. Which one is the start and which the end is decided
    // later, when refreshEditWindow() ties them to the play slider and to each other.
    w.btTrimLeft = make<VRXTrimBotton>(w, "btTrimLeft", c);
    w.btTrimRight = make<VRXTrimBotton>(w, "btTrimRight", c);
    w.txfldTrimStart = make<VRXTextField>(w, "txfldTrimStart", c);
    w.txfldTrimEnd = make<VRXTextField>(w, "txfldTrimEnd", c);
    w.txfldTrimEncoding = make<VRXTextField>(w, "txfldTrimEncoding", c);
    w.stpTrimStart = make<VRXStepper>(w, "stpTrimStart", c);
    w.stpTrimEnd = make<VRXStepper>(w, "stpTrimEnd", c);
    w.labStartTime = make<VRXTextField>(w, "labStartTime", c);
    w.labEndTime = make<VRXTextField>(w, "labEndTime", c);
    w.labEncodingTime = make<VRXTextField>(w, "labEncodingTime", c);
    w.labTrim = make<VRXTextField>(w, "labTrim", c);
    w.btStartTimeOK = make<VRXButton>(w, "btStartTimeOK", c);
    w.btEndTimeOK = make<VRXButton>(w, "btEndTimeOK", c);
    w.btTrimReset = make<VRXButton>(w, "btTrimReset", c);
    w.btMoveStartButton = make<VRXButton>(w, "btMoveStartButton", c);
    w.btMoveEndButton = make<VRXButton>(w, "btMoveEndButton", c);
    w.btPlayAtStartTime = make<VRXButton>(w, "btPlayAtStartTime", c);
    w.btOpenHelp = make<VRXButton>(w, "btOpenHelp", c);
    w.btOpenAbout = make<VRXButton>(w, "btOpenAbout", c);
    w.btOpenDrawer = make<VRXButton>(w, "btOpenDrawer", c);
    // The side drawer: a fixed-size panel beside the form's right edge (the
    // window widens for it while it is open).
    w.tblvDrawer = make<VRXView>(w, "tblvDrawer", c);
    w.tblvDrawer->setFixedSize(kDrawerWidth, kDrawerHeight);
    // Hidden explicitly, because a child widget otherwise appears together with its window and the
    // drawer would start open.
    w.tblvDrawer->hide();
    // The drawer's contents are its children and not the content view's, so they appear, disappear
    // and move with it.
    w.propertiesView = make<VRXScrollView>(w, "propertiesView", w.tblvDrawer);
    w.labProperties = make<VRXTextField>(w, "labProperties", w.tblvDrawer);
    // UIAction hands the play, pause, stop and photo buttons to the main controller by these names
    // to have them enabled or disabled.
    w.btMainPlay = make<VRXButton>(w, "btMainPlay", c);
    w.btMainPause = make<VRXButton>(w, "btMainPause", c);
    w.btMainPhoto = make<VRXButton>(w, "btMainPhoto", c);
    w.btMainStop = make<VRXButton>(w, "btMainStop", c);
    w.btOpenPhotoFolder = make<VRXButton>(w, "btOpenPhotoFolder", c);
    w.imgvPlayer = make<VRXView>(w, "imgvPlayer", c);
    w.playProgressSlider = make<VRXPlaySlider>(w, "playProgressSlider", c);
    // Made after the player view, so it lies above it where the two overlap.
    w.imgvCroper = make<VRXView>(w, "imgvCroper", c);
    w.imgvPlayerBackground = make<VRXImageView>(w, "imgvPlayerBackground", c);
    // Made after the views it frames (the components' order), the well would
    // paint over the crop view and the preview.
    w.imgvPlayerBackground->stackUnder(w.imgvPlayer);
    w.nodeTreeView = make<VRXScrollView>(w, "nodeTreeView", c);
    w.btClearAll = make<VRXButton>(w, "btClearAll", c);
    w.btRemove = make<VRXButton>(w, "btRemove", c);
    // The scroll view must already exist to be the parent, so this line has to stay below the one
    // that makes propertiesView. The same holds for the file list and nodeTreeView.
    w.tblvProperties = make<VRXTableView>(w, "tblvProperties", w.propertiesView);
    w.otlvMain = make<VRXSampleOutlineView>(w, "otlvMain", w.nodeTreeView);

    // Menus: the product's menu and the help menu in the window's menu bar.
    w.menuBar = make<QMenuBar>(w, "menuBar", w.window);
    // Made without a title, unlike the help menu, so its text has to be set elsewhere before it
    // can show in the bar.
    w.productMenu = make<QMenu>(w, "productMenu", w.menuBar);
    // addMenu() only shows the menu and does not take ownership; it is deleted with the bar
    // because the bar is also its parent.
    w.menuBar->addMenu(w.productMenu);
    // The items appear in the order of these calls. They carry titles but do nothing until their
    // signals are connected elsewhere.
    w.aboutMenuItem = makeItem(w, "aboutMenuItem", w.productMenu, QStringLiteral("About"));
    w.updateMenuItem = makeItem(w, "updateMenuItem", w.productMenu, QStringLiteral("Check for Updates"));
    w.optionMenuItem = makeItem(w, "optionMenuItem", w.productMenu, QStringLiteral("Options"));
    w.backMenuItem = makeItem(w, "backMenuItem", w.productMenu, QStringLiteral("Back"));
    w.hideMenuItem = makeItem(w, "hideMenuItem", w.productMenu, QStringLiteral("Hide"));
    w.quitMenuItem = makeItem(w, "quitMenuItem", w.productMenu, QStringLiteral("Quit"));
    w.helpMenu = make<QMenu>(w, "helpMenu", QStringLiteral("Help"), w.menuBar);
    w.menuBar->addMenu(w.helpMenu);
    // The menu and this item both read "Help", so they can be told apart only by their outlet
    // names.
    w.helpMenuItem = makeItem(w, "helpMenuItem", w.helpMenu, QStringLiteral("Help"));
    w.supportMenuItem = makeItem(w, "supportMenuItem", w.helpMenu, QStringLiteral("Support"));
    return w;
}
