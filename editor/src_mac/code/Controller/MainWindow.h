#pragma once
// The Pro editor's main window "winMain" as its interface file would load
// it, built in code: the list area with its tabs, the preview with the
// transport, the timeline area, the seven property boxes with their
// controls, the progress panel, the list's context menu and the menus in
// the title bar. Frames are the window content's (top-left based); the skin
// moves what its form names. Unnamed here: MainController names and
// registers the components (registerAllComponent).
// Main thread only; the caller owns the window and the progress panel.
#include <QRect>
#include <QStringList>

class QMenu;
class QObject;
class QMenuBar;
class VRXBox;
class VRXButton;
class VRXCheckBox;
class VRXCombobox;
class VRXCustomSlider;
class VRXImageView;
class VRXMenuItem;
class VRXProgressBar;
class VRXRadioGroup;
class VRXScrollView;
class VRXTextField;
class VRXTextView;
class VRXVideoView;
class VRXView;
class VRXWindow;

struct MainWindow {
    VRXWindow *window = nullptr;
    VRXImageView *backGround = nullptr;
    VRXView *backView1 = nullptr;
    // Lists and their tabs.
    VRXScrollView *scrollView = nullptr, *scrollView1 = nullptr, *scrollView2 = nullptr;
    VRXScrollView *templateScrollView = nullptr, *videoTransitionScrollView = nullptr;
    VRXButton *videosButton = nullptr, *imagesButton = nullptr, *audioButton = nullptr;
    VRXButton *transitionButton = nullptr, *textsButton = nullptr, *settingsButton = nullptr;
    // Preview and transport.
    VRXCustomSlider *playProgress = nullptr;  // the play position: drag to seek
    VRXVideoView *videoView = nullptr;
    VRXButton *playButton = nullptr, *stopButton = nullptr, *pauseButton = nullptr;
    VRXTextField *timeLabel = nullptr;
    VRXButton *volumeButton = nullptr;
    VRXCustomSlider *audioVolumeSlider = nullptr;
    // Timeline area and its tools.
    VRXScrollView *timeScrollView = nullptr;
    VRXCustomSlider *timerSlider = nullptr;
    VRXButton *videoTransitionButton = nullptr, *timeAxisButton = nullptr;
    VRXButton *zoomInButton = nullptr, *zoomOutButton = nullptr;
    VRXButton *previewButton = nullptr, *editModeButton = nullptr;
    VRXButton *undoButton = nullptr, *recoverButton = nullptr, *deleteItemViewButton = nullptr;
    VRXButton *cutButton1 = nullptr, *saveButton = nullptr;
    VRXCheckBox *audioCheckView = nullptr, *audioCheckView2 = nullptr;
    VRXButton *settingVideoButton = nullptr, *settingCropButton = nullptr;
    VRXButton *settingAudioButton = nullptr, *settingEffectButton = nullptr;
    // The seven property boxes.
    VRXBox *videoBox = nullptr, *textBox = nullptr, *transitionBox = nullptr, *audioBox = nullptr;
    VRXBox *videoABox = nullptr, *effectBox = nullptr, *cropBox = nullptr;
    VRXView *videoBoxView = nullptr, *audioBoxView = nullptr, *videoABoxView = nullptr, *transitionBoxView = nullptr;
    // Audio box.
    VRXTextField *volumeLabel = nullptr, *fadeInLabel = nullptr, *fadeOutLabel = nullptr;
    VRXTextField *volumeValue = nullptr, *fadeInValue = nullptr, *fadeOutValue = nullptr;
    VRXCustomSlider *volumeSlider = nullptr, *fadeInSlider = nullptr, *fadeOutSlider = nullptr;
    VRXRadioGroup *fadeInRadio = nullptr, *fadeOutRadio = nullptr;
    VRXButton *resetAudioButton = nullptr;
    // Colour box.
    VRXButton *resetVideoButton = nullptr;
    VRXTextField *levelLabel = nullptr, *levelValue = nullptr;
    VRXTextField *brightnessLabel = nullptr, *hueLabel = nullptr, *saturationLabel = nullptr;
    VRXTextField *brightnessValue = nullptr, *hueValue = nullptr, *saturationValue = nullptr;
    VRXCustomSlider *levelSlider = nullptr, *brightnessSlider = nullptr, *hueSlider = nullptr;
    VRXCustomSlider *saturationSlider = nullptr;
    // Effect box.
    VRXTextField *effectLabel = nullptr;
    VRXButton *addEffectButton = nullptr, *removeAllEffectButton = nullptr;
    // Transition box.
    VRXScrollView *transitionScrollView = nullptr;
    VRXCustomSlider *transitionSlider = nullptr;
    VRXTextField *transitionValue = nullptr, *transitionLabel = nullptr;
    // Caption box.
    VRXScrollView *contextTextScrollView = nullptr;
    VRXTextView *contextTextField = nullptr;
    VRXButton *textColorWell = nullptr, *textColorWell2 = nullptr, *textFontButton = nullptr;
    VRXButton *textLeftButton = nullptr, *textCenterButton = nullptr, *textRightButton = nullptr;
    VRXButton *textLeftButton1 = nullptr, *textCenterButton1 = nullptr, *textRightButton1 = nullptr;
    VRXButton *textLeftButton2 = nullptr, *textCenterButton2 = nullptr, *textRightButton2 = nullptr;
    VRXButton *textLeftButton3 = nullptr, *textCenterButton3 = nullptr, *textRightButton3 = nullptr;
    VRXButton *textUnderlineButton = nullptr;
    VRXScrollView *textScrollView2 = nullptr;
    // Crop box.
    VRXButton *cropResetButton = nullptr, *clockwiseButton = nullptr, *counterclockwiseButton = nullptr;
    VRXButton *cropHorizontalButton = nullptr, *cropVerticalButton = nullptr;
    VRXCombobox *aspectCombobox = nullptr;
    VRXImageView *cropBackGround = nullptr;
    VRXView *cropVideoView = nullptr;
    VRXTextField *aspectLabel = nullptr;
    // Progress panel (a window of its own) and the lists' context menu.
    VRXWindow *progressPanel = nullptr;
    VRXProgressBar *progressBar = nullptr;
    QMenu *listMenu = nullptr;
    // Menus in the title bar.
    QMenuBar *menuBar = nullptr;
    QMenu *productMenu = nullptr, *fileMenu = nullptr, *helpMenu = nullptr;
    // The Edit menu: undo and redo on the window's undo stack.
    QMenu *editMenu = nullptr;
    VRXMenuItem *undoMenuItem = nullptr, *redoMenuItem = nullptr;
    VRXMenuItem *aboutMenuItem = nullptr, *preferencesMenuItem = nullptr, *updateMenuItem = nullptr;
    VRXMenuItem *backMenuItem = nullptr, *hideMenuItem = nullptr, *quitMenuItem = nullptr;
    VRXMenuItem *closeMenuItem = nullptr, *helpMenuItem = nullptr, *supportMenuItem = nullptr;
    // The project commands of the File menu.
    VRXMenuItem *openProjectMenuItem = nullptr, *saveProjectMenuItem = nullptr, *saveAsProjectMenuItem = nullptr;

    // Frames in the window's content.
    static constexpr QRect kContent{0, 0, 1024, 700};
    static constexpr QRect kListArea{8, 40, 400, 320};
    static constexpr QRect kPreview{420, 8, 596, 336};
    static constexpr QRect kBoxArea{8, 40, 400, 320};
    static constexpr QRect kTimeline{8, 420, 1008, 272};

    static MainWindow load();
    // The outlet of that field name ("playButton"), or null.
    QObject *outlet(const QString &name) const;
    // Every outlet's field name, in declaration order.
    static QStringList outletNames();
};
