#pragma once
// The layout "SettingWindow" of the export settings dialog, built in code:
// the window "winSetting" and its controls, each named "winSet." + its
// field, at the places the skin form gives them too. Made once by the
// dialog's controller; main thread.
#include <QPointer>

class VRXCheckBox;
class VRXImageView;
class VRXProfileButton;
class VRXTextButton;
class VRXTextField;
class VRXVirtualComboBox;
class VRXWindow;

struct SettingWindowLayout {
    QPointer<VRXWindow> winSet;
    QPointer<VRXImageView> winSetBackground;
    QPointer<VRXVirtualComboBox> cmbVideoResolution, cmbVideoEncoder, cmbVideoFrameRate, cmbVideoBitrate;
    QPointer<VRXVirtualComboBox> cmbAudioEncoder, cmbAudioChannels, cmbAudioSampleRate, cmbAudioBitrate;
    QPointer<VRXVirtualComboBox> cmbSplit, cmbFormat;
    QPointer<VRXTextField> labSplit, movieName, labMovieName, savePath, labSavePath, labFormat;
    QPointer<VRXTextField> labVideo, labVideoResolution, labVideoEncoder, labVideoFrameRate, labVideoBitrate;
    QPointer<VRXTextField> labAudio, labAudioEncoder, labAudioChannels, labAudioSampleRate, labAudioBitrate;
    QPointer<VRXCheckBox> cbAppleToAll;
    QPointer<VRXTextButton> btOK, btCancel, btDefault, openPathButton;
    QPointer<VRXProfileButton> profileButton;

    // Builds the window and its controls (the window is parentless and
    // hidden); the eight codec boxes show `codecRows` rows at most.
    void build(int codecRows);
    // The eight codec boxes in the order of their setting keys.
    VRXVirtualComboBox *codecBox(int index) const;
};
