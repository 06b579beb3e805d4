#pragma once
// One row of the Basic editor's properties table: the property's label and
// the text shown for it (empty for a new row). The rows live in
// PropertiesTableViewController's process-wide tables; the refresh
// operations of UIAction change their texts. Main thread.
#include <QString>

struct PropertiesMessage {
    QString name;
    QString value;
};
