#pragma once
// The Basic editor's options dialog "winOption" as its layout "OptionWindow"
// would load it, built in code: the skin, language and photo format lists,
// the photo folder with its browse button, OK, Cancel and Default, their
// labels, a tab view behind them and the background. Components are made
// unnamed and laid out at the form's places; OptionFormController names,
// registers and skins them. Main thread only; the caller owns the window,
// which owns everything else.
class QTabWidget;
class VRXButton;
class VRXCombobox;
class VRXImageView;
class VRXTextField;
class VRXWindow;

struct OptionWindow {
    VRXWindow *winOption = nullptr;
    VRXImageView *background = nullptr;
    QTabWidget *tabView = nullptr;
    VRXCombobox *cmbSkin = nullptr, *cmbLanguage = nullptr, *cmbPhotoFormat = nullptr;
    VRXTextField *txfldphotoPath = nullptr;
    VRXButton *btOpenFile = nullptr, *btOK = nullptr, *btCancel = nullptr, *btDefault = nullptr;
    VRXTextField *labSkin = nullptr, *labLanguage = nullptr, *labPhotoFormat = nullptr, *labPhotoPath = nullptr;

    // The content size the form gives the window.
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 250;

    static OptionWindow load();
};
