/*
 * Fills the options dialog's lists from tables kept in UIInfoDB under each list's object name, and
 * turns the selected rows back into settings. A selection is an index into such a table, so a list
 * has to be filled before an entry in it is selected or read. OK stores its results in the static
 * members of UIAction and UISkinAction; no settings file is written here.
 */
#include "OptionFormAction.h"

#include "ComboboxItemInfo.h"
#include "NotificationCenter.h"
#include "OptionWindow.h"
#include "UIAction.h"
#include "UIRegistries.h"
#include "UISkinAction.h"
#include "VRXCustomComponent.h"

namespace {

// A new table of text entries (label and value alike) under the list's name.
void fillList(VRXCombobox *list, const QStringList &labels, const QStringList &values)
{
    // Labels and values are paired by index, so `values` must be at least as long as `labels`.
    auto table = std::make_shared<InfoTable>();
    for (qsizetype i = 0; i < labels.size(); ++i)
        table->addInfo(std::make_shared<ComboboxItemInfo>(labels.at(i), values.at(i)));
    UIInfoDB &db = UIInfoDB::getInstance();
    // The old table is removed before the new one takes its name, and the reload waits until the
    // new one is registered.
    db.removeTable(list->objectName());
    db.addTable(list->objectName(), table);
    list->reloadData();
}

// The value of the list's selected entry; "" when none.
QString selectedValue(VRXCombobox *list)
{
    const InfoTablePtr table = UIInfoDB::getInstance().getTable(list->objectName());
    const VRXInfoPtr entry = table ? table->getInfoByIndex(list->indexOfSelectedItem()) : nullptr;
    return entry ? entry->valueText() : QString();
}

}  // namespace

void OptionFormAction::refreshOptionComboBox(const OptionWindow &w)
{
    // Filling replaces the tables that the indexes refer to, so the selections follow it. The
    // photo format list gets no selection here.
    refreshSkinComboBox(w);
    refreshPhotoFormatComboBox(w);
    refreshLanguageComboBox(w);
    w.cmbLanguage->selectItemAtIndex(0);
    w.cmbSkin->selectItemAtIndex(0);
    w.cmbLanguage->setEnabled(false);
}

void OptionFormAction::refreshSkinComboBox(const OptionWindow &w)
{
    // The descriptions carry no display label of their own: the style's
    // name stands for it.
    QStringList styles;
    if (const InfoTablePtr skins = UIInfoDB::getInstance().getTable(kAppXMLSkinInfo))
        for (int i = 0; i < skins->getCount(); ++i)
            if (const VRXInfoPtr entry = skins->getInfoByIndex(i))
                styles << entry->getKey();
    fillList(w.cmbSkin, styles, styles);
}

void OptionFormAction::refreshPhotoFormatComboBox(const OptionWindow &w)
{
    const QStringList formats = {QStringLiteral("jpg"), QStringLiteral("bmp"), QStringLiteral("png")};
    fillList(w.cmbPhotoFormat, formats, formats);
}

void OptionFormAction::refreshLanguageComboBox(const OptionWindow &w)
{
    fillList(w.cmbLanguage, {QStringLiteral("English")}, {QStringLiteral("English")});
}

void OptionFormAction::refreshOptionComboBox(VRXCombobox *list, const QString &value)
{
    const InfoTablePtr table = UIInfoDB::getInstance().getTable(list->objectName());
    // Without a table, -1 clears the selection.
    list->selectItemAtIndex(table ? table->getInfoIndex(value) : -1);
}

void OptionFormAction::displayPhotoOutputPath(const OptionWindow &w)
{
    w.txfldphotoPath->setText(UIAction::photoOutputPath);
}

bool OptionFormAction::optionOkAction(const OptionWindow &w)
{
    UIAction::photoOutputPath = w.txfldphotoPath->text();
    // An empty text means that no entry is selected; the stored format then stays.
    const QString format = selectedValue(w.cmbPhotoFormat);
    if (!format.isEmpty())
        UIAction::photoOutputFormat = format;
    const QString style = selectedValue(w.cmbSkin);
    // The folder and format are already stored here: false only says that the skin stayed the
    // same.
    if (style.isEmpty() || style == UISkinAction::skinStyle)
        return false;
    const InfoTablePtr skins = UIInfoDB::getInstance().getTable(kAppXMLSkinInfo);
    const auto entry = skins ? skins->getInfoByKeyAs<SkinStyleInfo>(style) : nullptr;
    if (!entry)
        return false;
    // Style and image folder are both set before the post, so an observer reading them finds the
    // new skin.
    UISkinAction::skinStyle = style;
    UISkinAction::skinStylePath = entry->file()->getImagePath();
    notifications::NotificationCenter::defaultCenter().postNotificationImmediately(
        notifications::Notification(VRXSkinDidChange));
    return true;
}

void OptionFormAction::optionDefaultAction(const OptionWindow &w)
{
    w.cmbPhotoFormat->selectItemAtIndex(0);
    w.txfldphotoPath->setText(UIActionShared::defaultPhotoOutputPath());
}
