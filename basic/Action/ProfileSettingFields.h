#pragma once
// The eight codec settings a Basic file's output settings carry: each
// profile key, the settings dialog's combo box (and combo table) showing
// it, whether it belongs to the pictures, and how a chosen value text is
// stored in or read out of ProfileSettingInfo. Used by the profile choice
// of the main window and by the settings dialog; main thread.
#include "NodeInfo.h"

#include <QString>

#include <array>
#include <memory>

class ProfileSettingInfo;
class VRXProfileDataInfo;

namespace profilefields {

struct Field {
    const char *key;    // the profile's setting key
    const char *combo;  // the dialog's combo box and its table
    bool video;
};

// In the order the default settings are made.
inline constexpr std::array<Field, 8> kFields = {{
    {"s", "winKstSet.cmbVideoResolution", true},
    {"r", "winKstSet.cmbVideoFrameRate", true},
    {"vcodec", "winKstSet.cmbVideoEncoder", true},
    {"b", "winKstSet.cmbVideoBitrate", true},
    {"ar", "winKstSet.cmbAudioSampleRate", false},
    {"ac", "winKstSet.cmbAudioChannels", false},
    {"acodec", "winKstSet.cmbAudioEncoder", false},
    {"ab", "winKstSet.cmbAudioBitrate", false},
}};

// The field of that profile key, or null.
const Field *fieldOfKey(const QString &key);

// The leading decimal number of a text ("128000", "44100 Hz" -> 44100,
// "29.97" -> 29.97); 0 without one. Whole numbers outside 32 bits give 0.
int leadingInt(const QString &text);
double leadingDouble(const QString &text);

// Stores a value text in the field: texts as they are, the frame rate as a
// double, the others as 32-bit whole numbers.
void setFieldText(ProfileSettingInfo &settings, const Field &field, const QString &text);
// The field's value as the combo tables write values: whole numbers in
// decimal, the frame rate with at most 16 significant digits and no
// trailing zeros ("29.97", "25").
QString fieldText(const ProfileSettingInfo &settings, const Field &field);

// A profile's default settings: its name, format, extension, type and
// device, and each key's value at its DefaultValue index (a negative index,
// or one past the values, leaves the field at 0 or without text).
std::shared_ptr<ProfileSettingInfo> defaultSettings(const VRXProfileDataInfo &profile);

// Gives every file of the tree but `from` its own copy of `from`'s output
// settings, in row order (merge). Nothing without settings to copy.
void copyToEveryFile(const NodeInfoPtr &from);

}  // namespace profilefields
