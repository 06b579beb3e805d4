// UIAction: the properties table's refresh operations. Each sets the text of
// one row (keyed by the component name of the control that edits it) from
// that control, found in the form "winKstMain", or from the selected file.
#include "UIAction.h"

#include "ComboboxItemInfo.h"
#include "NodeInfo.h"
#include "OutlineViewController.h"
#include "PropertiesTableViewController.h"
#include "UIRegistries.h"
#include "VRXCustomComponent.h"

#include <QLineEdit>

namespace {

const QString kForm = QStringLiteral("winKstMain");

// Builds the full component name that serves both as the row's key and for finding the control:
// "sldBrightness" becomes "winKstMain.sldBrightness".
QString keyOf(const char *outlet)
{
    return kForm + QLatin1Char('.') + QLatin1String(outlet);
}

// Changes only the row's stored text and does not redraw the table. An outlet without a row is
// ignored.
void setRow(const char *outlet, const QString &text)
{
    if (PropertiesMessage *row = PropertiesTableViewController::rowForKey(keyOf(outlet)))
        row->value = text;
}

// Gives null both for an unknown name and for a component of another type, so the callers need a
// single test.
template <class T>
T *control(const char *outlet)
{
    return dynamic_cast<T *>(UIAction::getComponentFromForm(kForm, keyOf(outlet)));
}

// A row showing a text field's text; the text stays without the field.
void fromField(const char *outlet)
{
    if (auto *field = control<QLineEdit>(outlet))
        setRow(outlet, field->text());
}

void fromSlider(const char *outlet)
{
    if (auto *slider = control<QSlider>(outlet))
        setRow(outlet, QString::number(slider->value()));
}

// The pointer is borrowed from the selected node's record: use it at once and do not keep it
// across a change of the selection or the list.
const EffectSettingInfo *selectedEffect()
{
    const NodeInfo *node = UIAction::selectedNode();
    return node ? node->effectSettingInfo().get() : nullptr;
}

QString yesNo(bool yes)
{
    return yes ? QStringLiteral("YES") : QStringLiteral("NO");
}

}  // namespace

// Returns the tree's own item for the selected row, without ownership. Unlike
// editpanels::selectedNode() it does not compare the item with the root's children; the cast
// relies on the outline holding NodeInfo objects.
NodeInfo *UIAction::selectedNode()
{
    auto *tree = dynamic_cast<VRXSampleOutlineView *>(getComponentFromForm(kForm, OutlineViewController::kTableName));
    if (!tree || tree->numberOfRows() <= 0)
        return nullptr;
    const int row = tree->selectedRow();
    return row >= 0 ? static_cast<NodeInfo *>(tree->itemAtRow(row)) : nullptr;
}

// Without a selection the row is emptied, whereas the rows read from a control keep their last
// text when that control is missing.
void UIAction::refreshPropertiesSource()
{
    const NodeInfo *node = selectedNode();
    setRow("otlvMain", node ? QString::fromUtf8(node->displayInfo().source()) : QString());
}

// The row is keyed by the output path field, but its text is the selected file's destination name
// and not what that field contains.
void UIAction::refreshPropertiesFileName()
{
    const NodeInfo *node = selectedNode();
    setRow("txtfldOutputPath", node ? OutlineViewController::destinationName(*node) : QString());
}

// The times are copied as text, so the table shows them exactly as the trim fields format them.
void UIAction::refreshPropertiesStartTime() { fromField("txfldTrimStart"); }
void UIAction::refreshPropertiesEndTime() { fromField("txfldTrimEnd"); }
void UIAction::refreshPropertiesBrightness() { fromSlider("sldBrightness"); }
void UIAction::refreshPropertiesConstrasts() { fromSlider("sldConstrast"); }
void UIAction::refreshPropertiesSaturation() { fromSlider("sldSaturation"); }

void UIAction::refreshPropertiesSpecialEffect()
{
    // The position in this list must match the order of the radio buttons: index 2 shows "Emboss".
    // An index of -1, or one of 4 and above, leaves the row unchanged.
    static const char *const kEffects[] = {"No Effect", "Gray", "Emboss", "Old film"};
    const auto *group = control<VRXRadioGroup>("rbtSpecialEffect");
    const int row = group ? group->selectedIndex() : -1;
    if (row >= 0 && row < int(std::size(kEffects)))
        setRow("rbtSpecialEffect", QString::fromLatin1(kEffects[row]));
}

void UIAction::refreshPropertiesCropTop() { fromField("txfldCropTop"); }
void UIAction::refreshPropertiesCropBottom() { fromField("txfldCropBottom"); }
void UIAction::refreshPropertiesCropLeft() { fromField("txfldCropLeft"); }
void UIAction::refreshPropertiesCropRight() { fromField("txfldCropRight"); }

void UIAction::refreshPropertiesZoom()
{
    const auto *combo = control<VRXCombobox>("cmbZoom");
    // The zoom table is registered under the combo's full component name, so the same key finds
    // the table and the row. The row shows the entry's label, not its numeric value.
    const InfoTablePtr table = UIInfoDB::getInstance().getTable(keyOf("cmbZoom"));
    if (!combo || !table)
        return;
    if (const auto item =
            std::dynamic_pointer_cast<ComboboxItemInfo>(table->getInfoByIndex(combo->indexOfSelectedItem())))
        setRow("cmbZoom", item->getLabel());
}

// The flip rows read the file's effect record rather than the check boxes, so they show what is
// stored. A value other than 0 gives "YES"; no selection or no record gives "NO".
void UIAction::refreshPropertiesVerticalFlip()
{
    const EffectSettingInfo *effect = selectedEffect();
    setRow("cbVerticalFlip", yesNo(effect && effect->rotateFlipY() != 0));
}

void UIAction::refreshPropertiesHorizontalFlip()
{
    const EffectSettingInfo *effect = selectedEffect();
    setRow("cbHorizontalFlip", yesNo(effect && effect->rotateFlipX() != 0));
}

void UIAction::refreshPropertiesRotateAngle()
{
    const EffectSettingInfo *effect = selectedEffect();
    // Without a selected effect record the angle is shown as "0", the same text as for an
    // unrotated file.
    setRow("btRotate", QString::number(effect ? effect->rotateAngle() : 0));
}

// Refreshes the rows one by one; none depends on another, so their order is free. A new property
// needs its call added here to take part in a full refresh.
void UIAction::refreshPropertiesFromComponent()
{
    refreshPropertiesSource();
    refreshPropertiesFileName();
    refreshPropertiesStartTime();
    refreshPropertiesEndTime();
    refreshPropertiesBrightness();
    refreshPropertiesConstrasts();
    refreshPropertiesSaturation();
    refreshPropertiesSpecialEffect();
    refreshPropertiesCropTop();
    refreshPropertiesCropBottom();
    refreshPropertiesCropLeft();
    refreshPropertiesCropRight();
    refreshPropertiesZoom();
    refreshPropertiesVerticalFlip();
    refreshPropertiesHorizontalFlip();
    refreshPropertiesRotateAngle();
}
