#pragma once
// Reads output profiles: one XML file per profile (syntax in README.md beside
// this file). A malformed file is refused with the reason; a folder read
// leaves such files out with a log line naming each. Called by the picker
// (VRXProfileButton) and by tests; main thread or any single thread.
#include "VRXProfileDataInfo.h"

#include <QString>

#include <memory>
#include <vector>

namespace profilefile {

using ProfilePtr = std::shared_ptr<const VRXProfileDataInfo>;

// The profile in the file, or null with `error` set to why not.
ProfilePtr readProfile(const QString &path, QString *error = nullptr);

// The profiles of the folder's "*.xml" files in file name order; malformed
// files and a second profile of a name already read are left out and
// logged.
std::vector<ProfilePtr> readProfileFolder(const QString &folder);

// How the setting of `key` must be read: "int", "double" or "" for text;
// null for a key this system does not know.
const char *requiredValueType(const QString &key);

}  // namespace profilefile
