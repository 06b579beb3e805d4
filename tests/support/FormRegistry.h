// The component registry of a form as a test reads it: the names its entries
// are kept under, in the order they were registered. Header only, for tests
// that link the controls framework (the support library itself does not).
#pragma once

#include "UIRegistries.h"

#include <QString>
#include <QStringList>

namespace testsupport {

inline QStringList RegisteredNames(const QString &form)
{
    QStringList names;
    if (const InfoTablePtr table = UIComponentDB::getInstance().getTable(form))
        for (int i = 0; i < table->getCount(); ++i)
            if (const auto info = table->getInfoByIndex(i))
                names << info->getKey();
    return names;
}

}  // namespace testsupport
