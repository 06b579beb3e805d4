#pragma once
// The layout "AboutWindow": the About window's widget tree, built in code
// as its interface file would load it, with each field's frame in the
// window's content (the skin form "winAbout" gives the same frames). The
// caller owns the window; the other fields are its children. Main thread.
#include <QRect>

class VRXImageView;
class VRXTextField;
class VRXURLButton;
class VRXWindow;

struct AboutWindow {
    VRXWindow *winAbout = nullptr;
    VRXImageView *winAboutBackground = nullptr;
    VRXTextField *txVersionTitle = nullptr;
    VRXTextField *txBuildDateTitle = nullptr;
    VRXTextField *txCopyright = nullptr;
    VRXTextField *txDeveloped = nullptr;
    VRXTextField *labHomePage = nullptr;
    VRXTextField *labSupport = nullptr;
    VRXURLButton *btHomePage = nullptr;
    VRXURLButton *btSupportPage = nullptr;

    // The size of the window's content.
    static constexpr QRect kContent{0, 0, 480, 250};

    // Builds the window and its fields (unnamed: the controller names them).
    static AboutWindow load();
};
