#pragma once
// The eight codec settings of an output profile: each setting key, the combo
// box of the export settings dialog that shows it (its table has the same
// name), and the field of ProfileSettingInfo it is read into. Used by the
// dialog's controller and action; main thread.
#include <QString>
#include <QVariant>

#include <array>

class ProfileSettingInfo;

namespace settingkeys {

struct Key {
    const char *key;    // the profile's setting key
    const char *combo;  // the combo box's component name
    bool video;         // in the video group (else the sound group)
};

inline constexpr std::array<Key, 8> kKeys = {{
    {"s", "winSet.cmbVideoResolution", true},
    {"r", "winSet.cmbVideoFrameRate", true},
    {"vcodec", "winSet.cmbVideoEncoder", true},
    {"b", "winSet.cmbVideoBitrate", true},
    {"ar", "winSet.cmbAudioSampleRate", false},
    {"ac", "winSet.cmbAudioChannels", false},
    {"acodec", "winSet.cmbAudioEncoder", false},
    {"ab", "winSet.cmbAudioBitrate", false},
}};

// The setting as text, as the combo box's table writes its values ("25",
// "23.97", "640x360", "128000").
QString settingText(const ProfileSettingInfo &info, const Key &key);
// Stores a value in the key's field: texts as text, the frame rate as a
// double, the others as whole numbers.
void setSetting(ProfileSettingInfo &info, const Key &key, const QVariant &value);

}  // namespace settingkeys
