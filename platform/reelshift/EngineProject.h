// Builds the engine's project from converter items, end to end on the main
// line, and pushes later changes of an item's edits. Main thread.
#pragma once

#include <string>
#include <vector>

#include "Reelshift.h"

namespace reelshift::detail {

struct ProjectItems {
  std::vector<int> ids;      // the engine's item ids, in order
  std::vector<int> effects;  // effect instance per item, 0 for none
};

// Adds `count` items to the (fresh) engine project, each with its sound,
// rotation, crop, colour and effect. False when an item is refused, with
// `reason` (one line naming the item's file) saying why.
bool BuildProject(const MediaItem* items, int count, ProjectItems* out, std::string* reason);

// Pushes what changed between `was` and `now` of the item `id`: rotation
// and flips, crop, colour and zoom, effect. `effect` is the item's effect
// instance, replaced when the effect changes. `settingCrop` is raised around
// the engine's crop call.
void PushChanges(const MediaItem& was, const MediaItem& now, int id, int* effect, bool* settingCrop);

}  // namespace reelshift::detail
