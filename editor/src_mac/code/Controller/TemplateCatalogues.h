#pragma once
// The records of the three template catalogues (effects, transitions,
// captions) as the main controller's template lists take them, and the
// reader the controller asks once at set-up. Main thread.
#include "MediaValueObjects.h"
#include "TextInfo.h"

#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

struct TemplateCatalogues {
    std::vector<std::shared_ptr<EffectInfo>> effects;
    std::vector<std::shared_ptr<TransitionInfo>> transitions;
    std::vector<std::shared_ptr<TextInfo>> captions;
};

using TemplateCatalogueReader = std::function<TemplateCatalogues()>;

// The records as a grid list holds them (each a QVariant of its shared pointer).
template <class T>
QVariantList listRecords(const std::vector<std::shared_ptr<T>> &records)
{
    QVariantList list;
    for (const std::shared_ptr<T> &record : records)
        list << QVariant::fromValue(record);
    return list;
}
