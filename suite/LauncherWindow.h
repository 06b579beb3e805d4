#pragma once
// The launcher's window "winMain" as its interface file would load it,
// built in code: the background, the two editions' slide shows in one
// place, their open buttons, the check box that remembers the choice, and
// the menus (product menu and help) in the title bar. Each control's frame
// lies in the window's content, as the skin form "winMain" gives it.
// Unnamed here: the application delegate names and registers them.
// Main thread only; the caller owns the window.
#include <QRect>

class QMenu;
class QMenuBar;
class VRXCheckBox;
class VRXImageSlideView;
class VRXImageView;
class VRXMenuItem;
class VRXOpenButton;
class VRXWindow;

struct LauncherWindow {
    VRXWindow *window = nullptr;
    VRXImageView *imgvBackground = nullptr;
    VRXImageSlideView *imgvBasic = nullptr;
    VRXImageSlideView *imgvPro = nullptr;
    VRXOpenButton *btOpenSample = nullptr;   // the Basic edition
    VRXOpenButton *btOpenAdvance = nullptr;  // the Pro edition
    VRXCheckBox *cbRemeber = nullptr;
    QMenuBar *menuBar = nullptr;
    QMenu *productMenu = nullptr;
    QMenu *helpMenu = nullptr;
    VRXMenuItem *aboutMenuItem = nullptr;
    VRXMenuItem *updateMenuItem = nullptr;
    VRXMenuItem *hideMenuItem = nullptr;
    VRXMenuItem *quitMenuItem = nullptr;
    VRXMenuItem *helpMenuItem = nullptr;

    // Frames in the window's content (top-left based).
    static constexpr QRect kContent{0, 0, 720, 450};
    static constexpr QRect kSlides{40, 28, 640, 280};
    static constexpr QRect kBasicButton{40, 330, 300, 64};
    static constexpr QRect kProButton{380, 330, 300, 64};
    static constexpr QRect kRememberBox{40, 410, 360, 22};

    static LauncherWindow load();
};
