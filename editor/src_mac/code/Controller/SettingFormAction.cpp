/*
 * Moves codec choices between an output profile, the table registry and the combo boxes of the
 * settings dialog. Each function walks the same key list, in which a key names its box, its table
 * and its profile entry. Tables have to be built by refreshSettingInfo before a display function
 * can select anything in them, and settingFinish reads the selected entries back through the same
 * tables. Type 1 leaves out the video keys and type 2 the sound keys, both when showing and when
 * reading.
 */
#include "SettingFormAction.h"

#include "ComboboxItemInfo.h"
#include "SaveInfo.h"
#include "SettingKeys.h"
#include "UIRegistries.h"
#include "VRXVirtualComboBox.h"

#include <QVariant>

namespace {

const QString kFormName = QStringLiteral("winSetting");

// The table's value type code of a profile's value type.
int valueTypeCode(const QString &valueType)
{
    if (valueType == QLatin1String("int"))
        return ComboboxItemInfo::Int;
    if (valueType == QLatin1String("float"))
        return ComboboxItemInfo::Float;
    if (valueType == QLatin1String("double"))
        return ComboboxItemInfo::Double;
    // The names are compared exactly, so an unknown or differently cased one is treated as text.
    return ComboboxItemInfo::CString;
}

// Builds an entry whose value has the type that its code names. Blanks around a number are
// dropped, so " 128 " gives 128, while text that is no number, such as "128k", gives 0.
std::shared_ptr<ComboboxItemInfo> makeEntry(const QString &label, const QString &value, int type)
{
    switch (type) {
    case ComboboxItemInfo::Int: {
        const int v = value.trimmed().toInt();
        return ComboboxItemInfo::initWithLabel(label, &v, type);
    }
    case ComboboxItemInfo::Float: {
        const float v = value.trimmed().toFloat();
        return ComboboxItemInfo::initWithLabel(label, &v, type);
    }
    case ComboboxItemInfo::Double: {
        const double v = value.trimmed().toDouble();
        return ComboboxItemInfo::initWithLabel(label, &v, type);
    }
    default: {
        const QByteArray bytes = value.toUtf8();
        return ComboboxItemInfo::initWithLabel(label, bytes.constData(), ComboboxItemInfo::CString);
    }
    }
}

// The value of a table entry, null for no entry or no value.
QVariant entryValue(const VRXInfoPtr &info)
{
    const auto entry = std::dynamic_pointer_cast<ComboboxItemInfo>(info);
    if (!entry || entry->getValue() == nullptr)
        return {};
    // The stored pointer carries no type, so valueType alone decides the cast. Floats are widened
    // to double, which leaves callers a single floating type to handle.
    switch (entry->valueType()) {
    case ComboboxItemInfo::Int:
        return *static_cast<const int *>(entry->getValue());
    case ComboboxItemInfo::Double:
        return *static_cast<const double *>(entry->getValue());
    case ComboboxItemInfo::Float:
        return double(*static_cast<const float *>(entry->getValue()));
    default:
        return entry->valueText();
    }
}

InfoTablePtr tableOf(const char *name)
{
    return UIInfoDB::getInstance().getTable(QString::fromLatin1(name));
}

}  // namespace

VRXVirtualComboBox *SettingFormAction::comboBox(const char *name)
{
    // The cast also gives null when the component of that name is not a combo box, so callers test
    // for null and skip the key.
    return qobject_cast<VRXVirtualComboBox *>(
        UIComponentDB::getInstance().getComponent(kFormName, QString::fromLatin1(name)));
}

void SettingFormAction::refreshSettingComboBox(const VRXProfileDataInfo *profile)
{
    refreshSettingInfo(profile);
}

void SettingFormAction::refreshSettingInfo(const VRXProfileDataInfo *profile)
{
    UIInfoDB &tables = UIInfoDB::getInstance();
    for (const settingkeys::Key &key : settingkeys::kKeys) {
        tables.addTable(QString::fromLatin1(key.combo), nullptr);
        auto table = std::make_shared<InfoTable>();
        // Without a profile, or when it lacks the key, the new table stays empty but is still
        // registered, so the box does not go on offering the former profile's choices.
        const VRXProfileSub *sub = profile ? profile->sub(QString::fromLatin1(key.key)) : nullptr;
        if (sub != nullptr) {
            const QStringList labels = sub->items();
            const QStringList values = sub->values();
            const int type = valueTypeCode(sub->valueType);
            // The reader refuses lists of different lengths; never read past
            // the shorter one all the same.
            for (qsizetype i = 0; i < labels.size() && i < values.size(); ++i)
                table->addInfo(makeEntry(labels[i], values[i], type));
        }
        tables.addTable(QString::fromLatin1(key.combo), table);
    }
    // Reloads once, after all the tables are in place.
    settingComboboxReloadData();
}

void SettingFormAction::enableGroup(bool video, bool enabled)
{
    for (const settingkeys::Key &key : settingkeys::kKeys) {
        if (key.video != video)
            continue;
        if (VRXVirtualComboBox *box = comboBox(key.combo)) {
            box->setEnabled(enabled);
            // Switching a group off also clears its selection. Switching it on selects nothing;
            // the callers do that next.
            if (!enabled)
                box->selectItemAtIndex(-1);
        }
    }
}

void SettingFormAction::displayWithProfileSettingInfo(const ProfileSettingInfo &settings)
{
    enableGroup(true, settings.type != 1);
    enableGroup(false, settings.type != 2);
    for (const settingkeys::Key &key : settingkeys::kKeys) {
        // Skips the group that was just disabled, so that its cleared selection stays.
        if ((key.video && settings.type == 1) || (!key.video && settings.type == 2))
            continue;
        VRXVirtualComboBox *box = comboBox(key.combo);
        const InfoTablePtr table = tableOf(key.combo);
        if (box == nullptr || !table)
            continue;
        // The entry is looked up by the setting's text. When none matches, the first one is shown,
        // and settingFinish would then store that entry's value.
        const int index = table->getInfoIndex(settingkeys::settingText(settings, key));
        box->selectItemAtIndex(index < 0 ? 0 : index);
    }
}

void SettingFormAction::displayWithProfile(const VRXProfileDataInfo *profile)
{
    settingComboboxReloadData();
    // No profile counts as type 0, which enables both groups.
    const int type = profile ? profile->type : 0;
    enableGroup(true, type != 1);
    enableGroup(false, type != 2);
    setDefaultValue(profile);
}

void SettingFormAction::setDefaultValue(const VRXProfileDataInfo *profile)
{
    const int type = profile ? profile->type : 0;
    for (const settingkeys::Key &key : settingkeys::kKeys) {
        if ((key.video && type == 1) || (!key.video && type == 2))
            continue;
        VRXVirtualComboBox *box = comboBox(key.combo);
        if (box == nullptr)
            continue;
        const VRXProfileSub *sub = profile ? profile->sub(QString::fromLatin1(key.key)) : nullptr;
        // With five items a default of 3 selects entry 3; with three items it is out of range and
        // entry 0 is selected, as for a negative default or a missing key.
        const int index = sub != nullptr && sub->DefaultValue >= 0 ? sub->DefaultValue : 0;
        box->selectItemAtIndex(index < box->numberOfItems() ? index : 0);
    }
}

void SettingFormAction::settingFinish(ProfileSettingInfo &settings)
{
    for (const settingkeys::Key &key : settingkeys::kKeys) {
        // Picture-only profiles carry their pictures' settings: both groups
        // are read unless the profile has no pictures or no sound.
        if ((key.video && settings.type == 1) || (!key.video && settings.type == 2))
            continue;
        VRXVirtualComboBox *box = comboBox(key.combo);
        const InfoTablePtr table = tableOf(key.combo);
        if (box == nullptr || !table)
            continue;
        // When no entry or value is found, the result is invalid and the setting keeps what it
        // had.
        const QVariant value = entryValue(table->getInfoByIndex(box->indexOfSelectedItem()));
        if (value.isValid())
            settingkeys::setSetting(settings, key, value);
    }
}

void SettingFormAction::settingComboboxReloadData()
{
    // Boxes that are not registered are passed over.
    for (const settingkeys::Key &key : settingkeys::kKeys)
        if (VRXVirtualComboBox *box = comboBox(key.combo))
            box->reloadData();
}
