#pragma once
// The Basic editor's profile settings dialog "winKstSetting" as its layout
// "SettingWindow" would load it, built in code: the eight codec combo boxes
// with their labels, the "Video" and "Audio" headings, OK, Cancel and
// Default, and the background. Components are made unnamed at the form's
// places; SettingFormController names, registers and skins them. Main
// thread only; the caller owns the window, which owns everything else.
class VRXButton;
class VRXCombobox;
class VRXImageView;
class VRXTextField;
class VRXWindow;

struct SettingWindow {
    VRXWindow *winSet = nullptr;
    VRXImageView *winSetBackground = nullptr;
    VRXCombobox *cmbVideoResolution = nullptr, *cmbVideoEncoder = nullptr, *cmbVideoFrameRate = nullptr,
                *cmbVideoBitrate = nullptr;
    VRXCombobox *cmbAudioEncoder = nullptr, *cmbAudioChannels = nullptr, *cmbAudioSampleRate = nullptr,
                *cmbAudioBitrate = nullptr;
    VRXTextField *labVideo = nullptr, *labVideoResolution = nullptr, *labVideoEncoder = nullptr,
                 *labVideoFrameRate = nullptr, *labVideoBitrate = nullptr;
    VRXTextField *labAudio = nullptr, *labAudioEncoder = nullptr, *labAudioChannels = nullptr,
                 *labAudioSampleRate = nullptr, *labAudioBitrate = nullptr;
    VRXButton *btOK = nullptr, *btCancel = nullptr, *btDefault = nullptr;

    // The content size the form gives the window.
    static constexpr int kWidth = 420;
    static constexpr int kHeight = 360;

    static SettingWindow load();
};
