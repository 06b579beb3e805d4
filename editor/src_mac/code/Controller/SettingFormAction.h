#pragma once
// Fills the eight codec combo boxes of the export settings dialog from an
// output profile and reads them back. Without state: the dialog makes one
// for each use. The boxes are found by name in the form "winSetting", their
// tables in the table registry under the same names. Main thread only.
#include "VRXProfileDataInfo.h"

#include <memory>

class ProfileSettingInfo;
class VRXVirtualComboBox;

class SettingFormAction {
public:
    // The combo box of that name registered in "winSetting", or null.
    static VRXVirtualComboBox *comboBox(const char *name);

    // Builds the eight tables from the profile (refreshSettingInfo).
    void refreshSettingComboBox(const VRXProfileDataInfo *profile);
    // Replaces the eight tables by the profile's choices and reloads the
    // boxes. A key the profile lacks gets an empty table.
    void refreshSettingInfo(const VRXProfileDataInfo *profile);
    // Shows the settings: each box selects the entry of its setting (the
    // first when none matches); the video group of a sound-only profile and
    // the sound group of a picture-only one are disabled and show nothing.
    void displayWithProfileSettingInfo(const ProfileSettingInfo &settings);
    // Shows the profile's defaults without changing any settings.
    void displayWithProfile(const VRXProfileDataInfo *profile);
    // Selects each box's entry at its key's default (the first when none).
    void setDefaultValue(const VRXProfileDataInfo *profile);
    // Reads the selected entries into the settings: the video group unless
    // the profile is sound-only, the sound group unless it is picture-only.
    void settingFinish(ProfileSettingInfo &settings);
    // Reloads the eight boxes from their tables.
    void settingComboboxReloadData();

private:
    static void enableGroup(bool video, bool enabled);
};
