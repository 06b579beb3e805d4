#pragma once
// The options dialog's work on its controls, made for one use and dropped:
// the three lists' tables (skins from the skin table, the photo formats,
// the language), selecting an entry by its value, the photo folder shown,
// OK's storing of the settings and Default's texts. Main thread only.
#include <QString>

struct OptionWindow;
class VRXCombobox;

class OptionFormAction {
public:
    // The table of each list (registered under its own component name) made
    // anew: skins in the skin table's order, "jpg", "bmp", "png", "English";
    // the lists reload, the language and skin lists select their first entry
    // and the language list is disabled.
    void refreshOptionComboBox(const OptionWindow &w);
    void refreshSkinComboBox(const OptionWindow &w);
    void refreshPhotoFormatComboBox(const OptionWindow &w);
    void refreshLanguageComboBox(const OptionWindow &w);
    // Selects the entry whose value is `value` (none when no entry has it).
    void refreshOptionComboBox(VRXCombobox *list, const QString &value);
    // The photo folder into the folder field.
    void displayPhotoOutputPath(const OptionWindow &w);
    // Stores the folder as typed and the chosen format; a skin other than
    // the current one becomes the style (with its image folder) and
    // "skinDidChange" is posted once. True when the skin changed.
    bool optionOkAction(const OptionWindow &w);
    // The first format ("jpg") and the default photo folder; nothing stored.
    void optionDefaultAction(const OptionWindow &w);
};
