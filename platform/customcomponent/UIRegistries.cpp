/*
 * Maps names to shared tables in one base class that serves both registries. A component lookup
 * goes from the form's table to the entry and then to its guarded pointer. Tables are shared, so
 * one that is replaced or removed lives on while a caller still holds it.
 */
#include "UIRegistries.h"

#include "ComboboxItemInfo.h"

InfoTablePtr VRXTableRegistry::getTable(const QString &name) const
{
    const auto it = tables_.find(name);
    return it == tables_.end() ? nullptr : it->second;
}

void VRXTableRegistry::addTable(const QString &name, InfoTablePtr table)
{
    // Null is never stored, so a null from getTable() means the name is unknown.
    if (!table) {
        removeTable(name);
        return;
    }
    tables_[name] = std::move(table);
}

void VRXTableRegistry::removeTable(const QString &name)
{
    tables_.erase(name);
}

UIComponentDB &UIComponentDB::getInstance()
{
    static UIComponentDB registry;
    return registry;
}

void UIComponentDB::registerComponent(const QString &formName, QObject *component)
{
    if (!component || formName.isEmpty())
        return;
    InfoTablePtr table = getTable(formName);
    if (!table) {
        table = std::make_shared<InfoTable>();
        addTable(formName, table);
    }
    // Two controls of one name both stay; the second is found once the first is destroyed.
    table->addInfo(UIComponentInfo::initWithName(component->objectName(), component));
}

QObject *UIComponentDB::getComponent(const QString &formName, const QString &componentName) const
{
    const InfoTablePtr table = getTable(formName);
    if (!table)
        return nullptr;
    const auto info = table->getInfoByKeyAs<UIComponentInfo>(componentName);
    return info ? info->getComponent() : nullptr;
}

UIInfoDB &UIInfoDB::getInstance()
{
    static UIInfoDB registry;
    return registry;
}

QStringList UIInfoDB::labelsOfTable(const QString &name) const
{
    QStringList labels;
    const InfoTablePtr table = getTable(name);
    if (!table)
        return labels;
    // getCount() drops gone entries first, so the indexes below n fit the table while the loop
    // only reads.
    for (int i = 0, n = table->getCount(); i < n; ++i) {
        const VRXInfoPtr info = table->getInfoByIndex(i);
        const auto item = std::dynamic_pointer_cast<ComboboxItemInfo>(info);
        labels << (item ? item->getLabel() : info->getKey());
    }
    return labels;
}
