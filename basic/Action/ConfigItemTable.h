#pragma once
// The settings dialog's combo tables: one ConfigItemTable per codec combo
// box, stored in UIInfoDB under the box's name, holding one
// ListItemComboboxItem per label of the profile's setting, its value the
// value text at the same position (value type 5, kept as text). Made by
// SettingFormAction; main thread.
#include "ComboboxItemInfo.h"
#include "InfoTable.h"

class ConfigItemTable : public InfoTable {};

class ListItemComboboxItem : public ComboboxItemInfo {
public:
    ListItemComboboxItem(const QString &label, const QString &value) : ComboboxItemInfo(label, &value, Text) {}
};
