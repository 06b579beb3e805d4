#pragma once
// The Basic editor's conversion window "winKstConverting" as its layout
// "ConvertWindow" would load it, built in code: the preview of the picture
// being converted, the current and whole-job progress bars, the log, the
// three check boxes, the close button and the background. Components are
// made unnamed and laid out at the form's places; ConverterFormController
// names, registers and skins them. Main thread only; the caller owns the
// window, which owns everything else.
class VRXButton;
class VRXCheckBox;
class VRXImageView;
class VRXProgressBar;
class VRXTextView;
class VRXWindow;

struct ConvertWindow {
    VRXWindow *winConverter = nullptr;
    VRXImageView *winConverterBackground = nullptr;
    VRXImageView *imgvPreview = nullptr;
    VRXCheckBox *cbOpen = nullptr, *cbShowPreview = nullptr, *cbShoutDownMac = nullptr;
    VRXTextView *txtfldConvertMessage = nullptr;
    VRXProgressBar *pgbSingleProgress = nullptr, *pgbTotalProgress = nullptr;
    VRXButton *btClose = nullptr;

    // The content size the form gives the window.
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 440;

    static ConvertWindow load();
};
