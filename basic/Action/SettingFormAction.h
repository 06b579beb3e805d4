#pragma once
// The settings dialog's steps over the eight codec combo boxes of the form
// "winKstSetting": the boxes are found in the component registry and their
// tables in UIInfoDB, both under the boxes' names. Without state: the
// dialog's controller makes one for each use. The profile comes from the
// main window's picker, the settings from the selected file's node.
// Main thread only.
#include <memory>

class ProfileSettingInfo;
class VRXCombobox;
class VRXProfileDataInfo;

class SettingFormAction {
public:
    static inline const char *const kFormName = "winKstSetting";

    // The combo box of that name registered in "winKstSetting", or null.
    static VRXCombobox *comboBox(const char *name);
    // The picker's selected profile, or null.
    static std::shared_ptr<const VRXProfileDataInfo> selectedProfile();
    // The output settings of the node at the tree's selected row, or null.
    static std::shared_ptr<ProfileSettingInfo> selectedSettings();

    // Rebuilds the tables from the picker's profile and shows the selected
    // file's settings.
    void refreshSettingComboBox();
    // Replaces the eight tables by the picker's profile's choices (one
    // entry per label; a label without a value is left out) and reloads the
    // boxes. A key the profile lacks leaves its box empty.
    void refreshSettingInfo();
    void settingComboboxReloadData();
    // Selects each box's entry whose value text equals the setting's; none
    // when no entry does. A sound-only profile's video boxes are disabled
    // and empty; the sound boxes are never disabled.
    void displayWithProfileSettingInfo(const ProfileSettingInfo &settings);
    // Shows the profile's defaults; nothing is stored.
    void displayWithProfile(const VRXProfileDataInfo *profile);
    // OK: the chosen values into the selected file's settings (the video
    // group unless the settings are sound-only), copied to every other file
    // when the merge box is on. A file without settings gets nothing.
    void settingFinish();

private:
    static void enableVideo(bool enabled);
};
