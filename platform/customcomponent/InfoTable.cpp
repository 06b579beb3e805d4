/*
 * Keeps shared entries in a vector and searches it from the front. Lookups and the count first
 * erase the entries that are gone, so an index holds only until the next erase.
 */
#include "InfoTable.h"

#include <algorithm>

void InfoTable::addInfo(VRXInfoPtr info)
{
    if (info)
        infos_.push_back(std::move(info));
}

void InfoTable::dropGone() const
{
    // With A, B and C stored and B gone, C moves from index 2 to 1.
    std::erase_if(infos_, [](const VRXInfoPtr &info) { return info->isGone(); });
}

VRXInfoPtr InfoTable::getInfoByKey(const QString &key) const
{
    dropGone();
    for (const VRXInfoPtr &info : infos_) {
        if (info->getKey() == key)
            return info;
    }
    return nullptr;
}

VRXInfoPtr InfoTable::getInfoByIndex(int index) const
{
    dropGone();
    if (index < 0 || index >= int(infos_.size()))
        return nullptr;
    return infos_[std::size_t(index)];
}

int InfoTable::getInfoIndex(const QString &value) const
{
    dropGone();
    for (std::size_t i = 0; i < infos_.size(); ++i) {
        if (infos_[i]->valueText() == value)
            return int(i);
    }
    return -1;
}

int InfoTable::getCount() const
{
    dropGone();
    return int(infos_.size());
}

void InfoTable::removeAll()
{
    infos_.clear();
}
