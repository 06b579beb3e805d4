/*
 * Carries the codec choices between the picker's profile, the combo boxes and the selected file's
 * settings. refreshSettingInfo builds the tables, the display methods select rows in them, and
 * settingFinish reads the selected value texts back. The tables must therefore match the profile
 * before anything is selected. The file's settings stay untouched until settingFinish.
 */
#include "SettingFormAction.h"

#include "ConfigItemTable.h"
#include "EditPanelControls.h"
#include "ProfileSettingFields.h"
#include "SaveInfo.h"
#include "UIRegistries.h"
#include "VRXCustomComponent.h"
#include "VRXProfileButton.h"

using profilefields::Field;
using profilefields::kFields;

namespace {

// One name serves as the box's key in the component registry and as its table's key in UIInfoDB.
QString nameOf(const Field &field)
{
    return QString::fromLatin1(field.combo);
}

// The value text of the box's selected entry; "" when none is selected.
QString chosenValue(const Field &field)
{
    const VRXCombobox *box = SettingFormAction::comboBox(field.combo);
    const InfoTablePtr table = UIInfoDB::getInstance().getTable(nameOf(field));
    if (!box || !table)
        return {};
    const VRXInfoPtr entry = table->getInfoByIndex(box->indexOfSelectedItem());
    return entry ? entry->valueText() : QString();
}

// Selects the entry whose value text is `value`, or none.
void selectValue(const Field &field, const QString &value)
{
    VRXCombobox *box = SettingFormAction::comboBox(field.combo);
    const InfoTablePtr table = UIInfoDB::getInstance().getTable(nameOf(field));
    if (box)
        box->selectItemAtIndex(table ? table->getInfoIndex(value) : -1);
}

}  // namespace

VRXCombobox *SettingFormAction::comboBox(const char *name)
{
    // The cast also answers null when the component of that name is not a VRXCombobox.
    return qobject_cast<VRXCombobox *>(UIComponentDB::getInstance().getComponent(
        QString::fromLatin1(kFormName), QString::fromLatin1(name)));
}

std::shared_ptr<const VRXProfileDataInfo> SettingFormAction::selectedProfile()
{
    const VRXProfileButton *picker = editpanels::control<VRXProfileButton>("btProfile");
    return picker ? picker->getProfileByName(picker->getSelProfileName()) : nullptr;
}

std::shared_ptr<ProfileSettingInfo> SettingFormAction::selectedSettings()
{
    const NodeInfoPtr node = editpanels::selectedNode();
    return node ? node->curProfileSetting() : nullptr;
}

void SettingFormAction::refreshSettingComboBox()
{
    // The tables come first because the settings are shown by looking up their value texts in
    // them.
    refreshSettingInfo();
    if (const std::shared_ptr<ProfileSettingInfo> settings = selectedSettings())
        displayWithProfileSettingInfo(*settings);
}

void SettingFormAction::refreshSettingInfo()
{
    UIInfoDB &tables = UIInfoDB::getInstance();
    // All eight tables go before any is added, so a key missing from the new profile does not keep
    // the previous profile's choices.
    for (const Field &field : kFields)
        tables.removeTable(nameOf(field));
    if (const std::shared_ptr<const VRXProfileDataInfo> profile = selectedProfile()) {
        for (const auto &[key, sub] : profile->subs) {
            const Field *field = profilefields::fieldOfKey(key);
            if (!field)
                continue;
            const QStringList labels = sub.items();
            const QStringList values = sub.values();
            auto table = std::make_shared<ConfigItemTable>();
            // Lists of different lengths are a malformed profile: a label
            // without a value is left out rather than read past the values.
            for (qsizetype i = 0; i < labels.size() && i < values.size(); ++i)
                table->addInfo(std::make_shared<ListItemComboboxItem>(labels[i], values[i]));
            tables.addTable(nameOf(*field), table);
        }
    }
    // Runs without a profile too, so that the boxes are reloaded after losing their tables.
    settingComboboxReloadData();
}

void SettingFormAction::settingComboboxReloadData()
{
    for (const Field &field : kFields)
        if (VRXCombobox *box = comboBox(field.combo))
            box->reloadData();
}

// Disabling also clears the selection; enabling does not bring it back, so both callers select the
// entries afterwards.
void SettingFormAction::enableVideo(bool enabled)
{
    for (const Field &field : kFields) {
        if (!field.video)
            continue;
        if (VRXCombobox *box = comboBox(field.combo)) {
            box->setEnabled(enabled);
            if (!enabled)
                box->selectItemAtIndex(-1);
        }
    }
}

void SettingFormAction::displayWithProfileSettingInfo(const ProfileSettingInfo &settings)
{
    // Type 1 is sound-only. Its video boxes were just cleared by enableVideo, and the loop skips
    // them so that they stay empty.
    const bool video = settings.type != 1;
    enableVideo(video);
    for (const Field &field : kFields)
        if (video || !field.video)
            selectValue(field, profilefields::fieldText(settings, field));
}

void SettingFormAction::displayWithProfile(const VRXProfileDataInfo *profile)
{
    // Reloads the boxes without rebuilding the tables, so refreshSettingInfo must have run for the
    // same profile.
    settingComboboxReloadData();
    if (!profile)
        return;
    enableVideo(profile->type != 1);
    for (const auto &[key, sub] : profile->subs) {
        const Field *field = profilefields::fieldOfKey(key);
        if (!field || (field->video && profile->type == 1))
            continue;
        // DefaultValue serves directly as the row, because refreshSettingInfo adds the entries in
        // the order of the profile's lists: a default of 2 selects the third entry.
        if (VRXCombobox *box = comboBox(field->combo))
            box->selectItemAtIndex(sub.DefaultValue);
    }
}

void SettingFormAction::settingFinish()
{
    const NodeInfoPtr node = editpanels::selectedNode();
    if (!node || !node->curProfileSetting())
        return;
    // The reference changes the node's own settings object in place, so nothing has to be set on
    // the node afterwards.
    ProfileSettingInfo &settings = *node->curProfileSetting();
    // Picture-only profiles show their video boxes enabled: they are read
    // back as well; only a sound-only profile keeps its video fields.
    for (const Field &field : kFields)
        if (!field.video || settings.type != 1)
            profilefields::setFieldText(settings, field, chosenValue(field));
    // Merging follows the loop, so the other files' copies carry the values just stored.
    const VRXButton *merge = editpanels::control<VRXButton>("cbMergefile");
    if (merge && merge->isChecked())
        profilefields::copyToEveryFile(node);
}
