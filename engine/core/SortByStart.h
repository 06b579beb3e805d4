// The exchange sort by start time shared by the tracks and the caption list:
// position i is compared with every later position j in turn and the two are
// exchanged when the start at i is strictly greater.
#pragma once

#include <utility>
#include <vector>

namespace engine {

template <typename T, typename StartOf>
void SortByStart(std::vector<T>& items, StartOf startOf) {
  for (size_t i = 0; i + 1 < items.size(); ++i)
    for (size_t j = i + 1; j < items.size(); ++j)
      if (startOf(items[i]) > startOf(items[j])) std::swap(items[i], items[j]);
}

}  // namespace engine
