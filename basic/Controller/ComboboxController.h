#pragma once
// The data source of the main window's skinned combo boxes (the zoom combo):
// answers from the information table registered under the combo's component
// name. A combo without a name answers 0, 0 and an empty text. Main thread.
#include <QString>

class QComboBox;

class ComboboxController {
public:
    static int numberOfItemsInComboBox(const QComboBox *combo);
    // The entry's label; empty outside the table.
    static QString objectValueForItemAtIndex(const QComboBox *combo, int index);
    // The index of the first entry with that label, -1 when none.
    static int indexOfItemWithStringValue(const QComboBox *combo, const QString &text);
};
