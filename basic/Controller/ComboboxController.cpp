/*
 * Answers a combo box's questions about its entries from the information table found under its
 * object name. The table is fetched anew for each question and nothing is kept here, so renaming a
 * combo changes which table answers for it.
 */
#include "ComboboxController.h"

#include "ComboboxItemInfo.h"
#include "UIRegistries.h"

#include <QComboBox>

namespace {

InfoTablePtr tableOf(const QComboBox *combo)
{
    if (!combo || combo->objectName().isEmpty())
        return nullptr;
    return UIInfoDB::getInstance().getTable(combo->objectName());
}

}  // namespace

int ComboboxController::numberOfItemsInComboBox(const QComboBox *combo)
{
    const InfoTablePtr table = tableOf(combo);
    return table ? table->getCount() : 0;
}

QString ComboboxController::objectValueForItemAtIndex(const QComboBox *combo, int index)
{
    const InfoTablePtr table = tableOf(combo);
    // An entry that is not a ComboboxItemInfo is treated like a missing one and yields an empty
    // text.
    const auto item = table ? std::dynamic_pointer_cast<ComboboxItemInfo>(table->getInfoByIndex(index)) : nullptr;
    return item ? item->getLabel() : QString();
}

int ComboboxController::indexOfItemWithStringValue(const QComboBox *combo, const QString &text)
{
    const InfoTablePtr table = tableOf(combo);
    if (!table)
        return -1;
    // Labels are compared exactly, including case. Entries of another type are passed over but
    // still counted, so the result is a table index.
    for (int i = 0; i < table->getCount(); ++i) {
        const auto item = std::dynamic_pointer_cast<ComboboxItemInfo>(table->getInfoByIndex(i));
        if (item && item->getLabel() == text)
            return i;
    }
    return -1;
}
