/*
 * Looks up a setting by linear search; the pointer returned points into subs.
 */
#include "VRXProfileDataInfo.h"

const VRXProfileSub *VRXProfileDataInfo::sub(const QString &key) const
{
    for (const auto &entry : subs)
        if (entry.first == key)
            return &entry.second;
    return nullptr;
}
