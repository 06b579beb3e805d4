#pragma once
// The Basic editor's main window "winKstMain" as its interface file "MainMenu"
// would load it, built in code: the file tree with its buttons, the player
// with the crop view laid over part of it, the edit panels (colour, special
// effect, zoom, flips, rotation, crop, trim), the output and profile
// controls, the side drawer with the properties table, and the menus.
// Components are created unnamed; MainFormController names and registers
// them. outlet() finds a component by its outlet name (the part of its
// component name after "winKstMain."). Main thread only; the caller owns
// the window, which owns everything else.
#include <QHash>
#include <QString>

class QMenu;
class QMenuBar;
class QObject;
class QWidget;
class VRXButton;
class VRXCheckBox;
class VRXCombobox;
class VRXImageView;
class VRXMenuItem;
class VRXPlaySlider;
class VRXProfileButton;
class VRXRadioGroup;
class VRXSampleOutlineView;
class VRXScrollView;
class VRXSlider;
class VRXStepper;
class VRXTableView;
class VRXTextField;
class VRXTrimBotton;
class VRXView;
class VRXWindow;

struct KstMainWindow {
    VRXWindow *window = nullptr;
    VRXImageView *background = nullptr, *imgvProfile = nullptr, *imgvPlayerBackground = nullptr;
    // Files.
    VRXButton *btAddFile = nullptr, *btRemove = nullptr, *btClearAll = nullptr;
    VRXScrollView *nodeTreeView = nullptr;
    VRXSampleOutlineView *otlvMain = nullptr;
    // Output and conversion.
    VRXTextField *labOutputPath = nullptr, *txtfldOutputPath = nullptr, *labProfile = nullptr;
    VRXButton *cbMergefile = nullptr, *btStartConvert = nullptr, *btOpenOutputPath = nullptr;
    VRXButton *btOpenSetting = nullptr, *btSetOutputPath = nullptr;
    VRXProfileButton *btProfile = nullptr;
    // Colour and special effect.
    VRXSlider *sldBrightness = nullptr, *sldConstrast = nullptr, *sldSaturation = nullptr;
    VRXTextField *labEffect = nullptr, *labBrightness = nullptr, *labConstrast = nullptr;
    VRXTextField *labSaturation = nullptr, *labSpecialEffect = nullptr, *labZoom = nullptr;
    VRXRadioGroup *rbtSpecialEffect = nullptr;
    VRXButton *btEffectReset = nullptr, *btSpecialEffectReset = nullptr, *btDisplayEffect = nullptr;
    // Zoom, flips and rotation.
    VRXCombobox *cmbZoom = nullptr;
    VRXCheckBox *cbHorizontalFlip = nullptr, *cbVerticalFlip = nullptr;
    VRXButton *btVerticalFlip = nullptr, *btHorizontalFlip = nullptr, *btRotate = nullptr;
    // Crop.
    VRXTextField *txfldCropTop = nullptr, *txfldCropBottom = nullptr, *txfldCropLeft = nullptr;
    VRXTextField *txfldCropRight = nullptr, *labCrop = nullptr;
    VRXStepper *stpCropTop = nullptr, *stpCropBottom = nullptr, *stpCropLeft = nullptr, *stpCropRight = nullptr;
    VRXButton *btCropReset = nullptr;
    // Trim.
    VRXTrimBotton *btTrimLeft = nullptr, *btTrimRight = nullptr;
    VRXTextField *txfldTrimStart = nullptr, *txfldTrimEnd = nullptr, *txfldTrimEncoding = nullptr;
    VRXTextField *labStartTime = nullptr, *labEndTime = nullptr, *labEncodingTime = nullptr, *labTrim = nullptr;
    VRXStepper *stpTrimStart = nullptr, *stpTrimEnd = nullptr;
    VRXButton *btStartTimeOK = nullptr, *btEndTimeOK = nullptr, *btTrimReset = nullptr;
    VRXButton *btMoveStartButton = nullptr, *btMoveEndButton = nullptr, *btPlayAtStartTime = nullptr;
    // Player.
    VRXView *imgvPlayer = nullptr, *imgvCroper = nullptr;
    VRXPlaySlider *playProgressSlider = nullptr;
    VRXButton *btMainPlay = nullptr, *btMainPause = nullptr, *btMainPhoto = nullptr, *btMainStop = nullptr;
    VRXButton *btOpenPhotoFolder = nullptr;
    // Help, About and the side drawer with the properties panel.
    VRXButton *btOpenHelp = nullptr, *btOpenAbout = nullptr, *btOpenDrawer = nullptr;
    QWidget *tblvDrawer = nullptr;
    VRXScrollView *propertiesView = nullptr;
    VRXTextField *labProperties = nullptr;
    VRXTableView *tblvProperties = nullptr;
    // Menus.
    QMenuBar *menuBar = nullptr;
    QMenu *productMenu = nullptr, *helpMenu = nullptr;
    VRXMenuItem *aboutMenuItem = nullptr, *hideMenuItem = nullptr, *quitMenuItem = nullptr;
    VRXMenuItem *backMenuItem = nullptr, *updateMenuItem = nullptr, *optionMenuItem = nullptr;
    VRXMenuItem *helpMenuItem = nullptr, *supportMenuItem = nullptr;

    // The side drawer's fixed size.
    static constexpr int kDrawerWidth = 228;
    static constexpr int kDrawerHeight = 553;

    static KstMainWindow build();
    // The component of that outlet name, or null.
    QObject *outlet(const QString &name) const { return outlets_.value(name); }

    QHash<QString, QObject *> outlets_;
};
